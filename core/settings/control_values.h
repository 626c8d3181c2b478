// A new window's form with some controls set by name: how the front ends
// without widgets (the Python package, the browser edition) hand over settings.
#pragma once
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

// A new window's form with the given controls set. Throws std::invalid_argument
// for a control name that does not exist or a value of the wrong kind.
Form_texts Form_with(const std::vector<Control_setting>& settings);
