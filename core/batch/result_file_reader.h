// Reads an earlier batch's result file back into numbers: the window's "開く..." on the analysis page.
#pragma once
#include "analysis/replication_summary.h"
#include "engine/run_measures.h"

#include <string>
#include <string_view>
#include <vector>

// One block of the file: its combination and the trial lines as measures.
struct Read_combination {
    Combination_summary parameters;  // r, lambda, k, mu, Min., Max. (uniform only), s, N, the model of the label
    std::vector<Run_measures> trials;  // one per trial line; a line that repeats an earlier table is not measured
};

// The whole file, or where it went wrong.
struct Read_result {
    bool ok = false;
    int line = 0;         // 1-based line of the fault, when not ok
    std::string message;  // the user's one line, naming that line, when not ok
    std::vector<Read_combination> combinations;
};

// Reads the bytes of a result file as a batch writes them: code page 932
// (Shift-JIS), CR LF line ends (LF alone is taken too), tab after every
// field; blocks of two empty lines, the parameter line, the label line, the
// theory line, an empty line, then the trial lines. A pure function: any
// bytes give either the blocks, or the first line that is not what a result
// file holds there (a file with no block at all is refused at line 1). The
// values of a trial line are the rounded texts of the results table.
Read_result Read_result_file(std::string_view bytes);

// The replication summaries of what was read, as a batch's summary would show
// them: combinations numbered from 1, a row per measure the trials hold.
std::vector<Combination_summary> Summarize(const std::vector<Read_combination>& combinations, double confidence);
