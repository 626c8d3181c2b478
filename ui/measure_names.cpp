/*
 * Turns a measure's code into the words shown for it. Measure_name tries the fixed table first,
 * then the per-server prefix, and otherwise hands the code back as text. The table holds
 * untranslated source strings, so the translation is looked up on each call and not frozen when
 * the table is built.
 */
#include "measure_names.h"

#include "core_texts.h"

#include <QCoreApplication>

#include <map>

namespace {

// Must equal the literal context in the QT_TRANSLATE_NOOP entries; if they differ, translate()
// finds no entry and returns the Japanese source.
const char* const context = "Measure_name";

// The code the summary and its CSV use, and the words the window shows.
const std::map<std::string, const char*>& Names()
{
    static const std::map<std::string, const char*> names = {
        {"arrivals", QT_TRANSLATE_NOOP("Measure_name", "総来客数")},
        {"rho", QT_TRANSLATE_NOOP("Measure_name", "トラフィック密度 ρ")},
        {"P0_percent", QT_TRANSLATE_NOOP("Measure_name", "系内人数0の確率 P0 (％)")},
        {"PB_percent", QT_TRANSLATE_NOOP("Measure_name", "呼損率 PB (％)")},
        {"all_busy_percent", QT_TRANSLATE_NOOP("Measure_name", "全窓口の閉塞率 C (％)")},
        {"Lq", QT_TRANSLATE_NOOP("Measure_name", "平均待ち行列長 Lq")},
        {"Lq_max", QT_TRANSLATE_NOOP("Measure_name", "最大待ち行列長")},
        {"L", QT_TRANSLATE_NOOP("Measure_name", "平均系内客数 L")},
        {"L_max", QT_TRANSLATE_NOOP("Measure_name", "最大系内客数")},
        {"Wq", QT_TRANSLATE_NOOP("Measure_name", "平均待ち時間 Wq")},
        {"Wq_max", QT_TRANSLATE_NOOP("Measure_name", "最大待ち時間")},
        {"W", QT_TRANSLATE_NOOP("Measure_name", "平均滞在時間 W")},
        {"W_max", QT_TRANSLATE_NOOP("Measure_name", "最大滞在時間")},
    };
    return names;
}

// Matched only at the start of a code: "busy_percent_2" leaves "2" and gives 窓口2の閉塞率(％), while
// "all_busy_percent" is found in the table before this.
const std::string server_prefix = "busy_percent_";

}  // namespace

QString Measure_name(const std::string& code)
{
    const auto found = Names().find(code);
    if (found != Names().end()) return QCoreApplication::translate(context, found->second);
    // A server's share: the results table's name of its row.
    if (code.rfind(server_prefix, 0) == 0) return Window_text("窓口" + code.substr(server_prefix.size()) + "の閉塞率(％)");
    return QString::fromStdString(code);
}
