// The one read-and-check path from the settings page to a model's parameters,
// shared by the window's START! and tavrel-sim.
#pragma once
#include "engine/q_base.h"
#include "settings/form_texts.h"

#include <string>
#include <vector>

// The outcome of a check: ok, or the message to show, the edit boxes to
// revert with their own undo, in that order, and the box the message is
// about (empty when it is about no one box, as rho is).
struct Check_result {
    bool ok = true;
    std::string message;
    std::vector<std::string> undo;
    std::string focus;
};

// The sign part of the rate boxes' own checks, for values that reach a run
// without having been left through them: lambda (Edit2), mu (Edit3), Min.
// (Edit4), Max. (Edit7) in that order, whatever the service model and the unit;
// the first that reads as a number of 0 or below is refused with its box's
// message. A text that is not a number passes here, left to the run's reading.
Check_result Check_rate_signs(const Form_texts& form);

// Reads the settings page in the single run's order (rate signs, r, k, s, N,
// unit, model, rates, rho, T) and stops at the first failed check. On success fills params;
// times given in time units reach it as the reciprocal of their reciprocal.
// Throws Convert_error for a text that is not a number and Calc_error for a
// division by zero.
Check_result Read_single_run(const Form_texts& form, Q_params& params);
