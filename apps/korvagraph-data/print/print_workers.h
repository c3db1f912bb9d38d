// The print workers: each job spools on a "print-submit" thread of its own
// and each printer listing runs on a "print-discovery" thread; both return
// at once with the channel the worker answers once. The running jobs are
// kept in a registry that the program's exit waits on, for a limited time.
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

// The exit step: waits for the running print jobs up to `time_limit_ms` in
// all, then leaves the ones still spooling (each has its own time limit);
// true when every job ended in time.
bool join_print_workers(int time_limit_ms);

}  // namespace kg::data
