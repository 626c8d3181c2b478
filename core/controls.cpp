/*
 * Scans the controls table to fill a form with defaults and to look up rows.
 */
#include "controls.h"

Form_texts Default_form()
{
    Form_texts form{};
    for (const Control_row& row : controls) {
        const std::string_view text = row.default_text;
        if (row.text) form.*row.text = row.default_text;
        if (row.checked) form.*row.checked = text == "1";
        // Reads the first character only, so "1" gives 1 and a default needs one digit.
        if (row.index) form.*row.index = text[0] - '0';
    }
    return form;
}

const Control_row* Find_control(std::string_view name)
{
    for (const Control_row& row : controls)
        if (name == row.name) return &row;
    return nullptr;
}

// Compares addresses, not contents: a copy of the text finds null.
const Control_row* Control_holding(const Form_texts& form, const std::string* text)
{
    for (const Control_row& row : controls)
        if (row.text && &(form.*row.text) == text) return &row;
    return nullptr;
}
