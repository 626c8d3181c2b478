// The replication summary of a batch: per combination and measure, the mean
// over its trials with Student's t interval, beside the theory.
#pragma once
#include "analysis/replication.h"
#include "engine/run_measures.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// What the analysis of a batch is asked for; the defaults change nothing.
struct Analysis_settings {
    double confidence = 0.95;         // level of the intervals, 0 < P < 1
    std::optional<double> precision;  // relative half-width that ends a combination's trials, > 0
    double warmup = 0;                // start W of the measuring window, 0 <= W < T
};

// A precision-driven combination takes at least this many trials.
inline constexpr int precision_min_trials = 3;

// One measure over the trials of a combination.
struct Summary_row {
    std::string measure;           // the ASCII name of Measure_values
    Mean_interval stats;
    std::optional<double> theory;  // in the measure's unit (percent for the shares)
};

// The measures of a combination's trials, accumulated run by run.
class Replication_summary {
public:
    // Adds every measure a run gives a value for (Measure_values): a run
    // that measured an empty system adds all but the times, one that
    // admitted nobody into a system that was not empty its arrivals alone.
    // The first run fixes the theory values.
    void Add(const Run_measures& run);
    long long Runs() const { return runs; }  // runs that admitted somebody
    // One row per measure that holds at least one value, in Measure_values' order.
    std::vector<Summary_row> Rows(double confidence) const;
    // The accumulator of one measure, or null when no run had it.
    const Replication_stats* Find(std::string_view measure) const;
    // The same over the runs that admitted somebody: what the precision rule
    // reads, so that where a batch stops, and so its result file, does not
    // depend on how the summary counts an empty system.
    const Replication_stats* Find_admitted(std::string_view measure) const;

private:
    struct Measure {
        std::string name;
        Replication_stats stats;
        std::optional<double> theory;
    };
    std::vector<Measure> measures;
    // L and Lq over the runs that admitted somebody (the times have no other runs).
    Replication_stats admitted_L, admitted_Lq;
    long long runs = 0;
    bool with_PB = false;       // the shape of the runs so far
    size_t servers = 0;
    std::vector<double> numbers;  // reused for every run
};

// The stopping rule of a precision-driven combination: at least
// precision_min_trials runs that admitted somebody, and for each of L, Lq, W and Wq whose
// mean is not 0 an interval whose half-width is at most rel x |mean|, all
// over those runs.
// Evaluated after each trial in trial order, it decides where the combination
// stops whoever ran the trials.
bool Precision_reached(const Replication_summary& summary, double rel, double confidence);

// The summary of one combination, with the parameters its runs used.
struct Combination_summary {
    int combination = 0;       // 1, 2, ... in the order of the result file's blocks
    int r = 1;
    double lambda = 0;         // arrivals per t
    int k = 1;
    double mu = 0;             // services per t per server (the mean of Min. and Max. for uniform service)
    double min_rate = 0;
    double max_rate = 0;
    int s = 1;
    int N = -1;                // -1 unbounded
    int model = 0;             // the runs' service model: 0 exponential, 1 Erlang, 2 uniform, 3 constant
    int trials = 0;            // trials run
    std::optional<bool> reached;  // present when a precision was asked
    std::vector<Summary_row> rows;
};

// "exponential", "erlang", "uniform" or "constant"; empty for another model.
const char* Service_name(int model);

// Whoever collects a batch's summaries (the summary file, the analysis page).
class Summary_sink {
public:
    virtual ~Summary_sink() = default;
    // The settings were accepted; the result file is not yet opened. A
    // message refuses the batch (a file that cannot be made, say), so that
    // nothing is written and nothing runs; empty lets it go on.
    virtual std::string Open() { return {}; }
    // The settings were accepted and the result file opened; no run yet.
    virtual void Start(const Analysis_settings& settings) = 0;
    // A combination's last trial is done.
    virtual void Add_combination(const Combination_summary& combination) = 0;
};

// Keeps every combination's summary of a batch (the analysis page's copy).
class Summary_collector : public Summary_sink {
public:
    void Start(const Analysis_settings& given) override
    {
        started = true;
        settings = given;
        combinations.clear();
    }
    void Add_combination(const Combination_summary& combination) override { combinations.push_back(combination); }

    bool started = false;  // the batch accepted its settings and began
    Analysis_settings settings;
    std::vector<Combination_summary> combinations;
};
