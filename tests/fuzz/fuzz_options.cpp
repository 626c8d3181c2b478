// tavrel-sim's option parsing: options are understood or refused with one line.
#include "fuzz_check.h"
#include "options.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::vector<std::string> arguments = Arguments(data, size);
    const std::vector<const char*> argv = Argv(arguments);
    try {
        const Cli_options options = Parse_options(static_cast<int>(arguments.size()), argv.data());
        if (options.help) FUZZ_CHECK(!Usage_text().empty(), "usage");
    } catch (const Usage_error& e) {
        Check_message(e.what());
    }
    return 0;
}
