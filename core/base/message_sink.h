// Where the core sends a text that the window shows in a modal box.
#pragma once
#include <string>

// The window shows a modal box and returns when it is closed; tavrel-sim
// prints one line on standard error; tests record.
class Message_sink {
public:
    virtual ~Message_sink() = default;
    virtual void Show_message(const std::string& text) = 0;
};
