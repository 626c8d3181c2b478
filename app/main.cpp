// Starts the window; closing it ends the program.
#include "qt_message_sink.h"
#include "random.h"
#include "tform1.h"

#include <QApplication>
#include <ctime>

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    QApplication::setApplicationName("Tavrel");
    QApplication::setApplicationDisplayName("Tavrel");
    Qt_message_sink messages;
    TForm1 Form1(messages);
    messages.Set_parent(&Form1);
    Rand_seed(static_cast<std::uint32_t>(std::time(nullptr)));
    Form1.show();
    return QApplication::exec();
}
