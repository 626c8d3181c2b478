#include "result_table_model.h"

#include "core_texts.h"
#include "look.h"
#include "engine/result_table.h"

Result_table_model::Result_table_model(const Result_table& table, QObject* parent)
    : QAbstractTableModel(parent), table(table)
{
}

void Result_table_model::Refresh()
{
    beginResetModel();
    endResetModel();
}

int Result_table_model::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : std::max(0, table.Row_count() - 1);
}

int Result_table_model::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : Result_table::columns;
}

QVariant Result_table_model::data(const QModelIndex& index, int role) const
{
    // A modal message during a run may repaint the grid before Refresh: the
    // table can then be shorter than the rows the view still knows.
    const int row = index.row() + 1;
    if (!index.isValid() || row >= table.Row_count()) return {};
    if (role == Qt::DisplayRole) return Window_text(table.Cell(index.column(), row));
    if (role == Qt::BackgroundRole && index.column() == 0) return colours::clBtnFace;
    return {};
}

QVariant Result_table_model::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole) return {};
    if (orientation == Qt::Vertical) return section + 1;
    if (table.Row_count() == 0 || section < 0 || section >= Result_table::columns) return {};
    return Window_text(table.Cell(section, 0));
}

Qt::ItemFlags Result_table_model::flags(const QModelIndex& index) const
{
    if (!index.isValid()) return Qt::NoItemFlags;
    if (index.column() == 0) return Qt::ItemIsEnabled;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable;
}

QString Cells_text(const Result_table& table, int left, int top, int right, int bottom)
{
    QString text;
    for (int row = top; row <= bottom; ++row) {
        for (int column = left; column <= right; ++column) {
            text += Window_text(table.Cell(column, row));
            text += '\t';
        }
        text += '\n';
    }
    return text;
}
