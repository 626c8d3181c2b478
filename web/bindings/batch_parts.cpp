/*
 * Packs run outcomes into a byte string and unpacks them again. Append_run adds one record at the
 * end of the string, and Read_part takes records until the string is used up, filing each under
 * its run index. The bytes carry no field names or version, so both functions must go through the
 * same fields in the same order and widths. Numbers keep their in-memory layout, so writer and
 * reader must agree on byte order too.
 */
#include "batch_parts.h"

#include "base/errors.h"
#include "base/stop_request.h"

#include <cstring>
#include <stdexcept>

namespace {

// Error kinds as a run can end: what the assembler throws again in its place.
enum Error_kind : std::uint8_t { none, calc, convert, fatal, stopped, other };

class Writer {
public:
    explicit Writer(std::string& out) : out(out) {}
    template <typename T>
    void Plain(T value)
    {
        char bytes[sizeof value];
        std::memcpy(bytes, &value, sizeof value);
        out.append(bytes, sizeof value);
    }
    // The length goes first, so the text may hold any byte, zeros included: "abc" takes 4 + 3 = 7
    // bytes.
    void Text(const std::string& text)
    {
        Plain<std::uint32_t>(static_cast<std::uint32_t>(text.size()));
        out += text;
    }
    // Takes nine bytes whether or not there is a value, so the reader can advance the same way in
    // both cases.
    void Optional(const std::optional<double>& value)
    {
        Plain<std::uint8_t>(value ? 1 : 0);
        Plain<double>(value ? *value : 0.0);
    }

private:
    std::string& out;
};

// Holds a reference and a position: the string must outlive the reader and stay unchanged while it
// is read.
class Reader {
public:
    explicit Reader(const std::string& in) : in(in) {}
    bool More() const { return at < in.size(); }
    template <typename T>
    T Plain()
    {
        // at never passes the end, so the subtraction cannot wrap. With 10 bytes and at = 4, a
        // double needs 8 but 6 are left, and this throws.
        if (in.size() - at < sizeof(T)) throw std::invalid_argument("not a part of a batch's runs");
        T value;
        // Copied rather than cast, because a value after a text can start at an address not
        // aligned for T.
        std::memcpy(&value, in.data() + at, sizeof value);
        at += sizeof value;
        return value;
    }
    std::string Text()
    {
        const std::uint32_t size = Plain<std::uint32_t>();
        // substr would quietly return a shorter text when the string ends early, so the length is
        // checked first.
        if (in.size() - at < size) throw std::invalid_argument("not a part of a batch's runs");
        std::string text = in.substr(at, size);
        at += size;
        return text;
    }
    std::optional<double> Optional()
    {
        const bool present = Plain<std::uint8_t>() != 0;
        const double value = Plain<double>();
        return present ? std::optional<double>(value) : std::nullopt;
    }

private:
    const std::string& in;
    size_t at = 0;
};

// Rethrows the stored error to learn its type. The std::exception handler stands last so that it
// takes only what the ones above did not match.
void Write_error(Writer& out, const std::exception_ptr& error)
{
    if (!error) {
        out.Plain<std::uint8_t>(none);
        return;
    }
    try {
        std::rethrow_exception(error);
    } catch (const Run_stopped& e) {
        out.Plain<std::uint8_t>(stopped);
        out.Text(e.what());
    } catch (const Calc_error& e) {
        out.Plain<std::uint8_t>(calc);
        out.Text(e.what());
    } catch (const Convert_error& e) {
        out.Plain<std::uint8_t>(convert);
        out.Text(e.what());
    } catch (const Fatal_error& e) {
        out.Plain<std::uint8_t>(fatal);
        out.Text(e.what());
    } catch (const std::exception& e) {
        out.Plain<std::uint8_t>(other);
        out.Text(e.what());
    }
}

std::exception_ptr Read_error(Reader& in)
{
    const auto kind = in.Plain<std::uint8_t>();
    if (kind == none) return nullptr;
    // Read for every kind but none, even for stopped, which drops it: the position must end up at
    // the next record.
    const std::string text = in.Text();
    switch (kind) {
    case calc: return std::make_exception_ptr(Calc_error(text));
    case convert: return std::make_exception_ptr(Convert_error(text));
    case fatal: return std::make_exception_ptr(Fatal_error(text));
    case stopped: return std::make_exception_ptr(Run_stopped());
    // An error of kind other comes back as a plain Error: its message survives, its original type
    // does not.
    default: return std::make_exception_ptr(Error(text));
    }
}

}  // namespace

void Append_run(std::string& part, std::uint64_t run_index, const Run_outcome& outcome)
{
    Writer out(part);
    out.Plain<std::uint64_t>(run_index);
    out.Plain<std::uint8_t>(outcome.filled ? 1 : 0);
    // Only the row count is written; the column count is the constant both sides share.
    out.Plain<std::int32_t>(outcome.table.Row_count());
    for (int row = 0; row < outcome.table.Row_count(); ++row)
        for (int column = 0; column < Result_table::columns; ++column) out.Text(outcome.table.Cell(column, row));
    const Run_measures& m = outcome.measures;
    out.Plain<std::uint8_t>(m.measured ? 1 : 0);
    // The order of this list is part of the format and must match the list of pointers in
    // Read_part.
    for (const double value : {m.arrivals, m.rho, m.P0_percent, m.all_busy_percent, m.Lq, m.Lq_max, m.L, m.L_max, m.Wq,
                               m.Wq_max, m.W, m.W_max})
        out.Plain<double>(value);
    out.Optional(m.PB_percent);
    out.Plain<std::uint32_t>(static_cast<std::uint32_t>(m.busy_percent.size()));
    for (const double value : m.busy_percent) out.Plain<double>(value);
    const Theory_values& t = m.theory;
    for (const std::optional<double>* value : {&t.P0, &t.PB, &t.C, &t.Lq, &t.L, &t.Wq, &t.W}) out.Optional(*value);
    out.Plain<std::uint32_t>(static_cast<std::uint32_t>(outcome.messages.size()));
    for (const std::string& text : outcome.messages) out.Text(text);
    Write_error(out, outcome.error);
}

// Adds to the map, so several parts can be gathered into one; a run index already there is
// overwritten.
void Read_part(const std::string& part, std::map<std::uint64_t, Run_outcome>& runs)
{
    Reader in(part);
    while (in.More()) {
        const auto run_index = in.Plain<std::uint64_t>();
        Run_outcome outcome;
        outcome.filled = in.Plain<std::uint8_t>() != 0;
        const auto rows = in.Plain<std::int32_t>();
        outcome.table.Set_row_count(rows);
        for (int row = 0; row < rows; ++row)
            for (int column = 0; column < Result_table::columns; ++column) outcome.table.Set_cell(column, row, in.Text());
        Run_measures& m = outcome.measures;
        m.measured = in.Plain<std::uint8_t>() != 0;
        for (double* value : {&m.arrivals, &m.rho, &m.P0_percent, &m.all_busy_percent, &m.Lq, &m.Lq_max, &m.L, &m.L_max,
                              &m.Wq, &m.Wq_max, &m.W, &m.W_max})
            *value = in.Plain<double>();
        m.PB_percent = in.Optional();
        m.busy_percent.resize(in.Plain<std::uint32_t>());
        for (double& value : m.busy_percent) value = in.Plain<double>();
        Theory_values& t = m.theory;
        for (std::optional<double>* value : {&t.P0, &t.PB, &t.C, &t.Lq, &t.L, &t.Wq, &t.W}) *value = in.Optional();
        outcome.messages.resize(in.Plain<std::uint32_t>());
        for (std::string& text : outcome.messages) text = in.Text();
        outcome.error = Read_error(in);
        // Stored only once the whole record has been read: if a part breaks off midway, the
        // exception leaves the earlier runs in the map and no half-read one.
        runs[run_index] = std::move(outcome);
    }
}
