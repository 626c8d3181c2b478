#include "keyword_settings.h"

#include "controls.h"
#include "settings/settings_check.h"

#include <stdexcept>

Run_settings Check_settings(const Form_texts& form)
{
    Run_settings settings{};
    const Check_result check = Read_single_run(form, settings.params);
    if (!check.ok) throw Setting_refused(check.message);
    return settings;
}
