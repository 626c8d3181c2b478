// How often the 95 % interval of L, from batches of 10 independent trials,
// holds the theory value: M/M/1 (rho 0.8), M/M/3/6 and M/D/1. Prints the
// count of 200 batches for each; a sound interval gives 190 +/- 3 standard
// deviations (185 ... 199). Slower than the test suite's M/M/1 check.
#include "analysis/interval_coverage.h"
#include "random/random.h"

#include <cstdio>

namespace {

struct Model {
    const char* name;
    Q_params params;
};

}  // namespace

int main()
{
    // T = 20000 with a warm-up of 1000; lambda = 0.8 throughout.
    Q_params mm1{0, 0, 1, -1, 1.0, 1.0, 1 / 0.8, 1.0, 1, 1, 20000};
    Q_params mm36{0, 0, 3, 6, 1.0, 1.0, 1 / 0.8, 1 / 0.4, 1, 1, 20000};  // mu 0.4: a = 2 on 3 servers
    Q_params md1{3, 0, 1, -1, 1.0, 1.0, 1 / 0.8, 1.0, 1, 1, 20000};
    const Model models[] = {{"M/M/1 rho 0.8", mm1}, {"M/M/3/6 a 2", mm36}, {"M/D/1 rho 0.8", md1}};
    Rand_seed(20261214);
    int failed = 0;
    for (Model model : models) {
        model.params.warmup = 1000;
        const int covering = Covering_batches(model.params, 200, 10);
        std::printf("%-16s %3d of 200 intervals hold the theory of L (%.1f %%)\n", model.name, covering, covering / 2.0);
        failed += covering < 185 || covering > 199;
    }
    return failed == 0 ? 0 : 1;
}
