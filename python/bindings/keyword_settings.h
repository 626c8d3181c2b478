// The settings of one run from the Python package: controls of a new window,
// set by name, then read and checked as the window reads and checks them.
#pragma once
#include "engine/q_base.h"
#include "base/errors.h"
#include "settings/form_texts.h"

#include <string>
#include <variant>
#include <vector>

// A control's new state: an edit box's text, a check box's or radio button's
// checked state, a radio group's index.
using Control_value = std::variant<std::string, bool, int>;

struct Control_setting {
    std::string control;  // "Edit2", "CheckBox2", "RadioGroup2", ...
    Control_value value;
};

// A failed check: the message the window would show.
class Setting_refused : public Error {
public:
    using Error::Error;
};

// What a run is built from once its settings passed every check.
struct Run_settings {
    Q_params params;
};

// A new window's form with the given controls set. Throws std::invalid_argument
// for a control name that does not exist or a value of the wrong kind.
Form_texts Form_with(const std::vector<Control_setting>& settings);

// The single run's read-and-check path, as START! and tavrel-sim take it. Throws
// Setting_refused with the window's message, Convert_error for a text that is
// not a number, Calc_error for a division by zero.
Run_settings Check_settings(const Form_texts& form);
