// tavrel-sim: runs the window's settings headless with a chosen seed.
#include "interrupt.h"
#include "one_line.h"
#include "options.h"
#include "run.h"
#include "standard_output.h"

#include <iostream>
#include <ostream>

int main(int argc, char* argv[])
{
    const bool stdout_open = Hold_standard_descriptors();
    Stop_on_interrupt();
    // Written only once the run has ended well, in pieces, so a failed write
    // is seen and reported and a long table is never held twice.
    Standard_output_buffer buffer(stdout_open);
    std::ostream out(&buffer);
    try {
        const Cli_options options = Parse_options(argc, argv);
        if (options.help) {
            out << Usage_text();
        } else if (options.version) {
            out << Version_text();
        } else if (const int status = Run_cli(options, out, std::cerr); status != 0) {
            return status;
        }
    } catch (const Usage_error& e) {
        std::cerr << One_line(e.what()) << '\n';
        return 2;
    }
    const std::string failure = buffer.Finish();
    if (failure.empty()) return 0;
    std::cerr << "tavrel-sim: cannot write to standard output: " << failure << '\n';
    return 2;
}
