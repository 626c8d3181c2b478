#include "customer_list.h"
#include "errors.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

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
