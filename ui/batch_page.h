// TabSheet3 "実験": the switch to batch mode and the batch's settings.
#pragma once
#include <QWidget>

class QCheckBox;

class Batch_page : public QWidget {
    Q_OBJECT
public:
    explicit Batch_page(QWidget* parent = nullptr);

    // In keyboard order.
    QList<QWidget*> Tab_order() const;

    QCheckBox* CheckBox3;  // START! runs a batch instead of a single run

    // The sweep rows (CheckBox4 ... CheckBox11 with Edit11 ... Edit34), the batch's
    // service model RadioGroup1, the trials Edit35, the result file Edit36 with
    // Button3 and SaveDialog3, and Label27 ... Label31 go here, disabled at start.
};
