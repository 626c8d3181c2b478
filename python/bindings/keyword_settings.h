// The settings of one run from the Python package: controls of a new window,
// set by name, then read and checked as the window reads and checks them.
#pragma once
#include "engine/q_base.h"
#include "base/errors.h"
#include "settings/control_values.h"
#include "settings/form_texts.h"

#include <string>

// A failed check: the message the window would show.
class Setting_refused : public Error {
public:
    using Error::Error;
};

// What a run is built from once its settings passed every check.
struct Run_settings {
    Q_params params;
};

// The single run's read-and-check path, as START! and tavrel-sim take it. Throws
// Setting_refused with the window's message, Convert_error for a text that is
// not a number, Calc_error for a division by zero.
Run_settings Check_settings(const Form_texts& form);
