/*
 * Turns page events into a list of control writes instead of touching widgets. A handler reads the
 * form, appends to the Settings_display it is given and calls Fail at a refused value. The rate
 * boxes and the unit switch go on to Update_rho, which names the models and works out the load.
 * The form is const, so a text written to Edit3 is not seen by reads in the same call; it counts
 * only once the caller has applied it and built a new form.
 */
#include "settings/settings_display.h"

#include "base/checked_math.h"
#include "base/number_read.h"
#include "base/number_text.h"
#include "engine/uniform_service.h"

namespace {

constexpr Num_format reciprocal_format = fixed(6, 3);  // Label7, Label10 ... Label13
constexpr Num_format uniform_format = fixed(3, 3);     // Edit3 and Label11 from the uniform choice

const char* const exponential_service = "指数サービス";
const char* const erlang_service = "アーランサービス";

// An entry read as a rate: itself with rates, its reciprocal with times.
double Rate(const std::string& text, int unit)
{
    const double x = Read_double(text);
    return unit == 0 ? x : Divide(1.0, x);
}

// Leaving a rate field: a value <= 0 is refused, else its reciprocal is shown.
void Rate_exit(const std::string& text, const char* field, const char* label, const char* message,
               const Form_texts& form, Settings_display& out)
{
    const double v = Read_double(text);
    // Fail returns nothing, so a void handler can refuse and leave in one statement.
    if (v <= 0) return out.Fail(message, {field});
    // Written before the refresh, so the reciprocal is shown even when Update_rho then stops at r,
    // k or s.
    out.Set_text(label, Number_text(Divide(1.0, v), reciprocal_format));
    Update_rho(form, out);
}

// Sets all four model-dependent boxes at once, so a new choice also switches off what the previous
// model had on. Min. and Max. share one flag because they are only used together.
void Service_fields(Settings_display& out, bool k_on, bool mu_on, bool bounds_on)
{
    out.Set_enabled("Edit10", k_on);
    out.Set_enabled("Edit3", mu_on);
    out.Set_enabled("Edit4", bounds_on);
    out.Set_enabled("Edit7", bounds_on);
}

const char* const bounds_message = "0<(Min.)<(Max.) にしてください！";

}  // namespace

void Settings_display::Set_text(const char* control, std::string text)
{
    // The member this kind does not use gets a fixed value, so operator==, which compares all four
    // members, finds equal text writes equal.
    writes.push_back({control, Control_write::Kind::Text, std::move(text), false});
}

void Settings_display::Set_enabled(const char* control, bool on)
{
    writes.push_back({control, Control_write::Kind::Enabled, "", on});
}

void Settings_display::Set_warning(bool on)
{
    writes.push_back({"Panel1", Control_write::Kind::Warning, "", on});
}

void Settings_display::Fail(const char* text, std::vector<std::string> revert)
{
    // Earlier writes stay in the list and are not rolled back. A second call would replace the
    // first message, which is why the callers return right after it.
    message = text;
    undo = std::move(revert);
}

void Update_rho(const Form_texts& form, Settings_display& out)
{
    const int unit = form.RadioGroup2;
    const int r = Read_int(form.Edit9);
    if (r < 1) return out.Fail("r≧1にしてください", {"Edit9"});
    // An Erlang distribution of order 1 is the exponential one, so it is named M and not E1; r = 3
    // gives E3/.
    if (r == 1) {
        out.Set_text("Label25", "指数到着、");
        out.Set_text("Label3", "M/");
    } else {
        out.Set_text("Label25", "アーラン到着、");
        out.Set_text("Label3", "E" + Int_text(r) + "/");
    }
    const int k = Read_int(form.Edit10);
    if (k < 1) return out.Fail("k≧1にしてください", {"Edit10"});
    // With uniform or constant service Panel2 keeps what the model choice wrote.
    if (form.RadioButton1) {
        if (k == 1) {
            out.Set_text("Label5", exponential_service);
            out.Set_text("Label26", "M/s");
        } else {
            out.Set_text("Label5", erlang_service);
            out.Set_text("Label26", "E" + Int_text(k) + "/s");
        }
    }
    // The names for r and k are already in the list here: a refused s leaves them renewed while
    // Label7 and Panel1 keep their old state.
    const int s = Read_int(form.Edit1);
    if (s < 1) return out.Fail("1≦sにしてください", {"Edit1"});

    const double lambda = Rate(form.Edit2, unit);
    double mu;
    if (form.RadioButton2) {
        // In time entry the shorter time (Min.) is the faster rate.
        const double slower = unit == 0 ? Read_double(form.Edit4) : Rate(form.Edit7, unit);
        const double faster = unit == 0 ? Read_double(form.Edit7) : Rate(form.Edit4, unit);
        // Both units come down to one test on rates: times of 0.5 and 2 give faster 2 and slower
        // 0.5. The negated form refuses equal bounds and a NaN as well.
        if (!(slower < faster)) return out.Fail("Min<Max にしてください", {"Edit4", "Edit7"});
        mu = Uniform_service_rate(slower, faster);
        // The mean rate and the mean service time the run uses: the box in
        // the unit of the fields, the label beside it its reciprocal.
        const double mean_time = Divide(1.0, mu);
        // For a mu of 4, rate entry puts 4 in Edit3 and 0.25 in Label11; time entry swaps them.
        out.Set_text("Edit3", Number_text(unit == 0 ? mu : mean_time, uniform_format));
        out.Set_text("Label11", Number_text(unit == 0 ? mean_time : mu, uniform_format));
    } else {
        mu = Rate(form.Edit3, unit);
    }
    const double rho = Divide(Divide(lambda, mu), s);
    out.Set_text("Label7", Number_text(rho, reciprocal_format));
    // Sent on every refresh that gets this far, on or off, so an earlier red goes away once rho is
    // back at 1 or below. A rho of exactly 1 does not warn.
    out.Set_warning(rho > 1 && !form.CheckBox1);
}

void Edit2_exit(const Form_texts& form, Settings_display& out)
{
    Rate_exit(form.Edit2, "Edit2", "Label10", "0<λにしてください！", form, out);
}

void Edit3_exit(const Form_texts& form, Settings_display& out)
{
    // With RadioButton2 checked, Update_rho writes Label11 a second time; the later write wins as
    // long as the list is applied in order.
    Rate_exit(form.Edit3, "Edit3", "Label11", "0<μにしてください！", form, out);
}

void Edit4_exit(const Form_texts& form, Settings_display& out)
{
    const double v = Read_double(form.Edit4);
    const double w = Read_double(form.Edit7);
    // The entries are compared as typed, since Min. is the smaller number both as a rate and as a
    // time. Equal bounds are refused, and only the box being left is reverted.
    if (v <= 0 || w <= v) return out.Fail(bounds_message, {"Edit4"});
    out.Set_text("Label12", Number_text(Divide(1.0, v), reciprocal_format));
    Update_rho(form, out);
}

void Edit7_exit(const Form_texts& form, Settings_display& out)
{
    const double v = Read_double(form.Edit7);
    const double w = Read_double(form.Edit4);
    // The mirror of the test in Edit4_exit: here Max. is the box reverted and Min. stays as typed.
    if (v <= 0 || w >= v) return out.Fail(bounds_message, {"Edit7"});
    out.Set_text("Label13", Number_text(Divide(1.0, v), reciprocal_format));
    Update_rho(form, out);
}

void RadioGroup2_click(const Form_texts& form, Settings_display& out)
{
    // The digits in the fields stay; they are read in the new unit.
    const bool times = form.RadioGroup2 == 1;
    // The captions come before the refresh, so they name the new unit even if Update_rho refuses a
    // value or throws.
    out.Set_text("GroupBox3", times ? "サービス時間1/μ" : "サービス率μ");
    out.Set_text("GroupBox1", times ? "到着時間1/λ" : "到着率λ");
    out.Set_text("Label2", times ? "1/λ" : "λ");
    out.Set_text("Label24", times ? "1/μ" : "μ");
    out.Set_text("CheckBox5", times ? "1/λ" : "λ");
    out.Set_text("CheckBox7", times ? "1/μ" : "μ");
    Update_rho(form, out);
}

void CheckBox1_click(const Form_texts& form, Settings_display& out)
{
    // Unchecking leaves the colour: the red comes back with the next refresh.
    if (form.CheckBox1) out.Set_warning(false);
}

void Edit9_exit(const Form_texts& form, Settings_display& out)
{
    const int r = Read_int(form.Edit9);
    if (r < 1) return out.Fail("r≧1にしてください", {"Edit9"});
    // Neither r nor k enters rho, so leaving their boxes changes only the names and needs no
    // refresh.
    out.Set_text("Label25", r == 1 ? "指数到着、" : "アーラン到着、");
    out.Set_text("Label3", r == 1 ? "M/" : "Er/");
}

void Edit10_exit(const Form_texts& form, Settings_display& out)
{
    const int k = Read_int(form.Edit10);
    if (k < 1) return out.Fail("k≧1にしてください", {"Edit10"});
    out.Set_text("Label5", k == 1 ? exponential_service : erlang_service);
    out.Set_text("Label26", k == 1 ? "M/s" : "Ek/s");
}

void RadioButton1_click(const Form_texts& form, Settings_display& out)
{
    if (!form.RadioButton1) return;
    // Switched before Edit10 is read, so an unreadable k still leaves the fields of this model on.
    Service_fields(out, true, true, false);
    // No check here: k <= 0 also names Erlang service.
    const int k = Read_int(form.Edit10);
    out.Set_text("Label5", k == 1 ? exponential_service : erlang_service);
    out.Set_text("Label26", k == 1 ? "M/s" : "Ek/s");
}

void RadioButton2_click(const Form_texts& form, Settings_display& out)
{
    if (!form.RadioButton2) return;
    Service_fields(out, false, false, true);
    // The bound rates are held in single precision, as the batch sweep holds them.
    const int unit = form.RadioGroup2;
    const float a = static_cast<float>(Rate(form.Edit4, unit));
    const float b = static_cast<float>(Rate(form.Edit7, unit));
    const double sum = static_cast<double>(a) + static_cast<double>(b);
    // Times of 0.5 and 2 become rates 2 and 0.5 with sum 2.5: Edit3 gets 2 / 2.5 = 0.8 and Label11
    // gets 1.25. Rho is not touched here; the next Update_rho rewrites both from
    // Uniform_service_rate.
    if (unit == 0) {
        out.Set_text("Edit3", Number_text(Checked(sum * 0.5), uniform_format));
        out.Set_text("Label11", Number_text(Divide(2.0, sum), uniform_format));
    } else {
        out.Set_text("Edit3", Number_text(Divide(2.0, sum), uniform_format));
        out.Set_text("Label11", Number_text(Checked(sum * 0.5), uniform_format));
    }
    out.Set_text("Label5", "一様サービス");
    out.Set_text("Label26", "GI/s");
}

void RadioButton3_click(const Form_texts& form, Settings_display& out)
{
    if (!form.RadioButton3) return;
    // Edit3 keeps its value: every service takes exactly the mean time.
    Service_fields(out, false, true, false);
    out.Set_text("Label5", "一定サービス");
    out.Set_text("Label26", "D/s");
}

void CheckBox2_click(const Form_texts& form, Settings_display& out)
{
    const bool unbounded = form.CheckBox2;
    out.Set_text("Label16", unbounded ? "行列無限大" : "有限行列");
    out.Set_text("Label17", unbounded ? "(∞)" : "(N)");
    // Read_single_run reads Edit8 only while CheckBox2 is off, so the box is on in just that case.
    out.Set_enabled("Edit8", !unbounded);
}
