#include "keyword_settings.h"

#include "controls.h"
#include "settings_check.h"
#include "settings_display.h"

#include <optional>
#include <stdexcept>

Form_texts Form_with(const std::vector<Control_setting>& settings)
{
    Form_texts form = Default_form();
    for (const Control_setting& setting : settings) {
        const Control_row* row = Find_control(setting.control);
        if (!row) throw std::invalid_argument("no control named " + setting.control);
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

namespace {

using Field_exit = void (*)(const Form_texts&, Settings_display&);

// Leaving a field checks its own value first, then refreshes rho from every
// field; a zero in another field can fail that refresh before that field's
// own check has run. Such an error waits until every field had its check.
void Check_fields(const Form_texts& form, std::initializer_list<Field_exit> exits)
{
    std::optional<Calc_error> refresh_error;
    for (const Field_exit exit : exits) {
        Settings_display display;
        try {
            exit(form, display);
        } catch (const Calc_error& e) {
            if (!refresh_error) refresh_error = e;
            continue;
        }
        if (!display.message.empty()) throw Setting_refused(display.message);
    }
    if (refresh_error) throw *refresh_error;
}

}  // namespace

Run_settings Check_settings(const Form_texts& form)
{
    // In the window a rate of 0 or below never stays in its field: leaving the
    // field refuses it. The single run's path then reads everything afresh.
    if (form.RadioButton2)
        Check_fields(form, {Edit2_exit, Edit4_exit, Edit7_exit});
    else
        Check_fields(form, {Edit2_exit, Edit3_exit});
    Run_settings settings{};
    const Check_result check = Read_single_run(form, settings.params);
    if (!check.ok) throw Setting_refused(check.message);
    return settings;
}
