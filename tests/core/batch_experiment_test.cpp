#include "batch/batch_experiment.h"

#include "base/checked_math.h"
#include "controls.h"
#include "random/random.h"
#include "base/stop_request.h"
#include "test_doubles.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iconv.h>
#include <iterator>
#include <stdlib.h>

namespace {

class Recording_progress : public Batch_progress {
public:
    void Set_maximum(int count) override { maximum = count; }
    void Advance() override { ++position; }
    int maximum = -1;
    int position = 0;
};

// UTF-8 to code page 932, independently of the writer under test.
std::string Sjis(const std::string& text)
{
    iconv_t converter = iconv_open("CP932", "UTF-8");
    std::string out(text.size() * 2, '\0');
    char* in = const_cast<char*>(text.data());
    size_t in_left = text.size();
    char* to = out.data();
    size_t to_left = out.size();
    const size_t done = iconv(converter, &in, &in_left, &to, &to_left);
    iconv_close(converter);
    EXPECT_NE(done, static_cast<size_t>(-1)) << text;
    out.resize(out.size() - to_left);
    return out;
}

std::vector<std::string> Split(const std::string& text, const std::string& separator)
{
    std::vector<std::string> parts;
    size_t begin = 0;
    for (size_t end; (end = text.find(separator, begin)) != std::string::npos; begin = end + separator.size())
        parts.push_back(text.substr(begin, end - begin));
    parts.push_back(text.substr(begin));
    return parts;
}

// One combination's block of the file, every field still in code page 932.
struct Block {
    std::vector<std::string> parameters, labels, theory;
    std::vector<std::vector<std::string>> trials;
};

// A line's fields; every field is followed by a tab, the last one too.
std::vector<std::string> Fields(const std::string& line)
{
    EXPECT_TRUE(!line.empty() && line.back() == '\t') << line;
    std::vector<std::string> fields = Split(line, "\t");
    fields.pop_back();
    return fields;
}

// Blocks are two empty lines, parameters, labels, theory, an empty line and
// one line per trial; the file ends with the last trial line's CR LF.
std::vector<Block> Blocks(const std::string& bytes)
{
    std::vector<Block> blocks;
    if (bytes.empty()) return blocks;
    EXPECT_EQ(bytes.substr(bytes.size() - 2), "\r\n");
    const std::vector<std::string> lines = Split(bytes.substr(0, bytes.size() - 2), "\r\n");
    for (size_t i = 0; i < lines.size();) {
        EXPECT_TRUE(i + 5 < lines.size() && lines[i].empty() && lines[i + 1].empty() && lines[i + 5].empty())
            << "block at line " << i;
        if (i + 5 >= lines.size()) break;
        Block block{Fields(lines[i + 2]), Fields(lines[i + 3]), Fields(lines[i + 4]), {}};
        for (i += 6; i < lines.size() && !lines[i].empty(); ++i) block.trials.push_back(Fields(lines[i]));
        blocks.push_back(block);
    }
    return blocks;
}

// A batch of the window's defaults with the batch switched on, writing into a fresh folder.
class Batch : public ::testing::Test {
protected:
    Batch() : form(Default_form())
    {
        std::string pattern = ::testing::TempDir() + "tmyexp_XXXXXX";
        folder = mkdtemp(pattern.data());
        form.CheckBox3 = true;
        form.Edit36 = folder + "/result.txt";
        Rand_seed(1);
    }
    ~Batch() override { std::filesystem::remove_all(folder); }

    Batch_outcome Run() { return Batch_start(form, table, messages, progress); }

    std::string File() const
    {
        std::ifstream in(form.Edit36, std::ios::binary);
        EXPECT_TRUE(in.good()) << form.Edit36;
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

    // The value of one parameter-line field in every block, as UTF-8 text
    // would read ("N=∞"), for comparing with readable expectations.
    std::vector<std::string> Field(int index) const
    {
        std::vector<std::string> values;
        for (const Block& block : Blocks(File())) values.push_back(block.parameters.at(index));
        return values;
    }

    static std::vector<std::string> In_sjis(std::vector<std::string> texts)
    {
        for (std::string& text : texts) text = Sjis(text);
        return texts;
    }

    std::string folder;
    Form_texts form;
    Result_table table;
    Recording_sink messages;
    Recording_progress progress;
};

enum Parameter_field { s_field, N_field, mu_field, lambda_field, r_field, k_field, min_field, max_field };

TEST_F(Batch, DefaultsWriteOneBlockByteForByte)
{
    ASSERT_EQ(Run(), Batch_outcome::completed);
    EXPECT_TRUE(messages.messages.empty());
    EXPECT_EQ(progress.maximum, 10);
    EXPECT_EQ(progress.position, 10);

    // The same ten runs made directly, from the same point of the generator.
    Rand_seed(1);
    const Q_params defaults{1, 0, 4, -1, 1 / 0.15, 1 / 0.35, 1 / 0.8, 1 / 0.25, 1, 2, 1000};
    std::string trial_lines;
    Result_table direct;
    for (int trial = 1; trial <= 10; ++trial) {
        Recording_sink sink;
        Q_base(defaults, direct, sink).Run(false);
        trial_lines += "\x8E\x8E\x8D\x73 " + std::to_string(trial) + "\t";
        for (int row = 1; row < 21; ++row) trial_lines += direct.Cell(1, row) + "\t";
        trial_lines += "\r\n";
    }
    ASSERT_EQ(direct.Row_count(), 21);
    const std::string labels =
        "系=M/Ek/s(∞)\tシミュレーション時間\t総来客数(人)\tトラフィック密度ρ\t系内人数0の確率(％)\t\t\t"
        "全窓口の閉塞率(％)\t窓口1の閉塞率(％)\t窓口2の閉塞率(％)\t窓口3の閉塞率(％)\t窓口4の閉塞率(％)\t\t"
        "平均待ち行列長(人)\t最大待ち行列長(人)\t平均系内客数(人)\t最大系内客数(人)\t"
        "平均待ち時間 (t)\t最大待ち時間 (t)\t平均滞在時間 (t)\t最大滞在時間 (t)\t\r\n";
    const std::string expected = "\r\n\r\n"
                                 "s=4\tN=\x81\x87\t\x83\xCA=0.25\t\x83\xC9=0.8\tr=1\tk=2\t\r\n" +
                                 Sjis(labels) + "(" + Sjis("理論値") + ")\t" + std::string(20, '\t') + "\r\n\r\n" +
                                 trial_lines;
    EXPECT_EQ(File(), expected);
}

TEST_F(Batch, NestsRowsInTheirOrder)
{
    form.Edit35 = "1";
    // λ is declared after r, so it is the inner loop, whatever order the boxes were ticked in.
    form.CheckBox5 = true;
    form.Edit14 = "0.1", form.Edit15 = "0.2", form.Edit16 = "0.1";
    form.CheckBox4 = true;
    form.Edit11 = "1", form.Edit12 = "2", form.Edit13 = "1";
    ASSERT_EQ(Run(), Batch_outcome::completed);
    EXPECT_EQ(Field(r_field), In_sjis({"r=1", "r=1", "r=2", "r=2"}));
    EXPECT_EQ(Field(lambda_field), In_sjis({"λ=0.1", "λ=0.2", "λ=0.1", "λ=0.2"}));
    EXPECT_EQ(progress.position, 4);
}

// Which combinations a sweep makes, by one parameter-line field, and what the
// count predicted. Trials are 1, so the runs made are the blocks.
TEST_F(Batch, SweepsMakeTheValidCombinations)
{
    struct Case {
        const char* why;
        std::function<void(Form_texts&)> set;
        Parameter_field field;
        std::vector<std::string> values;
        int maximum;
    };
    const Case cases[] = {
        {"no row on: one combination", [](Form_texts&) {}, s_field, {"s=4"}, 1},
        {"integer row 1 to 10 by 2",
         [](Form_texts& f) { f.CheckBox4 = true; },
         r_field, {"r=1", "r=3", "r=5", "r=7", "r=9"}, 5},
        {"the tolerance keeps 0.8 although the float sum drifts above it",
         [](Form_texts& f) { f.CheckBox5 = true; },
         lambda_field, {"λ=0.1", "λ=0.2", "λ=0.3", "λ=0.4", "λ=0.5", "λ=0.6", "λ=0.7", "λ=0.8"}, 8},
        {"N = 0 is skipped silently",
         [](Form_texts& f) { f.CheckBox11 = true, f.Edit20 = "0", f.Edit21 = "20", f.Edit22 = "10"; },
         N_field, {"N=10", "N=20"}, 3},
        {"N = -1 runs as the unbounded line",
         [](Form_texts& f) { f.CheckBox11 = true, f.Edit20 = "-1", f.Edit21 = "9", f.Edit22 = "10"; },
         N_field, {"N=∞", "N=9"}, 2},
        {"a bounded line from the settings page",
         [](Form_texts& f) { f.CheckBox2 = false; },
         N_field, {"N=20"}, 1},
        {"Min. not below Max. skips every model",
         [](Form_texts& f) { f.Edit4 = "0.35"; },
         s_field, {}, 1},
        {"T of 0 skips every combination",
         [](Form_texts& f) { f.Edit6 = "0"; },
         s_field, {}, 1},
        {"s below 1 and r below 1 are skipped",
         [](Form_texts& f) { f.CheckBox10 = true, f.Edit17 = "0", f.Edit18 = "1", f.CheckBox4 = true, f.Edit11 = "0", f.Edit12 = "1", f.Edit13 = "1"; },
         s_field, {"s=1"}, 4},
        {"From above To counts 0 and runs nothing",
         [](Form_texts& f) { f.CheckBox10 = true, f.Edit17 = "5", f.Edit18 = "1"; },
         s_field, {}, 0},
        {"a real row with From above To counts 0",
         [](Form_texts& f) { f.CheckBox7 = true, f.Edit26 = "0.5", f.Edit27 = "0.4"; },
         s_field, {}, 0},
        {"no trials, no runs",
         [](Form_texts& f) { f.Edit35 = "0"; },
         s_field, {}, 0},
        {"rho above 1 runs whatever CheckBox1 says",
         [](Form_texts& f) { f.Edit1 = "1"; },
         s_field, {"s=1"}, 1},
        {"a row that is off reads none of its boxes",
         [](Form_texts& f) { f.Edit11 = "x", f.Edit13 = "0", f.Edit16 = "-1"; },
         r_field, {"r=1"}, 1},
        {"a checked row counts while its check box is greyed (k under uniform service)",
         [](Form_texts& f) { f.RadioGroup1 = 1, f.CheckBox6 = true, f.Edit23 = "1", f.Edit24 = "3", f.Edit25 = "2"; },
         k_field, {"k=1", "k=3"}, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        form = Default_form();
        form.Edit36 = folder + "/result.txt";
        form.Edit35 = "1";
        form.Edit6 = "200";
        c.set(form);
        progress = {};
        ASSERT_EQ(Run(), Batch_outcome::completed);
        EXPECT_EQ(Field(c.field), In_sjis(c.values));
        EXPECT_EQ(progress.maximum, c.maximum);
        EXPECT_EQ(progress.position, static_cast<int>(c.values.size()));
        if (c.values.empty()) {
            EXPECT_EQ(File(), "");
        }
    }
}

TEST_F(Batch, KOfOneRunsExponentialService)
{
    form.Edit35 = "2";
    form.CheckBox6 = true;
    form.Edit23 = "1", form.Edit24 = "3", form.Edit25 = "1";
    ASSERT_EQ(Run(), Batch_outcome::completed);
    const std::vector<Block> blocks = Blocks(File());
    ASSERT_EQ(blocks.size(), 3u);
    const char* const labels[] = {"系=M/M/s(∞)", "系=M/Ek/s(∞)", "系=M/Ek/s(∞)"};
    for (size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(blocks[i].parameters[k_field], "k=" + std::to_string(i + 1));
        EXPECT_EQ(blocks[i].labels[0], Sjis(labels[i]));
        EXPECT_EQ(blocks[i].trials.size(), 2u);
    }
}

TEST_F(Batch, ServerSweepChangesTheColumnCount)
{
    form.Edit35 = "2";
    form.CheckBox10 = true;
    form.Edit17 = "1", form.Edit18 = "3", form.Edit19 = "1";
    form.Edit2 = "0.2";  // keep every s stable
    ASSERT_EQ(Run(), Batch_outcome::completed);
    const std::vector<Block> blocks = Blocks(File());
    ASSERT_EQ(blocks.size(), 3u);
    for (size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        const size_t columns = 18 + i;  // the table's s + 17 rows
        EXPECT_EQ(blocks[i].labels.size(), columns);
        EXPECT_EQ(blocks[i].theory.size(), columns);
        for (const auto& trial : blocks[i].trials) EXPECT_EQ(trial.size(), columns);
        EXPECT_EQ(blocks[i].trials[1][0], Sjis("試行 2"));
    }
    // M/E2/1 has theoretical values, in brackets; the cells without one stay lone tabs.
    EXPECT_EQ(blocks[0].theory[10], "(2.4000)");  // Lq, row s + 9
    EXPECT_EQ(blocks[0].theory[11], "");
    EXPECT_EQ(blocks[1].theory[11], "");          // M/E2/2: no theory
}

TEST_F(Batch, UniformServiceOverridesMu)
{
    form.Edit35 = "1";
    form.RadioGroup1 = 1;
    // Still swept, but every pass runs at the reciprocal of the mean service
    // time: 1 / ((1/0.35 + 1/0.15) / 2) = 0.21, not the mean rate 0.25.
    form.CheckBox7 = true;
    form.Edit26 = "0.1", form.Edit27 = "0.3", form.Edit28 = "0.1";
    ASSERT_EQ(Run(), Batch_outcome::completed);
    const std::vector<Block> blocks = Blocks(File());
    ASSERT_EQ(blocks.size(), 3u);
    for (const Block& block : blocks) {
        EXPECT_EQ(block.parameters, In_sjis({"s=4", "N=∞", "μ=0.21", "λ=0.8", "r=1", "k=2", "Min=0.15", "Max=0.35"}));
        EXPECT_EQ(block.labels[0], Sjis("系=M/GI/s(∞)"));
    }
}

TEST_F(Batch, UniformMuIsWorkedOutOnlyForACombinationThatRuns)
{
    // Rates this large overflow as a sum of rates but not as a mean time; an
    // invalid combination (N 0) is skipped before mu, so nothing fails.
    form.Edit35 = "1";
    form.RadioGroup1 = 1;
    form.Edit4 = "1e308", form.Edit7 = "1.5e308";
    form.CheckBox11 = true;
    form.Edit20 = "0", form.Edit21 = "0", form.Edit22 = "1";
    ASSERT_EQ(Run(), Batch_outcome::completed);
    EXPECT_TRUE(Blocks(File()).empty());

    // Times so long that their mean overflows: the valid combination stops
    // the batch at its mu, the invalid one before it did not.
    form.RadioGroup2 = 1;
    form.Edit21 = "1";
    EXPECT_THROW(
        try { Run(); } catch (const Calc_error& e) {
            EXPECT_STREQ(e.what(), overflow_text);
            throw;
        },
        Calc_error);
    EXPECT_TRUE(Blocks(File()).empty());
}

TEST_F(Batch, TimeEntryHoldsRates)
{
    form.Edit35 = "1";
    form.RadioGroup2 = 1;
    form.RadioGroup1 = 1;
    form.Edit2 = "0.3";  // mean gap: lambda = 1 / 0.3
    form.Edit3 = "4";
    form.Edit4 = "2";  // shortest time: the faster rate
    form.Edit7 = "6";
    ASSERT_EQ(Run(), Batch_outcome::completed);
    EXPECT_EQ(Blocks(File()).at(0).parameters,
              In_sjis({"s=4", "N=∞", "μ=0.25", "λ=3.33333", "r=1", "k=2", "Min=0.166667", "Max=0.5"}));

    // Swept, the Min. row governs the shortest time and so max_rate; the
    // Max. row's fixed value still gives min_rate.
    form.CheckBox8 = true;
    form.Edit29 = "2", form.Edit30 = "4", form.Edit31 = "2";
    ASSERT_EQ(Run(), Batch_outcome::completed);
    EXPECT_EQ(Field(min_field), In_sjis({"Min=0.166667", "Min=0.166667"}));
    EXPECT_EQ(Field(max_field), In_sjis({"Max=0.5", "Max=0.25"}));
    EXPECT_EQ(Field(mu_field), In_sjis({"μ=0.25", "μ=0.2"}));  // mean times 4 and 5
}

TEST_F(Batch, RealRowCountCanPredictOnePassMore)
{
    form.Edit35 = "1";
    form.Edit6 = "20";
    form.CheckBox5 = true;
    form.Edit14 = "0.1", form.Edit15 = "10", form.Edit16 = "0.1";
    ASSERT_EQ(Run(), Batch_outcome::completed);
    EXPECT_EQ(progress.maximum, 100);
    EXPECT_EQ(progress.position, 99);  // after 9.9 the float sum is 10.0000019, above the bound 10.000001
    const std::vector<std::string> lambdas = Field(lambda_field);
    ASSERT_EQ(lambdas.size(), 99u);
    EXPECT_EQ(lambdas.back(), Sjis("λ=9.9"));
}

TEST_F(Batch, ErrorEndsTheBatchKeepingTheLinesWritten)
{
    // λ 1, then 3e6: with T 1000 the second combination expects 3e9 arrivals,
    // beyond what a run can count, and is refused at once after the first
    // wrote its block.
    form.Edit35 = "2";
    form.CheckBox5 = true;
    form.Edit14 = "1", form.Edit15 = "3e6", form.Edit16 = "2999999";
    EXPECT_THROW(
        try { Run(); } catch (const Calc_error& e) {
            EXPECT_STREQ(e.what(), "客数が上限(2147483647人)を超えました");
            throw;
        },
        Calc_error);
    const std::vector<Block> blocks = Blocks(File());
    ASSERT_EQ(blocks.size(), 1u);
    EXPECT_EQ(blocks[0].trials.size(), 2u);
    EXPECT_EQ(progress.position, 2);
}

TEST_F(Batch, StopRequestClosesTheFileWithTheRunsMade)
{
    // The request arrives with the third run's progress, as Esc or an interrupt
    // would between two runs; a request within a run is seen by its poll.
    class Stopping_progress : public Recording_progress {
    public:
        void Advance() override
        {
            Recording_progress::Advance();
            if (position == 3) Request_stop();
        }
    } stopping;
    Clear_stop_request();
    EXPECT_THROW(
        try { Batch_start(form, table, messages, stopping); } catch (const Run_stopped& e) {
            EXPECT_EQ(e.runs_made, 3);
            throw;
        },
        Run_stopped);
    Clear_stop_request();
    const std::string file = File();
    EXPECT_EQ(file.substr(file.size() - 2), "\r\n");
    const std::vector<Block> blocks = Blocks(file);
    ASSERT_EQ(blocks.size(), 1u);
    ASSERT_EQ(blocks[0].trials.size(), 3u);
    for (const std::vector<std::string>& trial : blocks[0].trials) EXPECT_EQ(trial.size(), blocks[0].labels.size());
    EXPECT_TRUE(messages.messages.empty());
    // A walk that makes no run, over some 4e18 combinations, is stopped as well.
    form.Edit35 = "0";
    form.CheckBox10 = true, form.Edit17 = "1", form.Edit18 = "2147483647", form.Edit19 = "1";
    form.CheckBox11 = true, form.Edit20 = "1", form.Edit21 = "2147483647", form.Edit22 = "1";
    Request_stop();
    EXPECT_THROW(Run(), Run_stopped);
    Clear_stop_request();
    EXPECT_EQ(File(), "");
}

TEST_F(Batch, ModelThatCannotBeAllocatedEndsTheBatch)
{
    form.Edit35 = "2";
    form.Edit2 = "0.1";
    form.CheckBox10 = true;
    form.Edit17 = "1", form.Edit18 = std::to_string(max_servers + 1), form.Edit19 = std::to_string(max_servers);
    EXPECT_THROW(
        try { Run(); } catch (const Fatal_error& e) {
            EXPECT_STREQ(e.what(), memory_error_text);
            throw;
        },
        Fatal_error);
    EXPECT_EQ(Field(s_field), std::vector<std::string>{"s=1"});
    EXPECT_EQ(progress.position, 2);
}

// Collects what the batch tells the analysis page or the summary file.
class Recording_summaries : public Summary_sink {
public:
    void Start(const Analysis_settings& given) override
    {
        settings = given;
        ++starts;
    }
    void Add_combination(const Combination_summary& combination) override { combinations.push_back(combination); }
    Analysis_settings settings;
    int starts = 0;
    std::vector<Combination_summary> combinations;
};

// lambda 0.2 then 0.8 on one exponential server, seed 1: the light load
// settles at 30 % after 4 trials of T = 2000, the heavy one not within 6.
TEST_F(Batch, PrecisionStopsACombinationOnlyWhenItIsReached)
{
    form.Edit1 = "1";
    form.Edit10 = "1";
    form.Edit3 = "1";
    form.Edit6 = "2000";
    form.CheckBox5 = true;
    form.Edit14 = "0.2";
    form.Edit15 = "0.8";
    form.Edit16 = "0.6";
    form.Edit35 = "6";
    form.Edit38 = "0.3";
    Recording_summaries summaries;
    ASSERT_EQ(Batch_start(form, table, messages, progress, {}, &summaries), Batch_outcome::completed);

    ASSERT_EQ(summaries.combinations.size(), 2u);
    const Combination_summary& light = summaries.combinations[0];
    const Combination_summary& heavy = summaries.combinations[1];
    EXPECT_EQ(light.combination, 1);
    EXPECT_TRUE(light.reached.value());
    EXPECT_EQ(light.trials, 4);
    EXPECT_FALSE(heavy.reached.value());
    EXPECT_EQ(heavy.trials, 6);
    EXPECT_EQ(progress.position, 12);  // trials left unrun count as done

    const std::vector<Block> blocks = Blocks(File());
    ASSERT_EQ(blocks.size(), 2u);
    EXPECT_EQ(blocks[0].trials.size(), static_cast<size_t>(light.trials));
    EXPECT_EQ(blocks[1].trials.size(), 6u);
    for (const Summary_row& row : light.rows) {
        if (row.measure != "L" && row.measure != "Wq") continue;
        SCOPED_TRACE(row.measure);
        EXPECT_EQ(row.stats.n, light.trials);
        EXPECT_LE(*row.stats.half_width, 0.3 * row.stats.mean);
    }
}

TEST_F(Batch, SummaryFollowsTheCombinationsAndTheTrialLines)
{
    form.Edit35 = "3";
    form.Edit6 = "200";
    form.CheckBox10 = true;  // s = 4 then 5; mu 0.25 and lambda 0.8 keep rho below 1
    form.Edit17 = "4";
    form.Edit18 = "5";
    form.Edit37 = "0.9";
    Recording_summaries summaries;
    ASSERT_EQ(Batch_start(form, table, messages, progress, {}, &summaries), Batch_outcome::completed);
    EXPECT_EQ(summaries.starts, 1);
    EXPECT_EQ(summaries.settings.confidence, 0.9);
    EXPECT_FALSE(summaries.settings.precision);
    ASSERT_EQ(summaries.combinations.size(), 2u);
    const std::vector<Block> blocks = Blocks(File());
    for (size_t c = 0; c < 2; ++c) {
        SCOPED_TRACE(c);
        const Combination_summary& summary = summaries.combinations[c];
        EXPECT_EQ(summary.s, 4 + static_cast<int>(c));
        EXPECT_EQ(summary.model, 1);  // Erlang of order 2
        EXPECT_FALSE(summary.reached);
        EXPECT_EQ(summary.rows.size(), 12u + summary.s);  // unbounded: no PB
        // The mean of L over the trial lines' rounded texts is within their rounding.
        const size_t L_field = static_cast<size_t>(summary.s) + 11;
        double sum = 0;
        for (const std::vector<std::string>& trial : blocks[c].trials) sum += std::stod(trial.at(L_field));
        const Summary_row& L = summary.rows[static_cast<size_t>(summary.s) + 6];
        ASSERT_EQ(L.measure, "L");
        EXPECT_EQ(L.stats.n, 3);
        EXPECT_NEAR(L.stats.mean, sum / 3, 1e-5);
    }
}

TEST_F(Batch, TrialThatAdmitsNobodyRepeatsTheTable)
{
    form.Edit35 = "2";
    form.Edit2 = "0.000001";
    form.Edit6 = "1";
    ASSERT_EQ(Run(), Batch_outcome::completed);
    EXPECT_EQ(messages.messages,
              std::vector<std::string>(2, "来客数=0です！！パラメータを変えてください。"));
    const std::vector<Block> blocks = Blocks(File());
    ASSERT_EQ(blocks.size(), 1u);
    EXPECT_EQ(blocks[0].labels, std::vector<std::string>(13, ""));  // the fresh table
    EXPECT_EQ(blocks[0].trials.at(1), In_sjis({"試行 2", "", "", "", "", "", "", "", "", "", "", "", ""}));
}

TEST_F(Batch, RefusesBeforeTouchingTheFile)
{
    struct Case {
        const char* why;
        std::function<void(Form_texts&)> set;
        const char* message;
    };
    const Case cases[] = {
        {"negative trials", [](Form_texts& f) { f.Edit35 = "-1"; }, "試行回数≧0にしてください"},
        {"r step 0", [](Form_texts& f) { f.CheckBox4 = true, f.Edit13 = "0"; }, "rのStep>0にしてください"},
        {"lambda step below 0", [](Form_texts& f) { f.CheckBox5 = true, f.Edit16 = "-0.1"; }, "λのStep>0にしてください"},
        {"k step 0", [](Form_texts& f) { f.CheckBox6 = true, f.Edit25 = "0"; }, "kのStep>0にしてください"},
        {"mu step 0", [](Form_texts& f) { f.CheckBox7 = true, f.Edit28 = "0"; }, "μのStep>0にしてください"},
        {"Min. step -0", [](Form_texts& f) { f.CheckBox8 = true, f.Edit31 = "-0"; }, "Min.のStep>0にしてください"},
        {"Max. step 0", [](Form_texts& f) { f.CheckBox9 = true, f.Edit34 = "0.0"; }, "Max.のStep>0にしてください"},
        {"s step below 0", [](Form_texts& f) { f.CheckBox10 = true, f.Edit19 = "-1"; }, "sのStep>0にしてください"},
        {"N step 0", [](Form_texts& f) { f.CheckBox11 = true, f.Edit22 = "0"; }, "NのStep>0にしてください"},
        {"a step too small for single precision",
         [](Form_texts& f) { f.CheckBox5 = true, f.Edit16 = "1e-50"; }, "λのStep>0にしてください"},
        // The settings page's rate boxes come first, before the trials, whatever
        // the model and the unit, also when their row is on; Edit3 of a uniform batch too.
        {"lambda negative before negative trials", [](Form_texts& f) { f.Edit2 = "-0.8", f.Edit35 = "-1"; }, "0<λにしてください！"},
        {"mu of a uniform batch in time entry", [](Form_texts& f) { f.RadioGroup1 = 1, f.RadioGroup2 = 1, f.Edit3 = "0"; }, "0<μにしてください！"},
        {"Min. 0 while its row is on", [](Form_texts& f) { f.CheckBox8 = true, f.Edit4 = "0"; }, "0<(Min.)<(Max.) にしてください！"},
        {"Max. negative under Erlang service", [](Form_texts& f) { f.Edit7 = "-1"; }, "0<(Min.)<(Max.) にしてください！"},
        {"lambda before mu", [](Form_texts& f) { f.Edit3 = "-1", f.Edit2 = "0"; }, "0<λにしてください！"},
        // A rate row's From, right after that row's Step.
        {"lambda From 0", [](Form_texts& f) { f.CheckBox5 = true, f.Edit14 = "0"; }, "0<λにしてください！"},
        {"mu From negative", [](Form_texts& f) { f.CheckBox7 = true, f.Edit26 = "-0.1"; }, "0<μにしてください！"},
        {"Min. From negative in time entry", [](Form_texts& f) { f.RadioGroup2 = 1, f.CheckBox8 = true, f.Edit29 = "-2"; },
         "0<(Min.)<(Max.) にしてください！"},
        {"Max. From 0 in single precision", [](Form_texts& f) { f.CheckBox9 = true, f.Edit32 = "1e-50"; },
         "0<(Min.)<(Max.) にしてください！"},
        {"Step checked before From", [](Form_texts& f) { f.CheckBox5 = true, f.Edit14 = "0", f.Edit16 = "0"; }, "λのStep>0にしてください"},
        {"an earlier row's From first", [](Form_texts& f) { f.CheckBox5 = true, f.Edit14 = "0", f.CheckBox7 = true, f.Edit28 = "0"; },
         "0<λにしてください！"},
        {"confidence 1", [](Form_texts& f) { f.Edit37 = "1"; }, "0<信頼水準<1にしてください"},
        {"confidence 0", [](Form_texts& f) { f.Edit37 = "0"; }, "0<信頼水準<1にしてください"},
        {"precision 0", [](Form_texts& f) { f.Edit38 = "0"; }, "精度>0にしてください"},
        {"precision below 0", [](Form_texts& f) { f.Edit38 = "-0.1"; }, "精度>0にしてください"},
        {"precision with two trials",
         [](Form_texts& f) { f.Edit38 = "0.1", f.Edit35 = "2"; }, "精度を指定するときは試行回数≧3にしてください"},
        {"warm-up at T", [](Form_texts& f) { f.Edit39 = "1000"; }, "0≦ウォームアップ<Tにしてください"},
        {"warm-up below 0", [](Form_texts& f) { f.Edit39 = "-1"; }, "0≦ウォームアップ<Tにしてください"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        form = Default_form();
        form.Edit36 = folder + "/result.txt";
        { std::ofstream(form.Edit36, std::ios::binary) << "an earlier batch"; }
        c.set(form);
        messages.messages.clear();
        progress = {};
        EXPECT_EQ(Run(), Batch_outcome::refused);
        EXPECT_EQ(messages.messages, std::vector<std::string>{c.message});
        EXPECT_EQ(progress.position, 0);
        EXPECT_EQ(File(), "an earlier batch");
    }

    // A box that does not convert ends the batch the same way, by an error.
    form = Default_form();
    form.Edit36 = folder + "/result.txt";
    form.Edit6 = "1000.0";  // a batch reads T as a whole number
    EXPECT_THROW(Run(), Convert_error);
    EXPECT_EQ(File(), "an earlier batch");
}

TEST_F(Batch, FileThatCannotBeOpenedRunsNothing)
{
    form.Edit36 = folder + "/no such folder/result.txt";
    EXPECT_EQ(Run(), Batch_outcome::refused);
    EXPECT_EQ(messages.messages, std::vector<std::string>{"結果ファイル " + form.Edit36 +
                                                          " を開けません: No such file or directory"});
    EXPECT_EQ(progress.position, 0);
    EXPECT_EQ(table.Row_count(), Result_table::fresh_rows);  // no run filled it
}

TEST_F(Batch, WriteFailureIsReportedAtTheEnd)
{
    form.Edit36 = "/dev/full";
    EXPECT_EQ(Run(), Batch_outcome::write_failed);
    EXPECT_EQ(messages.messages,
              std::vector<std::string>{"結果ファイル /dev/full に書き込めませんでした: No space left on device"});
    EXPECT_EQ(progress.position, 10);  // every run was made
}

TEST(TmyexpReadSettings, FillsTheFixedValues)
{
    struct Case {
        const char* why;
        std::function<void(Form_texts&)> set;
        std::function<void(const Tmyexp&)> check;
    };
    const Case cases[] = {
        {"defaults in rate entry",
         [](Form_texts&) {},
         [](const Tmyexp& e) {
             EXPECT_EQ(e.file_name, "Tavrel_data.txt");
             EXPECT_EQ(e.trials, 10);
             EXPECT_EQ(e.model, 1);
             EXPECT_EQ(e.T, 1000.0);
             EXPECT_EQ(e.lambda, 0.8);
             EXPECT_EQ(e.mu, 0.25);
             EXPECT_EQ(e.min_rate, 0.15);
             EXPECT_EQ(e.max_rate, 0.35);
             EXPECT_EQ(e.N, -1);
             EXPECT_EQ(e.r_row.to, 1);  // the constructor's row: one pass
             EXPECT_EQ(e.lambda_row.step, 2.0f);
         }},
        {"time entry turns the boxes into rates",
         [](Form_texts& f) { f.RadioGroup2 = 1, f.Edit2 = "0.5", f.Edit3 = "4"; },
         [](const Tmyexp& e) {
             EXPECT_EQ(e.lambda, 2.0);
             EXPECT_EQ(e.mu, 0.25);
             EXPECT_EQ(e.max_rate, 1 / 0.15);
             EXPECT_EQ(e.min_rate, 1 / 0.35);
         }},
        {"time entry with Min. swept: Max. still gives min_rate",
         [](Form_texts& f) { f.RadioGroup2 = 1, f.CheckBox8 = true; },
         [](const Tmyexp& e) { EXPECT_EQ(e.min_rate, 1 / 0.35); }},
        {"a bounded line",
         [](Form_texts& f) { f.CheckBox2 = false, f.Edit8 = "7", f.RadioGroup1 = 2; },
         [](const Tmyexp& e) {
             EXPECT_EQ(e.N, 7);
             EXPECT_EQ(e.model, 3);
         }},
        {"a real row in single precision with the tolerance on To",
         [](Form_texts& f) { f.CheckBox5 = true, f.Edit15 = "10"; },
         [](const Tmyexp& e) {
             EXPECT_EQ(e.lambda_row.from, 0.1f);
             EXPECT_EQ(e.lambda_row.to, 10.000001f);
             EXPECT_EQ(e.lambda_row.step, 0.1f);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        Form_texts form = Default_form();
        c.set(form);
        Result_table table;
        Recording_sink messages;
        Recording_progress progress;
        Tmyexp experiment(form, table, messages, progress);
        EXPECT_EQ(experiment.ReadSettings(), "");
        c.check(experiment);
    }
}

TEST(TmyexpReadSettings, CountsTheRunsToCome)
{
    struct Case {
        const char* why;
        std::function<void(Form_texts&)> set;
        int count;
    };
    const Case cases[] = {
        {"r 1 to 10 by 2 times 10 trials", [](Form_texts& f) { f.CheckBox4 = true; }, 50},
        {"lambda 0.10 to 0.80 by 0.10", [](Form_texts& f) { f.CheckBox5 = true, f.Edit35 = "1"; }, 8},
        {"two rows multiply", [](Form_texts& f) { f.CheckBox10 = true, f.CheckBox11 = true, f.Edit35 = "1"; }, 25},
        {"one row From above To makes the whole batch 0",
         [](Form_texts& f) { f.CheckBox10 = true, f.CheckBox11 = true, f.Edit21 = "5"; }, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        Form_texts form = Default_form();
        c.set(form);
        Result_table table;
        Recording_sink messages;
        Recording_progress progress;
        Tmyexp experiment(form, table, messages, progress);
        EXPECT_EQ(experiment.ReadSettings(), "");
        EXPECT_EQ(progress.maximum, c.count);
    }

    // A count beyond the progress bar's int is an overflow, before any file.
    Form_texts form = Default_form();
    form.Edit35 = "100000";
    form.CheckBox10 = true, form.Edit18 = "100000";
    Result_table table;
    Recording_sink messages;
    Recording_progress progress;
    Tmyexp experiment(form, table, messages, progress);
    EXPECT_THROW(experiment.ReadSettings(), Calc_error);
}

}  // namespace

// Independent streams: the same file, messages and outcome for any number of
// threads, each run on the stream of its place in the sweep.
class StreamsBatch : public Batch {
protected:
    struct Result {
        std::string file;
        std::vector<std::string> messages;
        std::string error;
    };

    Result Run_on(int jobs)
    {
        Recording_sink sink;
        Result_table own_table;
        Recording_progress own_progress;
        Result result;
        try {
            Batch_start(form, own_table, sink, own_progress, {Streams::independent, seed, jobs});
        } catch (const Error& e) {
            result.error = e.what();
        }
        result.file = File();
        result.messages = sink.messages;
        return result;
    }

    void Expect_same_for_any_jobs(const char* why)
    {
        SCOPED_TRACE(why);
        const Result one = Run_on(1);
        EXPECT_FALSE(one.file.empty());
        for (int jobs : {2, 7}) {
            SCOPED_TRACE(jobs);
            const Result many = Run_on(jobs);
            EXPECT_EQ(many.file, one.file);
            EXPECT_EQ(many.messages, one.messages);
            EXPECT_EQ(many.error, one.error);
        }
    }

    const std::uint64_t seed = 0x123456789ABCDEFull;
};

TEST_F(StreamsBatch, RunsAreTheStreamsOfTheirPlaceInTheSweep)
{
    // N = 0 is walked but skipped: N = 10 is combination 1, N = 20 combination 2.
    form.Edit35 = "3";
    form.Edit6 = "200";
    form.CheckBox11 = true, form.Edit20 = "0", form.Edit21 = "20", form.Edit22 = "10";
    const Result result = Run_on(2);
    ASSERT_EQ(result.error, "");
    const std::vector<Block> blocks = Blocks(result.file);
    ASSERT_EQ(blocks.size(), 2u);
    for (int combination : {1, 2}) {
        for (int trial = 0; trial < 3; ++trial) {
            const Q_params params{1, 0, 4, 10 * combination, 1 / 0.15, 1 / 0.35, 1 / 0.8, 1 / 0.25, 1, 2, 200};
            Philox_generator generator(seed, Run_index(combination, 3, trial));
            Result_table direct;
            Recording_sink sink;
            Q_base(params, generator, direct, sink).Run(false);
            std::vector<std::string> line{Sjis("試行 " + std::to_string(trial + 1))};
            for (int row = 1; row < direct.Row_count(); ++row) line.push_back(Sjis(direct.Cell(1, row)));
            EXPECT_EQ(blocks[combination - 1].trials.at(trial), line) << combination << " " << trial;
        }
    }
    // Nothing was drawn from the window's generator.
    Sequential_generator fresh(1);
    EXPECT_EQ(Rand15(), fresh.Rand15());
}

TEST_F(StreamsBatch, FileIsTheSameForAnyNumberOfThreads)
{
    // Short runs where some trials admit nobody and repeat the table as the
    // trial before left it, over servers and capacities, one capacity skipped.
    form.Edit35 = "6";
    form.Edit6 = "2";
    form.Edit2 = "0.6";
    form.CheckBox10 = true, form.Edit17 = "1", form.Edit18 = "3", form.Edit19 = "1";
    form.CheckBox11 = true, form.Edit20 = "-1", form.Edit21 = "1", form.Edit22 = "1";
    Expect_same_for_any_jobs("mixed sweep");
    EXPECT_FALSE(Run_on(3).messages.empty());

    // An error at the second combination, after the first one's lines.
    form = Default_form();
    form.Edit36 = folder + "/result.txt";
    form.Edit35 = "5";
    form.CheckBox5 = true, form.Edit14 = "1", form.Edit15 = "3e6", form.Edit16 = "2999999";  // 3e9 arrivals expected
    Expect_same_for_any_jobs("too many customers at the second combination");
    EXPECT_EQ(Run_on(2).error, "客数が上限(2147483647人)を超えました");

    // A run that cannot be allocated, among runs that can.
    form = Default_form();
    form.Edit36 = folder + "/result.txt";
    form.Edit35 = "3";
    form.Edit2 = "0.1";
    form.CheckBox10 = true;
    form.Edit17 = "1", form.Edit18 = std::to_string(max_servers + 1), form.Edit19 = std::to_string(max_servers);
    Expect_same_for_any_jobs("allocation failure");
    EXPECT_EQ(Run_on(2).error, memory_error_text);
}

TEST_F(StreamsBatch, ProgressCountsEveryRun)
{
    form.Edit35 = "7";
    form.Edit6 = "100";
    form.CheckBox10 = true, form.Edit17 = "1", form.Edit18 = "3", form.Edit19 = "1";
    ASSERT_EQ(Batch_start(form, table, messages, progress, {Streams::independent, seed, 3}), Batch_outcome::completed);
    EXPECT_EQ(progress.maximum, 21);
    EXPECT_EQ(progress.position, 21);
}

// A stop request while runs are under way on threads: the file keeps the
// whole lines of the runs written, in order, and no thread is left running.
TEST_F(StreamsBatch, StopRequestClosesTheFileWithTheRunsWritten)
{
    class Stopping_progress : public Recording_progress {
    public:
        void Advance() override
        {
            Recording_progress::Advance();
            if (position == 3) Request_stop();
        }
    };
    form.Edit35 = "200";
    form.Edit6 = "2000";
    for (int jobs : {1, 2, 7}) {
        SCOPED_TRACE(jobs);
        Stopping_progress stopping;
        Clear_stop_request();
        int runs_made = -1;
        try {
            Batch_start(form, table, messages, stopping, {Streams::independent, seed, jobs});
        } catch (const Run_stopped& e) {
            runs_made = e.runs_made;
        }
        Clear_stop_request();
        // Threads report finished runs in bunches, so the stop may come before
        // the first run is written.
        ASSERT_GE(runs_made, 0);
        EXPECT_LT(runs_made, 200);
        const std::vector<Block> blocks = Blocks(File());
        ASSERT_EQ(blocks.size(), runs_made > 0 ? 1u : 0u);
        if (runs_made == 0) continue;
        ASSERT_EQ(blocks[0].trials.size(), static_cast<size_t>(runs_made));
        for (size_t trial = 0; trial < blocks[0].trials.size(); ++trial) {
            EXPECT_EQ(blocks[0].trials[trial].at(0), Sjis("試行 " + std::to_string(trial + 1)));
            EXPECT_EQ(blocks[0].trials[trial].size(), blocks[0].labels.size());
        }
    }
}
