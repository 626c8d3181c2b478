#include "core_texts.h"

#include <QCoreApplication>
#include <QRegularExpression>

#include <map>
#include <vector>

namespace {

const char* const context = "Core_text";

// The results table's names and heading, as the statistics step writes them.
const char* const result_names[] = {
    QT_TRANSLATE_NOOP("Core_text", "計測値"),
    QT_TRANSLATE_NOOP("Core_text", "理論値"),
    QT_TRANSLATE_NOOP("Core_text", "シミュレーション時間"),
    QT_TRANSLATE_NOOP("Core_text", "総来客数(人)"),
    QT_TRANSLATE_NOOP("Core_text", "トラフィック密度ρ"),
    QT_TRANSLATE_NOOP("Core_text", "系内人数0の確率(％)"),
    QT_TRANSLATE_NOOP("Core_text", "呼損率(％)"),
    QT_TRANSLATE_NOOP("Core_text", "全窓口の閉塞率(％)"),
    QT_TRANSLATE_NOOP("Core_text", "平均待ち行列長(人)"),
    QT_TRANSLATE_NOOP("Core_text", "最大待ち行列長(人)"),
    QT_TRANSLATE_NOOP("Core_text", "平均系内客数(人)"),
    QT_TRANSLATE_NOOP("Core_text", "最大系内客数(人)"),
    QT_TRANSLATE_NOOP("Core_text", "平均待ち時間 (t)"),
    QT_TRANSLATE_NOOP("Core_text", "最大待ち時間 (t)"),
    QT_TRANSLATE_NOOP("Core_text", "平均滞在時間 (t)"),
    QT_TRANSLATE_NOOP("Core_text", "最大滞在時間 (t)"),
};

// Texts with a part that changes: %1 (and %2) stand for it, the rest is translated.
const char* const server_row = QT_TRANSLATE_NOOP("Core_text", "窓口%1の閉塞率(％)");
const char* const model_label = QT_TRANSLATE_NOOP("Core_text", "系=%1");
const char* const patterns[] = {
    server_row,
    model_label,
    QT_TRANSLATE_NOOP("Core_text", "'%1' は整数ではありません"),
    QT_TRANSLATE_NOOP("Core_text", "'%1' は数値ではありません"),
    QT_TRANSLATE_NOOP("Core_text", "%1のStep>0にしてください"),
    QT_TRANSLATE_NOOP("Core_text", "%1のStepはFromに足して値が変わる大きさにしてください"),
    QT_TRANSLATE_NOOP("Core_text", "結果ファイル %1 を開けません: %2"),
    QT_TRANSLATE_NOOP("Core_text", "結果ファイル %1 に書き込めませんでした: %2"),
    QT_TRANSLATE_NOOP("Core_text", "指定されたデータがありません(%1)！"),
    QT_TRANSLATE_NOOP("Core_text", "ファイルに書き込めません: %1"),
    QT_TRANSLATE_NOOP("Core_text", "環境変数 %1 は 1〜%2 の整数 (MiB) にしてください。待ち行列のメモリ上限は %3 MiB のままです。"),
    // a result file the analysis page cannot read: the line, then what is wrong
    // with it (the trial's value before the general number pattern that also matches it)
    QT_TRANSLATE_NOOP("Core_text", "結果ファイルの %1 行目: %2"),
    QT_TRANSLATE_NOOP("Core_text", "試行の値が数値ではありません: '%1'"),
    QT_TRANSLATE_NOOP("Core_text", "%1が数値ではありません: '%2'"),
    QT_TRANSLATE_NOOP("Core_text", "%1が範囲外です: '%2'"),
    QT_TRANSLATE_NOOP("Core_text", "パラメータの行に %1 がありません"),
    QT_TRANSLATE_NOOP("Core_text", "モデルの表記ではありません: '%1'"),
    QT_TRANSLATE_NOOP("Core_text", "試行 %1 の行のはずです"),
};

// Messages and captions written as they stand.
const char* const texts[] = {
    // checks of the settings page and of START!
    QT_TRANSLATE_NOOP("Core_text", "r≧1にしてください"),
    QT_TRANSLATE_NOOP("Core_text", "k≧1にしてください"),
    QT_TRANSLATE_NOOP("Core_text", "1≦sにしてください"),
    QT_TRANSLATE_NOOP("Core_text", "1≦Nにしてください"),
    QT_TRANSLATE_NOOP("Core_text", "Min<Max にしてください"),
    QT_TRANSLATE_NOOP("Core_text", "ρ<1にしてください"),
    QT_TRANSLATE_NOOP("Core_text", "1≦tにしてください"),
    QT_TRANSLATE_NOOP("Core_text", "0<λにしてください！"),
    QT_TRANSLATE_NOOP("Core_text", "0<μにしてください！"),
    QT_TRANSLATE_NOOP("Core_text", "0<(Min.)<(Max.) にしてください！"),
    QT_TRANSLATE_NOOP("Core_text", "試行回数≧0にしてください"),
    QT_TRANSLATE_NOOP("Core_text", "0≦ウォームアップ<Tにしてください"),
    QT_TRANSLATE_NOOP("Core_text", "0<信頼水準<1にしてください"),
    QT_TRANSLATE_NOOP("Core_text", "精度>0にしてください"),
    QT_TRANSLATE_NOOP("Core_text", "精度を指定するときは試行回数≧3にしてください"),
    QT_TRANSLATE_NOOP("Core_text", "中断しました"),
    // the model's names on the settings page
    QT_TRANSLATE_NOOP("Core_text", "指数到着、"),
    QT_TRANSLATE_NOOP("Core_text", "アーラン到着、"),
    QT_TRANSLATE_NOOP("Core_text", "指数サービス"),
    QT_TRANSLATE_NOOP("Core_text", "アーランサービス"),
    QT_TRANSLATE_NOOP("Core_text", "一様サービス"),
    QT_TRANSLATE_NOOP("Core_text", "一定サービス"),
    QT_TRANSLATE_NOOP("Core_text", "行列無限大"),
    QT_TRANSLATE_NOOP("Core_text", "有限行列"),
    QT_TRANSLATE_NOOP("Core_text", "サービス率μ"),
    QT_TRANSLATE_NOOP("Core_text", "サービス時間1/μ"),
    QT_TRANSLATE_NOOP("Core_text", "到着率λ"),
    QT_TRANSLATE_NOOP("Core_text", "到着時間1/λ"),
    // errors of a run and of the arithmetic
    QT_TRANSLATE_NOOP("Core_text", "来客数=0です！！パラメータを変えてください。"),
    QT_TRANSLATE_NOOP("Core_text", "客数が上限(2147483647人)を超えました"),
    QT_TRANSLATE_NOOP("Core_text", "0 で除算しました"),
    QT_TRANSLATE_NOOP("Core_text", "浮動小数点のオーバーフローです"),
    QT_TRANSLATE_NOOP("Core_text", "無効な浮動小数点演算です"),
    QT_TRANSLATE_NOOP("Core_text", "CP932 への文字コード変換が使えません"),
    // what is wrong with a line of a result file
    QT_TRANSLATE_NOOP("Core_text", "CP932 からの文字コード変換が使えません"),
    QT_TRANSLATE_NOOP("Core_text", "Shift-JIS の文字ではないバイトがあります"),
    QT_TRANSLATE_NOOP("Core_text", "行がタブで終わっていません"),
    QT_TRANSLATE_NOOP("Core_text", "理論値が括弧に入っていません"),
    QT_TRANSLATE_NOOP("Core_text", "ファイルが途中で終わっています"),
    QT_TRANSLATE_NOOP("Core_text", "空行のはずの行に文字があります"),
    QT_TRANSLATE_NOOP("Core_text", "パラメータの行ではありません"),
    QT_TRANSLATE_NOOP("Core_text", "見出しの行の列の数が合いません"),
    QT_TRANSLATE_NOOP("Core_text", "理論値の行の列の数が見出しと合いません"),
    QT_TRANSLATE_NOOP("Core_text", "試行の行がありません"),
    QT_TRANSLATE_NOOP("Core_text", "試行の行の列の数が合いません"),
    QT_TRANSLATE_NOOP("Core_text", "空のはずの列に値があります"),
    QT_TRANSLATE_NOOP("Core_text", "結果がありません"),
    QT_TRANSLATE_NOOP("Core_text", "試行の値"),
};

QString Translate(const char* source) { return QCoreApplication::translate(context, source); }

// The pattern as an anchored expression: each %n matches any text.
const QRegularExpression& Expression(const char* pattern)
{
    static std::map<const char*, QRegularExpression> made;
    auto found = made.find(pattern);
    if (found == made.end()) {
        QString expression = QRegularExpression::escape(QString::fromUtf8(pattern));
        expression.replace(QRegularExpression("\\\\?%\\d"), "(.*)");  // escape() may have put a backslash before %
        found = made.emplace(pattern, QRegularExpression("^" + expression + "$",
                                                         QRegularExpression::DotMatchesEverythingOption)).first;
    }
    return found->second;
}

// The parts of a text that a pattern leaves open may themselves be texts to
// translate (the file error inside a file message).
QString Translate_text(const QString& text, int depth);

QString Translate_text(const QString& text, int depth)
{
    const QByteArray utf8 = text.toUtf8();
    for (const char* source : texts)
        if (utf8 == source) return Translate(source);
    for (const char* source : result_names)
        if (utf8 == source) return Translate(source);
    if (depth > 1) return text;
    for (const char* pattern : patterns) {
        const QRegularExpressionMatch match = Expression(pattern).match(text);
        if (!match.hasMatch()) continue;
        QString translated = Translate(pattern);
        for (int part = 1; part <= match.lastCapturedIndex(); ++part)
            translated = translated.arg(Translate_text(match.captured(part), depth + 1));
        return translated;
    }
    return text;
}

bool Translated()
{
    // A loaded translation translates the first of the texts; a Japanese window has none.
    return Translate(texts[0]) != QString::fromUtf8(texts[0]);
}

}  // namespace

QString Window_text(const std::string& text)
{
    const QString as_written = QString::fromStdString(text);
    return Translated() ? Translate_text(as_written, 0) : as_written;
}

QStringList Result_names()
{
    QStringList names;
    for (const char* name : result_names) names << Translate(name);
    names << Translate(server_row).arg(88);
    names << Translate(model_label).arg("Er/GI/s(∞)");
    return names;
}
