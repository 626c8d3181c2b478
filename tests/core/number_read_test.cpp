/*
 * Checks that a text which is wholly a number in range is read to its exact value, and that other
 * texts, such as 2147483648 for an int or 1e400 for a double, throw Convert_error.
 */
#include "base/errors.h"
#include "base/number_read.h"

#include <gtest/gtest.h>

TEST(NumberRead, WholeNumbers)
{
    EXPECT_EQ(Read_int("4"), 4);
    EXPECT_EQ(Read_int(" -5 "), -5);
    EXPECT_EQ(Read_int("+2147483647"), 2147483647);
    // Written as a subtraction because 2147483648 does not fit an int, so the plain literal would
    // have a wider type.
    EXPECT_EQ(Read_int("-2147483648"), -2147483647 - 1);
    for (const char* bad : {"", " ", "1.0", "1e3", "2147483648", "abc", "1 2", "+", "0x10"}) {
        SCOPED_TRACE(bad);
        EXPECT_THROW(Read_int(bad), Convert_error);
    }
}

TEST(NumberRead, DecimalNumbers)
{
    EXPECT_EQ(Read_double("0.80"), 0.8);
    EXPECT_EQ(Read_double(" .5"), 0.5);
    EXPECT_EQ(Read_double("5."), 5.0);
    EXPECT_EQ(Read_double("-1e3"), -1000.0);
    EXPECT_EQ(Read_double("1000"), 1000.0);
    for (const char* bad : {"", ".", "0,8", "inf", "nan", "0x1p3", "1e400", "1e", "abc", "1.2.3"}) {
        SCOPED_TRACE(bad);
        EXPECT_THROW(Read_double(bad), Convert_error);
    }
    try {
        Read_double("abc");
    } catch (const Convert_error& e) {
        EXPECT_STREQ(e.what(), "'abc' は数値ではありません");
    }
}
