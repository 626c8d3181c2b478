#include "engine/customer_list.h"

#include "base/errors.h"
#include "engine/line_cap.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace {

// A list whose share of the memory cap reached this much gives its memory
// back to the system when it goes.
constexpr std::size_t trim_share = std::size_t{16} << 20;

// Nodes come and go with the customers of a list used out of the model's
// pattern: that many released nodes are kept for the next ones, so such a
// list rarely asks the heap.
constexpr std::size_t most_spares = 1024;
constexpr long long widest_jump = 1 << 16;  // beyond the window's end: a number for the map

}  // namespace

void Customer_list::Missing(const char* operation)
{
    throw Fatal_error(std::string("指定されたデータがありません(") + operation + ")！");
}

Customer_list::Customer_list() : Customer_list(Line_cap_bytes()) {}

Customer_list::Customer_list(std::size_t max_bytes) : max_bytes(max_bytes) {}

Customer_list::~Customer_list()
{
    for (Customer* node = head.next; node;) {
        Customer* next = node->next;
        delete node;
        node = next;
    }
    for (Customer* node = spare; node;) {
        Customer* next = node->next;
        delete node;
        node = next;
    }
    // A long line's blocks, freed, would stay with this thread's heap arena;
    // a run on another thread would then take fresh pages for its own line,
    // and the process would hold far more than its cap. Given back here.
    if (reservation.Bytes() >= trim_share) {
        std::deque<double>().swap(line);
        std::vector<In_service>().swap(served);
#ifdef __GLIBC__
        malloc_trim(0);
#endif
    }
}

const Customer* Customer_list::First() const
{
    // Only a list that has been appended to has customers in service or a
    // line behind the nodes, so this object is not one defined const: it may
    // be changed.
    if (served_end != served_first || line_end != line_first) {
        Customer_list& list = const_cast<Customer_list&>(*this);
        list.Nodes_from_served();
        list.Nodes_through(line_end - 1);
    }
    return head.next;
}

void Customer_list::Append(Customer* node)
{
    std::unique_ptr<Customer> owned(node);
    if (Into_line(node->number, node->server, node->time)) return;
    if (Into_service(node->number, node->server, node->time)) return;
    Check_room(node_bytes_each);
    Nodes_from_served();
    Link_node(owned.release());
}

// Append past the line's step: first the model's other step, a customer
// going straight into service, then everything else.
void Customer_list::Append_other(int number, int server, double time)
{
    if (server >= 0 && line_end == line_first && (served_end == served_first || number == served_end)) {
        Check_room(node_bytes_each);
        Join_served(number, server, time);
        return;
    }
    if (Into_line(number, server, time)) return;
    if (Into_service(number, server, time)) return;
    Check_room(node_bytes_each);
    Nodes_from_served();
    Link_node(New_node(number, server, time));
}

// A waiting customer goes to the end of the line: true. Any other takes a
// node (false), behind the line made nodes.
bool Customer_list::Into_line(int number, int server, double time)
{
    const bool extends_line = server == -1 && number == line_end;
    if (line_end != line_first && !extends_line) Nodes_through(line_end - 1);
    if (server != -1) return false;
    Check_room(line_bytes_each);
    Join_line(number, time);
    return true;
}

// A customer in service, with no line (Into_line has turned it into nodes):
// true. Any other takes a node (false).
bool Customer_list::Into_service(int number, int server, double time)
{
    if (server < 0) return false;
    Check_room(node_bytes_each);
    if (served_end != served_first && number != served_end) Nodes_from_served();  // not the next number
    Join_served(number, server, time);
    return true;
}

void Customer_list::Nodes_from_served()
{
    while (served_first != served_end) {
        const In_service customer = Served_slot(0);
        if (customer.server >= 0) {  // not a gap
            Link_node(New_node(static_cast<int>(served_first), customer.server, customer.time));
            held -= node_bytes_each;  // counted again by Link_node
            --serving;
        }
        Drop_first_served();
    }
}

void Customer_list::Make_room_served()
{
    while (served_first != served_end && Served_slot(0).server < 0) Drop_first_served();
    if (static_cast<std::size_t>(served_end - served_first) < served.size()) return;
    std::vector<In_service> wider(served.empty() ? 16 : 2 * served.size());
    const long long count = served_end - served_first;
    for (long long n = 0; n < count; ++n) wider[static_cast<std::size_t>(n)] = Served_slot(n);
    served.swap(wider);
    served_mask = served.size() - 1;
    served_start = 0;
}

void Customer_list::Change_other(int number, int server)
{
    Customer* node = Find_node(number);
    if (!node) {
        if (In_service* customer = Find_served(number)) {
            if (server >= 0) {
                customer->server = server;
                return;
            }
            Nodes_from_served();  // back to waiting: only a node waits ahead of the line
            node = Find_node(number);
        } else {
            if (!In_line(number)) Missing("Change");
            if (server == -1) return;  // waiting already
            Nodes_from_served();
            Nodes_through(number - 1LL);  // those ahead of it keep waiting, as nodes
            Node_from_front(server);
            return;
        }
    }
    const bool was_waiting = node->server < 0;
    node->server = server;
    if (was_waiting && server >= 0) Unlink_waiting(node);
    if (!was_waiting && server < 0) Link_waiting(node);
}

// Del of a node, or of a customer in the line (not one in service).
void Customer_list::Del_other(int number)
{
    Customer* node = Find_node(number);
    if (!node) {
        node = Del_from_line(number);
        if (!node) return;
    }
    if (node->server < 0) Unlink_waiting(node);
    node->prev->next = node->next;
    if (node->next) node->next->prev = node->prev;
    if (tail == node) tail = node->prev;
    Forget_first(number, node->same_next);
    held -= node_bytes_each;
    Release(node);
}

// Del of a customer in the line: done at either end, else the node it became.
Customer* Customer_list::Del_from_line(int number)
{
    if (!In_line(number)) Missing("Del");
    if (number == line_first) {
        line.pop_front();
        ++line_first;
    } else if (number == line_end - 1) {
        line.pop_back();
        --line_end;
    } else {
        Nodes_through(number);
        return tail;
    }
    held -= line_bytes_each;
    return nullptr;
}

// Search of a customer in the line behind its first.
double Customer_list::Search_other(int number) const
{
    if (!In_line(number)) Missing("Search");
    return line[static_cast<std::size_t>(number - line_first)];
}

void Customer_list::Past_cap() { throw Fatal_error(memory_error_text); }

void Customer_list::Reserve(std::size_t bytes)
{
    if (held + bytes > max_bytes) Past_cap();
    // An eighth more than the share, at least 64 KiB: few steps for a long
    // line, little held back from other runs for a short one. At the cap,
    // exactly what is needed.
    constexpr std::size_t least_step = 64 * 1024;
    const std::size_t share = reservation.Bytes();
    const std::size_t needed = held + bytes - share;
    std::size_t step = std::max({needed, least_step, share / 8});
    step = std::min(step, max_bytes - share);
    if (!reservation.Add(step) && !reservation.Add(needed)) Past_cap();
}

// Customers line_first ... number leave the line and become waiting nodes,
// behind every node there is.
void Customer_list::Nodes_through(long long number)
{
    if (line_first == line_end || line_first > number) return;
    Nodes_from_served();  // they come before the line
    while (line_first != line_end && line_first <= number) Node_from_front(-1);
}

// The first of the line becomes the last node, with server.
void Customer_list::Node_from_front(int server)
{
    Link_node(New_node(static_cast<int>(line_first), server, line.front()));
    line.pop_front();
    ++line_first;
    held -= line_bytes_each;
}

Customer* Customer_list::New_node(int number, int server, double time)
{
    if (!spare) return new Customer(number, server, time);
    Customer* node = spare;
    spare = node->next;
    --spares;
    node->time = time;  // Link_node sets the links
    node->number = number;
    node->server = server;
    return node;
}

void Customer_list::Release(Customer* node)
{
    if (spares == most_spares) {
        delete node;
        return;
    }
    node->next = spare;
    spare = node;
    ++spares;
}

void Customer_list::Link_node(Customer* node)
{
    node->next = nullptr;
    node->prev = tail;
    node->same_next = nullptr;
    tail->next = node;
    tail = node;
    held += node_bytes_each;
    if (node->server < 0) {  // the last node: behind every waiting one
        node->wait_prev = wait_tail;
        node->wait_next = nullptr;
        (wait_tail ? wait_tail->wait_next : wait_head) = node;
        wait_tail = node;
    }

    Customer*& first = First_slot(node->number);
    if (!first) {
        first = node;
        return;
    }
    Customer* last = first;  // a second node of a number queues behind the first
    while (last->same_next) last = last->same_next;
    last->same_next = node;
}

Customer* Customer_list::Find_other(int number) const
{
    const auto it = others.find(number);
    return it == others.end() ? nullptr : it->second;
}

// The slot holding the first node of number, made if missing.
Customer*& Customer_list::First_slot(int number)
{
    if (!others.empty()) {
        if (const auto it = others.find(number); it != others.end()) return it->second;
    }
    if (window_size == 0) window_base = number;
    const long long offset = number - window_base;
    const long long size = static_cast<long long>(window_size);
    if (offset < 0 || offset > size + widest_jump) return others[number];
    if (offset == size && window_size < ring.size()) {  // the next number, as the model appends
        Customer*& slot = Window_slot(offset);
        slot = nullptr;
        ++window_size;
        return slot;
    }
    if (offset >= size) Grow_window(static_cast<std::size_t>(offset) + 1);
    return Window_slot(offset);
}

// Widens the window to size slots, the new ones empty.
void Customer_list::Grow_window(std::size_t size)
{
    if (size > ring.size()) {
        std::size_t capacity = ring.empty() ? 64 : ring.size();
        while (capacity < size) capacity *= 2;
        std::vector<Customer*> wider(capacity, nullptr);
        for (std::size_t n = 0; n < window_size; ++n) wider[n] = Window_slot(static_cast<long long>(n));
        ring.swap(wider);
        ring_start = 0;
    }
    for (std::size_t n = window_size; n < size; ++n) Window_slot(static_cast<long long>(n)) = nullptr;
    window_size = size;
}

// The first node of number is gone; successor (maybe null) takes its place.
void Customer_list::Forget_first(int number, Customer* successor)
{
    if (!others.empty()) {
        if (const auto it = others.find(number); it != others.end()) {
            if (successor)
                it->second = successor;
            else
                others.erase(it);
            return;
        }
    }
    Window_slot(number - window_base) = successor;
    while (window_size > 0 && !Window_slot(0)) {  // the window starts at the oldest number present
        ring_start = (ring_start + 1) & (ring.size() - 1);
        --window_size;
        ++window_base;
    }
}

// Puts a node that starts waiting again among the waiting ones, in list order.
// The model never does this, so the walk back costs nothing in a run.
void Customer_list::Link_waiting(Customer* node)
{
    Customer* before = node->prev;
    while (before != &head && before->server >= 0) before = before->prev;
    Customer* after = before == &head ? wait_head : before->wait_next;
    node->wait_prev = before == &head ? nullptr : before;
    node->wait_next = after;
    (node->wait_prev ? node->wait_prev->wait_next : wait_head) = node;
    (after ? after->wait_prev : wait_tail) = node;
}

void Customer_list::Unlink_waiting(Customer* node)
{
    (node->wait_prev ? node->wait_prev->wait_next : wait_head) = node->wait_next;
    (node->wait_next ? node->wait_next->wait_prev : wait_tail) = node->wait_prev;
    node->wait_prev = node->wait_next = nullptr;
}
