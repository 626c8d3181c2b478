// How often the 95 % interval of L, from batches of 10 independent trials,
// holds the theory value: M/M/1 (rho 0.8), M/M/3/6 and M/D/1. Prints the
// count of 200 batches for each; a sound interval gives 190 +/- 3 standard
// deviations (185 ... 199). Slower than the test suite's M/M/1 check.
#include "exp.h"
#include "random.h"
#include "replication_summary.h"

#include <cstdio>

namespace {

class Null_sink : public Message_sink {
public:
    void Show_message(const std::string&) override {}
};

struct Model {
    const char* name;
    Q_params params;
};

int Covering(const Q_params& params, int batches, int trials)
{
    Result_table table;
    Null_sink messages;
    int covering = 0;
    for (int batch = 0; batch < batches; ++batch) {
        Replication_summary summary;
        double theory = 0;
        for (int trial = 0; trial < trials; ++trial) {
            Q_base q(params, table, messages);
            q.Run(false);
            summary.Add(q.measures);
            theory = *q.measures.theory.L;
        }
        const Mean_interval L = Summarize(*summary.Find("L"), 0.95);
        if (*L.ci_low <= theory && theory <= *L.ci_high) ++covering;
    }
    return covering;
}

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
        const int covering = Covering(model.params, 200, 10);
        std::printf("%-16s %3d of 200 intervals hold the theory of L (%.1f %%)\n", model.name, covering, covering / 2.0);
        failed += covering < 185 || covering > 199;
    }
    return failed == 0 ? 0 : 1;
}
