// The window's modal boxes.
#pragma once
#include "base/message_sink.h"

class QWidget;

// The notes of the window (Message_sink) and the error box for an error that
// escapes a handler. Tests record both instead of showing anything.
class Window_sink : public Message_sink {
public:
    // A plain message unless the window platform has a box of its own for errors.
    virtual void Show_error(const std::string& text) { Show_message(text); }
};

// QMessageBox titled with the application title ("Tavrel"), with an OK
// button, showing the text in the window's language (Window_text).
class Qt_message_sink : public Window_sink {
public:
    explicit Qt_message_sink(QWidget* parent = nullptr) : parent(parent) {}
    void Set_parent(QWidget* owner) { parent = owner; }

    void Show_message(const std::string& text) override;
    void Show_error(const std::string& text) override;

private:
    QWidget* parent;
};
