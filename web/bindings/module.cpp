// The browser edition's module (createTavrel): the core's own entry points,
// bound with Embind for the page's Web Workers. Every front end's path: the
// controls read and checked by the settings room, runs made by Q_base, the
// batch by Tmyexp, its files by the batch room. Here only values cross over.
#include "base/errors.h"
#include "base/number_text.h"
#include "base/stop_request.h"
#include "batch/batch_experiment.h"
#include "batch/result_file_reader.h"
#include "batch/run_pool.h"
#include "analysis/replication.h"
#include "analysis/summary_csv.h"
#include "analysis/sweep_chart.h"
#include "batch_parts.h"
#include "controls.h"
#include "draw_view.h"
#include "engine/line_cap.h"
#include "js_values.h"
#include "random/philox_generator.h"
#include "random/random.h"
#include "settings/analysis_check.h"
#include "settings/settings_check.h"
#include "settings/settings_display.h"
#include "window_text.h"

#include <emscripten/bind.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <new>
#include <sys/stat.h>
#include <unistd.h>

namespace {

bool Given(const val& value) { return !value.isUndefined() && !value.isNull(); }

val Option(const val& options, const char* name) { return Given(options) ? options[name] : val::undefined(); }

// A seed as a JS number or BigInt, as tavrel-sim's --seed takes it.
std::uint64_t Seed_of(const val& seed)
{
    if (!Given(seed)) return 0;
    if (seed.typeOf().as<std::string>() == "bigint")
        return static_cast<std::uint64_t>(std::stoull(seed.call<std::string>("toString")));
    return static_cast<std::uint64_t>(seed.as<double>());
}

Streams Streams_of(const val& options)
{
    const val streams = Option(options, "streams");
    return Given(streams) && streams.as<std::string>() == "independent" ? Streams::independent : Streams::sequential;
}

// Collects the messages a run or batch would show in boxes.
class Kept_messages : public Message_sink {
public:
    void Show_message(const std::string& text) override { texts.push_back(text); }
    std::vector<std::string> texts;
};

// The page's shouldStop, asked at the core's own stop polls.
class Stop_question {
public:
    explicit Stop_question(val should_stop) : should_stop(std::move(should_stop)), scope(hook)
    {
        Clear_stop_request();
    }
    ~Stop_question() { Clear_stop_request(); }

private:
    val should_stop;
    const std::function<void()> hook = [this] {
        if (Given(should_stop) && should_stop().as<bool>()) Request_stop();
    };
    Stop_poll_scope scope;
};

class Counted_progress : public Batch_progress {
public:
    explicit Counted_progress(val on_progress) : on_progress(std::move(on_progress)) {}
    void Set_maximum(int count) override { maximum = count; }
    void Advance() override
    {
        ++done;
        if (Given(on_progress)) on_progress(done, maximum);
    }
    int maximum = 0;
    int done = 0;

private:
    val on_progress;
};

// ---------------------------------------------------------------- controls

val Controls()
{
    val rows = val::array();
    for (const Control_row& row : controls) {
        val o = val::object();
        o.set("name", std::string(row.name));
        o.set("holds", std::string(row.holds));
        o.set("defaultText", std::string(row.default_text));
        o.set("kind", std::string(row.text ? "text" : row.checked ? "checked" : "index"));
        rows.call<void>("push", o);
    }
    return rows;
}

const char* Name_of(const std::string Form_texts::*member)
{
    for (const Control_row& row : controls)
        if (row.text == member) return row.name;
    return "";
}

const char* Name_of(bool Form_texts::*member)
{
    for (const Control_row& row : controls)
        if (row.checked == member) return row.name;
    return "";
}

val Sweep_controls()
{
    val rows = val::array();
    for (const Sweep_control& row : sweep_controls) {
        val o = val::object();
        o.set("option", std::string(row.option));
        o.set("label", std::string(row.label));
        o.set("on", std::string(Name_of(row.on)));
        o.set("from", std::string(Name_of(row.from)));
        o.set("to", std::string(Name_of(row.to)));
        o.set("step", std::string(Name_of(row.step)));
        rows.call<void>("push", o);
    }
    return rows;
}

val Default_form_object() { return Form_object(Default_form()); }

// ---------------------------------------------------------------- settings display

using Handler = void (*)(const Form_texts&, Settings_display&);

const std::map<std::string, Handler>& Handlers()
{
    static const std::map<std::string, Handler> handlers = {
        {"Update_rho", Update_rho},
        {"Edit2_exit", Edit2_exit},
        {"Edit3_exit", Edit3_exit},
        {"Edit4_exit", Edit4_exit},
        {"Edit7_exit", Edit7_exit},
        {"Edit9_exit", Edit9_exit},
        {"Edit10_exit", Edit10_exit},
        {"RadioGroup2_click", RadioGroup2_click},
        {"CheckBox1_click", CheckBox1_click},
        {"CheckBox2_click", CheckBox2_click},
        {"RadioButton1_click", RadioButton1_click},
        {"RadioButton2_click", RadioButton2_click},
        {"RadioButton3_click", RadioButton3_click},
    };
    return handlers;
}

val Display(const std::string& handler, const val& controls_given)
{
    const auto found = Handlers().find(handler);
    if (found == Handlers().end()) val::global("TypeError").new_("no settings handler named " + handler).throw_();
    const Form_texts form = Form_of(controls_given);
    Settings_display out;
    val failure = val::null();
    try {
        found->second(form, out);
        if (!out.message.empty()) failure = Failure("refused", out.message, out.undo);
    } catch (...) {
        failure = Current_failure(&form);
    }
    val writes = val::array();
    for (const Control_write& write : out.writes) {
        val w = val::object();
        w.set("control", write.control);
        w.set("kind", std::string(write.kind == Control_write::Kind::Text      ? "text"
                                  : write.kind == Control_write::Kind::Enabled ? "enabled"
                                                                               : "warning"));
        w.set("text", write.text);
        w.set("on", write.on);
        writes.call<void>("push", w);
    }
    val result = val::object();
    result.set("writes", writes);
    result.set("failure", failure);
    return result;
}

// ---------------------------------------------------------------- checks

val Check_of(const val& failure)
{
    val check = val::object();
    check.set("ok", failure.isNull());
    check.set("failure", failure);
    return check;
}

val Check_run(const val& controls_given)
{
    const Form_texts form = Form_of(controls_given);
    Q_params params{};
    try {
        return Check_of(Failure_of(Read_single_run(form, params)));
    } catch (...) {
        return Check_of(Current_failure(&form));
    }
}

class Null_sink : public Message_sink {
public:
    void Show_message(const std::string&) override {}
};

val Check_batch(const val& controls_given)
{
    const Form_texts form = Form_of(controls_given);
    Result_table table;
    Null_sink messages;
    Counted_progress progress{val::undefined()};
    val check = val::null();
    try {
        Tmyexp experiment(form, table, messages, progress);
        const std::string refusal = experiment.ReadSettings();
        check = Check_of(refusal.empty() ? val::null() : Failure("refused", refusal));
    } catch (...) {
        check = Check_of(Current_failure(&form));
    }
    check.set("runs", progress.maximum);
    return check;
}

val Check_confidence(const std::string& text)
{
    Form_texts form = Default_form();
    form.Edit37 = text;
    Analysis_settings settings;
    val result = val::object();
    std::string refusal;
    try {
        refusal = Read_analysis(form, 1, 1.0, settings);
    } catch (const Error& e) {
        refusal = e.what();
    }
    result.set("ok", refusal.empty());
    result.set("message", refusal);
    result.set("confidence", refusal.empty() ? settings.confidence : 0.0);
    return result;
}

// ---------------------------------------------------------------- a single run

// The drawing of the last run drawn with keepPicture; any other run drops it
// (and its memory).
std::unique_ptr<Run_picture> kept_picture;

val Run(const val& controls_given, const val& options)
{
    kept_picture.reset();
    const Form_texts form = Form_of(controls_given);
    Kept_messages messages;
    Result_table table;
    val failure = val::null();
    const val line_cap = Option(options, "lineCapMiB");
    if (Given(line_cap)) Set_line_cap_bytes(static_cast<std::size_t>(line_cap.as<double>()) << 20);
    try {
        Stop_question stop(Option(options, "shouldStop"));
        Q_params params{};
        const Check_result check = Read_single_run(form, params);
        if (!check.ok) {
            failure = Failure_of(check);
        } else {
            const Streams streams = Streams_of(options);
            const val seed = Option(options, "seed");
            if (streams == Streams::sequential && Given(seed)) Rand_seed(static_cast<std::uint32_t>(Seed_of(seed)));
            const bool draw = Given(Option(options, "draw")) && Option(options, "draw").as<bool>();
            std::unique_ptr<Draw_view> view;
            const val keep = Option(options, "keepPicture");
            if (draw && Given(keep) && keep.as<bool>()) kept_picture = std::make_unique<Run_picture>();
            if (draw) view = std::make_unique<Draw_view>(Option(options, "onDraw"), kept_picture.get());
            std::unique_ptr<Philox_generator> philox;
            if (streams == Streams::independent) philox = std::make_unique<Philox_generator>(Seed_of(seed), Run_index(0, 1, 0));
            std::unique_ptr<Q_base> q;
            try {
                q = philox ? std::make_unique<Q_base>(params, Generator(*philox), table, messages, view.get())
                           : std::make_unique<Q_base>(params, table, messages, view.get());
            } catch (const std::bad_alloc&) {
                throw Fatal_error(memory_error_text);
            }
            q->Run(draw);
        }
    } catch (...) {
        failure = Current_failure(&form);
    }
    if (Given(line_cap)) Set_line_cap_bytes(0);  // back to the default
    val result = val::object();
    result.set("ok", failure.isNull());
    result.set("failure", failure);
    result.set("messages", String_array(messages.texts));
    result.set("table", Table_rows(table));
    result.set("tableText", failure.isNull() ? Table_text(table) : std::string());
    return result;
}

// The picture of a view ({columns, range: [from, to] or null for the whole
// run}) of the kept drawing: {xs, ys, edge, range, whole} for the line,
// {bars, edge, range, whole} for the busy chart; null when none is kept.
Picture_view View_of(const val& view, const Picture_extent& whole)
{
    const val range = view["range"];
    const double columns = view["columns"].as<double>();
    if (!Given(range)) return {0, whole.x_max, columns};
    return {range[0].as<double>(), range[1].as<double>(), columns};
}

val Picture_frame(const Picture_view& view, const Picture_extent& whole)
{
    val frame = val::object();
    val range = val::array();
    range.call<void>("push", view.from, view.to);
    frame.set("range", range);
    val extent = val::object();
    extent.set("xMax", whole.x_max);
    extent.set("yMax", whole.y_max);
    frame.set("whole", extent);
    return frame;
}

val Line_picture_of(const val& view_given)
{
    if (!kept_picture) return val::null();
    const Picture_extent whole = kept_picture->Line_whole();
    const Picture_view view = View_of(view_given, whole);
    const Line_picture line = kept_picture->Line(view);
    val picture = Picture_frame(view, whole);
    picture.set("xs", Float64_array(line.xs));
    picture.set("ys", Float64_array(line.ys));
    picture.set("edge", Float64_array(line.edge));
    return picture;
}

val Busy_picture_of(const val& view_given)
{
    if (!kept_picture) return val::null();
    const Picture_extent whole = kept_picture->Busy_whole();
    const Picture_view view = View_of(view_given, whole);
    const Busy_picture busy = kept_picture->Busy(view);
    val picture = Picture_frame(view, whole);
    picture.set("bars", Float64_array(busy.bars));
    picture.set("edge", Float64_array(busy.edge));
    return picture;
}

// ---------------------------------------------------------------- a batch

// The folder a batch writes its file into, in the module's own memory.
void Enter_batch_folder()
{
    mkdir("/batch", 0777);
    chdir("/batch");
}

std::string Take_file(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    in.close();
    std::remove(path.c_str());
    return bytes;
}

const char* Outcome_name(Batch_outcome outcome)
{
    switch (outcome) {
    case Batch_outcome::completed: return "completed";
    case Batch_outcome::refused: return "refused";
    case Batch_outcome::write_failed: return "write_failed";
    }
    return "error";
}

val Batch(const Form_texts& form, const Stream_settings& streams, const val& options, Run_maker maker = {})
{
    Enter_batch_folder();
    Kept_messages messages;
    Result_table table;
    Counted_progress progress(Option(options, "onProgress"));
    Summary_collector summaries;
    const bool want_summary = !Given(Option(options, "summary")) || Option(options, "summary").as<bool>();
    std::string outcome = "error";
    val failure = val::null();
    int runs_made = 0;
    std::string file_name = form.Edit36.empty() ? "Tavrel_data.txt" : form.Edit36;
    try {
        Stop_question stop(Option(options, "shouldStop"));
        std::unique_ptr<Tmyexp> experiment;
        try {
            experiment = std::make_unique<Tmyexp>(form, table, messages, progress, streams);
        } catch (const std::bad_alloc&) {
            throw Fatal_error(tmyexp_memory_error_text);
        }
        experiment->summaries = &summaries;
        experiment->maker = std::move(maker);
        try {
            const Batch_outcome ended = experiment->Run();
            outcome = Outcome_name(ended);
            if (ended == Batch_outcome::refused && !messages.texts.empty()) failure = Failure("refused", messages.texts.back());
        } catch (...) {
            runs_made = experiment->runs_made;
            throw;
        }
        runs_made = experiment->runs_made;
        file_name = experiment->file_name;
    } catch (const Run_stopped& e) {
        outcome = "stopped";
        runs_made = e.runs_made;
        failure = Current_failure(&form);
    } catch (...) {
        failure = Current_failure(&form);
    }
    val result = val::object();
    result.set("outcome", outcome);
    result.set("failure", failure);
    result.set("messages", String_array(messages.texts));
    result.set("runsMade", runs_made);
    result.set("fileName", file_name);
    result.set("file", Bytes(Take_file(file_name)));
    const bool with_reached = summaries.started && summaries.settings.precision.has_value();
    result.set("withReached", with_reached);
    // As tavrel-sim's --summary: the theory's method column with the extended theory.
    result.set("summaryCsv", want_summary && summaries.started
                                 ? Summary_csv(summaries.combinations, with_reached, summaries.settings.extended_theory)
                                 : std::string());
    result.set("summaries", Summaries_array(summaries.combinations));
    return result;
}

val Run_batch(const val& controls_given, const val& options)
{
    const Form_texts form = Form_of(controls_given);
    Stream_settings streams;
    streams.streams = Streams_of(options);
    const val seed = Option(options, "seed");
    if (streams.streams == Streams::sequential) {
        if (Given(seed)) Rand_seed(static_cast<std::uint32_t>(Seed_of(seed)));
    } else {
        streams.seed = Seed_of(seed);
    }
    return Batch(form, streams, options);
}

// Walks the batch as every Worker does (writing nowhere), making the runs of
// its share for real and handing the walk empty ones: every Worker's walk
// then queues the same runs, whatever the runs measure.
val Make_batch_runs(const val& controls_given, const val& options)
{
    Form_texts form = Form_of(controls_given);
    form.Edit36 = "/dev/null";
    const std::uint64_t seed = Seed_of(Option(options, "seed"));
    const std::uint64_t worker = static_cast<std::uint64_t>(Option(options, "worker").as<double>());
    const std::uint64_t workers = std::max<std::uint64_t>(1, static_cast<std::uint64_t>(Option(options, "workers").as<double>()));
    const val on_progress = Option(options, "onProgress");
    const val on_part = Option(options, "onPart");
    std::string part;
    int made = 0;
    Stream_settings streams;
    streams.streams = Streams::independent;
    streams.seed = seed;
    const Run_maker maker = [&](const Q_params& params, std::uint64_t run_index, Run_outcome&) {
        if (run_index % workers != worker) return;
        Run_outcome outcome;
        Make_run(params, seed, Streams::independent, run_index, outcome);
        Append_run(part, run_index, outcome);
        ++made;
        if (Given(on_progress)) on_progress(made);
        if (Given(on_part) && made % 64 == 0) {
            on_part(Bytes(part));
            part.clear();
        }
    };
    Result_table table;
    Null_sink messages;
    Counted_progress progress{val::undefined()};
    try {
        Stop_question stop(Option(options, "shouldStop"));
        Tmyexp experiment(form, table, messages, progress, streams);
        experiment.maker = maker;
        experiment.Run();
    } catch (...) {
        // The assembler meets the same refusal or error in its own walk.
    }
    return Bytes(part);
}

val Assemble_batch(const val& controls_given, const val& options)
{
    const Form_texts form = Form_of(controls_given);
    std::map<std::uint64_t, Run_outcome> runs;
    const val parts = Option(options, "parts");
    if (Given(parts)) {
        const int count = parts["length"].as<int>();
        try {
            for (int i = 0; i < count; ++i) Read_part(Bytes_of(parts[i]), runs);
        } catch (const std::invalid_argument& e) {
            val::global("TypeError").new_(std::string(e.what())).throw_();
        }
    }
    const val missing = Option(options, "missing");
    const bool make_missing = Given(missing) && missing.as<std::string>() == "make";
    Stream_settings streams;
    streams.streams = Streams::independent;
    streams.seed = Seed_of(Option(options, "seed"));
    const std::uint64_t seed = streams.seed;
    const Run_maker maker = [&](const Q_params& params, std::uint64_t run_index, Run_outcome& outcome) {
        const auto found = runs.find(run_index);
        if (found != runs.end()) {
            outcome = std::move(found->second);
            runs.erase(found);
        } else if (make_missing) {
            Make_run(params, seed, Streams::independent, run_index, outcome);
        } else {
            throw Run_stopped();
        }
    };
    return Batch(form, streams, options, maker);
}

// ---------------------------------------------------------------- analysis

val Read_file(const val& bytes, double confidence)
{
    const Read_result read = Read_result_file(Bytes_of(bytes));
    val result = val::object();
    result.set("ok", read.ok);
    result.set("line", read.line);
    result.set("message", read.message);
    std::vector<Combination_summary> summaries;
    if (read.ok) summaries = Summarize(read.combinations, confidence);
    result.set("summaries", Summaries_array(summaries));
    result.set("summaryCsv", read.ok ? Summary_csv(summaries, false) : std::string());
    return result;
}

std::string Summary_csv_of(const val& summaries, bool with_reached)
{
    return Summary_csv(Summaries_of(summaries), with_reached);
}

const char* const parameter_names[] = {"r", "lambda", "k", "mu", "min", "max", "s", "N"};

std::optional<Sweep_parameter> Parameter_of(const val& name)
{
    if (!Given(name)) return std::nullopt;
    const std::string text = name.as<std::string>();
    for (int i = 0; i < 8; ++i)
        if (text == parameter_names[i]) return static_cast<Sweep_parameter>(i);
    val::global("TypeError").new_("no sweep parameter named " + text).throw_();
    return std::nullopt;
}

val Swept(const val& summaries)
{
    std::vector<std::string> names;
    for (const Sweep_parameter parameter : Swept_parameters(Summaries_of(summaries)))
        names.push_back(parameter_names[static_cast<int>(parameter)]);
    return String_array(names);
}

val Measures(const val& summaries) { return String_array(Summary_measures(Summaries_of(summaries))); }

std::string Label_of(const val& name) { return Parameter_label(*Parameter_of(name)); }

val Series(const val& summaries, const std::string& measure, const val& x)
{
    val result = val::array();
    for (const Chart_series& series : Sweep_series(Summaries_of(summaries), measure, Parameter_of(x))) {
        val s = val::object();
        s.set("label", series.label);
        val points = val::array();
        for (const Chart_point& point : series.points) {
            val p = val::object();
            p.set("x", point.x);
            p.set("mean", point.mean);
            p.set("low", Optional_number(point.low));
            p.set("high", Optional_number(point.high));
            p.set("theory", Optional_number(point.theory));
            points.call<void>("push", p);
        }
        s.set("points", points);
        result.call<void>("push", s);
    }
    return result;
}

std::string Number(double value, bool general_form, int precision, const val& digits)
{
    const int d = Given(digits) ? digits.as<int>() : 0;
    try {
        return Number_text(value, general_form ? general(precision) : fixed(precision, d));
    } catch (const Error& e) {
        return e.what();
    }
}

std::string Text_for(const std::string& text, const std::string& language) { return Window_text(text, language == "en"); }

// The summary's Student's t, for the page's own intervals (and the test that
// it is tavrel-sim's to the bit).
val T_quantile_of(double confidence, double degrees)
{
    if (!(degrees >= 1 && degrees <= 1e15 && degrees == static_cast<double>(static_cast<long long>(degrees))))
        return val::null();
    return Optional_number(T_quantile(confidence, static_cast<long long>(degrees)));
}

}  // namespace

EMSCRIPTEN_BINDINGS(tavrel)
{
    using emscripten::function;
    emscripten::constant("version", std::string("2.10"));
    function("controls", &Controls);
    function("sweepControls", &Sweep_controls);
    function("defaultForm", &Default_form_object);
    function("display", &Display);
    function("checkRun", &Check_run);
    function("checkBatch", &Check_batch);
    function("checkConfidence", &Check_confidence);
    function("run_", &Run);
    function("linePicture", &Line_picture_of);
    function("busyPicture", &Busy_picture_of);  // run, runBatch and numberText: optional arguments in web/bindings/module_api.js
    function("runBatch_", &Run_batch);
    function("makeBatchRuns", &Make_batch_runs);
    function("assembleBatch", &Assemble_batch);
    function("readResultFile", &Read_file);
    function("summaryCsv", &Summary_csv_of);
    function("sweptParameters", &Swept);
    function("summaryMeasures", &Measures);
    function("parameterLabel", &Label_of);
    function("sweepSeries", &Series);
    function("numberText_", &Number);
    function("windowText", &Text_for);
    function("tQuantile", &T_quantile_of);
}
