// tavrel-sim: runs the window's settings headless with a chosen seed.
#include "options.h"
#include "run.h"

#include <iostream>

int main(int argc, char* argv[])
{
    try {
        const Cli_options options = Parse_options(argc, argv);
        if (options.help) {
            std::cout << Usage_text();
            return 0;
        }
        return Run_cli(options, std::cout, std::cerr);
    } catch (const Usage_error& e) {
        std::cerr << e.what() << '\n';
        return 2;
    }
}
