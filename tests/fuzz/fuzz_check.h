// What every fuzz target asserts of the texts it sees, and its input as an argument list.
#pragma once
#include "one_line.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

// A broken promise: named on standard error, then libFuzzer's crash report.
#define FUZZ_CHECK(condition, text)                                                         \
    do {                                                                                    \
        if (!(condition)) {                                                                 \
            std::fprintf(stderr, "fuzz check failed: %s: [%s]\n", #condition, std::string(text).c_str()); \
            std::abort();                                                                   \
        }                                                                                   \
    } while (0)

// The input as tavrel-sim's arguments: NUL bytes separate them.
inline std::vector<std::string> Arguments(const std::uint8_t* data, std::size_t size)
{
    std::vector<std::string> arguments(1, "tavrel-sim");
    std::string current;
    for (std::size_t i = 0; i < size; ++i) {
        if (data[i] == 0) {
            arguments.push_back(current);
            current.clear();
        } else {
            current += static_cast<char>(data[i]);
        }
    }
    if (!current.empty()) arguments.push_back(current);
    return arguments;
}

inline std::vector<const char*> Argv(const std::vector<std::string>& arguments)
{
    std::vector<const char*> argv;
    for (const std::string& argument : arguments) argv.push_back(argument.c_str());
    argv.push_back(nullptr);
    return argv;
}

// A message as tavrel-sim prints it: never empty, one line.
inline void Check_message(const std::string& text)
{
    FUZZ_CHECK(!text.empty(), text);
    const std::string line = One_line(text);
    FUZZ_CHECK(line.find('\n') == std::string::npos && line.find('\r') == std::string::npos, line);
    // NEL, and the line and paragraph separators, end a line for some readers.
    FUZZ_CHECK(line.find("\xC2\x85") == std::string::npos && line.find("\xE2\x80\xA8") == std::string::npos &&
                   line.find("\xE2\x80\xA9") == std::string::npos,
               line);
}

// A number the system wrote (a cell, a field of the result file): no
// infinity, no NaN, no negative zero.
inline void Check_number_text(const std::string& text)
{
    std::string lower;
    for (char c : text) lower += static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    FUZZ_CHECK(lower.find("inf") == std::string::npos && lower.find("nan") == std::string::npos, text);
    bool negative_zero = text.size() >= 2 && text[0] == '-';
    for (std::size_t i = 1; i < text.size() && negative_zero; ++i) negative_zero = text[i] == '0' || text[i] == '.';
    FUZZ_CHECK(!negative_zero, text);
}
