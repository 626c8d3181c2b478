// What the batch benchmarks share: a message sink and a progress bar that
// drop everything, and the form of a batch of many trials into a real file.
#pragma once
#include "batch/batch_progress.h"
#include "controls.h"
#include "base/message_sink.h"

#include <string>

class Null_sink : public Message_sink {
public:
    void Show_message(const std::string&) override {}
};

class Null_progress : public Batch_progress {
public:
    void Set_maximum(int) override {}
    void Advance() override {}
};

// The settings page's defaults as a batch of `trials` runs to end_time, written to file.
inline Form_texts Batch_form(int trials, const std::string& end_time, const std::string& file)
{
    Form_texts form = Default_form();
    form.CheckBox3 = true;
    form.Edit35 = std::to_string(trials);
    form.Edit6 = end_time;
    form.Edit36 = file;
    return form;
}

// The same batch of M/M/1 at lambda = 0.8, mu = 1: rho = 0.8.
inline Form_texts Mm1_batch_form(int trials, const std::string& end_time, const std::string& file)
{
    Form_texts form = Batch_form(trials, end_time, file);
    form.Edit2 = "0.8";
    form.Edit3 = "1";
    form.Edit1 = "1";
    form.Edit10 = "1";  // Erlang of order 1 runs as exponential service
    return form;
}
