// The core's texts (messages, captions, the results table's names) in the
// window's language.
#pragma once
#include <QString>
#include <QStringList>
#include <string>

// The text as the window shows it. Without a translation loaded (a Japanese
// window) it is the core's own text, unchanged; otherwise its translation.
// Texts that carry a number or a name (a server's row, a file name, the model
// label) are matched by their pattern and translated around it.
QString Window_text(const std::string& text);

// The names the results table's name column and heading show, as
// Window_text gives them; a server's row as for two-digit servers.
QStringList Result_names();
