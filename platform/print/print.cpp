/*
 * Carries a print job from PDF bytes to a receipt or a failure message. print_pdf checks the page
 * sizes, writes a temporary file, builds the job's variables and hands all of it to a PrintSystem,
 * whose run or error it then turns into text for the user. lp_arguments and lp_media translate the
 * same job into options for `lp`, while the listing parser serves the recording system, which
 * keeps its jobs in a folder instead of printing them. The one piece of shared state is the cancel
 * flag, which machine runs watch through its address.
 */
#include "platform/print/print.h"

#include <algorithm>

#include <stdlib.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "base/ascii_text.h"
#include "base/file_read.h"
#include "base/file_replace.h"
#include "base/json.h"
#include "base/utf8.h"

namespace kg::platform {

namespace {

// Invalid sequences replaced by U+FFFD.
std::string to_valid_utf8(std::string_view text) { return is_valid_utf8(text) ? std::string(text) : utf32_to_utf8(utf8_to_utf32(text)); }

// An absent mode and PrinterDefault both give an empty word, so the print program sees no
// difference between them.
std::string duplex_word(const std::optional<DuplexMode>& duplex) {
    if (!duplex) return "";
    switch (*duplex) {
        case DuplexMode::Off: return "off";
        case DuplexMode::LongEdge: return "long-edge";
        case DuplexMode::ShortEdge: return "short-edge";
        case DuplexMode::PrinterDefault: break;
    }
    return "";
}

}  // namespace

PrintJob default_print_job() { return PrintJob{}; }

// The path and the title differ in treatment: the path may hold any bytes and is made valid UTF-8,
// while the title and the printer's name pass as they are. An absent printer becomes an empty
// value, not a missing variable.
std::vector<std::pair<std::string, std::string>> print_job_environment(const PrintJob& job, const std::string& pdf_path) {
    return {
        {"FORGE_PRINT_FILE", to_valid_utf8(pdf_path)},
        {"FORGE_PRINT_PRINTER", job.printer.value_or("")},
        {"FORGE_PRINT_COPIES", std::to_string(job.copies)},
        {"FORGE_PRINT_COLLATE", job.collate ? "1" : "0"},
        {"FORGE_PRINT_DUPLEX", duplex_word(job.duplex)},
        {"FORGE_PRINT_SCALING", job.scaling == PrintScaling::ShrinkToFit ? "shrink-to-fit" : "exact"},
        {"FORGE_PRINT_GRAYSCALE", job.grayscale ? "1" : "0"},
        {"FORGE_PRINT_TITLE", job.title},
    };
}

// "*Office<TAB>2" gives the default printer "Office", two-sided. Without a recognised ending the
// sides stay Unknown and the whole line, less any star, is the name.
PrinterInfo parse_printer_line(std::string_view line) {
    PrinterInfo info;
    std::string_view name = line;
    const std::size_t tab = line.rfind('\t');
    // The tab counts only when exactly one character follows it. Searching from the end lets a
    // name contain tabs of its own.
    if (tab != std::string_view::npos && tab + 2 == line.size()) {
        const char sides = line[tab + 1];
        if (sides == '2' || sides == '1') {
            info.duplex = sides == '2' ? DuplexCapability::TwoSided : DuplexCapability::OneSided;
            name = line.substr(0, tab);
        }
    }
    if (!name.empty() && name.front() == '*') {
        info.is_default = true;
        name.remove_prefix(1);
    }
    info.name = std::string(name);
    return info;
}

std::vector<PrinterInfo> parse_printer_list(std::string_view text) {
    std::vector<PrinterInfo> printers;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        // Without a newline `end` is npos: the line above took all the text that was left, and
        // emptying `text` ends the loop.
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        // A CR LF line end, and one more carriage return after it.
        for (int i = 0; i < 2 && !line.empty() && line.back() == '\r'; ++i) line.remove_suffix(1);
        if (line.empty()) continue;
        printers.push_back(parse_printer_line(line));
    }
    bool seen_default = false;
    for (PrinterInfo& p : printers) {
        // At most one default survives: the first marked printer keeps its mark and later ones
        // lose theirs.
        if (p.is_default && seen_default) p.is_default = false;
        seen_default = seen_default || p.is_default;
    }
    return printers;
}

PrintOutcome print_pdf(PrintSystem& system, std::string_view pdf, const PrintJob& job) {
    // Done before anything is written, so a PDF with a bad page leaves no temporary file behind.
    const auto sheets = pdf_sheets(pdf);
    if (!sheets) return {false, sheets.error().message};
    std::error_code ec;
    const std::filesystem::path folder = std::filesystem::temp_directory_path(ec);
    // mkstemps replaces the six X's inside `name` itself, so from then on `name` is the real path.
    // Its argument 4 is the length of ".pdf", the ending it must leave alone.
    std::string name = ((ec ? std::filesystem::path("/tmp") : folder) / "forge-print-XXXXXX.pdf").string();
    // mkstemps draws a name no file has and creates it for this user alone.
    const int fd = ::mkstemps(name.data(), 4);
    if (fd < 0) return {false, "the print job could not be written: " + std::string(std::strerror(errno))};
    std::size_t written = 0;
    int write_error = 0;
    // A write may take only part of the bytes, so the loop goes on from `written`; one interrupted
    // by a signal is tried again.
    while (written < pdf.size()) {
        const ssize_t n = ::write(fd, pdf.data() + written, pdf.size() - written);
        if (n < 0) {
            if (errno == EINTR) continue;
            write_error = errno;
            break;
        }
        written += static_cast<std::size_t>(n);
    }
    // Closing can report a write failure that came late, so it counts as one, but an earlier error
    // is kept as the real cause. The file is closed before the job starts, so the print program
    // opens a finished file.
    if (::close(fd) != 0 && write_error == 0) write_error = errno;
    if (write_error != 0) {
        std::filesystem::remove(name, ec);
        return {false, "the print job could not be written: " + std::string(std::strerror(write_error))};
    }
    // The job's file goes however the job ends, a print system that throws
    // included (the caller's worker reports that fault).
    struct RemovedAtEnd {
        // A reference is enough: `name` is declared earlier, so it is destroyed after this object.
        const std::string& path;
        ~RemovedAtEnd() {
            std::error_code ignored;
            std::filesystem::remove(path, ignored);
        }
    } job_file{name};
    auto run = system.run_job(job, name, print_job_environment(job, name), *sheets);
    if (!run) {
        // These codes come from the run and choose the wording. Any other code is reported as a
        // spooler that is not available.
        if (run.error().code == "cancelled") return {false, "the print job was cancelled: the program closed"};
        if (run.error().code == "timed_out") return {false, "the print spooler did not answer: " + run.error().message};
        return {false, "the print spooler is not available: " + run.error().message};
    }
    const std::string out = std::string(trim_ascii_space(to_valid_utf8(run->out)));
    if (run->exit_code == 0) return {true, out};
    const std::string err = std::string(trim_ascii_space(to_valid_utf8(run->err)));
    // A refused job explains itself on the error output if it can, then on the standard output;
    // the fixed text is the last resort, so a failure always has a message.
    if (!err.empty()) return {false, err};
    if (!out.empty()) return {false, out};
    return {false, "the print job was refused"};
}

namespace {
// Once set, the flag is never cleared, so cancelling is final: runs started later watch the same
// flag.
std::atomic<bool> g_print_jobs_cancelled{false};
}  // namespace

void cancel_print_jobs() { g_print_jobs_cancelled.store(true); }
const std::atomic<bool>& print_jobs_cancel_flag() { return g_print_jobs_cancelled; }

// A failed listing and a machine without printers look the same to the caller; use printers()
// directly where the difference matters.
std::vector<PrinterInfo> list_printers(PrintSystem& system) {
    auto listed = system.printers();
    return listed ? std::move(*listed) : std::vector<PrinterInfo>{};
}

std::string lp_media(const PaperChoice& choice) {
    switch (choice.source) {
        case PaperSource::Matched: return choice.paper.name;
        case PaperSource::PrinterDefault: return "";
        case PaperSource::Custom: break;
    }
    // CUPS's custom size: width x length in inches.
    const auto inches = [](int hundredths) {
        // 521 gives "5.21" and 1200 gives "12". A remainder below 10 needs its zero, so 105 gives
        // "1.05" and not "1.5". 850 first gives "8.50" and then loses the last zero; one removal
        // is enough, as the remainder is not 0.
        std::string text = std::to_string(hundredths / 100);
        if (const int rest = hundredths % 100; rest != 0) {
            text += '.' + std::string(rest < 10 ? "0" : "") + std::to_string(rest);
            if (text.back() == '0') text.pop_back();
        }
        return text;
    };
    return "Custom." + inches(choice.paper.width) + "x" + inches(choice.paper.height) + "in";
}

std::vector<std::string> lp_arguments(const PrintJob& job, const std::string& pdf_path,
                                      const std::vector<SheetGeometry>& sheets) {
    std::vector<std::string> args;
    // Without a name there is no "-d", which leaves the choice of printer to `lp`.
    if (job.printer && !job.printer->empty()) args.insert(args.end(), {"-d", *job.printer});
    args.insert(args.end(), {"-n", std::to_string(job.copies), "-t", job.title});
    args.insert(args.end(), {"-o", job.collate ? "collate=true" : "collate=false"});
    // Off is sent as an explicit "one-sided", while an absent mode and PrinterDefault send nothing
    // and leave the printer's setting alone.
    if (job.duplex && *job.duplex != DuplexMode::PrinterDefault) {
        const char* sides = *job.duplex == DuplexMode::LongEdge    ? "sides=two-sided-long-edge"
                            : *job.duplex == DuplexMode::ShortEdge ? "sides=two-sided-short-edge"
                                                                   : "sides=one-sided";
        args.insert(args.end(), {"-o", sides});
    }
    if (job.grayscale) args.insert(args.end(), {"-o", "print-color-mode=monochrome"});
    if (!sheets.empty()) {
        // One paper for the job: the first page's. The printer's own paper
        // stands in for shrinking to fit (CUPS always has one).
        const std::optional<PaperSize> printer_default = PaperSize{"", 0, 0};
        // With a default given, choose_paper cannot fail here. Its 0 x 0 size is never used:
        // lp_media answers "" for the printer's own paper, and then no "media" option is added.
        if (auto paper = choose_paper(cups_paper_sizes(), sheets.front(), job.scaling, printer_default)) {
            if (const std::string media = lp_media(*paper); !media.empty()) args.insert(args.end(), {"-o", "media=" + media});
        }
    }
    args.insert(args.end(), {"-o", job.scaling == PrintScaling::ShrinkToFit ? "print-scaling=auto-fit" : "print-scaling=none"});
    // "--" ends the options: a file name never reads as one.
    args.insert(args.end(), {"--", pdf_path});
    return args;
}

Result<ProgramRun> RecordingPrintSystem::run_job(const PrintJob&, const std::string& pdf_path,
                                                 const std::vector<std::pair<std::string, std::string>>& environment,
                                                 const std::vector<SheetGeometry>&) {
    std::error_code ec;
    // The error is not looked at here; if the folder is missing, writing the copy below fails and
    // reports it.
    std::filesystem::create_directories(folder_, ec);
    std::size_t number = 1;
    {
        // The number follows from the log's length: no log gives job 1, two lines give job 3. The
        // inner block closes the log before it is opened again for appending.
        std::ifstream log(folder_ + "/jobs.jsonl");
        std::string line;
        while (std::getline(log, line)) ++number;
    }
    const std::string copy = folder_ + "/job-" + std::to_string(number) + ".pdf";
    std::ifstream in(pdf_path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    if (auto kept = replace_file(copy, bytes.str()); !kept) return Error{"launch_failed", copy + ": " + kept.error().message};
    Json env = Json::object();
    // print_pdf deletes its temporary file when the job ends, so the log names the kept copy
    // instead.
    for (const auto& [name, value] : environment) env[name] = name == "FORGE_PRINT_FILE" ? Json(copy) : Json(value);
    std::ofstream log(folder_ + "/jobs.jsonl", std::ios::binary | std::ios::app);
    log << dump_compact(Json{{"environment", env}, {"job", number}}) << "\n";
    // Flushing brings out a failed open or write before the job is reported as recorded.
    if (!log.flush()) return Error{"launch_failed", folder_ + "/jobs.jsonl: cannot be written"};
    return ProgramRun{0, "recorded job " + std::to_string(number) + "\n", ""};
}

Result<std::vector<PrinterInfo>> RecordingPrintSystem::printers() {
    // A listing is a few lines: a file past 64 KiB, or a device or FIFO in
    // its place, lists no printer.
    const auto listing = read_file_within(folder_ + "/printers.txt", std::size_t{1} << 16);
    // An unreadable listing is a success with no printers, not an error.
    if (!listing.ok()) return std::vector<PrinterInfo>{};
    return parse_printer_list(to_valid_utf8(*listing));
}

}  // namespace kg::platform
