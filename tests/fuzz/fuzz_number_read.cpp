// The number reading of the entry boxes, and the display of what it reads.
#include "base/errors.h"
#include "fuzz_check.h"
#include "base/number_read.h"
#include "base/number_text.h"

#include <cmath>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    try {
        const double value = Read_double(text);
        FUZZ_CHECK(std::isfinite(value), text);
        // Every display setting of the window.
        for (const Num_format format : {general(6), fixed(6, 4), fixed(6, 3), fixed(3, 3)})
            Check_number_text(Number_text(value, format));
    } catch (const Convert_error& e) {
        Check_message(e.what());
    }
    try {
        const int value = Read_int(text);
        // A whole number also reads as a decimal one, to the same value.
        FUZZ_CHECK(Read_double(text) == value, text);
        Check_number_text(Int_text(value));
    } catch (const Convert_error& e) {
        Check_message(e.what());
    }
    return 0;
}
