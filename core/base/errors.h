// Errors the core raises; every one carries the text the user is shown.
#pragma once
#include <stdexcept>
#include <string>

// Base of every error the core throws. Only the edges (the window's handlers,
// tavrel-sim's main) catch them.
class Error : public std::runtime_error {
public:
    explicit Error(const std::string& text) : std::runtime_error(text) {}
};

// Division by zero, overflow or an invalid operation: the action ends.
class Calc_error : public Error {
public:
    using Error::Error;
};

// A text that does not read as the number its field holds: the action ends.
// It carries the address of the text that was read, so a caller that read it
// from its form can tell which box it came from (Control_holding).
class Convert_error : public Error {
public:
    explicit Convert_error(const std::string& message, const std::string* source = nullptr)
        : Error(message), source(source) {}
    const std::string* source;  // the text read; null when not known
};

// The model cannot go on (allocation failure, a customer missing from the list).
class Fatal_error : public Error {
public:
    using Error::Error;
};

inline const char* const memory_error_text = "Memory Allocation Error!!!!";
