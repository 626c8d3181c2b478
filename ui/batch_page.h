// TabSheet3 "実験": the switch to batch mode and the batch's settings.
#pragma once
#include <QColor>
#include <QWidget>
#include <functional>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class Radio_group;

// Lays the controls out with their captions and defaults and runs its own
// handlers: nothing here can fail, and START! only reads the controls. Every
// control but CheckBox3 starts greyed.
class Batch_page : public QWidget {
    Q_OBJECT
public:
    explicit Batch_page(QWidget* parent = nullptr);

    // In keyboard order.
    QList<QWidget*> Tab_order() const;

    // Asks for the result file, showing the given filter; an empty name means
    // the user cancelled. SaveDialog3 unless replaced (tests).
    using File_chooser = std::function<QString(QWidget* parent, const QString& filter)>;
    void Set_file_chooser(File_chooser chooser);

    // A text colour on every state of a control (label, check box, group, edit box, button).
    static void Set_text_colour(QWidget* control, const QColor& colour);
    static QColor Text_colour(const QWidget* control);

    QCheckBox* CheckBox3;  // START! runs a batch instead of a single run

    // One sweep row: its switch and its From, To, Step boxes.
    struct Sweep_row {
        QCheckBox* check;
        QLineEdit* from;
        QLineEdit* to;
        QLineEdit* step;
    };
    QCheckBox *CheckBox4, *CheckBox5, *CheckBox6, *CheckBox7, *CheckBox8, *CheckBox9, *CheckBox10, *CheckBox11;
    QLineEdit *Edit11, *Edit12, *Edit13;  // r
    QLineEdit *Edit14, *Edit15, *Edit16;  // lambda
    QLineEdit *Edit17, *Edit18, *Edit19;  // s
    QLineEdit *Edit20, *Edit21, *Edit22;  // N
    QLineEdit *Edit23, *Edit24, *Edit25;  // k
    QLineEdit *Edit26, *Edit27, *Edit28;  // mu
    QLineEdit *Edit29, *Edit30, *Edit31;  // Min.
    QLineEdit *Edit32, *Edit33, *Edit34;  // Max.

    Radio_group* RadioGroup1;  // the batch's service model: 0 Erlang, 1 uniform, 2 constant
    QLineEdit* Edit35;         // trials per combination
    QLineEdit* Edit36;         // result file
    QPushButton* Button3;      // chooses Edit36 through SaveDialog3
    QLabel *Label27, *Label28, *Label29, *Label30, *Label31;

private:
    void CheckBox3Click();
    void Row_click(const Sweep_row& row);  // CheckBox4Click ... CheckBox11Click
    void RadioGroup1Click();
    void Button3Click();

    QList<Sweep_row> Rows() const;  // r, lambda, s, N, k, mu, Min., Max.: the order of their boxes' names
    QList<QCheckBox*> Row_checks() const;  // CheckBox4 ... CheckBox11

    File_chooser choose_file;
};
