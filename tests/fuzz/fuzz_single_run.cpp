// The whole read-and-check path of a single run, and the run itself when it is short.
#include "base/errors.h"
#include "engine/q_base.h"
#include "fuzz_check.h"
#include "options.h"
#include "random/random.h"
#include "settings/settings_check.h"

namespace {

class Checking_sink : public Message_sink {
public:
    void Show_message(const std::string& text) override { Check_message(text); }
};

// Runs whose work is bounded: few servers, few arrivals, short Erlang sums.
bool Short(const Q_params& p)
{
    const double arrivals = p.T / p.arr_mean;
    return p.s <= 64 && arrivals <= 2000 && arrivals * (p.r + p.k) <= 100000;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::vector<std::string> arguments = Arguments(data, size);
    const std::vector<const char*> argv = Argv(arguments);
    Cli_options options;
    try {
        options = Parse_options(static_cast<int>(arguments.size()), argv.data());
    } catch (const Usage_error& e) {
        Check_message(e.what());
        return 0;
    }
    Checking_sink messages;
    try {
        Q_params params{};
        const Check_result check = Read_single_run(options.form, params);
        if (!check.ok) {
            Check_message(check.message);
            return 0;
        }
        // What reached the model has passed the checks.
        FUZZ_CHECK(params.arr_mean > 0 && params.srv_mean > 0 && params.t_min > 0 && params.t_max > 0, "rates");
        FUZZ_CHECK(params.T >= 1 && params.s >= 1 && params.r >= 1 && params.k >= 1 && params.N != 0, "values");
        if (!Short(params)) return 0;
        Rand_seed(1);
        Result_table table;
        Q_base model(params, table, messages);
        model.Run(false);
        for (int row = 0; row < table.Row_count(); ++row)
            for (int column = 1; column < Result_table::columns; ++column) Check_number_text(table.Cell(column, row));
    } catch (const Error& e) {
        Check_message(e.what());
    }
    return 0;
}
