// A batch's settings through their read-and-check path, and the batch itself
// when it is short, into a file of this process; the file is then checked.
#include "base/errors.h"
#include "fuzz_check.h"
#include "options.h"
#include "random/random.h"
#include "batch/batch_experiment.h"

#include <fstream>
#include <iterator>
#include <unistd.h>

namespace {

class Checking_sink : public Message_sink {
public:
    void Show_message(const std::string& text) override { Check_message(text); }
};

class Counting_progress : public Batch_progress {
public:
    void Set_maximum(int count) override { maximum = count; }
    void Advance() override { ++position; }
    int maximum = 0;
    int position = 0;
};

long long Passes(const Int_row& row)
{
    return row.on && row.from <= row.to ? (static_cast<long long>(row.to) - row.from) / row.step + 1 : 1;
}

long long Passes(const Real_row& row)
{
    return row.on && row.from <= row.to ? static_cast<long long>((row.to - row.from) / row.step) + 2 : 1;
}

// The largest rate a row gives, as a rate whatever the unit.
double Largest(const Real_row& row, double fixed, int unit)
{
    if (!row.on) return fixed;
    return unit == 0 ? row.to : 1.0 / row.from;
}

int Largest(const Int_row& row, int fixed) { return row.on ? row.to : fixed; }

// Bounded work: few combinations walked, few runs, each short.
bool Short(const Tmyexp& b)
{
    double combinations = 1;
    for (long long passes : {Passes(b.r_row), Passes(b.lambda_row), Passes(b.k_row), Passes(b.mu_row),
                             Passes(b.min_row), Passes(b.max_row), Passes(b.s_row), Passes(b.N_row)})
        combinations *= static_cast<double>(passes);
    const double arrivals = b.T * Largest(b.lambda_row, b.lambda, b.unit);
    const double orders = Largest(b.r_row, b.r) + Largest(b.k_row, b.k);
    return combinations <= 200 && b.trials <= 4 && Largest(b.s_row, b.s) <= 64 &&
           combinations * b.trials * arrivals * orders <= 200000;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const std::string path = "/tmp/tavrel_fuzz_batch_" + std::to_string(getpid()) + ".txt";
    const std::vector<std::string> arguments = Arguments(data, size);
    const std::vector<const char*> argv = Argv(arguments);
    Cli_options options;
    try {
        options = Parse_options(static_cast<int>(arguments.size()), argv.data());
    } catch (const Usage_error& e) {
        Check_message(e.what());
        return 0;
    }
    Form_texts& form = options.form;
    form.CheckBox3 = true;
    form.Edit36 = path;  // never a path the input names
    Checking_sink messages;
    Result_table table;
    Counting_progress progress;
    try {
        Tmyexp dry(form, table, messages, progress);
        const std::string refusal = dry.ReadSettings();
        if (!refusal.empty()) {
            Check_message(refusal);
            return 0;
        }
        if (!Short(dry)) return 0;
    } catch (const Error& e) {
        Check_message(e.what());
        return 0;
    }

    std::remove(path.c_str());
    Rand_seed(1);
    progress = {};
    try {
        Batch_start(form, table, messages, progress);
    } catch (const Error& e) {
        Check_message(e.what());
    }
    std::ifstream in(path, std::ios::binary);
    const std::string file{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    // Whole lines, each ending in CR LF, and numbers that are numbers.
    FUZZ_CHECK(file.empty() || file.size() >= 2 && file.compare(file.size() - 2, 2, "\r\n") == 0, "last line end");
    size_t begin = 0;
    for (size_t end; (end = file.find('\n', begin)) != std::string::npos; begin = end + 1) {
        FUZZ_CHECK(end > begin && file[end - 1] == '\r', "a bare line feed");
        const std::string line = file.substr(begin, end - 1 - begin);
        size_t field_begin = 0;
        for (size_t tab; (tab = line.find('\t', field_begin)) != std::string::npos; field_begin = tab + 1)
            Check_number_text(line.substr(field_begin, tab - field_begin));
    }
    return 0;
}
