// StringGrid2 of the analysis page: the replication summary, one row per combination and measure.
#pragma once
#include "analysis/replication_summary.h"

#include <QAbstractTableModel>
#include <string>
#include <vector>

class Summary_table_model : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit Summary_table_model(QObject* parent = nullptr);

    // Shows these summaries; reached adds the column of the precision's verdict.
    // Only the rows of the measure with this code, or every row when it is empty.
    void Set_summaries(const std::vector<Combination_summary>* summaries, bool reached, const std::string& measure = {});

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    // The cells of columns left ... right and rows top ... bottom as the
    // clipboard gets them: a tab after every cell, a line feed after every row.
    QString Cells_text(int left, int top, int right, int bottom) const;

private:
    QString Cell(int row, int column) const;

    const std::vector<Combination_summary>* summaries = nullptr;
    std::vector<std::pair<int, int>> rows;  // (combination, row of its summary) for every table row
    bool reached = false;
};
