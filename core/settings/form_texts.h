// The settings of both pages as the window's controls hold them.
#pragma once
#include <string>

// One member per settings control, named as the control: an edit box's text,
// a check box's or radio button's checked state, a radio group's index.
// The window fills it from its widgets, tavrel-sim from its options; both then
// go through the same reads and checks. controls.h says what each one holds.
struct Form_texts {
    // settings page
    std::string Edit9, Edit2, Edit10, Edit3, Edit4, Edit7, Edit1, Edit6, Edit8;
    bool RadioButton1, RadioButton2, RadioButton3;
    bool CheckBox2, CheckBox1;
    int RadioGroup2;

    // batch page
    bool CheckBox3;
    bool CheckBox4, CheckBox5, CheckBox6, CheckBox7, CheckBox8, CheckBox9, CheckBox10, CheckBox11;
    std::string Edit11, Edit12, Edit13, Edit14, Edit15, Edit16, Edit17, Edit18, Edit19, Edit20, Edit21, Edit22;
    std::string Edit23, Edit24, Edit25, Edit26, Edit27, Edit28, Edit29, Edit30, Edit31, Edit32, Edit33, Edit34;
    int RadioGroup1;
    std::string Edit35, Edit36;

    // analysis page
    std::string Edit37, Edit38, Edit39;
    bool CheckBox12 = false;
};
