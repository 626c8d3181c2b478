// The analysis page's names of a summary's measures, in the window's language.
#pragma once
#include <QString>
#include <string>

// The measure in words with its symbol ("平均系内客数 L" / "Mean number in
// system L"), as the results table names it; a per-server share names its
// server. A code without a name of its own is shown as it stands.
QString Measure_name(const std::string& code);
