// The customers now in the system, in order of admission.
#pragma once
#include "engine/line_cap.h"

#include <cstddef>
#include <deque>
#include <unordered_map>
#include <utility>
#include <vector>

// One customer in the run's list. Lookups by number and the first waiting
// customer are found through side links, so no operation walks the list.
struct Customer {
    Customer() = default;
    Customer(int number, int server, double time) : time(time), number(number), server(server) {}

    double time = 0;   // arrival time (the clock at admission)
    int number = 0;    // 1, 2, 3, ... in order of admission
    int server = -1;   // serving server index, -1 while waiting in the line
    Customer* next = nullptr;

private:
    friend class Customer_list;
    Customer* prev = nullptr;
    Customer* wait_prev = nullptr;  // neighbours among the waiting nodes, in list order
    Customer* wait_next = nullptr;
    Customer* same_next = nullptr;  // next node with the same number
};

// A list behaves as a singly linked list walked from its head: "the customer n"
// is the first node whose number is n. An operation that does not find its
// customer throws Fatal_error with "指定されたデータがありません(<operation>)！".
//
// The list is kept in three parts. In front, nodes: anything out of the
// ordinary. Behind them, the customers in service, numbered one after another
// with gaps where one has left, each stored as its arrival time and server.
// Last, the line: waiting customers numbered one after another (n, n + 1,
// n + 2, ...), of whom only the arrival times are stored, 8 bytes each.
// Served first come first served, a model's list is always such customers in
// service and then such a line, so an event costs a few indexed steps and a
// line of millions costs its times and nothing more. An operation that breaks
// the pattern turns the affected parts into nodes first.
class Customer_list {
public:
    // max_bytes caps what the customers may take (the line's times, and the
    // nodes and those in service at a node's size each); an Append beyond it,
    // or beyond what the process's cap has left (line_cap.h), throws
    // Fatal_error(memory_error_text). The default is the process's cap.
    Customer_list();
    explicit Customer_list(std::size_t max_bytes);
    Customer_list(const Customer_list&) = delete;
    Customer_list& operator=(const Customer_list&) = delete;
    ~Customer_list();

    // The list as nodes, null when empty. Those in service and the line
    // behind the nodes are turned into nodes first, so this is for looking at
    // a list, not for a run.
    const Customer* First() const;

    void Append(Customer* node);              // takes ownership; links after the last node
    void Append(int number, int server, double time);  // the same for a new Customer(number, server, time)
    void Change(int number, int server);      // sets the server of the customer number
    void Del(int number);                     // unlinks and deletes the customer number
    int Search_q() const;                     // number of the earliest-admitted waiting customer
    double Search(int number) const;          // arrival time of the customer number

    // What the customers take now, as counted against the cap.
    std::size_t Bytes() const { return held; }

    // A customer in service counts as a node, whichever part holds it.
    static constexpr std::size_t line_bytes_each = sizeof(double);
    static constexpr std::size_t node_bytes_each = sizeof(Customer) + sizeof(Customer*);  // node and its slot

private:
    // --- the nodes
    Customer* New_node(int number, int server, double time);
    void Release(Customer* node);  // kept for New_node, up to a few
    Customer* Find_node(int number) const;   // the first node of number, null if none
    Customer* Find_other(int number) const;  // the same, for a number outside the window
    void Link_node(Customer* node);
    Customer*& First_slot(int number);
    void Forget_first(int number, Customer* successor);
    void Link_waiting(Customer* node);
    void Unlink_waiting(Customer* node);

    Customer head;                  // not a customer: only its next is meaningful
    Customer* tail = &head;
    Customer* wait_head = nullptr;  // earliest waiting node
    Customer* wait_tail = nullptr;
    Customer* spare = nullptr;      // released nodes, linked through next
    std::size_t spares = 0;

    // The first node of each number. Nodes are appended as the model numbers
    // its customers, 1, 2, 3 ..., and those in service span a short window of
    // numbers, so they sit in a ring indexed from window_base. A number that
    // falls far outside the window goes to the map, and stays there while it
    // has a node: no number is in both.
    std::vector<Customer*> ring;  // capacity a power of two
    std::size_t ring_start = 0;   // slot of window_base
    std::size_t window_size = 0;
    long long window_base = 0;
    Customer*& Window_slot(long long offset) { return ring[(ring_start + offset) & (ring.size() - 1)]; }
    void Grow_window(std::size_t size);
    std::unordered_map<int, Customer*> others;

    // --- behind the nodes, the customers in service numbered served_first ...
    // served_end - 1, a gap (server -1) for each who has left. Gaps at the
    // front are dropped only when the ring is full, or all at once when the
    // last customer in service leaves: done at each departure, how many there
    // are would be a branch the processor cannot foresee
    struct In_service {
        double time;  // arrival time
        int server;   // >= 0; -1 for a gap
    };
    const In_service* Find_served(int number) const;  // null when not in service here
    In_service* Find_served(int number) { return const_cast<In_service*>(std::as_const(*this).Find_served(number)); }
    void Leave_service(In_service* customer);
    bool Into_service(int number, int server, double time);
    void Join_served(int number, int server, double time);  // none in service, or the last is number - 1
    void Nodes_from_served();  // every customer in service becomes a node, in order

    std::vector<In_service> served;  // a ring, its size a power of two
    std::size_t served_mask = 0;     // its size - 1
    std::size_t served_start = 0;    // slot of served_first
    long long served_first = 0;
    long long served_end = 0;
    std::size_t serving = 0;  // customers in service here, gaps not counted
    const In_service& Served_slot(long long offset) const { return served[(served_start + offset) & served_mask]; }
    In_service& Served_slot(long long offset) { return served[(served_start + offset) & served_mask]; }
    void Drop_first_served()
    {
        served_start = (served_start + 1) & served_mask;
        ++served_first;
    }
    void Make_room_served();  // drops the gaps in front, else doubles the slots

    // --- the line behind them: the arrival times of the customers numbered
    // line_first ... line_end - 1, all waiting (server -1)
    bool In_line(int number) const { return number >= line_first && number < line_end; }
    bool Into_line(int number, int server, double time);
    void Join_line(int number, double time);  // no line, or its last is number - 1
    Customer* Del_from_line(int number);
    void Nodes_through(long long number);  // the line's front up to number becomes nodes, after those in service
    void Node_from_front(int server);
    void Serve_from_front(int server);  // the line's first goes into service
    void Change_other(int number, int server);
    void Del_other(int number);
    double Search_other(int number) const;
    [[noreturn]] static void Missing(const char* operation);
    // Throws when bytes more would pass the list's cap or the process's:
    // the share of the process's cap is taken in steps, so the check of
    // nearly every customer is one comparison.
    void Check_room(std::size_t bytes)
    {
        if (held + bytes > reservation.Bytes()) Reserve(bytes);
    }
    void Reserve(std::size_t bytes);
    [[noreturn]] static void Past_cap();
    void Append_other(int number, int server, double time);

    std::deque<double> line;
    long long line_first = 0;
    long long line_end = 0;  // kept beside the deque, whose size() costs more than a number
    std::size_t held = 0;  // Bytes()
    std::size_t max_bytes;
    Memory_reservation reservation;  // the list's share of the process's cap, at least held
};

// Runs on every list operation of every event: the window lookup stays inline.
inline Customer* Customer_list::Find_node(int number) const
{
    if (tail == &head) return nullptr;  // no nodes, as in a model's list
    const unsigned long long offset = static_cast<unsigned long long>(number - window_base);
    if (offset < window_size) {
        if (Customer* node = ring[(ring_start + offset) & (ring.size() - 1)]) return node;
    }
    return others.empty() ? nullptr : Find_other(number);
}

inline const Customer_list::In_service* Customer_list::Find_served(int number) const
{
    const unsigned long long offset = static_cast<unsigned long long>(number - served_first);
    if (offset >= static_cast<unsigned long long>(served_end - served_first)) return nullptr;
    const In_service& customer = Served_slot(static_cast<long long>(offset));
    return customer.server >= 0 ? &customer : nullptr;
}

inline void Customer_list::Leave_service(In_service* customer)
{
    customer->server = -1;
    held -= node_bytes_each;
    if (--serving == 0) served_first = served_end;  // only gaps left
}

// The steps every event of a model takes stay inline, each trying the
// model's pattern first: lookups go in list order, nodes, those in service,
// then the line, so a number held twice is found where it comes first.

inline void Customer_list::Join_line(int number, double time)
{
    if (line_end == line_first) line_first = line_end = number;
    line.push_back(time);
    ++line_end;
    held += line_bytes_each;
}

inline void Customer_list::Join_served(int number, int server, double time)
{
    if (served_end == served_first) served_first = served_end = number;
    if (static_cast<std::size_t>(served_end - served_first) == served.size()) Make_room_served();
    Served_slot(served_end - served_first) = {time, server};
    ++served_end;
    ++serving;
    held += node_bytes_each;
}

// A model's customer joins the line; the rest, such as one going straight
// into service, is Append_other's.
inline void Customer_list::Append(int number, int server, double time)
{
    if (server == -1 && (line_end == line_first || number == line_end)) {
        Check_room(line_bytes_each);
        Join_line(number, time);
        return;
    }
    Append_other(number, server, time);
}

inline void Customer_list::Serve_from_front(int server)
{
    if (served_end != served_first && line_first != served_end) Nodes_from_served();  // not the next number
    Join_served(static_cast<int>(line_first), server, line.front());
    line.pop_front();
    ++line_first;
    held -= line_bytes_each;
}

// The head of the line going into service is the model's one use.
inline void Customer_list::Change(int number, int server)
{
    if (server >= 0 && number == line_first && line_first != line_end && !Find_node(number) &&
        (number == served_end || !Find_served(number))) {
        Serve_from_front(server);
        return;
    }
    Change_other(number, server);
}

// A customer in service leaving is the model's one use.
inline void Customer_list::Del(int number)
{
    if (!Find_node(number)) {
        if (In_service* customer = Find_served(number)) {
            Leave_service(customer);
            return;
        }
    }
    Del_other(number);
}

inline int Customer_list::Search_q() const
{
    if (wait_head) return wait_head->number;  // no one in service waits, and the line comes last
    if (line_end != line_first) return static_cast<int>(line_first);
    Missing("Search_q");
}

inline double Customer_list::Search(int number) const
{
    if (const Customer* node = Find_node(number)) return node->time;
    if (const In_service* customer = Find_served(number)) return customer->time;
    if (number == line_first && line_first != line_end) return line.front();
    return Search_other(number);
}
