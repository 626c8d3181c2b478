#include "run.h"

int Run_batch(const Cli_options&, std::ostream&, std::ostream& err)
{
    err << "tavrel-sim: --batch is not available yet\n";
    return 2;
}
