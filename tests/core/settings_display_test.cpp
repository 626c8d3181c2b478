#include "controls.h"
#include "base/errors.h"
#include "settings/settings_display.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <optional>

namespace {

using Step = void (*)(const Form_texts&, Settings_display&);
using Kind = Control_write::Kind;

// The text last written to a control, or nothing.
std::optional<std::string> Text(const Settings_display& display, const std::string& control)
{
    std::optional<std::string> text;
    for (const Control_write& write : display.writes)
        if (write.control == control && write.kind == Kind::Text) text = write.text;
    return text;
}

std::optional<bool> Flag(const Settings_display& display, const std::string& control, Kind kind)
{
    std::optional<bool> on;
    for (const Control_write& write : display.writes)
        if (write.control == control && write.kind == kind) on = write.on;
    return on;
}

Settings_display Display_of(Step step, const std::function<void(Form_texts&)>& change)
{
    Form_texts form = Default_form();
    change(form);
    Settings_display display;
    step(form, display);
    return display;
}

}  // namespace

TEST(UpdateRho, ShowsRhoAndWarnsAboveOne)
{
    struct Case {
        const char* why;
        std::function<void(Form_texts&)> change;
        const char* rho;
        bool red;
    };
    const Case cases[] = {
        {"defaults", [](Form_texts&) {}, "0.800", false},
        {"exactly 1 is no warning", [](Form_texts& f) { f.Edit2 = "1"; }, "1.000", false},
        {"above 1 turns red", [](Form_texts& f) { f.Edit1 = "3"; }, "1.067", true},
        {"above 1 allowed by CheckBox1", [](Form_texts& f) { f.Edit1 = "3"; f.CheckBox1 = true; }, "1.067", false},
        {"time entry reads 0.80 as 1/lambda", [](Form_texts& f) { f.RadioGroup2 = 1; f.Edit3 = "4"; }, "1.250", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        const Settings_display display = Display_of(Update_rho, c.change);
        EXPECT_EQ(display.message, "");
        EXPECT_EQ(Text(display, "Label7"), c.rho);
        EXPECT_EQ(Flag(display, "Panel1", Kind::Warning), c.red);
    }
}

// Uniform service runs at the reciprocal of the mean service time, never at
// the mean of the two rates: rho, the box of mu and the label beside it all
// follow that rate, written before rho.
TEST(UpdateRho, UniformServiceUsesTheReciprocalOfTheMeanTime)
{
    struct Case {
        const char* why;
        std::function<void(Form_texts&)> change;
        const char *edit3, *label11, *rho;
        bool red;
    };
    const auto uniform = [](Form_texts& f) { f.RadioButton1 = false; f.RadioButton2 = true; f.Edit3 = "x"; };
    const Case cases[] = {
        {"rates 0.15 and 0.35: mu 0.21, not 0.25", uniform, "0.210", "4.760", "0.952", false},
        {"times 2 and 4: mu 1/3, not 0.375; the box holds the mean time",
         [&](Form_texts& f) { uniform(f); f.RadioGroup2 = 1; f.Edit4 = "2"; f.Edit7 = "4"; f.Edit2 = "2"; f.Edit1 = "1"; },
         "3.000", "0.333", "1.500", true},
        {"times 0.5 to 1.5, one arrival every 1.4: rho 1/1.4",
         [&](Form_texts& f) { uniform(f); f.RadioGroup2 = 1; f.Edit4 = "0.5"; f.Edit7 = "1.5"; f.Edit2 = "1.4"; f.Edit1 = "1"; },
         "1.000", "1.000", "0.714", false},
        {"rates 0.5 and 1.5, lambda 0.9: overloaded (1.2), which the mean rate (0.9) hid",
         [&](Form_texts& f) { uniform(f); f.Edit4 = "0.5"; f.Edit7 = "1.5"; f.Edit2 = "0.9"; f.Edit1 = "1"; },
         "0.750", "1.330", "1.200", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        const Settings_display display = Display_of(Update_rho, c.change);
        EXPECT_EQ(display.message, "");
        EXPECT_EQ(Text(display, "Edit3"), c.edit3);
        EXPECT_EQ(Text(display, "Label11"), c.label11);
        EXPECT_EQ(Text(display, "Label7"), c.rho);
        EXPECT_EQ(Flag(display, "Panel1", Kind::Warning), c.red);
        std::vector<std::string> written;
        for (const Control_write& write : display.writes) written.push_back(write.control);
        EXPECT_EQ(written, (std::vector<std::string>{"Label25", "Label3", "Edit3", "Label11", "Label7", "Panel1"}));
    }
}

TEST(UpdateRho, NamesTheModelWithTheOrdersAsNumbers)
{
    struct Case {
        const char* why;
        std::function<void(Form_texts&)> change;
        const char *label25, *label3;
        std::optional<std::string> label5, label26;
    };
    const Case cases[] = {
        {"defaults: Erlang service of order 2", [](Form_texts&) {}, "指数到着、", "M/", "アーランサービス", "E2/s"},
        {"r 3, k 1", [](Form_texts& f) { f.Edit9 = "3"; f.Edit10 = "1"; }, "アーラン到着、", "E3/", "指数サービス", "M/s"},
        {"uniform keeps the service names", [](Form_texts& f) { f.RadioButton1 = false; f.RadioButton2 = true; },
         "指数到着、", "M/", std::nullopt, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        const Settings_display display = Display_of(Update_rho, c.change);
        EXPECT_EQ(Text(display, "Label25"), c.label25);
        EXPECT_EQ(Text(display, "Label3"), c.label3);
        EXPECT_EQ(Text(display, "Label5"), c.label5);
        EXPECT_EQ(Text(display, "Label26"), c.label26);
    }
}

TEST(UpdateRho, StopsAtTheFirstFailedCheck)
{
    struct Case {
        const char* why;
        std::function<void(Form_texts&)> change;
        const char* message;
        std::vector<std::string> undo;
        std::vector<std::string> written;  // controls written before the check failed
    };
    const Case cases[] = {
        {"r 0 before anything is written, even with k 0", [](Form_texts& f) { f.Edit9 = "0"; f.Edit10 = "0"; },
         "r≧1にしてください", {"Edit9"}, {}},
        {"k 0 after the arrival names", [](Form_texts& f) { f.Edit10 = "0"; }, "k≧1にしてください", {"Edit10"},
         {"Label25", "Label3"}},
        {"s 0 after both names, before rho", [](Form_texts& f) { f.Edit1 = "0"; }, "1≦sにしてください", {"Edit1"},
         {"Label25", "Label3", "Label5", "Label26"}},
        {"Min equal to Max reverts both", [](Form_texts& f) { f.RadioButton1 = false; f.RadioButton2 = true; f.Edit4 = "0.35"; },
         "Min<Max にしてください", {"Edit4", "Edit7"}, {"Label25", "Label3"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        const Settings_display display = Display_of(Update_rho, c.change);
        EXPECT_EQ(display.message, c.message);
        EXPECT_EQ(display.undo, c.undo);
        std::vector<std::string> written;
        for (const Control_write& write : display.writes) written.push_back(write.control);
        EXPECT_EQ(written, c.written);
    }
}

TEST(UpdateRho, BadTextsAndZeroDivisorsThrowAfterWhatWasWritten)
{
    Form_texts form = Default_form();
    form.Edit1 = "four";
    Settings_display display;
    EXPECT_THROW(Update_rho(form, display), Convert_error);
    EXPECT_EQ(Text(display, "Label26"), "E2/s");  // the names before the bad read stay written

    form = Default_form();
    form.RadioGroup2 = 1;
    form.Edit3 = "0";
    Settings_display zero;
    EXPECT_THROW(Update_rho(form, zero), Calc_error);
    EXPECT_EQ(Text(zero, "Label7"), std::nullopt);
}

TEST(ExitHandlers, RefuseBadValuesAndShowReciprocals)
{
    struct Case {
        const char* why;
        Step step;
        std::function<void(Form_texts&)> change;
        const char* message;          // "" when accepted
        std::vector<std::string> undo;
        const char* label;
        std::optional<std::string> shown;
    };
    const char* const bounds = "0<(Min.)<(Max.) にしてください！";
    const Case cases[] = {
        {"lambda 0", Edit2_exit, [](Form_texts& f) { f.Edit2 = "0"; }, "0<λにしてください！", {"Edit2"}, "Label10", std::nullopt},
        {"lambda negative in time entry", Edit2_exit, [](Form_texts& f) { f.Edit2 = "-1"; f.RadioGroup2 = 1; },
         "0<λにしてください！", {"Edit2"}, "Label10", std::nullopt},
        {"lambda 0.8", Edit2_exit, [](Form_texts&) {}, "", {}, "Label10", "1.250"},
        {"mu 0", Edit3_exit, [](Form_texts& f) { f.Edit3 = "0"; }, "0<μにしてください！", {"Edit3"}, "Label11", std::nullopt},
        {"mu 0.15 keeps six digits", Edit3_exit, [](Form_texts& f) { f.Edit3 = "0.15"; f.CheckBox1 = true; }, "", {}, "Label11", "6.667"},
        {"Min 0", Edit4_exit, [](Form_texts& f) { f.Edit4 = "0"; }, bounds, {"Edit4"}, "Label12", std::nullopt},
        {"Min equal to Max", Edit4_exit, [](Form_texts& f) { f.Edit4 = "0.35"; }, bounds, {"Edit4"}, "Label12", std::nullopt},
        {"Min 0.15", Edit4_exit, [](Form_texts&) {}, "", {}, "Label12", "6.667"},
        {"Max equal to Min", Edit7_exit, [](Form_texts& f) { f.Edit7 = "0.15"; }, bounds, {"Edit7"}, "Label13", std::nullopt},
        {"Max negative", Edit7_exit, [](Form_texts& f) { f.Edit7 = "-1"; }, bounds, {"Edit7"}, "Label13", std::nullopt},
        {"Max 0.35", Edit7_exit, [](Form_texts&) {}, "", {}, "Label13", "2.857"},
        {"r 0", Edit9_exit, [](Form_texts& f) { f.Edit9 = "0"; }, "r≧1にしてください", {"Edit9"}, "Label3", std::nullopt},
        {"r 3 is named with the letter", Edit9_exit, [](Form_texts& f) { f.Edit9 = "3"; }, "", {}, "Label3", "Er/"},
        {"r 1", Edit9_exit, [](Form_texts&) {}, "", {}, "Label25", "指数到着、"},
        {"k 0", Edit10_exit, [](Form_texts& f) { f.Edit10 = "0"; }, "k≧1にしてください", {"Edit10"}, "Label26", std::nullopt},
        {"k 2 is named with the letter", Edit10_exit, [](Form_texts&) {}, "", {}, "Label26", "Ek/s"},
        {"k 1", Edit10_exit, [](Form_texts& f) { f.Edit10 = "1"; }, "", {}, "Label5", "指数サービス"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        const Settings_display display = Display_of(c.step, c.change);
        EXPECT_EQ(display.message, c.message);
        EXPECT_EQ(display.undo, c.undo);
        EXPECT_EQ(Text(display, c.label), c.shown);
        // A refused value writes nothing at all, rho included.
        if (*c.message) {
            EXPECT_TRUE(display.writes.empty());
        }
    }
}

TEST(ExitHandlers, RateFieldsRefreshRhoAndOrderFieldsDoNot)
{
    EXPECT_EQ(Text(Display_of(Edit2_exit, [](Form_texts& f) { f.Edit2 = "0.4"; }), "Label7"), "0.400");
    EXPECT_EQ(Text(Display_of(Edit9_exit, [](Form_texts& f) { f.Edit9 = "2"; }), "Label7"), std::nullopt);
}

TEST(UnitSwitch, CaptionsNameRatesOrTimes)
{
    const Settings_display times = Display_of(RadioGroup2_click, [](Form_texts& f) { f.RadioGroup2 = 1; });
    const std::map<std::string, std::string> time_captions{
        {"GroupBox3", "サービス時間1/μ"}, {"GroupBox1", "到着時間1/λ"}, {"Label2", "1/λ"},
        {"Label24", "1/μ"},              {"CheckBox5", "1/λ"},          {"CheckBox7", "1/μ"}};
    for (const auto& [control, caption] : time_captions) EXPECT_EQ(Text(times, control), caption) << control;
    // 0.80 and 0.25 now are mean times: lambda 1.25, mu 4, rho 1.25 / 4 / 4; the
    // reciprocal label beside Edit2 is left alone.
    EXPECT_EQ(Text(times, "Label7"), "0.078");
    EXPECT_EQ(Text(times, "Label10"), std::nullopt);

    const Settings_display rates = Display_of(RadioGroup2_click, [](Form_texts&) {});
    EXPECT_EQ(Text(rates, "GroupBox3"), "サービス率μ");
    EXPECT_EQ(Text(rates, "GroupBox1"), "到着率λ");
    EXPECT_EQ(Text(rates, "CheckBox7"), "μ");
}

TEST(CheckBox1, ClearsTheWarningOnlyWhenChecked)
{
    EXPECT_EQ(Flag(Display_of(CheckBox1_click, [](Form_texts& f) { f.CheckBox1 = true; }), "Panel1", Kind::Warning), false);
    EXPECT_TRUE(Display_of(CheckBox1_click, [](Form_texts&) {}).writes.empty());
}

TEST(ModelChoice, SwitchesFieldsAndNamesTheService)
{
    struct Case {
        const char* why;
        Step step;
        std::function<void(Form_texts&)> change;
        bool k_on, mu_on, bounds_on;
        const char *label5, *label26;
    };
    const auto only = [](bool Form_texts::*button) {
        return [button](Form_texts& f) {
            f.RadioButton1 = f.RadioButton2 = f.RadioButton3 = false;
            f.*button = true;
        };
    };
    const Case cases[] = {
        {"Erlang, k 2", RadioButton1_click, [](Form_texts&) {}, true, true, false, "アーランサービス", "Ek/s"},
        {"Erlang, k 1", RadioButton1_click, [](Form_texts& f) { f.Edit10 = "1"; }, true, true, false, "指数サービス", "M/s"},
        {"Erlang, k 0 is not checked here", RadioButton1_click, [](Form_texts& f) { f.Edit10 = "0"; }, true, true, false,
         "アーランサービス", "Ek/s"},
        {"uniform", RadioButton2_click, only(&Form_texts::RadioButton2), false, false, true, "一様サービス", "GI/s"},
        {"constant", RadioButton3_click, only(&Form_texts::RadioButton3), false, true, false, "一定サービス", "D/s"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        const Settings_display display = Display_of(c.step, c.change);
        EXPECT_EQ(Flag(display, "Edit10", Kind::Enabled), c.k_on);
        EXPECT_EQ(Flag(display, "Edit3", Kind::Enabled), c.mu_on);
        EXPECT_EQ(Flag(display, "Edit4", Kind::Enabled), c.bounds_on);
        EXPECT_EQ(Flag(display, "Edit7", Kind::Enabled), c.bounds_on);
        EXPECT_EQ(Text(display, "Label5"), c.label5);
        EXPECT_EQ(Text(display, "Label26"), c.label26);
        EXPECT_EQ(Text(display, "Label7"), std::nullopt);  // rho waits for the next refresh
    }
    // A button that is not checked does nothing.
    EXPECT_TRUE(Display_of(RadioButton2_click, [](Form_texts&) {}).writes.empty());
    EXPECT_TRUE(Display_of(RadioButton1_click, only(&Form_texts::RadioButton3)).writes.empty());
}

TEST(ModelChoice, UniformWritesTheMeanInTheUnitOfTheFields)
{
    struct Case {
        const char* why;
        std::function<void(Form_texts&)> change;
        const char *edit3, *label11;
    };
    const Case cases[] = {
        {"rates 0.15 and 0.35", [](Form_texts&) {}, "0.250", "4.000"},
        {"times 2 and 6: the mean time", [](Form_texts& f) { f.RadioGroup2 = 1; f.Edit4 = "2"; f.Edit7 = "6"; }, "3.000", "0.333"},
        {"three digits: 1/0.15 shows 6.670", [](Form_texts& f) { f.Edit4 = "0.15"; f.Edit7 = "0.15"; }, "0.150", "6.670"},
        {"a mean time of 1234 goes general", [](Form_texts& f) { f.RadioGroup2 = 1; f.Edit4 = "1234"; f.Edit7 = "1234"; },
         "1.23E3", "0.001"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        const Settings_display display = Display_of(RadioButton2_click, [&](Form_texts& f) {
            f.RadioButton1 = false;
            f.RadioButton2 = true;
            c.change(f);
        });
        EXPECT_EQ(Text(display, "Edit3"), c.edit3);
        EXPECT_EQ(Text(display, "Label11"), c.label11);
    }
}

TEST(ModelChoice, UniformZeroDivisorsThrowAfterTheEarlierWrites)
{
    struct Case {
        const char* why;
        std::function<void(Form_texts&)> change;
        std::optional<std::string> edit3;  // written before the error
    };
    const Case cases[] = {
        {"time entry, Min 0: found when read", [](Form_texts& f) { f.RadioGroup2 = 1; f.Edit4 = "0"; }, std::nullopt},
        {"rates summing to 0: the mean rate is written first", [](Form_texts& f) { f.Edit4 = "-1"; f.Edit7 = "1"; }, "0.000"},
        {"times summing to 0: nothing written", [](Form_texts& f) { f.RadioGroup2 = 1; f.Edit4 = "-1"; f.Edit7 = "1"; }, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        Form_texts form = Default_form();
        form.RadioButton1 = false;
        form.RadioButton2 = true;
        c.change(form);
        Settings_display display;
        EXPECT_THROW(RadioButton2_click(form, display), Calc_error);
        EXPECT_EQ(Flag(display, "Edit4", Kind::Enabled), true);  // the fields were switched before the reads
        EXPECT_EQ(Text(display, "Edit3"), c.edit3);
        EXPECT_EQ(Text(display, "Label5"), std::nullopt);
    }
}

TEST(Capacity, NamesTheLineAndSwitchesEdit8)
{
    const Settings_display bounded = Display_of(CheckBox2_click, [](Form_texts& f) { f.CheckBox2 = false; });
    EXPECT_EQ(Text(bounded, "Label16"), "有限行列");
    EXPECT_EQ(Text(bounded, "Label17"), "(N)");
    EXPECT_EQ(Flag(bounded, "Edit8", Kind::Enabled), true);
    EXPECT_EQ(Text(bounded, "Edit8"), std::nullopt);  // its text stays

    const Settings_display unbounded = Display_of(CheckBox2_click, [](Form_texts&) {});
    EXPECT_EQ(Text(unbounded, "Label16"), "行列無限大");
    EXPECT_EQ(Text(unbounded, "Label17"), "(∞)");
    EXPECT_EQ(Flag(unbounded, "Edit8", Kind::Enabled), false);
}
