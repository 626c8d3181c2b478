// What one run measured, as plain numbers, beside the results table's texts.
#pragma once
#include "theory/theory.h"

#include <optional>
#include <string>
#include <vector>

// The measured values of one run as Statistics works them out, before they
// are formatted into the results table, and the theoretical values of the
// table's column 2. Times in t, shares in percent of the measuring window.
struct Run_measures {
    bool measured = false;             // false when nobody was admitted: the table was left as it stood
    // Nobody arrived and nobody was in the system over the whole measuring
    // window (measured stays false: the table and the result file are as
    // before). The run still measured an empty system, and the fields hold
    // it: arrivals, L, Lq and their maxima, the loss and every busy share 0,
    // P0 100 %; W, Wq and their maxima have no value, there being nobody to time.
    bool empty = false;
    // arrivals holds the window's arrivals: every run Statistics ended, whether
    // it admitted anybody or not (a run read back from a file: when measured).
    bool counted = false;
    double arrivals = 0;               // arrivals in the measuring window
    double rho = 0;                    // traffic intensity (1.0000001 where it came out as 1)
    double P0_percent = 0;             // share of time with the system empty
    std::optional<double> PB_percent;  // share of arrivals lost; only with a capacity (N != -1)
    double all_busy_percent = 0;       // share of time with every server busy
    std::vector<double> busy_percent;  // per server, server 1 first
    double Lq = 0;                     // time-average line length
    double Lq_max = 0;                 // longest line
    double L = 0;                      // time-average customers in the system
    double L_max = 0;                  // most customers in the system
    double Wq = 0;                     // waiting time per counted customer
    double Wq_max = 0;                 // longest wait
    double W = 0;                      // sojourn time per counted customer
    double W_max = 0;                  // longest sojourn
    Theory_values theory;              // as fractions: P0, PB and C are not in percent here
};

// One measure of a run under its plain ASCII name, with the theoretical
// value in the measure's own unit where the model has one.
struct Measure_value {
    std::string name;  // arrivals, rho, P0_percent, PB_percent, all_busy_percent, busy_percent_1 ..., Lq, Lq_max, L, ...
    double value;
    std::optional<double> theory;
};

// Every measure the run holds, in the order of the results table's rows:
// arrivals, rho, P0_percent, PB_percent (with a capacity only),
// all_busy_percent, busy_percent_1 ... busy_percent_s, Lq, Lq_max, L, L_max,
// Wq, Wq_max, W, W_max. A run that admitted nobody gives arrivals alone
// (when counted), one that measured an empty system every measure but Wq,
// Wq_max, W and W_max.
std::vector<Measure_value> Measure_values(const Run_measures& run);

// The values alone, in the same order, into values (cleared first): the
// cheap path for a run whose names are known (the same holes as Measure_values).
void Measure_numbers(const Run_measures& run, std::vector<double>& values);
