/*
 * Formats doubles with snprintf, to digits decimals when Fixed and otherwise to precision
 * significant digits, and ints with std::to_string.
 */
#include "number_text.h"

#include <cstdio>

// Placeholder until the exact rule lands.
std::string Number_text(double value, Num_format format)
{
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, format.form == Num_form::Fixed ? "%.*f" : "%.*g",
                  format.form == Num_form::Fixed ? format.digits : format.precision, value);
    return buffer;
}

std::string Int_text(int value) { return std::to_string(value); }
