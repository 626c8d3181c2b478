#include "base/number_read.h"

#include "base/errors.h"

#include <cerrno>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <locale.h>

namespace {

std::string Trimmed(const std::string& text)
{
    size_t begin = 0, end = text.size();
    while (begin < end && std::isspace(static_cast<unsigned char>(text[begin]))) ++begin;
    while (end > begin && std::isspace(static_cast<unsigned char>(text[end - 1]))) --end;
    return text.substr(begin, end - begin);
}

bool Is_digit(char c) { return c >= '0' && c <= '9'; }

// [+-]digits[.digits][(e|E)[+-]digits], with digits on at least one side of the point.
bool Is_decimal(const std::string& t)
{
    size_t i = 0;
    if (i < t.size() && (t[i] == '+' || t[i] == '-')) ++i;
    size_t digits = 0;
    while (i < t.size() && Is_digit(t[i])) ++i, ++digits;
    if (i < t.size() && t[i] == '.') {
        ++i;
        while (i < t.size() && Is_digit(t[i])) ++i, ++digits;
    }
    if (digits == 0) return false;
    if (i < t.size() && (t[i] == 'e' || t[i] == 'E')) {
        ++i;
        if (i < t.size() && (t[i] == '+' || t[i] == '-')) ++i;
        size_t exponent_digits = 0;
        while (i < t.size() && Is_digit(t[i])) ++i, ++exponent_digits;
        if (exponent_digits == 0) return false;
    }
    return i == t.size();
}

}  // namespace

int Read_int(const std::string& text)
{
    const std::string t = Trimmed(text);
    size_t i = (!t.empty() && (t[0] == '+' || t[0] == '-')) ? 1 : 0;
    bool ok = i < t.size();
    for (size_t j = i; j < t.size(); ++j) ok = ok && Is_digit(t[j]);
    if (ok) {
        errno = 0;
        const long long value = std::strtoll(t.c_str(), nullptr, 10);
        if (errno == 0 && value >= std::numeric_limits<int>::min() && value <= std::numeric_limits<int>::max())
            return static_cast<int>(value);
    }
    throw Convert_error("'" + text + "' は整数ではありません", &text);
}

double Read_double(const std::string& text)
{
    const std::string t = Trimmed(text);
    if (Is_decimal(t)) {
        // The point is the decimal separator whatever the process locale says.
        static const locale_t c_locale = newlocale(LC_ALL_MASK, "C", nullptr);
        const double value = strtod_l(t.c_str(), nullptr, c_locale);
        if (std::isfinite(value)) return value;
    }
    throw Convert_error("'" + text + "' は数値ではありません", &text);
}
