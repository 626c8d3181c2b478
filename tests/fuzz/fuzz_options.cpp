// tavrel-sim's option parsing: options are understood or refused with one
// line, and a summary path accepted is never the result file.
#include "batch/batch_experiment.h"
#include "fuzz_check.h"
#include "options.h"
#include "same_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::vector<std::string> arguments = Arguments(data, size);
    const std::vector<const char*> argv = Argv(arguments);
    try {
        const Cli_options options = Parse_options(static_cast<int>(arguments.size()), argv.data());
        if (options.help) FUZZ_CHECK(!Usage_text().empty(), "usage");
        if (!options.summary.empty() && options.form.CheckBox3 && !options.help)
            FUZZ_CHECK(!Same_file(options.summary, Result_file_name(options.form)), options.summary);
    } catch (const Usage_error& e) {
        Check_message(e.what());
    }
    // The comparison of files themselves: a path is its own file, and the
    // order of two paths does not matter.
    if (arguments.size() >= 3) {
        const std::string& a = arguments[1];
        const std::string& b = arguments[2];
        FUZZ_CHECK(Same_file(a, a), a);
        FUZZ_CHECK(Same_file(a, b) == Same_file(b, a), a + " | " + b);
    }
    return 0;
}
