// The results table: rows of three UTF-8 text cells (name, measured, theory).
#pragma once
#include <array>
#include <string>
#include <vector>

// One store of results: a run's Statistics writes it, the window shows it,
// the batch writes it to the result file. A fresh table is 13 rows of empty
// cells, as a new window's grid.
class Result_table {
public:
    static constexpr int columns = 3;
    static constexpr int fresh_rows = 13;

    Result_table() : rows(fresh_rows) {}

    int Row_count() const { return static_cast<int>(rows.size()); }
    void Set_row_count(int count) { rows.resize(count < 0 ? 0 : static_cast<size_t>(count)); }
    // (column, row) from (0, 0); both must lie inside the table.
    const std::string& Cell(int column, int row) const { return rows.at(row).at(column); }
    void Set_cell(int column, int row, std::string text) { rows.at(row).at(column) = std::move(text); }

private:
    std::vector<std::array<std::string, columns>> rows;
};
