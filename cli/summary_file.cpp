#include "summary_file.h"

#include "analysis/summary_csv.h"

#include <cerrno>
#include <cstring>

Summary_file::~Summary_file()
{
    if (file) std::fclose(file);
}

std::string Summary_file::Open()
{
    file = std::fopen(path.c_str(), "wb");
    if (!file) return "集計ファイル " + path + " を開けません: " + std::strerror(errno);
    return {};
}

void Summary_file::Start(const Analysis_settings& settings)
{
    with_reached = settings.precision.has_value();
    if (!file) Open();  // a caller that did not open it first
    if (!file) {
        Fail(errno);
        return;
    }
    Write(Summary_csv_header(with_reached));
}

void Summary_file::Add_combination(const Combination_summary& combination)
{
    Write(Summary_csv_rows(combination, with_reached));
}

std::string Summary_file::Close()
{
    if (file) {
        if (std::fclose(file) != 0) Fail(errno);
        file = nullptr;
    }
    if (failure.empty()) return {};
    return "集計ファイル " + path + " に書き込めませんでした: " + failure;
}

void Summary_file::Write(const std::string& text)
{
    if (!file || !failure.empty()) return;
    if (std::fwrite(text.data(), 1, text.size(), file) != text.size()) Fail(errno);
}

void Summary_file::Fail(int error_number)
{
    if (failure.empty()) failure = std::strerror(error_number);
}
