// The one rule by which every number the window shows becomes text.
#pragma once
#include <string>

enum class Num_form { General, Fixed };

struct Num_format {
    Num_form form;
    int precision;  // significant digits; taken as 2 below 2 and as 18 above 18
    int digits;     // decimals of the fixed form; taken as 0 below 0
};

constexpr Num_format general(int precision) { return {Num_form::General, precision, 0}; }
constexpr Num_format fixed(int precision, int digits) { return {Num_form::Fixed, precision, digits}; }

// Rounds half away from zero on the exact decimal value of the double.
// General: plain notation for 0 and for decimal exponents -3 ... p, trailing
// zeros and a bare point dropped, else d.dddE-x ("1.23457E6", "5E-5").
// Fixed: exactly d decimals, rounded once at whichever of p significant digits
// and d decimals keeps fewer; more than p digits before the point falls back
// to the general form. A value that rounds to zero carries no minus sign.
// The separator is a point whatever the locale. Throws Calc_error for inf or NaN.
std::string Number_text(double value, Num_format format);

// Decimal digits of an int, with a minus sign if negative.
std::string Int_text(int value);
