/*
 * Logs a slow step and adds every sample to the calling thread's own table, which is a session
 * part and so needs no lock.
 */
#include "src-pptx-com-addin/host/timed_step.h"

#include <cmath>
#include <cstdio>
#include <string>

#include "src-pptx-com-addin/host/log.h"
#include "src-pptx-com-addin/host/thread_session.h"

namespace kg::addin {

PerfTable& perf_table() { return this_thread_part<PerfTable>(); }

void record_perf_sample(std::string_view step, double elapsed_ms) {
    if (elapsed_ms > kSlowStepMs) {
        // Whole milliseconds, halves to even as a fixed-point print rounds.
        char buf[48];
        std::snprintf(buf, sizeof buf, "%.0f", elapsed_ms);
        write_log("INFO", "perf: " + std::string(step) + " took " + buf + " ms");
    }
    PerfTable& t = perf_table();
    ++t.samples;
    // The map's transparent comparison finds a string_view directly; a string for the key is built
    // only on a step's first run.
    auto it = t.steps.find(step);
    if (it == t.steps.end()) it = t.steps.emplace(std::string(step), StepTiming{}).first;
    StepTiming& s = it->second;
    ++s.runs;
    s.total_ms += elapsed_ms;
    s.max_ms = std::fmax(s.max_ms, elapsed_ms);
}

}  // namespace kg::addin
