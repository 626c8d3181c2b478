// Stands in for the window's modal boxes in tests: records, never blocks.
#pragma once
#include "qt_message_sink.h"

#include <string>
#include <vector>

class Recording_sink : public Window_sink {
public:
    void Show_message(const std::string& text) override { messages.push_back(text); }
    void Show_error(const std::string& text) override { errors.push_back(text); }

    std::vector<std::string> messages;  // ShowMessage boxes
    std::vector<std::string> errors;    // error boxes of errors that escaped a handler
};
