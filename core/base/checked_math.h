// Arithmetic that turns division by zero, overflow and invalid operations into
// Calc_error, so no infinity or NaN ever reaches a screen or a file.
#pragma once
#include "base/errors.h"

#include <cmath>
#include <limits>

inline const char* const division_by_zero_text = "0 で除算しました";
inline const char* const overflow_text = "浮動小数点のオーバーフローです";
inline const char* const invalid_operation_text = "無効な浮動小数点演算です";

// value itself when finite; Calc_error otherwise.
inline double Checked(double value)
{
    if (std::isnan(value)) throw Calc_error(invalid_operation_text);
    if (std::isinf(value)) throw Calc_error(overflow_text);
    return value;
}

// x / y; Calc_error when y is 0 or the quotient is not finite.
inline double Divide(double x, double y)
{
    if (y == 0) throw Calc_error(division_by_zero_text);
    return Checked(x / y);
}

// Truncates toward zero, saturating at the int range (a progress position
// or maximum for a very large T).
inline int Truncate_to_int(double value)
{
    if (!(value > std::numeric_limits<int>::min())) return std::numeric_limits<int>::min();
    if (!(value < std::numeric_limits<int>::max())) return std::numeric_limits<int>::max();
    return static_cast<int>(value);
}
