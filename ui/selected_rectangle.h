// The rectangle of cells a table's selection spans, for copying it.
#pragma once
#include <QItemSelectionModel>
#include <QRect>

// The smallest rectangle holding every selected cell from first_column on
// (x the column, y the row); a null rectangle when none is selected there.
inline QRect Selected_rectangle(const QItemSelectionModel& selection, int first_column = 0)
{
    QRect rectangle;
    for (const QModelIndex& index : selection.selectedIndexes())
        if (index.column() >= first_column) rectangle |= QRect(index.column(), index.row(), 1, 1);
    return rectangle;
}
