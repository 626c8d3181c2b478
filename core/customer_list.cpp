#include "customer_list.h"

#include "errors.h"

#include <string>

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

    auto [it, inserted] = first_by_number.emplace(node->number, node);
    if (!inserted) {  // a second node of a number queues behind the first
        Customer* last = it->second;
        while (last->same_next) last = last->same_next;
        last->same_next = node;
    }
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
    if (node->same_next)
        first_by_number[number] = node->same_next;
    else
        first_by_number.erase(number);
    delete node;
}

int Customer_list::Search_q() const
{
    if (!wait_head) throw Fatal_error("指定されたデータがありません(Search_q)！");
    return wait_head->number;
}

double Customer_list::Search(int number) const { return Find(number, "Search")->time; }

Customer* Customer_list::Find(int number, const char* operation) const
{
    const auto it = first_by_number.find(number);
    if (it == first_by_number.end())
        throw Fatal_error(std::string("指定されたデータがありません(") + operation + ")！");
    return it->second;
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
