// Doubles to and from text in the C library's own terms, the same on every
// C library: the CSV's shortest form, the result file's %g, and the reading of
// a number the results table wrote. (The charconv functions for doubles are
// not in every standard library the core is built with.)
#pragma once
#include <string>
#include <string_view>

// The shortest text that reads back as the same double, as std::to_chars(value)
// writes it: the digits closest to the value among the shortest that read
// back, in printf's fixed form ("0.001", "12345.678") or exponent form
// ("1e-05", "1.7976931348623157e+308"), whichever is shorter, fixed on a tie.
// value must be finite.
std::string Shortest_text(double value);

// The same for a single-precision value: the shortest text that reads back as
// the same float, as std::to_chars(float) writes it. value must be finite.
std::string Shortest_float_text(float value);

// printf's %.*g (precision >= 1) in the C locale, whatever locale the process runs in.
std::string Printf_g_text(double value, int precision);

// The whole of text as std::from_chars reads a double (general format):
// [-](digits[.digits] | .digits)[(e|E)[+-]digits]. False for anything else,
// and for a value beyond the double range either way (it would read as an
// infinity or, from nonzero digits, as 0).
bool Read_decimal_text(std::string_view text, double& value);
