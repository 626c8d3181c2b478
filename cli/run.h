// What tavrel-sim does with its options; the exit status is returned.
#pragma once
#include "base/message_sink.h"
#include "one_line.h"
#include "options.h"

#include <ostream>

// Each message of the window goes to standard error as one line, control
// characters of echoed texts shown as escapes.
class Stream_sink : public Message_sink {
public:
    explicit Stream_sink(std::ostream& stream) : stream(stream) {}
    void Show_message(const std::string& text) override { stream << One_line(text) << '\n' << std::flush; }

private:
    std::ostream& stream;
};

// Refuses a TAVREL_MAX_LINE_MB it cannot read; seeds the generator, then runs
// a single run or a batch. 0 when it went to its end, 2 for a failed check, an
// error or bad options, 1 for a fatal stop, 130 when a stop request (an
// interrupt) ended it, after one line on err; out stays empty unless the status is 0.
int Run_cli(const Cli_options& options, std::ostream& out, std::ostream& err);

// The batch branch (CheckBox3 on); the same statuses.
int Run_batch(const Cli_options& options, std::ostream& out, std::ostream& err);
