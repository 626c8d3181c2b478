// TabSheet1 "設定": the settings of one queue and the panels that name it.
#pragma once
#include <QWidget>

class QCheckBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class Radio_group;

// Lays the controls out with their captions and defaults; the window connects
// their handlers.
class Settings_page : public QWidget {
    Q_OBJECT
public:
    explicit Settings_page(QWidget* parent = nullptr);

    // The fields in keyboard order, then the rest of the page in keyboard order.
    QList<QWidget*> Tab_order() const;

    // After captions changed: a caption wider than its control widens it
    // where the control's container has room, and the two names on the model
    // panel's first line move apart (and left) as far as their texts need.
    // Captions that fit keep the controls where they are.
    void Fit_captions();

    // arrivals
    QGroupBox* GroupBox1;
    QLabel *Label21, *Label19, *Label22, *Label23, *Label2, *Label10;
    QLineEdit* Edit9;    // r
    QLineEdit* Edit2;    // lambda, or 1/lambda in time entry

    // service
    QGroupBox* GroupBox3;
    QGroupBox* GroupBox2;
    QRadioButton *RadioButton1, *RadioButton2, *RadioButton3;
    QLabel *Label14, *Label20, *Label24, *Label11, *Label8, *Label12, *Label9, *Label13;
    QLineEdit* Edit10;   // k
    QLineEdit* Edit3;    // mu, or 1/mu
    QLineEdit* Edit4;    // Min. of uniform service
    QLineEdit* Edit7;    // Max. of uniform service

    // servers, end time, capacity
    QGroupBox* GroupBox4;
    QLabel *Label1, *Label4, *Label15;
    QLineEdit* Edit1;    // s
    QLineEdit* Edit6;    // T
    QLineEdit* Edit8;    // N
    QCheckBox* CheckBox2;

    Radio_group* RadioGroup2;  // 0 rates, 1 times

    // model names
    QFrame* Panel2;
    QLabel *Label25, *Label5, *Label16, *Label3, *Label26, *Label17;

    // traffic intensity
    QFrame* Panel1;
    QLabel *Label6, *Label7;
    QPushButton* Button2;
    QCheckBox* CheckBox1;
};
