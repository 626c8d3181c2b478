/*
 * Turns the texts of the analysis boxes into checked numbers and answers with a refusal text or an
 * empty string. Read_analysis stores each setting as it passes and ends in Read_warmup, which
 * Read_single_run also calls directly. Analysis_refusal_box goes back from a refusal text to its
 * box by comparing the texts.
 */
#include "settings/analysis_check.h"

#include "base/number_read.h"

std::string Read_warmup(const Form_texts& form, double T, double& warmup)
{
    const double W = Read_double(form.Edit39);
    // 0 is always taken: it is the run without a warm-up, also in a batch
    // whose T skips every combination.
    if (!(W == 0 || (W > 0 && W < T))) return warmup_refused_text;
    warmup = W == 0 ? 0.0 : W;  // "-0" is 0: the run measures from its start
    return {};
}

std::string Read_analysis(const Form_texts& form, int trials, double T, Analysis_settings& settings)
{
    const double confidence = Read_double(form.Edit37);
    // The negated form also refuses a NaN, for which the comparisons are false.
    if (!(confidence > 0 && confidence < 1)) return confidence_refused_text;
    settings.confidence = confidence;
    // Cleared first, so a box left empty or holding only spaces keeps no precision from an earlier
    // call.
    settings.precision.reset();
    if (form.Edit38.find_first_not_of(' ') != std::string::npos) {
        const double precision = Read_double(form.Edit38);
        if (!(precision > 0)) return precision_refused_text;
        if (trials < precision_min_trials) return precision_trials_refused_text;
        settings.precision = precision;
    }
    settings.extended_theory = form.CheckBox12;
    return Read_warmup(form, T, settings.warmup);
}

std::string Analysis_refusal_box(const std::string& refusal)
{
    if (refusal == confidence_refused_text) return "Edit37";
    if (refusal == precision_refused_text || refusal == precision_trials_refused_text) return "Edit38";
    if (refusal == warmup_refused_text) return "Edit39";
    return {};
}
