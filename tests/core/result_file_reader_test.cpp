#include "batch/result_file_reader.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iconv.h>
#include <iterator>

namespace {

std::string Golden(const std::string& name)
{
    std::ifstream in(std::string(TAVREL_EXPECTED_DIR) + "/" + name, std::ios::binary);
    EXPECT_TRUE(in.good()) << name;
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// UTF-8 to code page 932, with LF made CR LF, as the batch writes.
std::string Sjis(const std::string& text)
{
    std::string crlf;
    for (const char c : text) {
        if (c == '\n') crlf += '\r';
        crlf += c;
    }
    iconv_t converter = iconv_open("CP932", "UTF-8");
    std::string out(crlf.size() * 2, '\0');
    char* in = crlf.data();
    size_t in_left = crlf.size();
    char* to = out.data();
    size_t to_left = out.size();
    iconv(converter, &in, &in_left, &to, &to_left);
    iconv_close(converter);
    out.resize(out.size() - to_left);
    return out;
}

// One block of an M/M/1 line with a capacity of 5: s = 1, so 18 rows.
const std::string header =
    "\n\ns=1\tN=5\tμ=1\tλ=0.5\tr=1\tk=1\t\n"
    "系=M/M/s(N)\tシミュレーション時間\t総来客数(人)\tトラフィック密度ρ\t系内人数0の確率(％)\t呼損率(％)\t\t全窓口の閉塞率(％)\t"
    "窓口1の閉塞率(％)\t\t平均待ち行列長(人)\t最大待ち行列長(人)\t平均系内客数(人)\t最大系内客数(人)\t平均待ち時間 (t)\t"
    "最大待ち時間 (t)\t平均滞在時間 (t)\t最大滞在時間 (t)\t\n"
    "(理論値)\t\t\t\t(50.7937)\t(1.5873)\t\t\t\t\t(0.3968)\t\t(0.8889)\t\t(0.9033)\t\t(1.8065)\t\t\n\n";
const std::string trial1 = "試行 1\t100\t48\t0.5000\t52.0000\t2.0000\t\t48.0000\t48.0000\t\t0.3000\t3\t0.7800\t4\t0.6000\t2.5000\t1.6000\t3.7500\t\n";
const std::string trial2 = "試行 2\t100\t52\t0.5000\t50.0000\t0.0000\t\t50.0000\t50.0000\t\t0.5000\t2\t1.0000\t3\t1.0000\t2.0000\t2.0000\t4.0000\t\n";

}  // namespace

TEST(ResultFileReader, ReadsABlockByHand)
{
    const Read_result read = Read_result_file(Sjis(header + trial1 + trial2));
    ASSERT_TRUE(read.ok) << read.message;
    ASSERT_EQ(read.combinations.size(), 1u);
    const Read_combination& block = read.combinations[0];
    EXPECT_EQ(block.parameters.s, 1);
    EXPECT_EQ(block.parameters.N, 5);
    EXPECT_EQ(block.parameters.mu, 1);
    EXPECT_EQ(block.parameters.lambda, 0.5);
    EXPECT_EQ(block.parameters.model, 0);
    ASSERT_EQ(block.trials.size(), 2u);
    const Run_measures& first = block.trials[0];
    EXPECT_TRUE(first.measured);
    EXPECT_EQ(first.arrivals, 48);
    EXPECT_EQ(*first.PB_percent, 2);
    EXPECT_EQ(first.busy_percent, std::vector<double>{48});
    EXPECT_EQ(first.Lq_max, 3);
    EXPECT_EQ(first.W_max, 3.75);
    EXPECT_DOUBLE_EQ(*first.theory.P0, 0.507937);
    EXPECT_DOUBLE_EQ(*first.theory.L, 0.8889);
    EXPECT_FALSE(first.theory.C);

    const std::vector<Combination_summary> summary = Summarize(read.combinations, 0.95);
    ASSERT_EQ(summary.size(), 1u);
    EXPECT_EQ(summary[0].combination, 1);
    EXPECT_EQ(summary[0].trials, 2);
    for (const Summary_row& row : summary[0].rows) {
        if (row.measure != "L") continue;
        EXPECT_DOUBLE_EQ(row.stats.mean, 0.89);
        EXPECT_DOUBLE_EQ(*row.theory, 0.8889);
    }
}

TEST(ResultFileReader, ReadsWhatTheBatchWrites)
{
    struct Case { const char* file; size_t blocks; size_t trials; int model; int s; };
    const Case cases[] = {
        {"batch_defaults.txt", 1, 10, 1, 4},
        {"batch_sweeps.txt", 4, 2, 2, 1},
        {"summary_precision.txt", 2, 4, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const Read_result read = Read_result_file(Golden(c.file));
        ASSERT_TRUE(read.ok) << read.message;
        ASSERT_EQ(read.combinations.size(), c.blocks);
        EXPECT_EQ(read.combinations[0].trials.size(), c.trials);
        EXPECT_EQ(read.combinations[0].parameters.model, c.model);
        EXPECT_EQ(read.combinations[0].parameters.s, c.s);
        for (const Run_measures& trial : read.combinations[0].trials) EXPECT_TRUE(trial.measured);
    }
    // Uniform service: the rates of the parameter line.
    const Read_result uniform = Read_result_file(Golden("batch_sweeps.txt"));
    EXPECT_GT(uniform.combinations[0].parameters.max_rate, uniform.combinations[0].parameters.min_rate);
    // Runs that admitted nobody left the fresh table: the lines measured nothing.
    const Read_result nobody = Read_result_file(Golden("batch_nobody_arrives.txt"));
    ASSERT_TRUE(nobody.ok) << nobody.message;
    ASSERT_EQ(nobody.combinations.size(), 1u);
    for (const Run_measures& trial : nobody.combinations[0].trials) EXPECT_FALSE(trial.measured);
    EXPECT_TRUE(Summarize(nobody.combinations, 0.95)[0].rows.empty());
}

TEST(ResultFileReader, NamesTheLineOfEachFault)
{
    const std::string good = header + trial1 + trial2;
    struct Case { const char* why; std::string bytes; int line; const char* reason; };
    const Case cases[] = {
        {"empty file", "", 1, "結果がありません"},
        {"not a result file at all", Sjis("hello\n"), 1, "空行のはずの行に文字があります"},
        {"ends after the header", Sjis(header), 7, "試行の行がありません"},
        {"a byte that is no Shift-JIS", Sjis(header + trial1) + "\x81\x20\r\n", 8, "Shift-JIS の文字ではないバイトがあります"},
        {"a value that is not a number", Sjis(header + "試行 1\t100\tabc" + trial1.substr(12)), 7,
         "試行の値が数値ではありません: 'abc'"},
        {"an infinity", Sjis(header + "試行 1\t100\tinf" + trial1.substr(12)), 7, "試行の値が数値ではありません: 'inf'"},
        {"trials out of order", Sjis(header + trial2), 7, "試行 1 の行のはずです"},
        {"a column too few", Sjis(header + trial1.substr(0, trial1.size() - 8) + "\n"), 7, "試行の行の列の数が合いません"},
        {"a line without its last tab", Sjis(header + trial1.substr(0, trial1.size() - 2) + "\n"), 7,
         "行がタブで終わっていません"},
        {"the capacity's cell filled on an unbounded line",
         Sjis(std::string(good).replace(good.find("N=5"), 3, "N=∞")), 7, "空のはずの列に値があります"},
        {"s of 0", Sjis(std::string(good).replace(good.find("s=1"), 3, "s=0")), 3, "sが範囲外です: '0'"},
        {"a parameter missing", Sjis(std::string(good).replace(good.find("λ=0.5"), 6, "x=0.5")), 3,
         "パラメータの行に λ= がありません"},
        {"labels of no table's width", Sjis(std::string(good).replace(good.find("最大滞在時間 (t)\t"), 23, "")), 4,
         "見出しの行の列の数が合いません"},
        {"theory of another width than the labels", Sjis(std::string(good).replace(good.find("(1.8065)"), 8, "\t")), 5,
         "理論値の行の列の数が見出しと合いません"},
        {"an unknown model", Sjis(std::string(good).replace(good.find("M/M/s(N)"), 8, "M/X/s(N)")), 4,
         "モデルの表記ではありません: '系=M/X/s(N)'"},
        {"a theory value without brackets", Sjis(std::string(good).replace(good.find("(0.8889)"), 8, "0.8889")), 5,
         "理論値が括弧に入っていません"},
        {"one empty line between blocks", Sjis(good + header.substr(1) + trial1), 10, "空行のはずの行に文字があります"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        const Read_result read = Read_result_file(c.bytes);
        EXPECT_FALSE(read.ok);
        EXPECT_EQ(read.line, c.line);
        EXPECT_EQ(read.message, "結果ファイルの " + std::to_string(c.line) + " 行目: " + c.reason);
        EXPECT_TRUE(read.combinations.empty());
    }
}
