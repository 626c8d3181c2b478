#include "js_values.h"

#include "base/errors.h"
#include "base/stop_request.h"
#include "controls.h"
#include "settings/control_values.h"

#include <new>
#include <stdexcept>

namespace {

[[noreturn]] void Type_error(const std::string& text)
{
    val::global("TypeError").new_(text).throw_();
    throw std::logic_error(text);  // not reached
}

}  // namespace

Form_texts Form_of(const val& controls)
{
    std::vector<Control_setting> settings;
    if (!controls.isUndefined() && !controls.isNull()) {
        const val names = val::global("Object").call<val>("keys", controls);
        const int count = names["length"].as<int>();
        for (int i = 0; i < count; ++i) {
            const std::string name = names[i].as<std::string>();
            const val value = controls[name];
            const std::string type = value.typeOf().as<std::string>();
            if (type == "string") settings.push_back({name, value.as<std::string>()});
            else if (type == "boolean") settings.push_back({name, value.as<bool>()});
            else if (type == "number") settings.push_back({name, value.as<int>()});
            else Type_error("wrong kind of value for " + name);
        }
    }
    try {
        return Form_with(settings);
    } catch (const std::invalid_argument& e) {
        Type_error(e.what());
    }
}

val Form_object(const Form_texts& form)
{
    val object = val::object();
    for (const Control_row& row : controls) {
        if (row.text) object.set(row.name, form.*row.text);
        else if (row.checked) object.set(row.name, form.*row.checked);
        else object.set(row.name, form.*row.index);
    }
    return object;
}

val Optional_number(const std::optional<double>& value) { return value ? val(*value) : val::null(); }

val String_array(const std::vector<std::string>& texts)
{
    val array = val::array();
    for (const std::string& text : texts) array.call<void>("push", text);
    return array;
}

val Failure(const char* kind, const std::string& message, const std::vector<std::string>& undo, const std::string& focus)
{
    val failure = val::object();
    failure.set("kind", std::string(kind));
    failure.set("message", message);
    failure.set("undo", String_array(undo));
    failure.set("focus", focus);
    return failure;
}

val Failure_of(const Check_result& check)
{
    if (check.ok) return val::null();
    return Failure("refused", check.message, check.undo, check.focus);
}

val Current_failure(const Form_texts* form)
{
    try {
        throw;
    } catch (const Run_stopped& e) {
        return Failure("stopped", e.what());
    } catch (const Convert_error& e) {
        const Control_row* row = form ? Control_holding(*form, e.source) : nullptr;
        return Failure("convert", e.what(), {}, row ? row->name : "");
    } catch (const Calc_error& e) {
        return Failure("calc", e.what());
    } catch (const Fatal_error& e) {
        return Failure("fatal", e.what());
    } catch (const Error& e) {
        return Failure("refused", e.what());
    } catch (const std::bad_alloc&) {
        return Failure("fatal", memory_error_text);
    }
}

val Table_rows(const Result_table& table)
{
    val rows = val::array();
    for (int row = 0; row < table.Row_count(); ++row) {
        val cells = val::array();
        for (int column = 0; column < Result_table::columns; ++column) cells.call<void>("push", table.Cell(column, row));
        rows.call<void>("push", cells);
    }
    return rows;
}

std::string Table_text(const Result_table& table)
{
    std::string text;
    for (int row = 0; row < table.Row_count(); ++row) {
        for (int column = 0; column < Result_table::columns; ++column) text += table.Cell(column, row) + '\t';
        text += '\n';
    }
    return text;
}

val Summary_object(const Combination_summary& c)
{
    val object = val::object();
    object.set("combination", c.combination);
    object.set("r", c.r);
    object.set("lambda", c.lambda);
    object.set("k", c.k);
    object.set("mu", c.mu);
    object.set("minRate", c.min_rate);
    object.set("maxRate", c.max_rate);
    object.set("s", c.s);
    object.set("N", c.N);
    object.set("model", c.model);
    object.set("trials", c.trials);
    object.set("reached", c.reached ? val(*c.reached) : val::null());
    val rows = val::array();
    for (const Summary_row& row : c.rows) {
        val r = val::object();
        r.set("measure", row.measure);
        r.set("n", static_cast<double>(row.stats.n));
        r.set("mean", row.stats.mean);
        r.set("sd", Optional_number(row.stats.sd));
        r.set("ciLow", Optional_number(row.stats.ci_low));
        r.set("ciHigh", Optional_number(row.stats.ci_high));
        r.set("theory", Optional_number(row.theory));
        rows.call<void>("push", r);
    }
    object.set("rows", rows);
    return object;
}

val Summaries_array(const std::vector<Combination_summary>& combinations)
{
    val array = val::array();
    for (const Combination_summary& c : combinations) array.call<void>("push", Summary_object(c));
    return array;
}

namespace {

std::optional<double> Optional_of(const val& value)
{
    if (value.isNull() || value.isUndefined()) return std::nullopt;
    return value.as<double>();
}

}  // namespace

std::vector<Combination_summary> Summaries_of(const val& summaries)
{
    std::vector<Combination_summary> result;
    const int count = summaries["length"].as<int>();
    for (int i = 0; i < count; ++i) {
        const val o = summaries[i];
        Combination_summary c;
        c.combination = o["combination"].as<int>();
        c.r = o["r"].as<int>();
        c.lambda = o["lambda"].as<double>();
        c.k = o["k"].as<int>();
        c.mu = o["mu"].as<double>();
        c.min_rate = o["minRate"].as<double>();
        c.max_rate = o["maxRate"].as<double>();
        c.s = o["s"].as<int>();
        c.N = o["N"].as<int>();
        c.model = o["model"].as<int>();
        c.trials = o["trials"].as<int>();
        const val reached = o["reached"];
        if (!reached.isNull() && !reached.isUndefined()) c.reached = reached.as<bool>();
        const val rows = o["rows"];
        const int row_count = rows["length"].as<int>();
        for (int j = 0; j < row_count; ++j) {
            const val r = rows[j];
            Summary_row row;
            row.measure = r["measure"].as<std::string>();
            row.stats.n = static_cast<long long>(r["n"].as<double>());
            row.stats.mean = r["mean"].as<double>();
            row.stats.sd = Optional_of(r["sd"]);
            row.stats.ci_low = Optional_of(r["ciLow"]);
            row.stats.ci_high = Optional_of(r["ciHigh"]);
            if (row.stats.ci_low && row.stats.ci_high) row.stats.half_width = (*row.stats.ci_high - *row.stats.ci_low) / 2;
            row.theory = Optional_of(r["theory"]);
            c.rows.push_back(row);
        }
        result.push_back(c);
    }
    return result;
}

val Bytes(const std::string& bytes)
{
    val array = val::global("Uint8Array").new_(bytes.size());
    array.call<void>("set", val(emscripten::typed_memory_view(bytes.size(), reinterpret_cast<const unsigned char*>(bytes.data()))));
    return array;
}

std::string Bytes_of(const val& array)
{
    if (array.isUndefined() || array.isNull()) return {};
    const std::vector<unsigned char> bytes = emscripten::convertJSArrayToNumberVector<unsigned char>(array);
    return std::string(bytes.begin(), bytes.end());
}

val Float64_array(const std::vector<double>& values)
{
    val array = val::global("Float64Array").new_(values.size());
    array.call<void>("set", val(emscripten::typed_memory_view(values.size(), values.data())));
    return array;
}
