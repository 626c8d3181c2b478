// StringGrid1's cells: a read-only view of the results table.
#pragma once
#include "theory/extended_theory.h"

#include <QAbstractTableModel>

#include <map>

class Result_table;

// Table row 0 (the model label, "計測値", "理論値") is the grid's fixed heading
// row, shown as the horizontal header; model row i is table row i + 1.
// Column 0 holds the names: shown, never selectable. Texts show in the
// window's language (Window_text); the table itself keeps the core's.
class Result_table_model : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit Result_table_model(const Result_table& table, QObject* parent = nullptr);

    // Call after a run or batch has written the table.
    void Refresh();

    // The methods of the extended theory's values of a run on s servers:
    // their cells in column 2 take another colour (all but the textbook's)
    // and a tooltip naming the method. Empty methods (the textbook theory,
    // a batch) clear them.
    void Set_theory_methods(const Theory_methods& methods, int s);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

private:
    const Result_table& table;
    std::map<int, Theory_method> theory_methods;  // by table row
};

// The colour of a theory value the textbook does not give.
QColor Extended_theory_colour();

// The tooltip of a theory cell: which method gave its value, in the window's language.
QString Theory_method_tooltip(Theory_method method);

// The cells of columns left ... right and table rows top ... bottom as the
// clipboard gets them, in the window's language: a tab after every cell, a
// line feed after every row.
QString Cells_text(const Result_table& table, int left, int top, int right, int bottom);
