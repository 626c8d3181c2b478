#include "input_lock.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QPointerEvent>
#include <QWidget>
#include <QWindow>

namespace {

bool Is_input(QEvent::Type type)
{
    switch (type) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::Wheel:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
    case QEvent::Shortcut:
    case QEvent::ContextMenu:
    case QEvent::InputMethod:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::TouchCancel:
    case QEvent::TabletPress:
    case QEvent::TabletMove:
    case QEvent::TabletRelease:
    case QEvent::NativeGesture:
    case QEvent::Gesture:
    case QEvent::DragEnter:
    case QEvent::DragMove:
    case QEvent::Drop:
        return true;
    default:
        return false;
    }
}

}  // namespace

Input_lock::Input_lock(QWidget& window, std::function<void()> on_escape)
    : window(window), on_escape(std::move(on_escape))
{
    QCoreApplication::instance()->installEventFilter(this);
}

Input_lock::~Input_lock() { QCoreApplication::instance()->removeEventFilter(this); }

void Input_lock::Discard_pending()
{
    // Input is only dropped when it is delivered: deliver everything queued
    // while the filter still stands, or it would be carried out afterwards.
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents(QEventLoop::AllEvents);
}

void Input_lock::Let_through(QWidget* widget) { passed = widget; }

bool Input_lock::Meant_for_window(QObject* receiver) const
{
    if (receiver->isWidgetType()) return static_cast<QWidget*>(receiver)->window() == &window;
    if (receiver->isWindowType()) return receiver == window.windowHandle();
    return false;
}

bool Input_lock::eventFilter(QObject* watched, QEvent* event)
{
    if (!Is_input(event->type()) || !Meant_for_window(watched)) return false;
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape && on_escape)
        on_escape();
    else if (Passed(watched, event))
        return false;
    return true;
}

bool Input_lock::Passed(QObject* receiver, QEvent* event) const
{
    if (!passed) return false;
    QWidget* target = nullptr;
    if (receiver->isWidgetType()) {
        target = static_cast<QWidget*>(receiver);
    } else if (event->isPointerEvent()) {
        // The window hands a click on to the widget under it: let it reach the tabs.
        auto* pointer = static_cast<QPointerEvent*>(event);
        if (pointer->pointCount() > 0) target = window.childAt(pointer->point(0).position().toPoint());
    }
    return target && (target == passed || passed->isAncestorOf(target));
}
