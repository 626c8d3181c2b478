// tavrel-sim's --summary: the batch's replication summary written as CSV, combination by combination.
#pragma once
#include "analysis/replication_summary.h"

#include <cstdio>
#include <string>

// Creates the file once the batch's settings are accepted, before the result
// file is opened and before any run: a path that cannot be written refuses
// the batch there. Then writes the header and each combination's rows; a
// failure of those writes is remembered, and Close reports it.
class Summary_file : public Summary_sink {
public:
    explicit Summary_file(std::string path) : path(std::move(path)) {}
    ~Summary_file() override;
    Summary_file(const Summary_file&) = delete;
    Summary_file& operator=(const Summary_file&) = delete;

    std::string Open() override;
    void Start(const Analysis_settings& settings) override;
    void Add_combination(const Combination_summary& combination) override;

    // Closes the file. Empty when every row reached it (or the batch never
    // started), else the message naming the file and the reason.
    std::string Close();

private:
    void Write(const std::string& text);
    void Fail(int error_number);

    std::string path;
    std::FILE* file = nullptr;
    bool with_reached = false;
    std::string failure;  // the system's reason for the first failure
};
