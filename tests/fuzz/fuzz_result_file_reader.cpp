// The reader of earlier result files: any bytes give the blocks or the line at fault, and the summary of what was read.
#include "base/errors.h"
#include "fuzz_check.h"
#include "batch/result_file_reader.h"
#include "engine/run_measures.h"
#include "analysis/summary_csv.h"

#include <cmath>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    try {
        const Read_result read = Read_result_file(bytes);
        if (!read.ok) {
            FUZZ_CHECK(read.line >= 1, read.message);
            Check_message(read.message);
            return 0;
        }
        for (const Read_combination& combination : read.combinations)
            for (const Run_measures& trial : combination.trials)
                for (const Measure_value& measure : Measure_values(trial)) FUZZ_CHECK(std::isfinite(measure.value), measure.name);
        const std::string csv = Summary_csv(Summarize(read.combinations, 0.95), false);
        size_t begin = 0;
        for (size_t end; begin < csv.size(); begin = end + 1) {
            end = csv.find_first_of(",\n", begin);
            if (end == std::string::npos) end = csv.size();
            Check_number_text(csv.substr(begin, end - begin));
        }
    } catch (const Error& e) {
        Check_message(e.what());
    }
    return 0;
}
