/*
 * Presents the results table to a Qt view, with table row 0 as the column headings and the rows
 * below it as data, so model row r is table row r + 1. Cell text is read from the table on demand,
 * while the theory methods are kept here by table row and give column 2 its colour and tooltip.
 * After the table changes, Refresh must run so that views ask for the new size.
 */
#include "result_table_model.h"

#include "core_texts.h"
#include "look.h"
#include "engine/result_table.h"

Result_table_model::Result_table_model(const Result_table& table, QObject* parent)
    : QAbstractTableModel(parent), table(table)
{
}

QColor Extended_theory_colour() { return QColor(0x00, 0x40, 0xC0); }

QString Theory_method_tooltip(Theory_method method)
{
    switch (method) {
    case Theory_method::textbook: return Result_table_model::tr("理論値: 教科書の公式");
    case Theory_method::exact: return Result_table_model::tr("拡張理論値: 厳密解 (閉じた式)");
    case Theory_method::numerical: return Result_table_model::tr("拡張理論値: 数値解 (マルコフ連鎖)");
    case Theory_method::approximation: return Result_table_model::tr("拡張理論値: 近似 (2次モーメント)");
    }
    return {};
}

// Records which method gave each theory value, then resets the views. The old entries are cleared
// first, so a measure that has no method now doesn't keep an earlier one.
void Result_table_model::Set_theory_methods(const Theory_methods& methods, int s)
{
    theory_methods.clear();
    // Table rows, not model rows. From Lq on they shift with s: for s = 2, Lq is row 11, L 13, Wq
    // 15 and W 17.
    const std::pair<int, const std::optional<Theory_method>*> rows[] = {
        {4, &methods.P0}, {5, &methods.PB}, {7, &methods.C}, {s + 9, &methods.Lq},
        {s + 11, &methods.L}, {s + 13, &methods.Wq}, {s + 15, &methods.W}};
    for (const auto& [row, method] : rows)
        if (*method) theory_methods[row] = **method;
    Refresh();
}

// The table has already been changed elsewhere, so nothing happens between the two calls; the
// reset makes views drop their indexes and read the row count again.
void Result_table_model::Refresh()
{
    beginResetModel();
    endResetModel();
}

int Result_table_model::rowCount(const QModelIndex& parent) const
{
    // The heading row is not counted, and an empty table gives 0 instead of -1. A valid parent has
    // no children, as the model is flat.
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
    if (index.column() == 2 && (role == Qt::ForegroundRole || role == Qt::ToolTipRole)) {
        const auto method = theory_methods.find(row);
        // An empty theory cell gets neither tooltip nor colour, even if a method is recorded for
        // its row.
        if (method == theory_methods.end() || table.Cell(2, row).empty()) return {};
        if (role == Qt::ToolTipRole) return Theory_method_tooltip(method->second);
        // Textbook values fall through to the view's default text colour.
        if (method->second != Theory_method::textbook) return Extended_theory_colour();
    }
    return {};
}

QVariant Result_table_model::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole) return {};
    if (orientation == Qt::Vertical) return section + 1;
    // Before a run has filled the table there is no row 0 to read headings from.
    if (table.Row_count() == 0 || section < 0 || section >= Result_table::columns) return {};
    return Window_text(table.Cell(section, 0));
}

Qt::ItemFlags Result_table_model::flags(const QModelIndex& index) const
{
    if (!index.isValid()) return Qt::NoItemFlags;
    // Column 0 holds the row names, drawn like a button face and kept out of selections.
    if (index.column() == 0) return Qt::ItemIsEnabled;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable;
}

// Takes table coordinates with both ends included, so top = 0 brings in the headings. A tab
// follows the last cell of a row too: cells a and b give "a\tb\t\n".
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
