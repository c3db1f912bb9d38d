// This thread's text measuring: its measurer (made on first use, or none when
// it cannot be made, never tried again on that thread), its recorded text
// measurements, and the warm-up that makes the measurer before a chart needs it.
// The records are parts of the thread's session (src/host/thread_session.h):
// released when the thread ends, none while or after it ends.
#pragma once

#include <functional>
#include <memory>
#include <set>
#include <string>
#include <string_view>

#include "base/result.h"
#include "src-pptx-com-addin/engine/text/oracle_measurements.h"
#include "platform/clock/clock.h"
#include "src-pptx-com-addin/text/direct_write_measurer.h"

namespace kg::addin::text {

// Where these records write their log lines: level ("INFO", "WARN", "ERROR")
// and message.
using LogSink = std::function<void(std::string_view level, std::string_view message)>;

// The add-in log (write_log).
LogSink addin_log_sink();

// How measurers are made; process-wide, read at each thread's first access.
using MeasurerFactory = std::function<Result<std::unique_ptr<DirectWriteMeasurer>>()>;

// Replaces the factory (tests; the add-in keeps the default, which measures
// with the machine's fonts and registry). Null restores the default.
void set_measurer_factory(MeasurerFactory factory);

// This thread's measurer, made on first access; null when it could not be
// made (a WARN line then, once per thread) or the thread is ending.
DirectWriteMeasurer* thread_measurer(const LogSink& log = addin_log_sink());

// This thread's recorded text measurements (the built-in fixture's), loaded
// on first access; null once the thread is ending.
const chart::text::OracleMeasurements* thread_text_measurements();

// This thread's set of declined workbook keys (a part of its session): a
// new session of PowerPoint starts with none.
struct DeclinedWorkbooks {
    std::set<std::string, std::less<>> keys;
};
// Inserts `key` into this thread's set of declined workbook keys: true when it
// was new. The set lives as long as the thread.
bool note_declined_workbook(std::string_view key);
// This thread's declined workbook keys (the copies the Excel watch no longer
// offers).
std::set<std::string> declined_workbooks();

// Makes this thread's measurer and measures "0" in Arial 10; logs INFO "text
// measurer ready in <ms> ms" or "text measurer unavailable in <ms> ms", with
// the milliseconds rounded to a whole number. Without arguments: the host
// clock and the add-in log (the body of the warm-up timer).
void measurer_warm_up(const platform::Clock& clock, const LogSink& log);
void measurer_warm_up();

}  // namespace kg::addin::text
