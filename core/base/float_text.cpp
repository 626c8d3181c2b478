#include "base/float_text.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <locale.h>

namespace {

bool Is_digit(char c) { return c >= '0' && c <= '9'; }

// value = 0.digits x 10^exponent, digits without a leading zero.
struct Decimal {
    std::string digits;
    int exponent;
};

// a > 0 correctly rounded to n significant digits, from printf's "%.*e",
// which prints the exact value rounded: whatever stands between its first
// digit and the rest (the locale's radix) is skipped.
Decimal Rounded(double a, int n)
{
    char text[64];
    std::snprintf(text, sizeof text, "%.*e", n - 1, a);
    Decimal result{"", 0};
    size_t i = 0;
    for (; text[i] != '\0' && text[i] != 'e'; ++i)
        if (Is_digit(text[i])) result.digits += text[i];
    result.exponent = std::atoi(text + i + 1) + 1;
    return result;
}

double Read_c(const std::string& text)
{
    // The point is the decimal separator whatever the process locale says.
    static const locale_t c_locale = newlocale(LC_ALL_MASK, "C", nullptr);
    return strtod_l(text.c_str(), nullptr, c_locale);
}

float Read_c_float(const std::string& text)
{
    static const locale_t c_locale = newlocale(LC_ALL_MASK, "C", nullptr);
    return strtof_l(text.c_str(), nullptr, c_locale);
}

std::string Scientific(const Decimal& d) { return "0." + d.digits + "e" + std::to_string(d.exponent); }

// Whether the decimal reads back as a, in a's own precision.
bool Reads_back(const Decimal& d, double a) { return Read_c(Scientific(d)) == a; }
bool Reads_back(const Decimal& d, float a) { return Read_c_float(Scientific(d)) == a; }

// The neighbour one unit in the last place up (+1) or down (-1); empty when
// going down would leave the digit count.
Decimal Neighbour(Decimal d, int direction)
{
    std::string& s = d.digits;
    size_t i = s.size();
    if (direction > 0) {
        while (i > 0 && s[i - 1] == '9') s[--i] = '0';
        if (i == 0) {
            s.insert(s.begin(), '1');
            s.pop_back();
            ++d.exponent;
        } else {
            ++s[i - 1];
        }
    } else {
        while (i > 0 && s[i - 1] == '0') s[--i] = '9';
        if (i == 0) return {"", 0};
        --s[i - 1];
        if (s[0] == '0') {
            if (s.size() == 1) return {"", 0};
            // 10...0 down is 99...9, one place lower: keep n digits.
            s.erase(s.begin());
            s += '9';
            --d.exponent;
        }
    }
    return d;
}

// The fewest digits that read back as a > 0; among those the closest to a.
// The correctly rounded n digits are the closest n-digit decimal; when they
// do not read back, a neighbour on the wider side of a's rounding interval
// (at a power of two) still may.
// 17 digits always read back as a double, 9 as a float.
template <typename Real>
Decimal Shortest(Real a)
{
    const int enough = sizeof(Real) == sizeof(float) ? 9 : 17;
    for (int n = 1; n < enough; ++n) {
        const Decimal rounded = Rounded(a, n);
        if (Reads_back(rounded, a)) return rounded;
        for (const int direction : {1, -1}) {
            const Decimal other = Neighbour(rounded, direction);
            if (!other.digits.empty() && Reads_back(other, a)) return other;
        }
    }
    return Rounded(a, enough);
}

std::string Exponent_part(int e)
{
    char text[16];
    std::snprintf(text, sizeof text, "e%c%02d", e < 0 ? '-' : '+', e < 0 ? -e : e);
    return text;
}

std::string Fixed_form(const std::string& digits, int exponent)
{
    const int n = static_cast<int>(digits.size());
    if (exponent <= 0) return "0." + std::string(static_cast<size_t>(-exponent), '0') + digits;
    if (exponent >= n) return digits + std::string(static_cast<size_t>(exponent - n), '0');
    return digits.substr(0, static_cast<size_t>(exponent)) + "." + digits.substr(static_cast<size_t>(exponent));
}

std::string Exponent_form(const std::string& digits, int exponent)
{
    std::string text(1, digits[0]);
    if (digits.size() > 1) text += "." + digits.substr(1);
    return text + Exponent_part(exponent - 1);
}

template <typename Real>
std::string Shortest_text_of(Real value)
{
    const std::string sign = std::signbit(value) ? "-" : "";
    if (value == 0) return sign + "0";
    Decimal d = Shortest(std::fabs(value));
    while (d.digits.size() > 1 && d.digits.back() == '0') d.digits.pop_back();
    // A whole number in fixed form is written with all its digits, exact
    // (1152921504606846976, not ...847000), as to_chars writes it.
    std::string fixed = Fixed_form(d.digits, d.exponent);
    if (d.exponent > static_cast<int>(d.digits.size())) {
        char text[400];
        std::snprintf(text, sizeof text, "%.0f", static_cast<double>(std::fabs(value)));
        fixed = text;
    }
    const std::string exponent = Exponent_form(d.digits, d.exponent);
    return sign + (exponent.size() < fixed.size() ? exponent : fixed);
}

}  // namespace

std::string Shortest_text(double value) { return Shortest_text_of(value); }

std::string Shortest_float_text(float value) { return Shortest_text_of(value); }

std::string Printf_g_text(double value, int precision)
{
    const std::string sign = std::signbit(value) ? "-" : "";
    if (value == 0) return sign + "0";
    Decimal d = Rounded(std::fabs(value), precision);
    const int x = d.exponent - 1;  // the exponent %e would show
    while (d.digits.size() > 1 && d.digits.back() == '0') d.digits.pop_back();
    if (x < -4 || x >= precision) return sign + Exponent_form(d.digits, d.exponent);
    return sign + Fixed_form(d.digits, d.exponent);
}

bool Read_decimal_text(std::string_view text, double& value)
{
    size_t i = 0;
    const size_t n = text.size();
    if (i < n && text[i] == '-') ++i;
    size_t digits = 0;
    bool nonzero = false;
    for (; i < n && Is_digit(text[i]); ++i, ++digits) nonzero = nonzero || text[i] != '0';
    if (i < n && text[i] == '.')
        for (++i; i < n && Is_digit(text[i]); ++i, ++digits) nonzero = nonzero || text[i] != '0';
    if (digits == 0) return false;
    if (i < n && (text[i] == 'e' || text[i] == 'E')) {
        ++i;
        if (i < n && (text[i] == '+' || text[i] == '-')) ++i;
        size_t exponent_digits = 0;
        for (; i < n && Is_digit(text[i]); ++i) ++exponent_digits;
        if (exponent_digits == 0) return false;
    }
    if (i != n) return false;
    const double read = Read_c(std::string(text));
    if (!std::isfinite(read) || (read == 0 && nonzero)) return false;
    value = read;
    return true;
}
