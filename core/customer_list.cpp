#include "customer_list.h"

#include "errors.h"

#include <new>
#include <string>
#include <vector>

namespace {

// Released nodes, reused before new memory is asked for.
struct Free_node {
    Free_node* next;
};

// One pool per thread, so models on different threads never share a node.
// A list lives within one run on one thread, so no node is in use when its
// thread ends and the pool gives its blocks back.
struct Node_pool {
    Free_node* free_nodes = nullptr;
    std::vector<void*> blocks;
    ~Node_pool()
    {
        for (void* block : blocks) ::operator delete(block);
    }
};
thread_local Node_pool pool;

constexpr std::size_t nodes_per_block = 4096;
constexpr long long widest_jump = 1 << 16;  // beyond the window's end: a number for the map

}  // namespace

void* Customer::operator new(std::size_t size)
{
    static_assert(sizeof(Customer) >= sizeof(Free_node), "a node must hold a free-list link");
    if (size != sizeof(Customer)) return ::operator new(size);
    Node_pool& nodes = pool;
    if (!nodes.free_nodes) {
        nodes.blocks.reserve(nodes.blocks.size() + 1);
        char* block = static_cast<char*>(::operator new(sizeof(Customer) * nodes_per_block));
        nodes.blocks.push_back(block);
        for (std::size_t n = nodes_per_block; n-- > 0;)
            nodes.free_nodes = new (block + n * sizeof(Customer)) Free_node{nodes.free_nodes};
    }
    Free_node* node = nodes.free_nodes;
    nodes.free_nodes = node->next;
    return node;
}

void Customer::operator delete(void* node) noexcept
{
    if (!node) return;
    pool.free_nodes = new (node) Free_node{pool.free_nodes};
}

Customer_list::~Customer_list()
{
    for (Customer* node = head.next; node;) {
        Customer* next = node->next;
        delete node;
        node = next;
    }
}

void Customer_list::Append(Customer* node)
{
    node->next = nullptr;
    node->prev = tail;
    node->same_next = nullptr;
    tail->next = node;
    tail = node;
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

void Customer_list::Change(int number, int server)
{
    Customer* node = Find(number, "Change");
    const bool was_waiting = node->server < 0;
    node->server = server;
    if (was_waiting && server >= 0) Unlink_waiting(node);
    if (!was_waiting && server < 0) Link_waiting(node);
}

void Customer_list::Del(int number)
{
    Customer* node = Find(number, "Del");
    if (node->server < 0) Unlink_waiting(node);
    node->prev->next = node->next;
    if (node->next) node->next->prev = node->prev;
    if (tail == node) tail = node->prev;
    Forget_first(number, node->same_next);
    delete node;
}

int Customer_list::Search_q() const
{
    if (!wait_head) throw Fatal_error("指定されたデータがありません(Search_q)！");
    return wait_head->number;
}

double Customer_list::Search(int number) const { return Find(number, "Search")->time; }

Customer* Customer_list::Find_elsewhere(int number, const char* operation) const
{
    const long long offset = number - window_base;
    if (offset < 0 || offset >= static_cast<long long>(window_size)) {
        if (const auto it = others.find(number); it != others.end()) return it->second;
    }
    throw Fatal_error(std::string("指定されたデータがありません(") + operation + ")！");
}

// The slot holding the first node of number, made if missing.
Customer*& Customer_list::First_slot(int number)
{
    if (window_size == 0 && others.find(number) == others.end()) window_base = number;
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
    const long long offset = number - window_base;
    if (offset < 0 || offset >= static_cast<long long>(window_size)) {
        if (successor)
            others[number] = successor;
        else
            others.erase(number);
        return;
    }
    Window_slot(offset) = successor;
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
