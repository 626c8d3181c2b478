#include "controls.h"
#include "base/errors.h"
#include "settings/settings_check.h"
#include "engine/uniform_service.h"

#include <gtest/gtest.h>

#include <functional>

TEST(ReadSingleRun, EachCheckInOrderWithItsMessageAndUndo)
{
    struct Case {
        const char* why;
        std::function<void(Form_texts&)> change;
        const char* message;
        std::vector<std::string> undo;
        const char* focus;  // the box the message is about
    };
    const Case cases[] = {
        {"r below 1, before a bad k", [](Form_texts& f) { f.Edit9 = "0"; f.Edit10 = "x"; }, "r≧1にしてください", {"Edit9"}, "Edit9"},
        {"k checked even for constant service", [](Form_texts& f) { f.RadioButton1 = false; f.RadioButton3 = true; f.Edit10 = "0"; },
         "k≧1にしてください", {"Edit10"}, "Edit10"},
        {"s below 1", [](Form_texts& f) { f.Edit1 = "0"; }, "1≦sにしてください", {"Edit1"}, "Edit1"},
        {"N below 1 reverts nothing", [](Form_texts& f) { f.CheckBox2 = false; f.Edit8 = "-5"; }, "1≦Nにしてください", {}, "Edit8"},
        {"Min equal to Max", [](Form_texts& f) { f.RadioButton1 = false; f.RadioButton2 = true; f.Edit4 = "0.35"; },
         "Min<Max にしてください", {"Edit4", "Edit7"}, "Edit4"},
        {"Min above Max in time entry", [](Form_texts& f) { f.RadioGroup2 = 1; f.RadioButton1 = false; f.RadioButton2 = true; f.Edit4 = "6"; f.Edit7 = "2"; },
         "Min<Max にしてください", {"Edit4", "Edit7"}, "Edit4"},
        {"rho above 1 is about no one box", [](Form_texts& f) { f.Edit1 = "3"; }, "ρ<1にしてください", {}, ""},
        {"uniform rates 0.5 and 1.5 serve 0.75 a time, not 0.9: lambda 0.9 overloads one server",
         [](Form_texts& f) { f.RadioButton1 = false; f.RadioButton2 = true; f.Edit4 = "0.5"; f.Edit7 = "1.5"; f.Edit2 = "0.9"; f.Edit1 = "1"; },
         "ρ<1にしてください", {}, ""},
        {"T below 1", [](Form_texts& f) { f.Edit6 = "0.5"; }, "1≦tにしてください", {}, "Edit6"},
        // The rate boxes' signs come first, lambda, mu, Min., Max., whatever the
        // model and the unit; a text that is not a number is left to the reading.
        {"lambda negative, before r", [](Form_texts& f) { f.Edit2 = "-0.8"; f.Edit9 = "0"; }, "0<λにしてください！", {}, "Edit2"},
        {"lambda 0 in time entry", [](Form_texts& f) { f.RadioGroup2 = 1; f.Edit2 = "0"; }, "0<λにしてください！", {}, "Edit2"},
        {"mu negative, even for uniform service", [](Form_texts& f) { f.RadioButton1 = false; f.RadioButton2 = true; f.Edit3 = "-0.25"; },
         "0<μにしてください！", {}, "Edit3"},
        {"mu -0", [](Form_texts& f) { f.Edit3 = "-0"; }, "0<μにしてください！", {}, "Edit3"},
        {"Min. negative under uniform service", [](Form_texts& f) { f.RadioButton1 = false; f.RadioButton2 = true; f.Edit4 = "-1"; f.Edit7 = "3"; },
         "0<(Min.)<(Max.) にしてください！", {}, "Edit4"},
        {"Max. 0 under Erlang service", [](Form_texts& f) { f.Edit7 = "0"; }, "0<(Min.)<(Max.) にしてください！", {}, "Edit7"},
        {"lambda not a number: mu is next", [](Form_texts& f) { f.Edit2 = "abc"; f.Edit3 = "0"; }, "0<μにしてください！", {}, "Edit3"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        Form_texts form = Default_form();
        c.change(form);
        Q_params params{};
        const Check_result result = Read_single_run(form, params);
        EXPECT_FALSE(result.ok);
        EXPECT_EQ(result.message, c.message);
        EXPECT_EQ(result.undo, c.undo);
        EXPECT_EQ(result.focus, c.focus);
    }
}

TEST(ReadSingleRun, ATextThatIsNoNumberNamesItsBox)
{
    struct Case {
        const char* why;
        std::function<void(Form_texts&)> change;
        const char* box;
    };
    const Case cases[] = {
        {"a whole number", [](Form_texts& f) { f.Edit1 = "four"; }, "Edit1"},
        {"a decimal number, the same text also in a box read later", [](Form_texts& f) { f.Edit3 = "x"; f.Edit6 = "x"; }, "Edit3"},
        {"the end time", [](Form_texts& f) { f.Edit6 = "1e"; }, "Edit6"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        Form_texts form = Default_form();
        c.change(form);
        Q_params params{};
        try {
            Read_single_run(form, params);
            ADD_FAILURE() << "no Convert_error";
        } catch (const Convert_error& error) {
            const Control_row* row = Control_holding(form, error.source);
            ASSERT_NE(row, nullptr);
            EXPECT_STREQ(row->name, c.box);
        }
    }
    EXPECT_EQ(Control_holding(Default_form(), nullptr), nullptr);
}

TEST(ReadSingleRun, MapsTheFormToParameters)
{
    struct Case {
        const char* why;
        std::function<void(Form_texts&)> change;
        Q_params expected;
    };
    const Case cases[] = {
        {"defaults: Erlang k 2, unbounded", [](Form_texts&) {}, {1, 0, 4, -1, 1.0, 1.0, 1 / 0.80, 1 / 0.25, 1, 2, 1000}},
        {"k 1 is exponential; N read when bounded", [](Form_texts& f) { f.Edit10 = "1"; f.CheckBox2 = false; },
         {0, 0, 4, 20, 1.0, 1.0, 1 / 0.80, 1 / 0.25, 1, 1, 1000}},
        // Uniform service: srv_mean is 1 / mu with mu the reciprocal of the mean
        // of the two times, so it is that mean, up to the two roundings.
        {"uniform in rates: mean of the two times", [](Form_texts& f) { f.RadioButton1 = false; f.RadioButton2 = true; f.Edit3 = "junk"; },
         {2, 0, 4, -1, 1 / 0.15, 1 / 0.35, 1 / 0.80, 1 / (1 / ((1 / 0.35 + 1 / 0.15) * 0.5)), 1, 2, 1000}},
        {"uniform in times", [](Form_texts& f) { f.RadioGroup2 = 1; f.RadioButton1 = false; f.RadioButton2 = true; f.Edit4 = "2"; f.Edit7 = "6"; f.Edit2 = "2"; },
         {2, 1, 4, -1, 1 / (1 / 6.0), 1 / (1 / 2.0), 1 / (1 / 2.0), 1 / (1 / ((1 / (1 / 2.0) + 1 / (1 / 6.0)) * 0.5)), 1, 2, 1000}},
        {"uniform times 2 and 4, one server, lambda 0.5: mu 1/3 and rho 1.5, allowed",
         [](Form_texts& f) { f.RadioGroup2 = 1; f.RadioButton1 = false; f.RadioButton2 = true; f.Edit4 = "2"; f.Edit7 = "4"; f.Edit2 = "2"; f.Edit1 = "1"; f.CheckBox1 = true; },
         {2, 1, 1, -1, 1 / (1 / 4.0), 1 / (1 / 2.0), 1 / (1 / 2.0), 3.0, 1, 2, 1000}},
        {"time entry: reciprocal of the reciprocal", [](Form_texts& f) { f.RadioGroup2 = 1; f.Edit2 = "0.3"; f.Edit3 = "0.7"; f.RadioButton1 = false; f.RadioButton3 = true; },
         {3, 1, 4, -1, 1.0, 1.0, 1 / (1 / 0.3), 1 / (1 / 0.7), 1, 2, 1000}},
        {"rho exactly 1 passes", [](Form_texts& f) { f.Edit2 = "1"; f.Edit6 = "1"; }, {1, 0, 4, -1, 1.0, 1.0, 1.0, 4.0, 1, 2, 1}},
        {"rho above 1 allowed", [](Form_texts& f) { f.Edit1 = "1"; f.CheckBox1 = true; f.Edit8 = "junk"; },
         {1, 0, 1, -1, 1.0, 1.0, 1 / 0.80, 1 / 0.25, 1, 2, 1000}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        Form_texts form = Default_form();
        c.change(form);
        Q_params p{};
        ASSERT_TRUE(Read_single_run(form, p).ok);
        const Q_params& e = c.expected;
        EXPECT_EQ(p.model, e.model);
        EXPECT_EQ(p.unit, e.unit);
        EXPECT_EQ(p.s, e.s);
        EXPECT_EQ(p.N, e.N);
        EXPECT_EQ(p.t_max, e.t_max);
        EXPECT_EQ(p.t_min, e.t_min);
        EXPECT_EQ(p.arr_mean, e.arr_mean);
        EXPECT_EQ(p.srv_mean, e.srv_mean);
        EXPECT_EQ(p.r, e.r);
        EXPECT_EQ(p.k, e.k);
        EXPECT_EQ(p.T, e.T);
    }
}

TEST(ReadSingleRun, TextsThatAreNotNumbersAndOverflowsAreErrors)
{
    struct Case {
        const char* why;
        std::function<void(Form_texts&)> change;
        bool conversion;  // else arithmetic
    };
    const Case cases[] = {
        {"lambda not a number", [](Form_texts& f) { f.Edit2 = "abc"; }, true},
        {"r with a fraction", [](Form_texts& f) { f.Edit9 = "1.5"; }, true},
        {"T left empty", [](Form_texts& f) { f.Edit6 = ""; }, true},
        {"N not a number while bounded", [](Form_texts& f) { f.CheckBox2 = false; f.Edit8 = "x"; }, true},
        {"a time so short its rate overflows", [](Form_texts& f) { f.RadioGroup2 = 1; f.Edit3 = "1e-320"; }, false},
        {"uniform times so long their sum overflows", [](Form_texts& f) { f.RadioGroup2 = 1; f.RadioButton1 = false; f.RadioButton2 = true; f.Edit4 = "1e308"; f.Edit7 = "1.5e308"; }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        Form_texts form = Default_form();
        c.change(form);
        Q_params p{};
        if (c.conversion)
            EXPECT_THROW(Read_single_run(form, p), Convert_error);
        else
            EXPECT_THROW(Read_single_run(form, p), Calc_error);
    }
}

// Each step is checked in its order: t_min = 1 / max_rate, t_max = 1 / min_rate,
// their mean, its reciprocal; the first that fails names the fault.
TEST(UniformServiceRate, ReciprocalOfTheMeanTimeWithEachStepChecked)
{
    EXPECT_EQ(Uniform_service_rate(0.15, 0.35), 1 / ((1 / 0.35 + 1 / 0.15) * 0.5));
    EXPECT_EQ(Uniform_service_rate(0.25, 0.5), 1 / 3.0);
    struct Case {
        const char* why;
        double min_rate, max_rate;
        const char* message;
    };
    const Case cases[] = {
        {"t_min before t_max: its overflow, not t_max's division by zero", 0, 1e-320, overflow_text},
        {"t_max", 0, 1, division_by_zero_text},
        {"the mean", 6e-309, 1e-308, overflow_text},
        {"the reciprocal of a mean of 0", -1, 1, division_by_zero_text},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        try {
            Uniform_service_rate(c.min_rate, c.max_rate);
            ADD_FAILURE() << "no Calc_error";
        } catch (const Calc_error& error) {
            EXPECT_STREQ(error.what(), c.message);
        }
    }
}
