/*
 * Shows plain messages and errors through one modal box routine, differing only in the icon.
 */
#include "qt_message_sink.h"

#include "core_texts.h"

#include <QGuiApplication>
#include <QMessageBox>

namespace {

void Show_box(QWidget* parent, QMessageBox::Icon icon, const std::string& text)
{
    QMessageBox box(icon, QGuiApplication::applicationDisplayName(), Window_text(text), QMessageBox::Ok, parent);
    // Runs its own event loop, so the caller resumes only after the box is closed.
    box.exec();
}

}  // namespace

void Qt_message_sink::Show_message(const std::string& text)
{
    Show_box(parent, QMessageBox::NoIcon, text);
}

void Qt_message_sink::Show_error(const std::string& text)
{
    Show_box(parent, QMessageBox::Critical, text);
}
