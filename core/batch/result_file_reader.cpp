/*
 * Turns the bytes of a saved batch result back into numbers: they are converted to UTF-8, cut into
 * lines and tab-ended fields, then read block by block through a cursor that only moves forward.
 * Lines and fields are views into the one converted string, which must outlive the reader. A
 * helper that meets unexpected text throws a Fault with its line number, and Read_result_file
 * turns that into the user's message, so a caller gets all the blocks or none. Summarize is a
 * separate second step over the numbers read.
 */
#include "batch/result_file_reader.h"

#include "base/float_text.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <iconv.h>
#include <optional>

namespace {

// A fault at a line: thrown inside the reader only, caught at its edge.
struct Fault {
    int line;
    // Without the line number, which Read_result_file puts in front.
    std::string reason;
};

// Code page 932 to UTF-8. A byte sequence without a character there is a fault
// at its line; a line feed is never part of a double-byte code, so counting
// them gives the line.
std::string To_utf8(std::string_view bytes)
{
    iconv_t converter = iconv_open("UTF-8", "SHIFT_JIS");
    if (converter == reinterpret_cast<iconv_t>(-1)) throw Fault{1, "CP932 からの文字コード変換が使えません"};
    std::string text;
    // A double-byte character mostly becomes three UTF-8 bytes, hence the factor 3/2; single-byte
    // katakana grow more, and append then enlarges the string.
    text.reserve(bytes.size() * 3 / 2 + 16);
    char* in = const_cast<char*>(bytes.data());
    size_t in_left = bytes.size();
    char chunk[4096];
    while (in_left > 0) {
        char* out = chunk;
        size_t out_left = sizeof chunk;
        const size_t done = iconv(converter, &in, &in_left, &out, &out_left);
        text.append(chunk, static_cast<size_t>(out - chunk));
        // E2BIG only means that chunk is full: what was converted is already appended, and the
        // loop goes on from where in now stands. Other errors, a sequence cut off at the end of
        // the file among them, leave in at the offending bytes.
        if (done == static_cast<size_t>(-1) && errno != E2BIG) {
            const size_t at = bytes.size() - in_left;
            const int line = 1 + static_cast<int>(std::count(bytes.begin(), bytes.begin() + static_cast<long>(at), '\n'));
            // The throw skips the close below, so the handle is released here.
            iconv_close(converter);
            throw Fault{line, "Shift-JIS の文字ではないバイトがあります"};
        }
    }
    iconv_close(converter);
    return text;
}

// The views point into text. A line feed at the very end opens no further line, while a last line
// without one still counts: "a\r\n\r\nb" gives "a", "" and "b".
std::vector<std::string_view> Lines(std::string_view text)
{
    std::vector<std::string_view> lines;
    size_t begin = 0;
    while (begin < text.size()) {
        size_t end = text.find('\n', begin);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(begin, end - begin);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        lines.push_back(line);
        begin = end + 1;
    }
    return lines;
}

// The fields of a line: every field is followed by a tab, the last one too.
std::vector<std::string_view> Fields(std::string_view line, int number)
{
    if (line.empty() || line.back() != '\t') throw Fault{number, "行がタブで終わっていません"};
    std::vector<std::string_view> fields;
    size_t begin = 0;
    // Empty fields are kept, since the callers find values by column: "a\t\tb\t" gives "a", "" and
    // "b".
    for (size_t tab; (tab = line.find('\t', begin)) != std::string_view::npos; begin = tab + 1)
        fields.push_back(line.substr(begin, tab - begin));
    return fields;
}

// A number as the results table writes it ("0.5000", "12", "1.23457E6",
// "5E-5"); nothing else, and never an infinity or NaN.
std::optional<double> Number(std::string_view text)
{
    // The first character is checked before Read_decimal_text sees the text, so "inf", "nan",
    // "+1", ".5" and a leading space are refused here.
    if (text.empty() || !(text[0] == '-' || (text[0] >= '0' && text[0] <= '9'))) return std::nullopt;
    double value = 0;
    if (!Read_decimal_text(text, value)) return std::nullopt;
    return value;
}

double Number(std::string_view text, int line, const char* what)
{
    const std::optional<double> value = Number(text);
    if (!value) throw Fault{line, std::string(what) + "が数値ではありません: '" + std::string(text) + "'"};
    return *value;
}

// "name=value" of the parameter line.
std::string_view Value_of(std::string_view field, std::string_view name, int line)
{
    // The name passed in includes the '='; what follows it may be empty and is left for the caller
    // to judge.
    if (field.substr(0, name.size()) != name) throw Fault{line, "パラメータの行に " + std::string(name) + " がありません"};
    return field.substr(name.size());
}

// A whole number from least to 10000000. The range is checked before the cast, so the value fits
// an int; "12" passes, "2.5" is a fault.
int Whole(std::string_view text, int line, const char* what, int least)
{
    const double value = Number(text, line, what);
    if (value != std::floor(value) || value < least || value > 1e7)
        throw Fault{line, std::string(what) + "が範囲外です: '" + std::string(text) + "'"};
    return static_cast<int>(value);
}

// The service model of a model label "系=M/Ek/s(∞)"; -1 when it has none
// (a table never filled).
int Model_of(std::string_view label, int line)
{
    // The result is the index in services, whichever arrival prefix matched: "系=M/Ek/s(∞)" gives 1
    // and "系=Er/D/s(N)" gives 3. The tail must match exactly, so extra text after the service name
    // is a fault.
    if (label.empty()) return -1;
    static const char* const services[] = {"M", "Ek", "GI", "D"};
    for (const char* arrivals : {"系=M/", "系=Er/"}) {
        if (label.substr(0, std::string_view(arrivals).size()) != arrivals) continue;
        std::string_view rest = label.substr(std::string_view(arrivals).size());
        for (int model = 0; model < 4; ++model) {
            const std::string_view service = services[model];
            if (rest.substr(0, service.size()) != service) continue;
            const std::string_view end = rest.substr(service.size());
            if (end == "/s(∞)" || end == "/s(N)") return model;
        }
    }
    throw Fault{line, "モデルの表記ではありません: '" + std::string(label) + "'"};
}

// Takes the brackets off and divides by scale: "(66.67)" with scale 100 gives 0.6667. An empty
// cell means no theory value, but "()" is a fault, as nothing inside is a number.
std::optional<double> Theory_cell(std::string_view cell, int line, double scale)
{
    if (cell.empty()) return std::nullopt;
    if (cell.size() < 2 || cell.front() != '(' || cell.back() != ')') throw Fault{line, "理論値が括弧に入っていません"};
    return Number(cell.substr(1, cell.size() - 2), line, "理論値") / scale;
}

struct Block_reader {
    const std::vector<std::string_view>& lines;
    size_t at = 0;  // index of the next line

    // Also valid for the index just past the end, so a file that stops early is reported at the
    // line after its last.
    int Number_of(size_t index) const { return static_cast<int>(index) + 1; }

    void Expect_empty()
    {
        if (at >= lines.size()) throw Fault{Number_of(at), "ファイルが途中で終わっています"};
        if (!lines[at].empty()) throw Fault{Number_of(at), "空行のはずの行に文字があります"};
        ++at;
    }

    // Reads one block from at and leaves at on the empty line that opens the next block, or at the
    // end. Each line number is taken before at moves on, so a fault names the line being read.
    Read_combination Block()
    {
        Expect_empty();
        Expect_empty();
        Read_combination block;
        Combination_summary& p = block.parameters;
        if (at >= lines.size()) throw Fault{Number_of(at), "ファイルが途中で終わっています"};
        const int parameter_line = Number_of(at);
        const std::vector<std::string_view> parameters = Fields(lines[at++], parameter_line);
        // Six fields, or eight when Min and Max follow.
        if (parameters.size() != 6 && parameters.size() != 8)
            throw Fault{parameter_line, "パラメータの行ではありません"};
        p.s = Whole(Value_of(parameters[0], "s=", parameter_line), parameter_line, "s", 1);
        const std::string_view N = Value_of(parameters[1], "N=", parameter_line);
        // Unlimited N is held as -1, which Trial relies on to decide whether the PB column is
        // filled; a written "-1" reads the same.
        p.N = N == "∞" ? -1 : Whole(N, parameter_line, "N", -1);
        p.mu = Number(Value_of(parameters[2], "μ=", parameter_line), parameter_line, "μ");
        p.lambda = Number(Value_of(parameters[3], "λ=", parameter_line), parameter_line, "λ");
        p.r = Whole(Value_of(parameters[4], "r=", parameter_line), parameter_line, "r", 1);
        p.k = Whole(Value_of(parameters[5], "k=", parameter_line), parameter_line, "k", 1);
        if (parameters.size() == 8) {
            p.min_rate = Number(Value_of(parameters[6], "Min=", parameter_line), parameter_line, "Min");
            p.max_rate = Number(Value_of(parameters[7], "Max=", parameter_line), parameter_line, "Max");
        }
        // The columns of a table for s servers: 8 before the servers' own, s for them and 9 after,
        // so s = 2 gives 19.
        const long long rows = static_cast<long long>(p.s) + 17;

        if (at >= lines.size()) throw Fault{Number_of(at), "ファイルが途中で終わっています"};
        const int label_line = Number_of(at);
        const std::vector<std::string_view> labels = Fields(lines[at++], label_line);
        // A block whose first run admitted nobody shows the table as it stood:
        // the fresh one of 13 empty rows, or an earlier combination's.
        const bool own_table = static_cast<long long>(labels.size()) == rows;
        // Since s is at least 1, a table of some combination has at least 18 columns; only the
        // fresh one has 13.
        if (!own_table && labels.size() != 13 && labels.size() < 18) throw Fault{label_line, "見出しの行の列の数が合いません"};
        p.model = own_table ? Model_of(labels[0], label_line) : -1;

        if (at >= lines.size()) throw Fault{Number_of(at), "ファイルが途中で終わっています"};
        const int theory_line = Number_of(at);
        const std::vector<std::string_view> theory = Fields(lines[at++], theory_line);
        if (theory.size() != labels.size()) throw Fault{theory_line, "理論値の行の列の数が見出しと合いません"};
        Theory_values values;
        if (own_table) {
            const size_t s = static_cast<size_t>(p.s);
            // Theory cells stand in the same columns as the trial values. P0, PB and C are written
            // as percentages and become fractions here, whereas Trial keeps its percentages as
            // they are; the other four are taken unscaled. With s = 2, Lq is in column 11 and W in
            // column 17.
            values.P0 = Theory_cell(theory[4], theory_line, 100);
            values.PB = Theory_cell(theory[5], theory_line, 100);
            values.C = Theory_cell(theory[7], theory_line, 100);
            values.Lq = Theory_cell(theory[s + 9], theory_line, 1);
            values.L = Theory_cell(theory[s + 11], theory_line, 1);
            values.Wq = Theory_cell(theory[s + 13], theory_line, 1);
            values.W = Theory_cell(theory[s + 15], theory_line, 1);
        }
        Expect_empty();

        // The empty line that ends the trials is not consumed, because it is the first of the two
        // that Block expects next. An empty line after the last block therefore starts another
        // block and ends in a fault.
        while (at < lines.size() && !lines[at].empty()) {
            const int line = Number_of(at);
            block.trials.push_back(Trial(Fields(lines[at++], line), line, p, block.trials.size() + 1));
            // Each trial gets the block's theory, also one that measured nothing; the values stay
            // unset when the labels belong to another table.
            block.trials.back().theory = values;
        }
        if (block.trials.empty()) throw Fault{Number_of(at), "試行の行がありません"};
        return block;
    }

    static Run_measures Trial(const std::vector<std::string_view>& fields, int line, const Combination_summary& p,
                              size_t number)
    {
        // Trials count from 1 within their block, so a missing or swapped line is a fault.
        if (fields.empty() || fields[0] != "試行 " + std::to_string(number))
            throw Fault{line, "試行 " + std::to_string(number) + " の行のはずです"};
        Run_measures run;
        const size_t s = static_cast<size_t>(p.s);
        // A line that repeats a table of another shape (an earlier
        // combination's, or the fresh one) measured nothing of this one.
        if (fields.size() != s + 17) {
            // The width of this line decides, not that of the labels, so a later trial can be
            // measured in a block whose labels are another table's. Such a foreign line is only
            // checked to hold numbers or blanks.
            if (fields.size() != 13 && fields.size() < 18) throw Fault{line, "試行の行の列の数が合いません"};
            for (size_t i = 1; i < fields.size(); ++i)
                if (!fields[i].empty() && !Number(fields[i])) throw Fault{line, "試行の値が数値ではありません: '" + std::string(fields[i]) + "'"};
            return run;
        }
        const auto value = [&](size_t row) { return Number(fields[row], line, "試行の値"); };
        const auto blank = [&](size_t row) {
            if (!fields[row].empty()) throw Fault{line, "空のはずの列に値があります"};
        };
        // Checked to be a number, then dropped.
        value(1);  // the simulation time
        run.arrivals = value(2);
        run.rho = value(3);
        run.P0_percent = value(4);
        // With unlimited N the column must be empty; otherwise a number is required.
        if (p.N == -1) blank(5);
        else run.PB_percent = value(5);
        blank(6);
        run.all_busy_percent = value(7);
        run.busy_percent.resize(s);
        // One column per server from column 8: with s = 2 these are 8 and 9, column 10 is blank
        // and Lq follows in 11.
        for (size_t i = 0; i < s; ++i) run.busy_percent[i] = value(8 + i);
        blank(s + 8);
        run.Lq = value(s + 9);
        run.Lq_max = value(s + 10);
        run.L = value(s + 11);
        run.L_max = value(s + 12);
        run.Wq = value(s + 13);
        run.Wq_max = value(s + 14);
        run.W = value(s + 15);
        run.W_max = value(s + 16);
        // Reached only when the line has this combination's width and its cells all passed.
        run.measured = true;
        return run;
    }
};

}  // namespace

Read_result Read_result_file(std::string_view bytes)
{
    Read_result result;
    try {
        const std::string text = To_utf8(bytes);
        // text must stay in place while the reader works, as these views point into it.
        std::vector<std::string_view> lines = Lines(text);
        Block_reader reader{lines};
        // An empty input never enters the loop below and would otherwise count as a success
        // without blocks.
        if (lines.empty()) throw Fault{1, "結果がありません"};
        while (reader.at < lines.size()) result.combinations.push_back(reader.Block());
        result.ok = true;
    } catch (const Fault& fault) {
        // Blocks read before the fault are dropped, so a failed result never carries part of a
        // file.
        result.combinations.clear();
        result.line = fault.line;
        result.message = "結果ファイルの " + std::to_string(fault.line) + " 行目: " + fault.reason;
    }
    return result;
}

std::vector<Combination_summary> Summarize(const std::vector<Read_combination>& combinations, double confidence)
{
    std::vector<Combination_summary> summaries;
    summaries.reserve(combinations.size());
    int number = 0;
    for (const Read_combination& combination : combinations) {
        Replication_summary summary;
        for (const Run_measures& trial : combination.trials) summary.Add(trial);
        // Works on a copy, so the blocks passed in keep their parameters and can be summarized
        // again at another confidence.
        Combination_summary result = combination.parameters;
        result.combination = ++number;
        // Counts the trial lines, including those that measured nothing.
        result.trials = static_cast<int>(combination.trials.size());
        result.rows = summary.Rows(confidence);
        summaries.push_back(std::move(result));
    }
    return summaries;
}
