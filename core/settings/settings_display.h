// What the settings page's handlers write back: the traffic intensity, the
// reciprocal labels, the model names and the fields of the chosen model.
#pragma once
#include "settings/form_texts.h"

#include <string>
#include <vector>

// One change to a control, named as the control.
struct Control_write {
    enum class Kind {
        Text,     // the caption of a label, group box or check box, or an edit box's text
        Enabled,  // an edit box on (clWindow) or off (clBtnFace)
        Warning,  // Panel1 red (on) or clBtnFace (off)
    };
    std::string control;
    Kind kind;
    std::string text;  // Kind::Text
    bool on;           // Kind::Enabled, Kind::Warning

    bool operator==(const Control_write& other) const
    {
        return control == other.control && kind == other.kind && text == other.text && on == other.on;
    }
};

// What a handler does to the page, in order: first the writes, then, if a
// check failed, the message and the edit boxes to revert with their own undo.
// A handler that throws leaves here what it wrote before the failed read; the
// window applies that much before it shows the error.
struct Settings_display {
    std::vector<Control_write> writes;
    std::string message;            // empty when every check passed
    std::vector<std::string> undo;

    void Set_text(const char* control, std::string text);
    void Set_enabled(const char* control, bool on);
    void Set_warning(bool on);
    void Fail(const char* text, std::vector<std::string> revert);
};

// The refresh behind Button2, the unit switch and the rate fields: r, k and s
// checked in that order, the model names with the orders as numbers (E3/,
// E2/s), then rho in Label7 and Panel1's colour. With uniform service mu is
// the reciprocal of the mean service time; Edit3 shows it and Label11 its
// reciprocal (the other way round in time entry), written before rho. Stops
// at the first failed check. Throws Convert_error for a text that is not a number and Calc_error
// for a division by zero (a 0 in time entry, mu = 0, s = 0 cannot reach it).
void Update_rho(const Form_texts& form, Settings_display& out);

// Leaving Edit2 (lambda) or Edit3 (mu): refuses a value <= 0, else writes the
// reciprocal beside it and refreshes rho.
void Edit2_exit(const Form_texts& form, Settings_display& out);
void Edit3_exit(const Form_texts& form, Settings_display& out);
// Leaving Edit4 (Min.) or Edit7 (Max.): refuses unless 0 < Min. < Max.
void Edit4_exit(const Form_texts& form, Settings_display& out);
void Edit7_exit(const Form_texts& form, Settings_display& out);

// RadioGroup2 picked: the captions naming rates or times, then Update_rho.
// CheckBox5 and CheckBox7 sit on the batch page.
void RadioGroup2_click(const Form_texts& form, Settings_display& out);

// CheckBox1 clicked: Panel1 loses its red once rho > 1 is allowed.
void CheckBox1_click(const Form_texts& form, Settings_display& out);

// Leaving Edit9 (r) or Edit10 (k): refuses an order below 1, else names the
// model with the letters ("Er/", "Ek/s"), never the number.
void Edit9_exit(const Form_texts& form, Settings_display& out);
void Edit10_exit(const Form_texts& form, Settings_display& out);

// A service model chosen: its fields on, the others off, its names in Panel2.
// Each does nothing unless its own button is checked. Uniform service writes
// the mean of the two bound rates into Edit3 and its reciprocal into Label11
// (in the unit of the fields, fixed(3, 3)); a zero divisor throws Calc_error
// after the writes made before it.
void RadioButton1_click(const Form_texts& form, Settings_display& out);
void RadioButton2_click(const Form_texts& form, Settings_display& out);
void RadioButton3_click(const Form_texts& form, Settings_display& out);

// CheckBox2 changed: unbounded ("行列無限大", "(∞)", Edit8 off) or bounded
// ("有限行列", "(N)", Edit8 on, keeping its text).
void CheckBox2_click(const Form_texts& form, Settings_display& out);
