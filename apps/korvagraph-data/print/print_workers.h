// The print workers: each job spools on a "print-submit" thread of its own
// and each printer listing runs on a "print-discovery" thread; both return
// at once with the channel the worker answers once. The running jobs are
// kept in a registry that the program's exit joins.
#pragma once

#include <string>

#include "components/ui-desktop/printing/print_panel.h"
#include "platform/print/print.h"

namespace kg::data {

// The job's settings made a print job: "CellForge document", copies 1..999
// (0 prints one), shrink-to-fit, collated.
platform::PrintJob print_job_of(const sheet::ui::PrinterJobSettings& settings);

sheet::ui::PrintOutcomeReceiver print_submitter(platform::PrintSystem& system, std::string pdf,
                                                const sheet::ui::PrinterJobSettings& settings);
sheet::ui::PrinterListReceiver printer_discovery(platform::PrintSystem& system);

// How long the exit waits for the jobs still spooling: a job's print run
// ends within its own time limit, so the exit sees it end (and the program
// never ends under a job being spooled); the margin covers writing and
// removing the job's file around the run.
inline constexpr int kExitPrintWaitMs = platform::kPrintTimeLimitMs + 10000;

// The exit step: joins the running print jobs, in the order they started,
// waiting up to `time_limit_ms` in all; a job still running past that (a
// print system without a time limit of its own) is left, logged as an
// error. True when every job was joined.
bool join_print_workers(int time_limit_ms = kExitPrintWaitMs);

}  // namespace kg::data
