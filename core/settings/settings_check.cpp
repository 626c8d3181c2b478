/*
 * Reads the settings page into Q_params, stopping at the first refusal with a message, the boxes
 * to revert and the box to focus. Read_single_run starts with Check_rate_signs, then works through
 * orders, servers, capacity, rates, load and times. It writes params only after the last check, so
 * a refusal leaves the caller's params untouched.
 */
#include "settings/settings_check.h"

#include "settings/analysis_check.h"
#include "base/checked_math.h"
#include "controls.h"
#include "base/errors.h"
#include "base/number_read.h"
#include "engine/uniform_service.h"

namespace {

// The box the message is about is the first one reverted unless named.
Check_result Failed(const char* message, std::vector<std::string> undo = {}, std::string focus = {})
{
    // An undo list of Edit4 and Edit7 puts the focus on Edit4; with neither list nor name the
    // focus stays empty.
    if (focus.empty() && !undo.empty()) focus = undo.front();
    return {false, message, std::move(undo), std::move(focus)};
}

}  // namespace

Check_result Check_rate_signs(const Form_texts& form)
{
    struct Rate_box {
        std::string Form_texts::*text;
        const char* message;
    };
    static const Rate_box boxes[] = {
        {&Form_texts::Edit2, lambda_sign_text},
        {&Form_texts::Edit3, mu_sign_text},
        {&Form_texts::Edit4, bounds_sign_text},
        {&Form_texts::Edit7, bounds_sign_text},
    };
    for (const Rate_box& box : boxes) {
        double value;
        try {
            value = Read_double(form.*box.text);
        } catch (const Convert_error&) {
            // A box the chosen model does not use may hold such a text: under uniform service
            // Edit3 is not read later, so it stops no run.
            continue;
        }
        if (value <= 0) return Failed(box.message, {}, Control_holding(form, &(form.*box.text))->name);
    }
    return {};
}

Check_result Read_single_run(const Form_texts& form, Q_params& params)
{
    if (Check_result signs = Check_rate_signs(form); !signs.ok) return signs;
    const int r = Read_int(form.Edit9);
    if (r < 1) return Failed("r≧1にしてください", {"Edit9"});
    const int k = Read_int(form.Edit10);  // checked whatever the service model
    if (k < 1) return Failed("k≧1にしてください", {"Edit10"});
    const int s = Read_int(form.Edit1);
    if (s < 1) return Failed("1≦sにしてください", {"Edit1"});
    // -1 means no limit. A bounded N is at least 1, so the two cannot be confused.
    int N = -1;
    if (!form.CheckBox2) {
        N = Read_int(form.Edit8);
        if (N < 1) return Failed("1≦Nにしてください", {}, "Edit8");
    }
    const int unit = form.RadioGroup2;
    // With RadioButton1 the order decides: k = 1 gives model 0, k = 3 gives model 1.
    const int model = form.RadioButton1 ? (k == 1 ? 0 : 1) : form.RadioButton2 ? 2 : 3;

    // An entry becomes a rate: itself in rate entry, its reciprocal in time entry.
    const auto rate = [unit](const std::string& text) {
        const double x = Read_double(text);
        return unit == 0 ? x : Divide(1.0, x);
    };
    double lambda, mu;
    // Outside uniform service both stay 1, so the reciprocals taken for t_min and t_max at the end
    // have a nonzero divisor.
    double min_rate = 1.0, max_rate = 1.0;
    if (model == 2) {
        if (unit == 0) {
            min_rate = Read_double(form.Edit4);
            max_rate = Read_double(form.Edit7);
        } else {
            max_rate = rate(form.Edit4);  // the shorter time is the faster rate
            min_rate = rate(form.Edit7);
        }
        mu = Uniform_service_rate(min_rate, max_rate);
        if (!(min_rate < max_rate)) return Failed("Min<Max にしてください", {"Edit4", "Edit7"});
        lambda = rate(form.Edit2);
    } else {
        mu = rate(form.Edit3);
        lambda = rate(form.Edit2);
    }

    // Load per server: lambda 3, mu 2 and s 2 give 3 / 2 / 2 = 0.75.
    const double rho = Divide(Divide(lambda, mu), s);
    if (rho > 1 && !form.CheckBox1) return Failed("ρ<1にしてください");
    const double T = Read_double(form.Edit6);
    if (T < 1) return Failed("1≦tにしてください", {}, "Edit6");
    double warmup = 0;
    if (!Read_warmup(form, T, warmup).empty()) return Failed(warmup_refused_text, {"Edit39"});

    params.model = model;
    params.unit = unit;
    params.s = s;
    params.N = N;
    params.arr_mean = Divide(1.0, lambda);
    params.srv_mean = Divide(1.0, mu);
    // The fastest rate gives the shortest time: a max_rate of 4 becomes a t_min of 0.25.
    params.t_min = Divide(1.0, max_rate);
    params.t_max = Divide(1.0, min_rate);
    params.r = r;
    params.k = k;
    params.T = T;
    params.warmup = warmup;
    return {};
}
