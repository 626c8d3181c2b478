// Reads and checks the analysis page's fields: confidence, precision, warm-up.
#pragma once
#include "settings/form_texts.h"
#include "analysis/replication_summary.h"

#include <string>

inline const char* const confidence_refused_text = "0<信頼水準<1にしてください";
inline const char* const precision_refused_text = "精度>0にしてください";
inline const char* const precision_trials_refused_text = "精度を指定するときは試行回数≧3にしてください";
inline const char* const warmup_refused_text = "0≦ウォームアップ<Tにしてください";

// The warm-up of Edit39 against the end time T. Returns the refusal, empty
// when 0 <= W < T. Throws Convert_error for a text that is not a number.
std::string Read_warmup(const Form_texts& form, double T, double& warmup);

// The whole page for a batch of the given trials and end time T: Edit37 the
// confidence, Edit38 the precision (empty: off; with it at least
// precision_min_trials trials), Edit39 the warm-up. Returns the first
// refusal, empty when every field is accepted. Throws Convert_error.
std::string Read_analysis(const Form_texts& form, int trials, double T, Analysis_settings& settings);

// The field a refusal of Read_analysis is about ("Edit37", "Edit38" or
// "Edit39"), so the window can put the focus there; empty for any other text.
std::string Analysis_refusal_box(const std::string& refusal);
