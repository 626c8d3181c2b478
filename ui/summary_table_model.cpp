/*
 * Serves replication summaries to a Qt view as a read-only table. Set_summaries flattens the
 * nested summaries into a list of index pairs, one per table row that passes the measure filter.
 * Both data and Cells_text go through Cell, which follows a pair back to its summary and formats
 * the value, so copied text matches what is displayed. Only a pointer to the summaries is kept:
 * they must outlive their use here, and a change in their rows calls for Set_summaries again.
 */
#include "summary_table_model.h"

#include "analysis/summary_csv.h"
#include "base/number_text.h"
#include "measure_names.h"

namespace {

// Doubles as the count of the columns before it: 0 to 16 always exist, so columnCount gives 17
// without the verdict and 18 with it.
constexpr int reached_column = 17;

QString Number(double value) { return QString::fromStdString(Number_text(value, general(6))); }
QString Number(const std::optional<double>& value) { return value ? Number(*value) : QString(); }
// A parameter as the batch held it, as the CSV writes it.
QString Parameter(double value) { return QString::fromStdString(Parameter_number(value)); }

}  // namespace

Summary_table_model::Summary_table_model(QObject* parent) : QAbstractTableModel(parent) {}

void Summary_table_model::Set_summaries(const std::vector<Combination_summary>* shown, bool with_reached,
                                        const std::string& measure)
{
    // The reset encloses the change of pointer, flag and index together, because the column count
    // may change along with the rows.
    beginResetModel();
    summaries = shown;
    reached = with_reached;
    rows.clear();
    if (summaries) {
        // Without a filter, two summaries of two rows each give (0,0), (0,1), (1,0), (1,1). A null
        // pointer leaves the table empty.
        for (size_t c = 0; c < summaries->size(); ++c)
            for (size_t r = 0; r < (*summaries)[c].rows.size(); ++r)
                if (measure.empty() || (*summaries)[c].rows[r].measure == measure)
                    rows.emplace_back(static_cast<int>(c), static_cast<int>(r));
    }
    endResetModel();
}

int Summary_table_model::rowCount(const QModelIndex& parent) const
{
    // The table is flat: a valid parent is a cell, and cells have no children.
    return parent.isValid() ? 0 : static_cast<int>(rows.size());
}

int Summary_table_model::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : reached_column + (reached ? 1 : 0);
}

QVariant Summary_table_model::data(const QModelIndex& index, int role) const
{
    if (!index.isValid()) return {};
    if (role == Qt::TextAlignmentRole)
        return index.column() == 9 || index.column() == 10 ? QVariant(Qt::AlignLeft | Qt::AlignVCenter)
                                                           : QVariant(Qt::AlignRight | Qt::AlignVCenter);
    if (role != Qt::DisplayRole) return {};
    return Cell(index.row(), index.column());
}

QString Summary_table_model::Cell(int row, int column) const
{
    // The row is not checked here, so callers must keep it below rowCount. Any such row implies a
    // non-null pointer, since rows is filled only from one.
    const Combination_summary& c = (*summaries)[static_cast<size_t>(rows[static_cast<size_t>(row)].first)];
    const Summary_row& r = c.rows[static_cast<size_t>(rows[static_cast<size_t>(row)].second)];
    switch (column) {
    case 0: return QString::number(c.combination);
    case 1: return QString::number(c.r);
    case 2: return Parameter(c.lambda);
    case 3: return QString::number(c.k);
    case 4: return Parameter(c.mu);
    case 5: return c.model == 2 ? Parameter(c.min_rate) : QString();
    case 6: return c.model == 2 ? Parameter(c.max_rate) : QString();
    case 7: return QString::number(c.s);
    case 8: return c.N == -1 ? QStringLiteral("∞") : QString::number(c.N);
    case 9: return QString::fromUtf8(Service_name(c.model));
    case 10: return Measure_name(r.measure);
    case 11: return QString::number(r.stats.n);
    case 12: return Number(r.stats.mean);
    case 13: return Number(r.stats.sd);
    case 14: return Number(r.stats.ci_low);
    case 15: return Number(r.stats.ci_high);
    case 16: return Number(r.theory);
    // Blank when the combination carries no verdict, which differs from a verdict of false.
    case reached_column: return c.reached ? (*c.reached ? tr("到達") : tr("未到達")) : QString();
    default: return {};
    }
}

QVariant Summary_table_model::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole) return {};
    if (orientation == Qt::Vertical) return section + 1;
    switch (section) {
    case 0: return tr("組合せ");
    case 1: return QStringLiteral("r");
    case 2: return QStringLiteral("λ");
    case 3: return QStringLiteral("k");
    case 4: return QStringLiteral("μ");
    case 5: return QStringLiteral("Min");
    case 6: return QStringLiteral("Max");
    case 7: return QStringLiteral("s");
    case 8: return QStringLiteral("N");
    case 9: return tr("サービス");
    case 10: return tr("指標");
    case 11: return QStringLiteral("n");
    case 12: return tr("平均");
    case 13: return tr("標準偏差");
    case 14: return tr("下限");
    case 15: return tr("上限");
    case 16: return tr("理論値");
    case reached_column: return tr("精度");
    default: return {};
    }
}

// Both bounds are inclusive: two columns of one row give "a\tb\t\n". A bottom above top gives an
// empty text.
QString Summary_table_model::Cells_text(int left, int top, int right, int bottom) const
{
    QString text;
    for (int row = top; row <= bottom; ++row) {
        for (int column = left; column <= right; ++column) {
            text += Cell(row, column);
            text += '\t';
        }
        text += '\n';
    }
    return text;
}
