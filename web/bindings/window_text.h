// The core's texts as the window shows them in English, from the window's
// own translation (ui/translations/tavrel_en.ts), by the window's rule.
#pragma once
#include <string>

// Japanese: text as it is. English: an exact match among the core's texts
// first, then a pattern with %1 (%2) whose open parts are translated once
// more (the file error inside a file message); anything else as it is.
std::string Window_text(const std::string& text, bool english);
