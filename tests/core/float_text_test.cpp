/*
 * Compares the core's text conversions for doubles and floats with the standard library's charconv
 * functions. The two writing tests gather hand-picked edges, powers of two and random values into
 * one list, then require the same characters as std::to_chars for each value. The reading test
 * goes the other way: a table tells which texts must be accepted, and an accepted text must give
 * the same bits as std::from_chars. The random engines have fixed seeds, so a failing value comes
 * up again on the next run.
 */
#include "base/float_text.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <random>

namespace {

// This build's standard library has the charconv functions for doubles; the
// core's own path must give what they give, for the WebAssembly build that
// has none.
std::string To_chars(double value)
{
    char text[64];
    // to_chars writes no terminating null, so the string is cut at the end pointer it returns.
    return std::string(text, std::to_chars(text, text + sizeof text, value).ptr);
}

std::string To_chars_g(double value, int precision)
{
    char text[64];
    return std::string(text, std::to_chars(text, text + sizeof text, value, std::chars_format::general, precision).ptr);
}

double From_bits(std::uint64_t bits)
{
    double value;
    // Copying the bytes keeps the bit pattern; a cast would convert the integer's value instead.
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

}  // namespace

TEST(FloatText, ShortestAndGeneralAsCharconvOnEdgesAndRandomDoubles)
{
    std::vector<double> values = {0.0, -0.0, 0.1, 0.3, 1.0 / 3, 100, 1e4, 1e5, 1e15, 1e16, 1e21, 1e22, 1e23, 123456, 1e-4,
                                  1e-5, 5e-324, 2.2250738585072014e-308, 2.2250738585072009e-308, 1.7976931348623157e308,
                                  9.999999999999999e22, 0.8f, 999999.5, 1234567, 49.18880666001204, 9007199254740993.0};
    // Powers of two are where the interval around a double is lopsided.
    for (int e = -1074; e <= 1023; e += 7) values.push_back(std::ldexp(1.0, e));
    std::mt19937_64 bits(12345);
    for (int i = 0; i < 200000; ++i) {
        // Random bits spread the values over the whole exponent range. An exponent field of all
        // ones is an infinity or a NaN, which the next line drops.
        const double value = From_bits(bits());
        if (std::isfinite(value)) values.push_back(value);
    }
    std::mt19937_64 more(678);
    // Random bit patterns seldom have everyday magnitudes, so these add values within a million of
    // zero.
    std::uniform_real_distribution<double> plain(-1e6, 1e6);
    for (int i = 0; i < 50000; ++i) values.push_back(plain(more));
    for (const double value : values) {
        ASSERT_EQ(Shortest_text(value), To_chars(value)) << value;
        for (const int precision : {1, 6, 17}) ASSERT_EQ(Printf_g_text(value, precision), To_chars_g(value, precision)) << value;
    }
}

TEST(FloatText, ShortestSinglePrecisionAsCharconvOnEdgesAndRandomFloats)
{
    // A batch's sweep rows hold floats; the summary writes them as to_chars(float) does.
    std::vector<float> values = {0.0f, -0.0f, 0.1f, 0.2f, 0.3f, 1.0f / 3, 100, 1e7f, 1e8f, 16777217.0f, 1e-5f, 1e-45f,
                                 1.17549435e-38f, 3.40282347e38f, 0.15f, 0.35f};
    // The step of 3 meets both ends: 2^-149, the smallest denormal float, and 2^127, the largest
    // power of two.
    for (int e = -149; e <= 127; e += 3) values.push_back(std::ldexp(1.0f, e));
    std::mt19937 bits(4321);
    for (int i = 0; i < 200000; ++i) {
        const std::uint32_t word = bits();
        float value;
        std::memcpy(&value, &word, sizeof value);
        if (std::isfinite(value)) values.push_back(value);
    }
    for (const float value : values) {
        char text[64];
        // The float overload matters: 0.1f gives 0.1 here, but widened to double it would need
        // 0.10000000149011612.
        const std::string expected(text, std::to_chars(text, text + sizeof text, value).ptr);
        ASSERT_EQ(Shortest_float_text(value), expected) << value;
    }
}

TEST(FloatText, ReadsWhatFromCharsReadsWhole)
{
    struct Case {
        const char* text;
        bool ok;
    };
    const Case cases[] = {
        {"0.5000", true}, {"12", true},     {"1.23457E6", true}, {"5E-5", true},   {"-0", true},
        {"1.", true},     {"-.5", true},    {"4e-320", true},    {"1e999", false}, {"1e-400", false},
        {"", false},      {"-", false},     {"1e", false},       {"1e+", false},   {"0x10", false},
        {"inf", false},   {"nan", false},   {" 1", false},       {"1 ", false},    {"+1", false},
        {"1,5", false},   {"00012", true},  {"2.2250738585072011e-308", true},
    };
    for (const Case& c : cases) {
        // No accepted text in the table means -7, so a success that stored nothing would fail the
        // comparison below.
        double value = -7;
        EXPECT_EQ(Read_decimal_text(c.text, value), c.ok) << c.text;
        if (!c.ok) continue;
        double expected = 0;
        std::from_chars(c.text, c.text + std::strlen(c.text), expected);
        // Comparing bytes tells -0 from 0, which == would treat as equal.
        EXPECT_EQ(std::memcmp(&value, &expected, sizeof value), 0) << c.text;
    }
}
