// Loading and saving workbook files: the old file survives a failed save, and
// a damaged file gives the reader's positioned message.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>

#include "base/mapped_file.h"
#include "base/test_files.h"
#include "components/engine/io/workbook_file.h"
#include "components/engine/io/workbook_json.h"
#include "components/engine/tests/command_test_support.h"
#include "components/model/workbook/charts.h"

namespace kg::sheet::io {
namespace {

namespace fs = std::filesystem;

using TempDir = kg::test_files::TempFolder;

using kg::test_files::slurp;

// While set, each file mapped for an open is cut to half its size before it
// is read, as another program shortening it would.
std::string g_file_to_cut;
void cut_mapped_file_to_half(int, std::size_t size) {
    if (::truncate(g_file_to_cut.c_str(), static_cast<off_t>(size / 2)) != 0) ADD_FAILURE() << "truncate failed";
}

struct CutFilesWhileRead {
    explicit CutFilesWhileRead(const std::string& path) {
        g_file_to_cut = path;
        kg::set_file_mapped_hook_for_tests(cut_mapped_file_to_half);
    }
    ~CutFilesWhileRead() { kg::set_file_mapped_hook_for_tests(nullptr); }
};

TEST(IoWorkbookFile, SaveThenLoad) {
    const TempDir dir("kg-io-file");
    const std::string path = (dir.path() / "book.json").string();
    Workbook wb = new_workbook();
    wb.sheet_mut(0)->cells.set(2, 1, Cell{Value::number(7), nullptr, 0});
    ASSERT_TRUE(save_workbook_json_file(wb, path).ok());
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()), 1);
    auto back = load_opened_workbook_file(path);
    ASSERT_TRUE(back.ok()) << back.error().message;
    EXPECT_EQ(back->workbook.sheet(0).cells.get(2, 1)->value.as_number(), 7.0);
    EXPECT_EQ(slurp(path), *write_workbook_json(back->workbook));
}

// One long text used by many cells is written at every use: the text is
// written in pieces and bounded, and a refused save keeps the old file.
TEST(IoWorkbookFile, JsonIsWrittenInPiecesWithinItsBound) {
    Workbook wb = new_workbook();
    const Value long_text = Value::text(std::string(100'000, 'x'));
    for (std::uint32_t r = 0; r < 40; ++r) wb.sheet_mut(0)->cells.set(r, 0, Cell{long_text, nullptr, 0});
    const auto whole = write_workbook_json(wb);
    ASSERT_TRUE(whole.ok());
    std::string joined;
    std::size_t pieces = 0;
    ASSERT_TRUE(write_workbook_json_to(wb, [&](std::string_view piece) {
                    ++pieces;
                    EXPECT_LT(piece.size(), (std::size_t{1} << 20) + 200'000);
                    joined += piece;
                    return true;
                }).ok());
    EXPECT_EQ(joined, *whole);
    EXPECT_GT(pieces, 2u);

    const auto refused = write_workbook_json(wb, whole->size() - 1);
    ASSERT_FALSE(refused.ok());
    EXPECT_EQ(refused.error().code, "file_too_large");
    // The cells' texts alone pass the bound: refused before a byte is handed over.
    std::size_t drained = 0;
    const auto texts_refused =
        write_workbook_json_to(wb, [&](std::string_view piece) { drained += piece.size(); return true; }, 1'000'000);
    ASSERT_FALSE(texts_refused.ok());
    EXPECT_EQ(texts_refused.error().code, "file_too_large");
    // The message says how large: the 40 texts of 100,000 bytes.
    EXPECT_NE(texts_refused.error().message.find("its cells' texts alone take 4000000 bytes"), std::string::npos)
        << texts_refused.error().message;
    EXPECT_EQ(drained, 0u);

    const TempDir dir("kg-io-file");
    const std::string path = (dir.path() / "book.json").string();
    kg::test_files::write_text(path, "old");
    const auto saved = save_workbook_json_file(wb, path, 1'000'000);
    ASSERT_FALSE(saved.ok());
    EXPECT_EQ(saved.error().code, "file_too_large");
    EXPECT_EQ(slurp(path), "old");
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()), 1);
}

// An .xlsx package is written into the file as it is made: the same bytes
// as made in memory; a workbook refused, or a file that may not be
// replaced, leaves the old file and nothing beside it. A file of 1 MiB or
// more (read through a mapping) opens as one read whole.
TEST(IoWorkbookFile, XlsxIsWrittenAsItIsMade) {
    const TempDir dir("kg-io-file");
    const std::string path = (dir.path() / "book.xlsx").string();
    Workbook wb = new_workbook();
    for (std::uint32_t r = 0; r < 30'000; ++r) {
        wb.sheet_mut(0)->cells.set(r, 0, Cell{Value::number(r * 7919 % 100'003), nullptr, 0});
        wb.sheet_mut(0)->cells.set(r, 1, Cell{Value::text("t" + std::to_string(r)), nullptr, 0});
        wb.sheet_mut(0)->cells.set(r, 2, Cell{Value::number((r * 7919 % 100'003) / 7.0), nullptr, 0});
        wb.sheet_mut(0)->cells.set(r, 3, Cell{Value::number((r * 104'729 % 1'000'003) / 3.0), nullptr, 0});
    }
    kg::test_files::write_text(path, "old");
    ASSERT_TRUE(save_workbook_file(wb, path).ok());
    const auto whole = save_workbook_as(wb, path);
    ASSERT_TRUE(whole.ok());
    EXPECT_TRUE(slurp(path) == *whole);
    ASSERT_GE(whole->size(), std::size_t{1} << 20);
    auto back = load_opened_workbook_file(path);
    ASSERT_TRUE(back.ok()) << back.error().message;
    EXPECT_EQ(back->workbook.sheet(0).cells.get(29'999, 1)->value.as_text(), "t29999");
    EXPECT_TRUE(*save_workbook_as(back->workbook, path) == *whole);
    {
        // Shortened while it is read: the open fails, it does not crash.
        CutFilesWhileRead cut(path);
        const auto changed = load_opened_workbook_file(path);
        ASSERT_FALSE(changed.ok());
        EXPECT_EQ(changed.error().code, "file_changed");
        kg::test_files::write_text(path, *whole);
    }

    Workbook bad = wb;
    bad.sheet_mut(0)->name = "a/b";
    kg::test_files::write_text(path, "old");
    const auto refused = save_xlsx_workbook_file(bad, path);
    ASSERT_FALSE(refused.ok());
    EXPECT_EQ(refused.error().code, "invalid_workbook");
    ::chmod(path.c_str(), 0444);
    const auto read_only = save_xlsx_workbook_file(wb, path);
    ASSERT_FALSE(read_only.ok());
    EXPECT_EQ(read_only.error().code, "read_only");
    EXPECT_EQ(slurp(path), "old");
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()), 1);
}

// A large text file shortened while it is read would open as rows of
// zeros: refused instead, with the open's message.
TEST(IoWorkbookFile, FileShortenedWhileReadIsRefused) {
    const TempDir dir("kg-io-file");
    const std::string path = (dir.path() / "rows.csv").string();
    std::string text;
    for (int r = 0; text.size() < (std::size_t{5} << 18); ++r) text += std::to_string(r) + "," + std::string(2000, 'x') + "\n";
    kg::test_files::write_text(path, text);
    CutFilesWhileRead cut(path);
    const auto opened = load_opened_workbook_file(path);
    ASSERT_FALSE(opened.ok());
    EXPECT_EQ(opened.error().code, "file_changed");
    EXPECT_EQ(opened.error().message, "We can't open 'rows.csv': the file changed while it was being read.");
}

// Files under 1 MiB are read, not mapped: one shortened after it was
// opened and before its bytes came is refused the same way, by the bytes
// read and by an open, rather than taken whole from the half that came.
int g_plain_reads = 0;
void cut_read_file_to_half(int, std::size_t size) {
    ++g_plain_reads;
    if (!g_file_to_cut.empty() && ::truncate(g_file_to_cut.c_str(), static_cast<off_t>(size / 2)) != 0)
        ADD_FAILURE() << "truncate failed";
}

TEST(IoWorkbookFile, SmallFileShortenedWhileReadIsRefused) {
    const TempDir dir("kg-io-file");
    const std::string path = (dir.path() / "rows.csv").string();
    std::string text;
    for (int r = 0; r < 100; ++r) text += std::to_string(r) + ",xyz\n";
    struct WatchReads {
        explicit WatchReads(std::string cut) {
            g_plain_reads = 0;
            g_file_to_cut = std::move(cut);
            set_file_read_hook_for_tests(cut_read_file_to_half);
        }
        ~WatchReads() {
            set_file_read_hook_for_tests(nullptr);
            g_file_to_cut.clear();
        }
    };
    {
        kg::test_files::write_text(path, text);
        const WatchReads watch("");
        const auto read = read_file_bytes_limited(path);
        ASSERT_TRUE(read.ok()) << read.error().message;
        EXPECT_EQ(*read, text);
        EXPECT_EQ(g_plain_reads, 1);
    }
    for (const bool open : {false, true}) {
        SCOPED_TRACE(open ? "open" : "bytes");
        kg::test_files::write_text(path, text);
        const WatchReads cut(path);
        const auto refusal = [&]() -> std::optional<kg::Error> {
            if (open) {
                auto opened = load_opened_workbook_file(path);
                return opened.ok() ? std::nullopt : std::optional(opened.error());
            }
            auto read = read_file_bytes_limited(path);
            return read.ok() ? std::nullopt : std::optional(read.error());
        }();
        EXPECT_EQ(g_plain_reads, 1);
        ASSERT_TRUE(refusal);
        EXPECT_EQ(refusal->code, "file_changed");
        EXPECT_EQ(refusal->message, "We can't open 'rows.csv': the file changed while it was being read.");
    }
}

// A picture inserted from a file, or data imported from one, is refused
// when the file is shortened while it is read, as an open is, rather than
// made of the bytes that came as though they were the whole file.
TEST(IoWorkbookFile, CommandsReadingAPathRefuseAFileShortenedWhileRead) {
    const TempDir dir("kg-io-file");
    struct Case {
        const char* command;
        const char* name;
        std::string bytes;  // 1 MiB or more: read through a mapping, which the cut reaches
    };
    std::string picture("GIF89a\x01\x00\x01\x00", 10);
    picture.resize(std::size_t{2} << 20, '\0');
    std::string rows = "n,text\n";
    for (int r = 0; rows.size() < (std::size_t{5} << 18); ++r) rows += std::to_string(r) + "," + std::string(2000, 'x') + "\n";
    const Case cases[] = {{"insert.picture", "logo.gif", picture}, {"data.fromTextCsv", "rows.csv", rows}};
    for (const Case& c : cases) {
        const std::string path = (dir.path() / c.name).string();
        kg::test_files::write_text(path, c.bytes);
        Engine engine = cmdtest::engine_with_new_book();
        {
            CutFilesWhileRead cut(path);
            const CmdResult r = execute_command(engine, c.command, kg::Json{{"path", path}});
            EXPECT_EQ(cmdtest::error_text(r),
                      "We can't open '" + std::string(c.name) + "': the file changed while it was being read.")
                << c.command;
            EXPECT_TRUE(engine.active_document()->undo.empty()) << c.command;
        }
        kg::test_files::write_text(path, c.bytes);
        const CmdResult whole = execute_command(engine, c.command, kg::Json{{"path", path}});
        EXPECT_TRUE(whole.ok()) << c.command << ": " << cmdtest::error_text(whole);
    }
    const std::string path = (dir.path() / "rows.csv").string();
    CutFilesWhileRead cut(path);
    const auto read = read_file_bytes_limited(path);
    ASSERT_FALSE(read.ok());
    EXPECT_EQ(read.error().code, "file_changed");
}

TEST(IoWorkbookFile, SaveOntoAFolderIsRefused) {
    const TempDir dir("kg-io-file");
    const std::string path = (dir.path() / "book.json").string();
    fs::create_directory(path);
    auto r = save_workbook_json_file(new_workbook(), path);
    ASSERT_FALSE(r.ok());
    EXPECT_EQ(r.error().code, "not_regular_file");
    EXPECT_TRUE(fs::is_directory(path));
}

TEST(IoWorkbookFile, LoadErrors) {
    const TempDir dir("kg-io-file");
    const fs::path p = dir.path() / "bad.json";
    std::ofstream(p) << "{\n  \"sheets\": [\n    {\"name\": 5}";
    auto r = load_opened_workbook_file(p.string());
    ASSERT_FALSE(r.ok());
    EXPECT_EQ(r.error().code, "invalid_workbook_json");
    EXPECT_EQ(r.error().message, "not a Spreadsheet editor JSON workbook: invalid type: integer `5`, expected a string "
                                 "at line 3 column 14");
    EXPECT_EQ(load_opened_workbook_file((dir.path() / "missing.json").string()).error().code, "not_found");
}

TEST(IoWorkbookFile, OnlyRegularFilesAreRead) {
    const TempDir dir("kg-io-file");
    const fs::path fifo = dir.path() / "pipe";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    // A pipe without a writer would block a plain open: refused at once.
    for (const fs::path& p : {fifo, dir.path()}) {
        auto r = read_file_bytes_limited(p.string());
        ASSERT_FALSE(r.ok());
        EXPECT_EQ(r.error().message, p.string() + ": not a regular file");
    }
    // So is a workbook's open, whatever its name says it holds.
    for (const char* name : {"pipe.xlsx", "pipe.csv", "pipe.json"}) {
        ASSERT_EQ(::mkfifo((dir.path() / name).c_str(), 0600), 0);
        auto opened = load_opened_workbook_file((dir.path() / name).string());
        ASSERT_FALSE(opened.ok()) << name;
        EXPECT_EQ(opened.error().code, "io_error") << name;
    }
    auto missing = read_file_bytes_limited((dir.path() / "missing.png").string());
    ASSERT_FALSE(missing.ok());
    EXPECT_EQ(missing.error().message, (dir.path() / "missing.png").string() + ": No such file or directory");
    std::ofstream(dir.path() / "small.bin", std::ios::binary) << std::string("a\0b", 3);
    EXPECT_EQ(*read_file_bytes_limited((dir.path() / "small.bin").string()), std::string("a\0b", 3));
}

TEST(IoWorkbookFile, NoSheetsGivesANewWorkbook) {
    const TempDir dir("kg-io-file");
    Workbook wb = new_workbook();
    wb.sheets.clear();
    const std::string path = (dir.path() / "empty.json").string();
    ASSERT_TRUE(save_workbook_json_file(wb, path).ok());
    auto back = load_opened_workbook_file(path);
    ASSERT_TRUE(back.ok());
    ASSERT_EQ(back->workbook.sheet_count(), 1u);
    EXPECT_EQ(back->workbook.sheet(0).name, "Sheet1");
}

// The folder of a file, made absolute lexically; the file need not exist.
TEST(IoWorkbookFile, AbsoluteParentDir) {
    const std::string cwd = fs::current_path().string();
    const struct {
        std::string path;
        std::optional<std::string> folder;
    } cases[] = {
        {"/a/b/c.xlsx", "/a/b"},
        {"/c.xlsx", "/"},
        {"/a//b/./c.xlsx", "/a/b"},
        {"/a/b/../c.xlsx", "/a"},
        {"/a/b/", "/a"},          // names the folder b
        {"/a/b/..", "/"},         // names the folder a
        {"/../../etc/x", "/etc"},  // never above the root
        {"c.xlsx", cwd},
        {"sub/c.xlsx", cwd + "/sub"},
        {"/", std::nullopt},
        {"/..", std::nullopt},
        {"", std::nullopt},
        {std::string("/a/b\0/c", 7), std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(absolute_parent_dir(c.path), c.folder);
    }
}

// A cell of an .xlsx workbook holds at most 32,767 characters (counted as
// the format counts them, in UTF-16 units): a longer text is refused by name
// and nothing is written; the native workbook keeps it whole.
TEST(IoWorkbookFile, XlsxRefusesACellTextOverTheFormatsLimit) {
    const std::string at_limit(32767, 'a');
    std::string astral;  // 16,384 characters outside the basic plane: 32,768 units
    for (int i = 0; i < 16384; ++i) astral += "\xF0\x9F\x98\x80";
    struct Case {
        std::string text;
        bool fits;
    };
    const Case cases[] = {{at_limit, true}, {at_limit + "b", false}, {std::string(1'000'000, 'x'), false}, {astral, false}};
    for (const Case& c : cases) {
        Workbook wb = new_workbook();
        wb.sheet_mut(0)->cells.set(4, 2, Cell{Value::text(c.text), nullptr, 0});
        auto bytes = save_workbook_as(wb, "/tmp/book.xlsx");
        EXPECT_EQ(bytes.ok(), c.fits) << c.text.size();
        if (!c.fits) {
            ASSERT_FALSE(bytes.ok());
            EXPECT_NE(bytes.error().message.find("We can't save 'book.xlsx': cell " + wb.sheet(0).name + "!C5 holds "),
                      std::string::npos) << bytes.error().message;
            EXPECT_NE(bytes.error().message.find("more than the 32,767 a cell of an .xlsx workbook holds"), std::string::npos);
            EXPECT_TRUE(save_workbook_as(wb, "/tmp/book.json").ok());
        }
    }
}

}  // namespace
}  // namespace kg::sheet::io
