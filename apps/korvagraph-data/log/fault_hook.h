// The program's last word on a failure nothing caught: an exception that
// escapes a thread (the main one or any other) ends the process through
// the standard library's terminate, and the hook installed here reports it
// first: "internal error: " and what failed (the exception's message, the
// thread and the place it was thrown from), then the backtrace. It is
// logged at ERROR under the target `korvagraph_data` (so it reaches the
// log file as well as standard error) where the log takes such records,
// else written to standard error as "cellforge: " and the text.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace kg::data {

// Installs the hook; the first call takes effect.
void install_fault_hook();

// Reports a failure as the hook does: logged at ERROR, or the line on
// standard error where the log does not take it.
void report_fault(std::string_view description, const std::vector<std::string>& backtrace = {});

// The report of a failure: "internal error: " + the description, then a
// line feed and the backtrace when there is one.
std::string fault_report(std::string_view description, const std::vector<std::string>& backtrace);

// The description of the failure being handled (the exception in flight,
// its type and message, the thread it escaped from and the frame that threw
// it, as far as the backtrace names it).
std::string current_failure_description(const std::vector<std::string>& backtrace);

// The calling thread's stack, one frame a line (the innermost first); in a
// failure's hook, from the frame that threw.
std::vector<std::string> capture_backtrace();

}  // namespace kg::data
