// Printing a finished PDF and listing the machine's printers. A job's
// parameters travel to the print program as the FORGE_PRINT_* variables
// (and, for a back end that needs them, as separate arguments: never through
// a shell). Every run of the print program has a time limit, so a hung
// spooler never keeps a caller waiting for ever.
#pragma once

#include <atomic>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/result.h"
#include "platform/print/page_geometry.h"
#include "platform/process/process.h"

namespace kg::platform {

// Two-sided printing; PrinterDefault keeps the driver's own setting.
enum class DuplexMode : std::uint8_t { Off = 0, LongEdge = 1, ShortEdge = 2, PrinterDefault = 255 };

// What a printer can do on both sides.
enum class DuplexCapability : std::uint8_t { OneSided = 0, TwoSided = 1, Unknown = 2 };

struct PrinterInfo {
    std::string name;
    bool is_default = false;
    DuplexCapability duplex = DuplexCapability::Unknown;
    friend bool operator==(const PrinterInfo&, const PrinterInfo&) = default;
};

struct PrintJob {
    std::string title = "Forge";            // the spooler's document name
    std::optional<std::string> printer;     // absent or empty: the default printer
    std::uint32_t copies = 1;
    bool collate = true;
    PrintScaling scaling = PrintScaling::Exact;
    bool grayscale = false;
    std::optional<DuplexMode> duplex;       // absent: the printer's own setting
};

PrintJob default_print_job();

// A job's outcome: the receipt (the print program's trimmed output, may be
// empty) or a failure message.
struct PrintOutcome {
    bool ok = false;
    std::string text;
    friend bool operator==(const PrintOutcome&, const PrintOutcome&) = default;
};

// The eight FORGE_PRINT_* variables of a job whose PDF is at `pdf_path`, in
// the order they are set.
std::vector<std::pair<std::string, std::string>> print_job_environment(const PrintJob& job, const std::string& pdf_path);

// The printer listing: one line per printer, "*" first on the default one,
// the name, a TAB, then "2" (two-sided) or "1".
std::vector<PrinterInfo> parse_printer_list(std::string_view text);
PrinterInfo parse_printer_line(std::string_view line);

// Time limits of the print program's runs.
inline constexpr int kPrintTimeLimitMs = 120000;
inline constexpr int kListingTimeLimitMs = 15000;

// The machine's printing service: runs one job on a PDF already written to
// a file, and lists the printers.
class PrintSystem {
public:
    virtual ~PrintSystem() = default;
    // The print program's run (exit code and output). Errors: "launch_failed"
    // when it cannot be started, "timed_out" past the time limit.
    // `sheets` are the PDF's pages (empty when their sizes are unknown).
    virtual Result<ProgramRun> run_job(const PrintJob& job, const std::string& pdf_path,
                                       const std::vector<std::pair<std::string, std::string>>& environment,
                                       const std::vector<SheetGeometry>& sheets) = 0;
    // The printers in listing order; an error when the listing failed.
    virtual Result<std::vector<PrinterInfo>> printers() = 0;
};

// Prints one PDF: checks its pages' sizes (kInvalidSheetMessage), writes it to a new temporary file ("forge-print-XXXXXX.pdf"),
// runs the job and deletes the file on every path.
PrintOutcome print_pdf(PrintSystem& system, std::string_view pdf, const PrintJob& job);

// Ends every print job still running (the program is closing): their
// spooler processes are killed and their temporary files removed as the
// jobs return. The flag the machine's print system watches.
void cancel_print_jobs();
const std::atomic<bool>& print_jobs_cancel_flag();
// The printers; empty on any failure.
std::vector<PrinterInfo> list_printers(PrintSystem& system);

// A stand-in for machines without a print system (and tests): each job adds
// one JSON line to "<folder>/jobs.jsonl" with its FORGE_PRINT_* variables
// and the name of a copy of its PDF ("<folder>/job-<n>.pdf"), and answers
// "recorded job <n>"; the printers are read from "<folder>/printers.txt" in
// the listing format (none without it).
class RecordingPrintSystem final : public PrintSystem {
public:
    explicit RecordingPrintSystem(std::string folder) : folder_(std::move(folder)) {}
    Result<ProgramRun> run_job(const PrintJob& job, const std::string& pdf_path,
                               const std::vector<std::pair<std::string, std::string>>& environment,
                               const std::vector<SheetGeometry>& sheets) override;
    Result<std::vector<PrinterInfo>> printers() override;

private:
    std::string folder_;
};

// The arguments of CUPS's `lp` for a job: each value its own argument. The
// paper ("media") is chosen for the first sheet among CUPS's sizes (none:
// the printer's default, when shrinking to fit without a match); a page is
// printed at its own size ("print-scaling=none") or shrunk to fit, never
// enlarged ("print-scaling=auto-fit").
std::vector<std::string> lp_arguments(const PrintJob& job, const std::string& pdf_path,
                                      const std::vector<SheetGeometry>& sheets = {});
// The `media` value of a paper choice ("" for the printer's default).
std::string lp_media(const PaperChoice& choice);

// The machine's: the recording stand-in in the folder that
// KORVAGRAPH_PRINT_STAND_IN names, else the system's (Linux: CUPS through
// `lp` and `lpstat`).
PrintSystem& machine_print_system();

}  // namespace kg::platform
