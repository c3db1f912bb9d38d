/*
 * Exercises the print layer from plain text up to real processes. The first tests check pure
 * functions: printer listings parsed into PrinterInfo, and a PrintJob turned into environment
 * pairs or lp arguments. The middle ones drive print_pdf and list_printers through a PrintSystem,
 * first a scripted one that reports what it saw, then the recording one working in a temporary
 * folder. The last group starts a real shell through run_program_limited to check added variables,
 * the time limit and cancelling.
 */
#include "platform/print/print.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "base/json.h"
#include "base/test_files.h"

namespace kg::platform {
namespace {

namespace fs = std::filesystem;

// A leading star marks the default printer, and a final tab with exactly 1 or 2 gives the sides.
// Any other ending stays in the name, so "Lab\t3" keeps its tab and digit and its sides are
// Unknown.
TEST(PrinterListing, LinesGiveNameDefaultAndSides) {
    struct Case {
        const char* line;
        PrinterInfo want;
    } cases[] = {
        {"*Office\t2", {"Office", true, DuplexCapability::TwoSided}},
        {"Lab\t1", {"Lab", false, DuplexCapability::OneSided}},
        {"Lab\t3", {"Lab\t3", false, DuplexCapability::Unknown}},
        {"Lab\t22", {"Lab\t22", false, DuplexCapability::Unknown}},
        {"Plain name", {"Plain name", false, DuplexCapability::Unknown}},
        {"*", {"", true, DuplexCapability::Unknown}},
    };
    for (const Case& c : cases) EXPECT_EQ(parse_printer_line(c.line), c.want) << c.line;
}

TEST(PrinterListing, SkipsEmptyLinesStripsLineEndsAndKeepsOneDefault) {
    // Four traps in one text: lines holding nothing but line ends give no printer, both carriage
    // returns after "*B\t2" must go before the sides can be read, the second star loses to the
    // first, and the last line has no newline.
    const auto printers = parse_printer_list("*A\t1\r\n\r\n\n*B\t2\r\r\nC\t1");
    ASSERT_EQ(printers.size(), 3u);
    EXPECT_EQ(printers[0], (PrinterInfo{"A", true, DuplexCapability::OneSided}));
    EXPECT_EQ(printers[1], (PrinterInfo{"B", false, DuplexCapability::TwoSided}));
    EXPECT_EQ(printers[2].name, "C");
}

TEST(PrintEnvironment, NamesEveryValueOfTheJob) {
    PrintJob job = default_print_job();
    EXPECT_EQ(job.title, "Forge");
    const auto defaults = print_job_environment(job, "/tmp/a.pdf");
    // The order of the pairs is part of what is compared, and the checks further down rely on it:
    // index 1 is the printer, 2 the copies, 4 the duplex mode, 5 the scaling and 6 grayscale.
    const std::vector<std::pair<std::string, std::string>> want_defaults = {
        {"FORGE_PRINT_FILE", "/tmp/a.pdf"}, {"FORGE_PRINT_PRINTER", ""},      {"FORGE_PRINT_COPIES", "1"},
        {"FORGE_PRINT_COLLATE", "1"},       {"FORGE_PRINT_DUPLEX", ""},       {"FORGE_PRINT_SCALING", "exact"},
        {"FORGE_PRINT_GRAYSCALE", "0"},     {"FORGE_PRINT_TITLE", "Forge"}};
    EXPECT_EQ(defaults, want_defaults);
    // The quotes must come out unchanged: values are passed as they are, with no escaping.
    job.printer = "Lab \"2\"";
    job.copies = 3;
    job.duplex = DuplexMode::ShortEdge;
    job.scaling = PrintScaling::ShrinkToFit;
    job.grayscale = true;
    const auto env = print_job_environment(job, "/tmp/a.pdf");
    EXPECT_EQ(env[1].second, "Lab \"2\"");
    EXPECT_EQ(env[2].second, "3");
    EXPECT_EQ(env[4].second, "short-edge");
    EXPECT_EQ(env[5].second, "shrink-to-fit");
    EXPECT_EQ(env[6].second, "1");
    // Off and PrinterDefault must stay distinct: "off" asks for one side, while the empty value
    // leaves the choice to the printer.
    job.duplex = DuplexMode::Off;
    EXPECT_EQ(print_job_environment(job, "x")[4].second, "off");
    job.duplex = DuplexMode::PrinterDefault;
    EXPECT_EQ(print_job_environment(job, "x")[4].second, "");
}

TEST(LpArguments, EachValueIsItsOwnArgumentAndTheFileFollowsTheEndOfOptions) {
    PrintJob job = default_print_job();
    // The file name starts with a dash, so without the "--" before it lp would read it as an
    // option. No printer and no duplex mode are set, and neither "-d" nor "sides=" appears.
    EXPECT_EQ(lp_arguments(job, "-x.pdf"),
              (std::vector<std::string>{"-n", "1", "-t", "Forge", "-o", "collate=true", "-o", "print-scaling=none", "--",
                                        "-x.pdf"}));
    // Shell characters in a printer name must arrive as one unchanged argument after "-d".
    job.printer = "Lab; rm -rf ~";
    job.copies = 2;
    job.duplex = DuplexMode::LongEdge;
    job.grayscale = true;
    job.scaling = PrintScaling::ShrinkToFit;
    EXPECT_EQ(lp_arguments(job, "/t/f.pdf"),
              (std::vector<std::string>{"-d", "Lab; rm -rf ~", "-n", "2", "-t", "Forge", "-o", "collate=true", "-o",
                                        "sides=two-sided-long-edge", "-o", "print-color-mode=monochrome", "-o",
                                        "print-scaling=auto-fit", "--", "/t/f.pdf"}));
    job.duplex = DuplexMode::Off;
    // Index 9 counts on the printer still being set: "-d" and its name take 0 and 1, copies 2 and
    // 3, title 4 and 5, collate 6 and 7, and the sides option 8 and 9.
    EXPECT_EQ(lp_arguments(job, "f")[9], "sides=one-sided");
}

TEST(LpArguments, ThePaperOfTheFirstSheet) {
    // Sizes are in units of 96 to the inch: 816 by 1056 is 8.5 by 11 inches, and 500 by 700 is
    // 5.21 by 7.29, the numbers in the custom media name. Landscape Letter must still be named
    // Letter, and a second sheet of another size must not change the paper.
    const std::vector<SheetGeometry> a4_then_letter = {*sheet_geometry(793.7, 1122.5), *sheet_geometry(816, 1056)};
    const std::vector<SheetGeometry> odd = {*sheet_geometry(500, 700)};
    const std::vector<SheetGeometry> landscape_letter = {*sheet_geometry(1056, 816)};
    struct Case {
        const std::vector<SheetGeometry>* sheets;
        PrintScaling scaling;
        std::vector<std::string> want_tail;
    } cases[] = {
        {&a4_then_letter, PrintScaling::Exact, {"-o", "media=A4", "-o", "print-scaling=none", "--", "f"}},
        {&landscape_letter, PrintScaling::ShrinkToFit, {"-o", "media=Letter", "-o", "print-scaling=auto-fit", "--", "f"}},
        {&odd, PrintScaling::Exact, {"-o", "media=Custom.5.21x7.29in", "-o", "print-scaling=none", "--", "f"}},
        // Shrinking to fit a size CUPS does not name: the printer's own paper.
        {&odd, PrintScaling::ShrinkToFit, {"-o", "collate=true", "-o", "print-scaling=auto-fit", "--", "f"}},
    };
    // Only the end of the argument list is compared, as long as want_tail. The last case therefore
    // starts its tail at "collate=true", which shows that no media option stands between it and
    // the scaling. The size check comes first because stepping back further than the list is long
    // would be undefined.
    for (const Case& c : cases) {
        PrintJob job = default_print_job();
        job.scaling = c.scaling;
        const auto args = lp_arguments(job, "f", *c.sheets);
        ASSERT_GE(args.size(), c.want_tail.size());
        EXPECT_EQ(std::vector<std::string>(args.end() - static_cast<long>(c.want_tail.size()), args.end()), c.want_tail)
            << c.want_tail[1];
    }
}

// A print system whose print program answers as told, and that notes the
// file it was given.
class ScriptedSystem final : public PrintSystem {
public:
    Result<ProgramRun> answer = ProgramRun{0, "", ""};
    // Checked after the file has been read, so seen_path and seen_bytes are filled on the throwing
    // path too.
    bool throws = false;  // a driver fault
    std::string seen_path;
    std::string seen_bytes;
    Result<ProgramRun> run_job(const PrintJob&, const std::string& path,
                               const std::vector<std::pair<std::string, std::string>>&,
                               const std::vector<SheetGeometry>&) override {
        seen_path = path;
        // The bytes are read during the call because print_pdf removes the file before it returns.
        std::ifstream in(path, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        seen_bytes = text.str();
        if (throws) throw std::runtime_error("driver fault");
        return answer;
    }
    // Fails on every call, so that the test can see list_printers turn an error into an empty
    // list.
    Result<std::vector<PrinterInfo>> printers() override { return Error{"listing_failed", "no"}; }
};

// The message is trimmed and chosen by outcome: output on exit code 0; otherwise error output,
// then output, then a fixed sentence. A run that gave an Error instead of an exit code gets a
// prefix that tells a spooler that could not start from one that did not answer.
TEST(PrintPdf, OutcomesAndTheTemporaryFileGoneOnEveryPath) {
    struct Case {
        Result<ProgramRun> run;
        PrintOutcome want;
    } cases[] = {
        {ProgramRun{0, "  spooled 2 sheet(s)\r\n", ""}, {true, "spooled 2 sheet(s)"}},
        {ProgramRun{0, "", ""}, {true, ""}},
        {ProgramRun{1, "out", " no paper \n"}, {false, "no paper"}},
        {ProgramRun{1, " out ", ""}, {false, "out"}},
        {ProgramRun{1, "", ""}, {false, "the print job was refused"}},
        {Error{"launch_failed", "lp: No such file"}, {false, "the print spooler is not available: lp: No such file"}},
        {Error{"timed_out", "lp did not end within 120 s"}, {false, "the print spooler did not answer: lp did not end within 120 s"}},
    };
    for (Case& c : cases) {
        ScriptedSystem system;
        system.answer = c.run;
        EXPECT_EQ(print_pdf(system, "%PDF-1.4 bytes", default_print_job()), c.want);
        EXPECT_EQ(system.seen_bytes, "%PDF-1.4 bytes");
        EXPECT_TRUE(fs::path(system.seen_path).filename().string().starts_with("forge-print-"));
        EXPECT_EQ(fs::path(system.seen_path).extension(), ".pdf");
        EXPECT_FALSE(fs::exists(system.seen_path)) << system.seen_path;
    }
    // A print system that throws passes its fault on, the file gone.
    ScriptedSystem throwing;
    throwing.throws = true;
    EXPECT_THROW(print_pdf(throwing, "%PDF-1.4 bytes", default_print_job()), std::runtime_error);
    EXPECT_EQ(throwing.seen_bytes, "%PDF-1.4 bytes");
    EXPECT_FALSE(fs::exists(throwing.seen_path)) << throwing.seen_path;
    ScriptedSystem failing;
    EXPECT_TRUE(list_printers(failing).empty());
    // A page past 128 inches never reaches the print system.
    ScriptedSystem unused;
    // PDF lengths are 72 to the inch, so 9300 is about 129.2 inches, just past the limit of 9216
    // units. The empty seen_path below proves that run_job was not called.
    EXPECT_EQ(print_pdf(unused, "%PDF /MediaBox [0 0 612 9300]", default_print_job()),
              (PrintOutcome{false, "the PDF sheet dimensions are invalid or exceed 128 inches"}));
    EXPECT_TRUE(unused.seen_path.empty());
}

TEST(RecordingPrintSystem, RecordsEachJobWithItsVariablesAndACopyOfThePdf) {
    const kg::test_files::TempFolder folder("kg-print-test");
    RecordingPrintSystem system(folder.string());
    EXPECT_TRUE(list_printers(system).empty());
    // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
    // file before the listing reads it.
    std::ofstream(folder / "printers.txt") << "Lab\t1\n*Office\t2\n";
    EXPECT_EQ(list_printers(system), (std::vector<PrinterInfo>{{"Lab", false, DuplexCapability::OneSided},
                                                               {"Office", true, DuplexCapability::TwoSided}}));
    PrintJob job = default_print_job();
    job.printer = "Office";
    job.copies = 2;
    EXPECT_EQ(print_pdf(system, "%PDF one", job), (PrintOutcome{true, "recorded job 1"}));
    EXPECT_EQ(print_pdf(system, "%PDF two", default_print_job()), (PrintOutcome{true, "recorded job 2"}));
    // The log holds one JSON object per line, so the first line is job 1.
    std::ifstream log(folder / "jobs.jsonl");
    std::string first;
    std::getline(log, first);
    const auto line = parse_json(first);
    ASSERT_TRUE(line);
    const Json& env = (*line)["environment"];
    EXPECT_EQ(env["FORGE_PRINT_PRINTER"], "Office");
    EXPECT_EQ(env["FORGE_PRINT_COPIES"], "2");
    // The logged file is the kept copy in the folder, not the temporary file print_pdf wrote,
    // which is gone by now.
    EXPECT_EQ(env["FORGE_PRINT_FILE"], (folder / "job-1.pdf").string());
    std::ifstream copy(folder / "job-2.pdf");
    std::string bytes;
    std::getline(copy, bytes);
    EXPECT_EQ(bytes, "%PDF two");
}

TEST(RunProgramLimited, AddsVariablesAndEndsAProgramPastItsTimeLimit) {
    const std::string sh = find_program_on_path("sh");
    ASSERT_FALSE(sh.empty());
    auto run = run_program_limited(LaunchRequest{sh, {"-c", "printf '%s' \"$FORGE_PRINT_TITLE\""}, {}, 0},
                                   RunLimits{{{"FORGE_PRINT_TITLE", "a b"}}, 10000, nullptr});
    ASSERT_TRUE(run);
    EXPECT_EQ(run->out, "a b");
    // With exec the shell becomes the sleeping program, so the kill reaches the sleeper itself and
    // no grandchild is left holding the pipes open.
    auto hung = run_program_limited(LaunchRequest{sh, {"-c", "exec sleep 30"}, {}, 0}, RunLimits{{}, 200, nullptr});
    ASSERT_FALSE(hung);
    EXPECT_EQ(hung.error().code, "timed_out");
    // A program the closing program cancels ends long before its limit.
    const std::atomic<bool> closing{true};
    auto cancelled = run_program_limited(LaunchRequest{sh, {"-c", "exec sleep 300"}, {}, 0},
                                         RunLimits{{}, kPrintTimeLimitMs, &closing});
    ASSERT_FALSE(cancelled);
    EXPECT_EQ(cancelled.error().code, "cancelled");
}

// The stand-in's printers file is read no further than a listing can be,
// even when it is a device that never ends.
TEST(RecordingPrintSystem, ReadsNoMoreOfThePrintersFileThanAListing) {
    const kg::test_files::TempFolder folder("kg-print-test");
    // The device yields zero bytes without end and without a newline. An unbounded read would not
    // return, and a bounded one holds a single line, hence at most one printer.
    fs::create_symlink("/dev/zero", folder / "printers.txt");
    RecordingPrintSystem system(folder.string());
    EXPECT_LE(list_printers(system).size(), 1u);
}

}  // namespace
}  // namespace kg::platform
