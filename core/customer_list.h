// The customers now in the system, in order of admission.
#pragma once
#include <cstddef>
#include <vector>
#include <unordered_map>

// One customer in the run's list. Lookups by number and the first waiting
// customer are found through side links, so no operation walks the list.
struct Customer {
    Customer() = default;
    Customer(int number, int server, double time) : time(time), number(number), server(server) {}

    // Nodes come and go once per customer: a free list keeps that off the heap.
    static void* operator new(std::size_t size);
    static void operator delete(void* node) noexcept;

    double time = 0;   // arrival time (the clock at admission)
    int number = 0;    // 1, 2, 3, ... in order of admission
    int server = -1;   // serving server index, -1 while waiting in the line
    Customer* next = nullptr;

private:
    friend class Customer_list;
    Customer* prev = nullptr;
    Customer* wait_prev = nullptr;  // neighbours among the waiting customers, in list order
    Customer* wait_next = nullptr;
    Customer* same_next = nullptr;  // next node with the same number
};

// A list behaves as a singly linked list walked from its head: "the customer n"
// is the first node whose number is n. An operation that does not find its
// customer throws Fatal_error with "指定されたデータがありません(<operation>)！".
class Customer_list {
public:
    Customer_list() = default;
    Customer_list(const Customer_list&) = delete;
    Customer_list& operator=(const Customer_list&) = delete;
    ~Customer_list();

    const Customer* First() const { return head.next; }  // null when empty

    void Append(Customer* node);              // takes ownership; links after the last node
    void Change(int number, int server);      // sets the server of the customer number
    void Del(int number);                     // unlinks and deletes the customer number
    int Search_q() const;                     // number of the earliest-admitted waiting customer
    double Search(int number) const;          // arrival time of the customer number

private:
    Customer* Find(int number, const char* operation) const;
    Customer* Find_elsewhere(int number, const char* operation) const;
    Customer*& First_slot(int number);
    void Forget_first(int number, Customer* successor);
    void Link_waiting(Customer* node);
    void Unlink_waiting(Customer* node);

    Customer head;                  // not a customer: only its next is meaningful
    Customer* tail = &head;
    Customer* wait_head = nullptr;  // earliest waiting customer
    Customer* wait_tail = nullptr;

    // The first node of each number. The model numbers its customers 1, 2, 3 ...
    // and those in the system span a short window of numbers, so they sit in
    // a ring indexed from window_base; any other number goes to the map.
    std::vector<Customer*> ring;  // capacity a power of two
    std::size_t ring_start = 0;   // slot of window_base
    std::size_t window_size = 0;
    long long window_base = 0;
    Customer*& Window_slot(long long offset) { return ring[(ring_start + offset) & (ring.size() - 1)]; }
    void Grow_window(std::size_t size);
    std::unordered_map<int, Customer*> others;
};

// Runs on every list operation of every event: the window lookup stays inline.
inline Customer* Customer_list::Find(int number, const char* operation) const
{
    const unsigned long long offset = static_cast<unsigned long long>(number - window_base);
    if (offset < window_size) {
        if (Customer* node = ring[(ring_start + offset) & (ring.size() - 1)]) return node;
    }
    return Find_elsewhere(number, operation);
}
