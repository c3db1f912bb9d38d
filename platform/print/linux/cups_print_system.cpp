// Printing on Linux through CUPS's command-line clients: `lp` spools a job
// (every value its own argument, never through a shell), `lpstat` lists the
// destinations and names the default one. Both run with the C locale, so
// their answers read the same on every machine, and within a time limit.
#include <cstdlib>

#include "platform/print/print.h"

namespace kg::platform {

namespace {

// Takes the variables by value, so the caller's list stays as it was, and adds LC_ALL after them.
// The cancel flag is handed over by address: it lives as long as the program, so setting it can
// reach a run that has already started.
RunLimits limits_of(std::vector<std::pair<std::string, std::string>> environment, int time_limit_ms) {
    environment.emplace_back("LC_ALL", "C");
    RunLimits limits;
    limits.environment = std::move(environment);
    limits.time_limit_ms = time_limit_ms;
    limits.cancel = &print_jobs_cancel_flag();
    return limits;
}

// Empty lines are dropped, so "a\r\n\nb" gives "a" and "b". A last line without a newline still
// counts: `end` becomes the text's size and `start` then passes it, which ends the loop.
std::vector<std::string> lines_of(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(start, end - start);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (!line.empty()) lines.push_back(std::move(line));
        start = end + 1;
    }
    return lines;
}

class CupsPrintSystem final : public PrintSystem {
public:
    Result<ProgramRun> run_job(const PrintJob& job, const std::string& pdf_path,
                               const std::vector<std::pair<std::string, std::string>>& environment,
                               const std::vector<SheetGeometry>& sheets) override {
        const std::string lp = find_program_on_path("lp");
        if (lp.empty()) return Error{"launch_failed", "lp was not found (install cups-client)"};
        return run_program_limited(LaunchRequest{lp, lp_arguments(job, pdf_path, sheets), {}, CREATE_NO_WINDOW},
                                   limits_of(environment, kPrintTimeLimitMs));
    }

    Result<std::vector<PrinterInfo>> printers() override {
        const std::string lpstat = find_program_on_path("lpstat");
        if (lpstat.empty()) return Error{"launch_failed", "lpstat was not found (install cups-client)"};
        auto names = run_program_limited(LaunchRequest{lpstat, {"-e"}, {}, CREATE_NO_WINDOW}, limits_of({}, kListingTimeLimitMs));
        if (!names) return names.error();
        if (names->exit_code != 0) return Error{"listing_failed", names->err};
        // "system default destination: NAME" (none when no default is set).
        std::string default_name;
        // A failure here is tolerated, unlike one in the listing above: the printers are still
        // returned, just with none marked as the default.
        if (auto d = run_program_limited(LaunchRequest{lpstat, {"-d"}, {}, CREATE_NO_WINDOW}, limits_of({}, kListingTimeLimitMs));
            d && d->exit_code == 0) {
            const std::string marker = "system default destination: ";
            for (const std::string& line : lines_of(d->out))
                if (line.starts_with(marker)) default_name = line.substr(marker.size());
        }
        std::vector<PrinterInfo> printers;
        // `lpstat -e` prints names alone, so what a printer can do on both sides stays Unknown.
        for (const std::string& name : lines_of(names->out))
            printers.push_back(PrinterInfo{name, !default_name.empty() && name == default_name, DuplexCapability::Unknown});
        return printers;
    }
};

}  // namespace

PrintSystem& machine_print_system() {
    // Chosen once, on the first call; a later change to the variable has no effect. Only an
    // absolute path selects the recording system, so an empty or relative value falls through to
    // CUPS. The object is never deleted, so the reference stays valid until the process ends.
    static PrintSystem* system = [] () -> PrintSystem* {
        const char* stand_in = std::getenv("KORVAGRAPH_PRINT_STAND_IN");
        if (stand_in && *stand_in == '/') return new RecordingPrintSystem(stand_in);
        return new CupsPrintSystem();
    }();
    return *system;
}

}  // namespace kg::platform
