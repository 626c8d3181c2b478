/*
 * Checks the text of numbers through tables of a value, a format and the expected characters,
 * which one helper walks. The general form keeps up to p significant digits and turns to E
 * notation outside a range of exponents. The fixed form rounds at p digits or d decimals,
 * whichever is coarser, pads with zeros to d decimals, and falls back on the general form when the
 * rounded whole part has more than p digits. Further tests cover ties, signs of zero, non-finite
 * values, the locale and plain integers.
 */
#include "base/number_text.h"

#include "base/checked_math.h"
#include "base/errors.h"

#include <gtest/gtest.h>

#include <climits>
#include <clocale>
#include <cmath>
#include <limits>
#include <string>

namespace {

// One table row; the first field labels the row in a failure message.
struct Case {
    const char* why;
    double value;
    Num_format format;
    const char* text;
};

// Takes a pointer pair so that tables of different lengths can share it. A mismatch does not stop
// the loop, so one run reports every failing row.
void Expect_texts(const Case* begin, const Case* end)
{
    for (const Case* c = begin; c != end; ++c) {
        SCOPED_TRACE(c->why);
        EXPECT_EQ(Number_text(c->value, c->format), c->text);
    }
}

}  // namespace

TEST(NumberText, MatchesTheDisplayedForms)
{
    // In fixed(6, 4), 12345.6789 uses up its six digits at the first decimal, giving 12345.7, and
    // three zeros then fill the four decimals. In the same way 1 / 0.15 is 6.67 and then 6.670
    // with three digits, but 6.667 with six.
    const Case cases[] = {
        {"general: whole number stays plain", 1000.0, general(6), "1000"},
        {"general: short fraction", 2.5, general(6), "2.5"},
        {"general: exponent -3 is still plain", 0.0001, general(6), "0.0001"},
        {"general: exponent 7 > p goes to E", 1234567.0, general(6), "1.23457E6"},
        {"general: exponent -4 goes to E, no plus, no leading zero", 0.00005, general(6), "5E-5"},
        {"general: no point without a fraction", 100.0, general(6), "100"},
        {"general: zero", 0.0, general(6), "0"},
        {"fixed 4: pads to four decimals", 0.5, fixed(6, 4), "0.5000"},
        {"fixed 4: decimals are the limit", 0.123456, fixed(6, 4), "0.1235"},
        {"fixed 4: p is the limit", 12.345678, fixed(6, 4), "12.3457"},
        {"fixed 4: p limit, then zeros", 12345.6789, fixed(6, 4), "12345.7000"},
        {"fixed 4: 7 digits before the point go general", 1234567.0, fixed(6, 4), "1.23457E6"},
        {"fixed 3,3: rounds to 3 digits before padding", 1 / 0.15, fixed(3, 3), "6.670"},
        {"fixed 3,3: pads", 0.25, fixed(3, 3), "0.250"},
        {"fixed 3,3: whole number", 4.0, fixed(3, 3), "4.000"},
        {"fixed 3,3: third", 1 / 3.0, fixed(3, 3), "0.333"},
        {"fixed 3,3: 4 digits before the point go general", 1234.0, fixed(3, 3), "1.23E3"},
        {"fixed 6,3: keeps the third decimal", 1 / 0.15, fixed(6, 3), "6.667"},
        {"fixed 6,3: reciprocal label", 1 / 0.8, fixed(6, 3), "1.250"},
        {"fixed: zero", 0.0, fixed(6, 4), "0.0000"},
    };
    Expect_texts(std::begin(cases), std::end(cases));
}

// Exact halves round away from zero, where printf's own rounding would go
// to the even digit (every value here is a sum of powers of two, so exact).
TEST(NumberText, ExactTiesRoundAwayFromZero)
{
    // A seven-digit number is a tie at two digits only if it is an odd multiple of 50000, as
    // 1250000 is 25 times 50000, and so has exactly four factors of two. 1000016 is 16 times 62501
    // and has four as well, yet it is no tie, so counting factors of two alone is not enough.
    // 2.675 is stored slightly below the half and therefore goes down to 2.67.
    const Case cases[] = {
        {"fixed: 0.125 at two decimals", 0.125, fixed(6, 2), "0.13"},
        {"fixed: 2.5 at no decimals", 2.5, fixed(6, 0), "3"},
        {"fixed: 2^-5 at four decimals", 0.03125, fixed(6, 4), "0.0313"},
        {"fixed: 0.0625 at three decimals", 0.0625, fixed(3, 3), "0.063"},
        {"fixed: tie at the p limit, then padded", 1.125, fixed(3, 3), "1.130"},
        {"fixed: negative tie goes down", -0.125, fixed(6, 2), "-0.13"},
        {"general: 0.125 at two digits", 0.125, general(2), "0.13"},
        {"general: 2^-20 at 13 digits", std::ldexp(1.0, -20), general(13), "9.536743164063E-7"},
        {"general: odd integer tie in E form", 1234565.0, general(6), "1.23457E6"},
        {"general: integer tie two places up", 1250000.0, general(2), "1.3E6"},
        {"general: tie carrying into a new digit", 999999.5, general(6), "1E6"},
        {"general: negative tie", -2.25, general(2), "-2.3"},
        {"not a tie: 0.135 is stored below the half", 0.135, fixed(6, 2), "0.14"},
        {"not a tie: 2.675 is stored below the half", 2.675, fixed(6, 2), "2.67"},
        {"not a tie: integer 1250001", 1250001.0, general(2), "1.3E6"},
        // Whole numbers with the factors of two a tie would have, but other digits.
        {"not a tie: 1000016 rounds down", 1000016.0, general(2), "1E6"},
        {"not a tie: 1260016 rounds up", 1260016.0, general(2), "1.3E6"},
        {"not a tie: 9960032 carries into 1E7", 9960032.0, general(2), "1E7"},
    };
    Expect_texts(std::begin(cases), std::end(cases));
}

TEST(NumberText, FixedRoundsOnceAtTheCoarserLimit)
{
    // The choice between fixed and general depends on the rounded value. 999999.6 has six whole
    // digits, but at six digits it carries to 1000000, which has seven and is written 1E6.
    // 999999.4 rounds to 999999, stays fixed and gets four zeros.
    const Case cases[] = {
        // Rounding first to 3 digits (1.05) and then to 1 decimal would give 1.1.
        {"decimals win without a detour through p", 1.0451, fixed(3, 1), "1.0"},
        {"p wins without a detour through d", 1.23456, fixed(3, 4), "1.2300"},
        {"carry into a new whole digit", 9.99996, fixed(6, 4), "10.0000"},
        {"carry to 7 whole digits goes general", 999999.6, fixed(6, 4), "1E6"},
        {"6 whole digits stay fixed", 999999.4, fixed(6, 4), "999999.0000"},
        {"carry at the decimal limit", 0.99996, fixed(6, 4), "1.0000"},
        {"small value keeps its decimals", 0.00012345, fixed(6, 4), "0.0001"},
        {"general fallback keeps its fraction", 12345678.9, fixed(6, 4), "1.23457E7"},
        {"no decimals, no point", 12.5, fixed(6, 0), "13"},
        {"negative decimals count as none", 12.4, fixed(6, -2), "12"},
    };
    Expect_texts(std::begin(cases), std::end(cases));
}

TEST(NumberText, GeneralSwitchesToEAtTheExponentLimits)
{
    // The exponent in these labels belongs to a mantissa below one: 123456 is 0.123456 times 10^6,
    // so its exponent is 6, and 0.0001 has exponent -3. Exponents from -3 to p stay plain. The
    // test comes after rounding: 0.0000999999999 starts at -4 but rounds up to 0.0001 and is
    // written plainly. The number after the E is one lower, since that form puts a digit before
    // the point.
    const Case cases[] = {
        {"exponent p stays plain", 123456.0, general(6), "123456"},
        {"exponent p with a rounded fraction", 123456.4, general(6), "123456"},
        {"exponent p + 1 goes to E", 1000000.0, general(6), "1E6"},
        {"the limit follows p", 1234567.0, general(7), "1234567"},
        {"exponent -3 keeps its digits", 0.00012345, general(6), "0.00012345"},
        {"rounding up to exponent -3 makes it plain", 0.0000999999999, general(6), "0.0001"},
        {"exponent -4 keeps its digits in E", 0.000012345, general(6), "1.2345E-5"},
        {"large power", 1e20, general(6), "1E20"},
        {"tiny power", 5.6e-17, general(6), "5.6E-17"},
        {"smallest denormal", std::numeric_limits<double>::denorm_min(), general(6), "4.94066E-324"},
        {"largest double", std::numeric_limits<double>::max(), general(6), "1.79769E308"},
        {"trailing zeros of a fraction go", 1.5000001, general(6), "1.5"},
        {"rounding carries through the fraction", 9.9999999, general(6), "10"},
        {"negative", -1234567.0, general(6), "-1.23457E6"},
    };
    Expect_texts(std::begin(cases), std::end(cases));
}

TEST(NumberText, PrecisionIsClampedToTwoAndEighteen)
{
    // The clamp holds for both formats: fixed(1, 3) rounds 2.25 to two digits, 2.3, and then pads
    // to 2.300. Doubles near 123456789012345678 are 16 apart, so the stored value is
    // 123456789012345680, and 18 digits show it whole.
    const Case cases[] = {
        {"p 1 keeps two digits", 2.5, general(1), "2.5"},
        {"p 0 keeps two digits, tie away from zero", 2.25, general(0), "2.3"},
        {"negative p keeps two digits", 123.0, general(-5), "1.2E2"},
        {"p 1 in fixed keeps two digits", 2.25, fixed(1, 3), "2.300"},
        // 0.1 is stored as 0.1000000000000000055511151231257827...
        {"p 18 shows the stored value", 0.1, general(18), "0.100000000000000006"},
        {"p 30 stops at 18", 0.1, general(30), "0.100000000000000006"},
        {"p 17", 0.1, general(17), "0.10000000000000001"},
        {"p 18 allows 18 whole digits", 123456789012345678.0, general(30), "123456789012345680"},
    };
    Expect_texts(std::begin(cases), std::end(cases));
}

TEST(NumberText, ZeroNeverCarriesAMinus)
{
    // The minus goes only when every rounded digit is zero. At four decimals -0.00004 becomes
    // 0.0000, while -0.00005 rounds to a last digit of 1 and keeps its sign. The general form
    // counts significant digits, so a tiny nonzero value never rounds to zero there.
    const Case cases[] = {
        {"rounding residue in fixed", -5.6e-17, fixed(6, 4), "0.0000"},
        {"just below half the last decimal", -0.00004, fixed(6, 4), "0.0000"},
        {"negative zero, fixed", -0.0, fixed(6, 4), "0.0000"},
        {"negative zero, general", -0.0, general(6), "0"},
        {"negative zero, no decimals", -0.3, fixed(6, 0), "0"},
        // 0.00005 is stored a little above the half.
        {"a rounded-up residue keeps its minus", -0.00005, fixed(6, 4), "-0.0001"},
        {"a tiny value in general keeps its minus", -5.6e-17, general(6), "-5.6E-17"},
    };
    Expect_texts(std::begin(cases), std::end(cases));
}

TEST(NumberText, NonFiniteValuesThrow)
{
    const double values[] = {std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity(),
                             std::numeric_limits<double>::quiet_NaN()};
    // Matched to the values by index: both infinities report overflow, the NaN an invalid
    // operation.
    const char* const texts[] = {overflow_text, overflow_text, invalid_operation_text};
    for (int i = 0; i < 3; ++i) {
        for (const Num_format format : {general(6), fixed(6, 4)}) {
            try {
                Number_text(values[i], format);
                // Reached only when no exception came; it records the failure and lets the
                // remaining combinations run.
                ADD_FAILURE() << "no error for " << values[i];
            } catch (const Calc_error& error) {
                EXPECT_STREQ(error.what(), texts[i]);
            }
        }
    }
}

// Qt sets the process locale from the environment; a comma locale must not
// leak into the table.
TEST(NumberText, PointWhateverTheLocale)
{
    // Copied into a string because later setlocale calls may overwrite the storage the returned
    // pointer refers to.
    const std::string old_locale = std::setlocale(LC_NUMERIC, nullptr);
    const char* const comma_locales[] = {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8", "fr_FR.utf8"};
    bool set = false;
    // Stops trying at the first installed name. For an unknown name setlocale returns null and
    // leaves the locale as it was, so the skip below has nothing to restore.
    for (const char* name : comma_locales) set = set || std::setlocale(LC_NUMERIC, name) != nullptr;
    if (!set) GTEST_SKIP() << "no comma locale installed";
    const Case cases[] = {
        {"general", 2.5, general(6), "2.5"},
        {"general E form", 1234567.0, general(6), "1.23457E6"},
        {"fixed", 12345.6789, fixed(6, 4), "12345.7000"},
        {"fixed tie", 0.125, fixed(6, 2), "0.13"},
        {"general tie", 0.125, general(2), "0.13"},
    };
    Expect_texts(std::begin(cases), std::end(cases));
    // The locale belongs to the whole process, so later tests would inherit the comma. Failed rows
    // do not leave the test early, so this line is still reached after a mismatch.
    std::setlocale(LC_NUMERIC, old_locale.c_str());
}

TEST(IntText, DecimalDigitsWithSign)
{
    EXPECT_EQ(Int_text(0), "0");
    EXPECT_EQ(Int_text(42), "42");
    EXPECT_EQ(Int_text(-7), "-7");
    EXPECT_EQ(Int_text(INT_MAX), "2147483647");
    // INT_MIN has no positive counterpart in int, so a conversion that negated the int first would
    // overflow here.
    EXPECT_EQ(Int_text(INT_MIN), "-2147483648");
}
