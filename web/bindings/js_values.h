// The browser edition's values between JavaScript and the core: forms,
// failures, tables and summaries as plain JS objects.
#pragma once
#include "analysis/replication_summary.h"
#include "engine/result_table.h"
#include "settings/form_texts.h"
#include "settings/settings_check.h"

#include <emscripten/val.h>

#include <optional>
#include <string>
#include <vector>

using emscripten::val;

// A new window's form with the controls of the JS object set (name to text,
// checked state or index). Throws a JS TypeError for an unknown name or a
// value of the wrong kind: a fault of the page, never of the user.
Form_texts Form_of(const val& controls);
val Form_object(const Form_texts& form);

val Optional_number(const std::optional<double>& value);
val String_array(const std::vector<std::string>& texts);

// {kind, message, undo, focus}
val Failure(const char* kind, const std::string& message, const std::vector<std::string>& undo = {},
            const std::string& focus = {});
val Failure_of(const Check_result& check);
// The failure of the error being handled (call inside a catch block): an
// Error of the core, or std::bad_alloc as the memory error.
val Current_failure(const Form_texts* form = nullptr);

val Table_rows(const Result_table& table);
std::string Table_text(const Result_table& table);  // as tavrel-sim prints it

val Summary_object(const Combination_summary& combination);
val Summaries_array(const std::vector<Combination_summary>& combinations);
std::vector<Combination_summary> Summaries_of(const val& summaries);

val Bytes(const std::string& bytes);       // a Uint8Array copy
val Float64_array(const std::vector<double>& values);  // a Float64Array copy
std::string Bytes_of(const val& array);    // a Uint8Array's bytes
