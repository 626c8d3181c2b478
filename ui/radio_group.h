// A captioned group of radio buttons read by its item index, in columns.
#pragma once
#include <QGroupBox>

class QAbstractButton;
class QButtonGroup;

class Radio_group : public QGroupBox {
    Q_OBJECT
public:
    // Items are laid out row by row over the given number of columns.
    Radio_group(const QString& caption, const QStringList& items, int columns, QWidget* parent = nullptr);

    int ItemIndex() const;            // -1 when nothing is selected
    void Set_item_index(int index);   // selects without emitting Clicked
    QList<QAbstractButton*> Buttons() const;

signals:
    // The user picked another item.
    void Clicked();

private:
    QButtonGroup* buttons;
};
