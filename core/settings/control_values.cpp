/*
 * Starts from Default_form and overwrites one member per setting, found by name through its
 * control row; if a control is named twice, the later setting wins.
 */
#include "settings/control_values.h"

#include "controls.h"

#include <stdexcept>

Form_texts Form_with(const std::vector<Control_setting>& settings)
{
    Form_texts form = Default_form();
    for (const Control_setting& setting : settings) {
        const Control_row* row = Find_control(setting.control);
        if (!row) throw std::invalid_argument("no control named " + setting.control);
        // A value is stored only where the row has a member pointer of its kind: a bool for a
        // text-only row ends in the throw.
        if (row->text && std::holds_alternative<std::string>(setting.value))
            form.*row->text = std::get<std::string>(setting.value);
        else if (row->checked && std::holds_alternative<bool>(setting.value))
            form.*row->checked = std::get<bool>(setting.value);
        else if (row->index && std::holds_alternative<int>(setting.value))
            form.*row->index = std::get<int>(setting.value);
        else
            throw std::invalid_argument("wrong kind of value for " + setting.control);
    }
    return form;
}
