#include "one_line.h"

#include <cstdio>

std::string One_line(std::string_view text)
{
    std::string line;
    line.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        char escape[8];
        if (c == '\n') {
            line += "\\n";
        } else if (c == '\r') {
            line += "\\r";
        } else if (c == '\t') {
            line += "\\t";
        } else if (c < 0x20 || c == 0x7F) {
            std::snprintf(escape, sizeof escape, "\\x%02x", c);
            line += escape;
        } else if (c == 0xC2 && i + 1 < text.size() && static_cast<unsigned char>(text[i + 1]) >= 0x80 &&
                   static_cast<unsigned char>(text[i + 1]) <= 0x9F) {
            // NEL (U+0085) and its kin: some terminals break lines on them too.
            std::snprintf(escape, sizeof escape, "\\u%04x", static_cast<unsigned char>(text[++i]));
            line += escape;
        } else if (c == 0xE2 && i + 2 < text.size() && static_cast<unsigned char>(text[i + 1]) == 0x80 &&
                   (static_cast<unsigned char>(text[i + 2]) == 0xA8 || static_cast<unsigned char>(text[i + 2]) == 0xA9)) {
            // The line and paragraph separators (U+2028, U+2029): Python's
            // splitlines and some terminals and editors end a line there.
            std::snprintf(escape, sizeof escape, "\\u%04x", 0x2000 + static_cast<unsigned char>(text[i + 2]) - 0x80);
            line += escape;
            i += 2;
        } else {
            line += static_cast<char>(c);
        }
    }
    return line;
}
