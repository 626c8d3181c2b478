#include "analysis/interval_coverage.h"

#include "analysis/replication_summary.h"

namespace {

// The runs are counted, not shown: nothing they might say is kept.
class Silent_sink : public Message_sink {
public:
    void Show_message(const std::string&) override {}
};

}  // namespace

int Covering_batches(const Q_params& params, int batches, int trials, double confidence)
{
    Result_table table;
    Silent_sink messages;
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
        const Mean_interval L = Summarize(*summary.Find("L"), confidence);
        if (*L.ci_low <= theory && theory <= *L.ci_high) ++covering;
    }
    return covering;
}
