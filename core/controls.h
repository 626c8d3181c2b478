// Every settings control: its name, what it holds and its text in a new window.
#pragma once
#include "settings/form_texts.h"

#include <string_view>

// Exactly one of the three members is set: text for an edit box, checked for a
// check box or radio button ("1"/"0" default), index for a radio group.
struct Control_row {
    const char* name;
    const char* holds;
    const char* default_text;
    std::string Form_texts::*text;
    bool Form_texts::*checked;
    int Form_texts::*index;
};

namespace control_rows {
constexpr Control_row edit(const char* n, const char* h, const char* d, std::string Form_texts::*m) { return {n, h, d, m, nullptr, nullptr}; }
constexpr Control_row check(const char* n, const char* h, bool on, bool Form_texts::*m) { return {n, h, on ? "1" : "0", nullptr, m, nullptr}; }
constexpr Control_row group(const char* n, const char* h, const char* d, int Form_texts::*m) { return {n, h, d, nullptr, nullptr, m}; }
}  // namespace control_rows

inline constexpr Control_row controls[] = {
    // settings page
    control_rows::edit("Edit9", "r, Erlang order of the inter-arrival times (1 = exponential)", "1", &Form_texts::Edit9),
    control_rows::edit("Edit2", "lambda, arrivals per t; 1/lambda, t per arrival, when RadioGroup2 is 1", "0.80", &Form_texts::Edit2),
    control_rows::check("RadioButton1", "Erlang service of order k (exponential when k = 1)", true, &Form_texts::RadioButton1),
    control_rows::check("RadioButton2", "uniform service between Min. and Max.", false, &Form_texts::RadioButton2),
    control_rows::check("RadioButton3", "constant service", false, &Form_texts::RadioButton3),
    control_rows::edit("Edit10", "k, Erlang order of the service times", "2", &Form_texts::Edit10),
    control_rows::edit("Edit3", "mu, services per t per server; 1/mu when RadioGroup2 is 1", "0.25", &Form_texts::Edit3),
    control_rows::edit("Edit4", "Min. of uniform service: the slower rate; the shorter time when RadioGroup2 is 1", "0.15", &Form_texts::Edit4),
    control_rows::edit("Edit7", "Max. of uniform service: the faster rate; the longer time when RadioGroup2 is 1", "0.35", &Form_texts::Edit7),
    control_rows::edit("Edit1", "s, number of servers", "4", &Form_texts::Edit1),
    control_rows::edit("Edit6", "T, end time in t", "1000", &Form_texts::Edit6),
    control_rows::edit("Edit8", "N, capacity of the system (waiting plus in service)", "20", &Form_texts::Edit8),
    control_rows::check("CheckBox2", "unbounded system: Edit8 is ignored", true, &Form_texts::CheckBox2),
    control_rows::group("RadioGroup2", "entry unit: 0 rates (per t), 1 times (t per customer)", "0", &Form_texts::RadioGroup2),
    control_rows::check("CheckBox1", "allow a single run with rho > 1", false, &Form_texts::CheckBox1),
    // batch page
    control_rows::check("CheckBox3", "batch mode: START! runs a batch", false, &Form_texts::CheckBox3),
    control_rows::check("CheckBox4", "sweep r (Edit11 ... Edit13)", false, &Form_texts::CheckBox4),
    control_rows::check("CheckBox5", "sweep lambda (Edit14 ... Edit16)", false, &Form_texts::CheckBox5),
    control_rows::check("CheckBox6", "sweep k (Edit23 ... Edit25)", false, &Form_texts::CheckBox6),
    control_rows::check("CheckBox7", "sweep mu (Edit26 ... Edit28)", false, &Form_texts::CheckBox7),
    control_rows::check("CheckBox8", "sweep Min. (Edit29 ... Edit31)", false, &Form_texts::CheckBox8),
    control_rows::check("CheckBox9", "sweep Max. (Edit32 ... Edit34)", false, &Form_texts::CheckBox9),
    control_rows::check("CheckBox10", "sweep s (Edit17 ... Edit19)", false, &Form_texts::CheckBox10),
    control_rows::check("CheckBox11", "sweep N (Edit20 ... Edit22)", false, &Form_texts::CheckBox11),
    control_rows::edit("Edit11", "r sweep: From", "1", &Form_texts::Edit11),
    control_rows::edit("Edit12", "r sweep: To", "10", &Form_texts::Edit12),
    control_rows::edit("Edit13", "r sweep: Step", "2", &Form_texts::Edit13),
    control_rows::edit("Edit14", "lambda sweep: From", "0.10", &Form_texts::Edit14),
    control_rows::edit("Edit15", "lambda sweep: To", "0.80", &Form_texts::Edit15),
    control_rows::edit("Edit16", "lambda sweep: Step", "0.10", &Form_texts::Edit16),
    control_rows::edit("Edit17", "s sweep: From", "1", &Form_texts::Edit17),
    control_rows::edit("Edit18", "s sweep: To", "5", &Form_texts::Edit18),
    control_rows::edit("Edit19", "s sweep: Step", "1", &Form_texts::Edit19),
    control_rows::edit("Edit20", "N sweep: From", "10", &Form_texts::Edit20),
    control_rows::edit("Edit21", "N sweep: To", "50", &Form_texts::Edit21),
    control_rows::edit("Edit22", "N sweep: Step", "10", &Form_texts::Edit22),
    control_rows::edit("Edit23", "k sweep: From", "1", &Form_texts::Edit23),
    control_rows::edit("Edit24", "k sweep: To", "10", &Form_texts::Edit24),
    control_rows::edit("Edit25", "k sweep: Step", "2", &Form_texts::Edit25),
    control_rows::edit("Edit26", "mu sweep: From", "0.10", &Form_texts::Edit26),
    control_rows::edit("Edit27", "mu sweep: To", "0.80", &Form_texts::Edit27),
    control_rows::edit("Edit28", "mu sweep: Step", "0.10", &Form_texts::Edit28),
    control_rows::edit("Edit29", "Min. sweep: From", "0.10", &Form_texts::Edit29),
    control_rows::edit("Edit30", "Min. sweep: To", "0.50", &Form_texts::Edit30),
    control_rows::edit("Edit31", "Min. sweep: Step", "0.10", &Form_texts::Edit31),
    control_rows::edit("Edit32", "Max. sweep: From", "0.50", &Form_texts::Edit32),
    control_rows::edit("Edit33", "Max. sweep: To", "0.80", &Form_texts::Edit33),
    control_rows::edit("Edit34", "Max. sweep: Step", "0.10", &Form_texts::Edit34),
    control_rows::group("RadioGroup1", "batch service model: 0 Erlang, 1 uniform, 2 constant", "0", &Form_texts::RadioGroup1),
    control_rows::edit("Edit35", "trials per combination of the swept values", "10", &Form_texts::Edit35),
    control_rows::edit("Edit36", "result file path; empty means Tavrel_data.txt here", "", &Form_texts::Edit36),
    // analysis page
    control_rows::edit("Edit37", "confidence level of the batch summary's intervals, 0 < P < 1", "0.95", &Form_texts::Edit37),
    control_rows::edit("Edit38", "precision: a combination's trials stop at this relative half-width; empty is off", "", &Form_texts::Edit38),
    control_rows::edit("Edit39", "warm-up W: runs measure [W, T] only", "0", &Form_texts::Edit39),
    control_rows::check("CheckBox12", "extended theory: theory values beyond the textbook cases, each with its method", false, &Form_texts::CheckBox12),
};

// The refusals of a rate, or a time per customer, of 0 or below: the messages
// of the boxes' own checks when they are left.
inline constexpr const char* lambda_sign_text = "0<λにしてください！";
inline constexpr const char* mu_sign_text = "0<μにしてください！";
inline constexpr const char* bounds_sign_text = "0<(Min.)<(Max.) にしてください！";

// The batch page's sweep rows, in the order the batch nests its loops: the
// row's switch and its From, To and Step boxes.
struct Sweep_control {
    const char* option;  // NAME of tavrel-sim's --sweep NAME=FROM:TO:STEP
    const char* label;   // the row as messages name it
    bool Form_texts::*on;
    std::string Form_texts::*from;
    std::string Form_texts::*to;
    std::string Form_texts::*step;
    const char* sign_text;  // a rate row: the refusal of a From of 0 or below; null for whole numbers
};

inline constexpr Sweep_control sweep_controls[] = {
    {"r", "r", &Form_texts::CheckBox4, &Form_texts::Edit11, &Form_texts::Edit12, &Form_texts::Edit13, nullptr},
    {"lambda", "λ", &Form_texts::CheckBox5, &Form_texts::Edit14, &Form_texts::Edit15, &Form_texts::Edit16, lambda_sign_text},
    {"k", "k", &Form_texts::CheckBox6, &Form_texts::Edit23, &Form_texts::Edit24, &Form_texts::Edit25, nullptr},
    {"mu", "μ", &Form_texts::CheckBox7, &Form_texts::Edit26, &Form_texts::Edit27, &Form_texts::Edit28, mu_sign_text},
    {"min", "Min.", &Form_texts::CheckBox8, &Form_texts::Edit29, &Form_texts::Edit30, &Form_texts::Edit31, bounds_sign_text},
    {"max", "Max.", &Form_texts::CheckBox9, &Form_texts::Edit32, &Form_texts::Edit33, &Form_texts::Edit34, bounds_sign_text},
    {"s", "s", &Form_texts::CheckBox10, &Form_texts::Edit17, &Form_texts::Edit18, &Form_texts::Edit19, nullptr},
    {"N", "N", &Form_texts::CheckBox11, &Form_texts::Edit20, &Form_texts::Edit21, &Form_texts::Edit22, nullptr},
};

// The settings of a new window.
Form_texts Default_form();

// The row of the control with that name, or null.
const Control_row* Find_control(std::string_view name);

// The edit box whose text in form is the string at that address (as a
// Convert_error names it), or null.
const Control_row* Control_holding(const Form_texts& form, const std::string* text);
