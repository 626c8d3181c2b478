#include "engine/customer_list.h"
#include "base/errors.h"

#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <string>
#include <vector>

namespace {

std::string Numbers(const Customer_list& list)
{
    std::string text;
    for (const Customer* c = list.First(); c; c = c->next) text += std::to_string(c->number) + " ";
    return text;
}

}  // namespace

TEST(CustomerList, KeepsAdmissionOrderAndFindsTheFirstWaiting)
{
    Customer_list list;
    list.Append(new Customer(1, 0, 0.5));
    list.Append(new Customer(2, -1, 0.75));
    list.Append(new Customer(3, -1, 1.25));
    EXPECT_EQ(Numbers(list), "1 2 3 ");
    EXPECT_EQ(list.Search(3), 1.25);
    EXPECT_EQ(list.Search_q(), 2);

    list.Change(2, 0);  // the head of the line enters service
    EXPECT_EQ(list.Search_q(), 3);
    list.Del(1);
    EXPECT_EQ(Numbers(list), "2 3 ");
    list.Change(2, -1);  // back in the line, still ahead of 3
    EXPECT_EQ(list.Search_q(), 2);
}

TEST(CustomerList, DelOfTheLastNodeLetsAppendLinkAfterTheHead)
{
    Customer_list list;
    list.Append(new Customer(1, 0, 1.0));
    list.Append(new Customer(2, 1, 2.0));
    list.Del(2);
    list.Del(1);
    EXPECT_EQ(list.First(), nullptr);
    list.Append(new Customer(3, -1, 3.0));
    EXPECT_EQ(Numbers(list), "3 ");
    EXPECT_EQ(list.Search_q(), 3);
}

TEST(CustomerList, OnlyTheFirstOfTwoEqualNumbersIsFound)
{
    Customer_list list;
    list.Append(new Customer(7, -1, 1.0));
    list.Append(new Customer(7, -1, 2.0));
    list.Change(7, 0);
    EXPECT_EQ(list.Search(7), 1.0);
    EXPECT_EQ(list.Search_q(), 7);  // the second one still waits
    list.Del(7);
    EXPECT_EQ(list.Search(7), 2.0);
}

TEST(CustomerList, MissingCustomerIsFatalWithTheOperationsMessage)
{
    struct Case {
        const char* message;
        std::function<void(Customer_list&)> call;
    };
    const Case cases[] = {
        {"指定されたデータがありません(Change)！", [](Customer_list& l) { l.Change(9, 0); }},
        {"指定されたデータがありません(Del)！", [](Customer_list& l) { l.Del(9); }},
        {"指定されたデータがありません(Search_q)！", [](Customer_list& l) { l.Search_q(); }},
        {"指定されたデータがありません(Search)！", [](Customer_list& l) { l.Search(9); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        for (bool empty : {true, false}) {
            Customer_list list;
            if (!empty) list.Append(new Customer(1, 0, 1.0));  // in service: nobody waits
            try {
                c.call(list);
                ADD_FAILURE() << "no error";
            } catch (const Fatal_error& e) {
                EXPECT_STREQ(e.what(), c.message);
            }
        }
    }
}

namespace {

// The list as the model describes it: nodes walked from the front, every
// lookup stopping at the first match.
class Walked_list {
public:
    void Append(int number, int server, double time) { nodes.push_back({time, number, server}); }
    void Change(int number, int server) { nodes[Index(number, "Change")].server = server; }
    void Del(int number) { nodes.erase(nodes.begin() + static_cast<std::ptrdiff_t>(Index(number, "Del"))); }
    double Search(int number) const { return nodes[Index(number, "Search")].time; }
    int Search_q() const
    {
        for (const Node& node : nodes)
            if (node.server < 0) return node.number;
        throw Fatal_error("指定されたデータがありません(Search_q)！");
    }
    std::string Walk() const
    {
        std::string text;
        for (const Node& node : nodes)
            text += std::to_string(node.number) + "/" + std::to_string(node.server) + "/" + std::to_string(node.time) + " ";
        return text;
    }

private:
    struct Node {
        double time;
        int number;
        int server;
    };
    std::size_t Index(int number, const char* operation) const
    {
        for (std::size_t n = 0; n < nodes.size(); ++n)
            if (nodes[n].number == number) return n;
        throw Fatal_error(std::string("指定されたデータがありません(") + operation + ")！");
    }
    std::vector<Node> nodes;
};

std::string Walk(const Customer_list& list)
{
    std::string text;
    for (const Customer* c = list.First(); c; c = c->next)
        text += std::to_string(c->number) + "/" + std::to_string(c->server) + "/" + std::to_string(c->time) + " ";
    return text;
}

// The outcome of one call as text: its result or its error message.
template <typename Call>
std::string Outcome(Call call)
{
    try {
        return call();
    } catch (const Fatal_error& e) {
        return e.what();
    }
}

}  // namespace

// Random operations, mostly in the model's pattern (waiting customers numbered
// one after another, the head entering service, servers leaving) mixed with
// everything the model never does: equal numbers, numbers far apart, a
// customer sent back to the line, the middle of the line deleted or served.
TEST(CustomerList, BehavesAsTheWalkedListOnRandomOperations)
{
    for (unsigned seed = 1; seed <= 200; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        std::mt19937 random(seed);
        const auto pick = [&random](int low, int high) { return std::uniform_int_distribution<int>(low, high)(random); };
        const int spread = seed % 4 == 0 ? 200000 : 12;  // far apart numbers go beyond the window
        Customer_list list;
        Walked_list walked;
        int next_number = pick(1, 5);
        double clock = 0;
        for (int step = 0; step < 400; ++step) {
            const int number = pick(0, 9) < 7 ? next_number - pick(0, 6) : pick(-2, spread);
            const int server = pick(0, 3) == 0 ? pick(-3, 3) : -1;
            std::string got, expected;
            switch (pick(0, 11)) {
            case 0: case 1: case 2: case 3: {  // the next customer, usually waiting
                const int appended = pick(0, 9) == 0 ? number : next_number++;
                const int at = pick(0, 5) == 0 ? pick(0, 3) : -1;
                clock += 0.25;
                if (pick(0, 1) == 0)
                    list.Append(new Customer(appended, at, clock));
                else
                    list.Append(appended, at, clock);
                walked.Append(appended, at, clock);
                break;
            }
            case 4: case 5: case 6: {  // mostly into service, as the model does
                const int to = pick(0, 2) == 0 ? server : pick(0, 3);
                got = Outcome([&] { list.Change(number, to); return std::string(); });
                expected = Outcome([&] { walked.Change(number, to); return std::string(); });
                break;
            }
            case 7: case 8:
                got = Outcome([&] { list.Del(number); return std::string(); });
                expected = Outcome([&] { walked.Del(number); return std::string(); });
                break;
            case 9:
                got = Outcome([&] { return std::to_string(list.Search(number)); });
                expected = Outcome([&] { return std::to_string(walked.Search(number)); });
                break;
            case 10:
                got = Outcome([&] { return std::to_string(list.Search_q()); });
                expected = Outcome([&] { return std::to_string(walked.Search_q()); });
                break;
            default:
                if (pick(0, 9) == 0) {
                    got = Walk(list);
                    expected = walked.Walk();
                }
            }
            ASSERT_EQ(got, expected) << "step " << step;
        }
        EXPECT_EQ(Walk(list), walked.Walk());
    }
}
