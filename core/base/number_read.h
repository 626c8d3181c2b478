// How the text of an edit box becomes a number.
#pragma once
#include <string>

// A whole number: optional spaces around an optional sign and decimal digits,
// within the 32-bit range. Throws Convert_error naming the text otherwise.
int Read_int(const std::string& text);

// A decimal number: optional spaces, sign, digits with an optional point and
// an optional exponent ("0.80", ".5", "1e3"); a finite double. Throws
// Convert_error naming the text otherwise (also "inf", "nan", hex forms).
double Read_double(const std::string& text);
