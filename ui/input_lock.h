// The window takes no input while a run or a batch is computed.
#pragma once
#include <QObject>
#include <functional>

class QWidget;

// While it lives, input meant for the window (mouse, keys, wheel, touch,
// context menus, drops) is dropped where it arrives instead of waiting in
// the queue until the run is over, so no click is carried out afterwards.
// An Escape key press is dropped too, but reported to on_escape first.
// Other windows (a message box shown during the run) keep their input, and
// repaints go on.
class Input_lock : public QObject {
public:
    Input_lock(QWidget& window, std::function<void()> on_escape);
    ~Input_lock() override;
    Input_lock(const Input_lock&) = delete;
    Input_lock& operator=(const Input_lock&) = delete;

    // Input to this widget and its children goes through (the page tabs, so
    // a student can look at another page while a run computes).
    void Let_through(QWidget* widget);

    // Delivers what has been queued so far, dropping the window's input:
    // called once the run is over, before the lock goes.
    void Discard_pending();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool Meant_for_window(QObject* receiver) const;
    bool Passed(QObject* receiver, QEvent* event) const;

    QWidget& window;
    std::function<void()> on_escape;
    QWidget* passed = nullptr;
};
