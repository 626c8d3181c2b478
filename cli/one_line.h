// Messages of tavrel-sim are one line each, whatever text the user gave.
#pragma once
#include <string>
#include <string_view>

// text with every control character shown as a visible escape: \n, \r, \t,
// other C0 codes and DEL as \xHH, C1 codes (U+0080 ... U+009F) and the line
// and paragraph separators (U+2028, U+2029) as \uHHHH.
// Everything else, UTF-8 and backslashes included, stays as it is.
std::string One_line(std::string_view text);
