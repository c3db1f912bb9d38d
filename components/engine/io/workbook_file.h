// Opening and saving workbook files of every kind, and the native JSON
// workbook file on its own.
//
// Saving never loses the previous file: the text goes to a fresh temporary
// file in the same folder, is flushed to the disk, and only then renamed over
// the target; on any failure the temporary file is removed and the old file
// is left as it was (kg::replace_file).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/file_read.h"
#include "base/mapped_file.h"
#include "base/result.h"
#include "components/engine/io/workbook_json.h"
#include "components/model/workbook/workbook.h"
#include "formats/xlsx/file_kind.h"

namespace kg::sheet::io {

// Files larger than this are refused before reading.
inline constexpr std::uint64_t kMaxWorkbookFileBytes = std::uint64_t{2} << 30;  // 2 GiB

// A whole file, when it holds at most kMaxWorkbookFileBytes bytes, read as
// read_workbook_file_bytes reads it and checked as read_whole checks it.
// Errors: "file_too_large" ("files larger than 2 GB aren't supported"),
// "not_found" and "io_error" whose message is the path, ": " and the
// system's text (or "not a regular file": pipes, devices and folders are
// never read); "file_changed" for a file another program shortened while it
// was read (its message names the file: "We can't open 'NAME': the file
// changed while it was being read.").
kg::Result<std::string> read_file_bytes_limited(const std::string& path);

// Saved as kg::replace_file saves (a fresh temporary file renamed over the
// old one, which keeps its mode; links followed to their file; a target that
// is not a regular file refused). Errors: the writer's, "io_error",
// "not_regular_file", "link_loop". The text goes to the file in pieces and
// is never held whole; past `max_bytes` the save is refused
// ("file_too_large") and the old file stays.
kg::Result<void> save_workbook_json_file(const Workbook& workbook, const std::string& path,
                                         std::uint64_t max_bytes = kMaxWorkbookJsonBytes);

struct OpenedWorkbook;

// A workbook file's bytes, read for one open within
// read_file_bytes_limited's bounds: a file of 1 MiB or more is mapped, not
// copied (the readers give back the pages they are done with), a smaller
// one read whole. The file stays open while the bytes live; they are used
// at once and dropped, never kept. Errors: read_file_bytes_limited's but
// "file_changed", which read_whole gives.
class WorkbookFileBytes {
public:
    WorkbookFileBytes(WorkbookFileBytes&&) = default;
    std::string_view bytes() const { return mapped_.mapped() ? mapped_.bytes() : std::string_view(text_); }
    // Asked once what was made of the bytes is done: a file that another
    // program shortened while it was read gave fewer bytes, or zeros where
    // its mapped pages went ("file_changed": "We can't open 'NAME': the
    // file changed while it was being read."); one whose mapped pages the
    // disk could not give gives the error a read of it gives ("io_error":
    // the path, ": " and "Input/output error"). Either way what was made of
    // the bytes is not the file.
    kg::Result<void> read_whole(const std::string& path) const;

private:
    friend kg::Result<WorkbookFileBytes> read_workbook_file_bytes(const std::string& path);
    explicit WorkbookFileBytes(kg::RegularFile file) : file_(std::move(file)) {}
    kg::RegularFile file_;  // open until the bytes go: a cut mapping asks it why
    std::string text_;
    kg::MappedFile mapped_;
    bool shortened_ = false;  // a read that met the file's end before its size
};
kg::Result<WorkbookFileBytes> read_workbook_file_bytes(const std::string& path);
// For tests: called with the file and its size once a file that is read,
// not mapped (under 1 MiB, or one that cannot be mapped), is open, before
// a byte of it is read, so that a test can shorten it there as another
// program would; null for none. kg::set_file_mapped_hook_for_tests is the
// same for a mapped file.
void set_file_read_hook_for_tests(void (*hook)(int fd, std::size_t size));

// How a workbook file is opened from its path.
struct WorkbookFileOpen {
    // Opens a password-protected package; an empty one counts as given.
    std::optional<std::string> password;
    // Delimited text imported without converting fields (`csvAsText`).
    bool keep_text = false;
    // Read for its cells' values (a linked chart's source): only a
    // spreadsheet package by its content (xlsx and xlsm, xlsb, ods), whatever
    // its name; any other file, a password-protected one too, is refused
    // ("unsupported_format": "not a workbook this version can read"), and
    // its rows are not refitted (row heights are no values).
    bool values_only = false;
};

// The one road from a workbook file's path to an open workbook: its bytes
// (read_workbook_file_bytes) opened as open_workbook_file opens them, by
// content first and extension second (or as `how.values_only` says), then
// checked to have been the whole file (WorkbookFileBytes::read_whole). The
// read's warnings come with it: a workbook read with warnings lost
// content, so it is not saved back over its file unasked. Errors:
// read_workbook_file_bytes's, read_whole's, then open_workbook_file's (a
// native JSON workbook that does not read: "invalid_workbook_json").
kg::Result<OpenedWorkbook> load_opened_workbook_file(const std::string& path, const WorkbookFileOpen& how = {});
// The same for bytes already read from `path` (an open that showed a first
// screen from them before the whole read).
kg::Result<OpenedWorkbook> load_opened_workbook_file(const std::string& path, const WorkbookFileBytes& file,
                                                     const WorkbookFileOpen& how);
// The bytes save_workbook_as makes for the path's extension, written with
// write_file_replacing (a JSON or .xlsx workbook in pieces, as below).
kg::Result<void> save_workbook_file(const Workbook& workbook, const std::string& path);
// An .xlsx package (by the path's extension: .xlsm, .xltx ... as
// save_workbook makes them) written into the safe save as it is made, never
// held whole; another user's file, rewritten in place, gets it whole.
// Errors: save_workbook's ("invalid_workbook"), and the file's as
// kg::replace_file gives them.
kg::Result<void> save_xlsx_workbook_file(const Workbook& workbook, const std::string& path);
bool is_package_extension(const std::string& path);

// The kinds a document is opened from or saved as; the numbers are the
// one-byte codes a document remembers.
enum class WorkbookFileKind : std::uint8_t { Xlsx = 0, Xls = 1, Xlsb = 2, Ods = 3, Csv = 4, Tsv = 5, Json = 6, Html = 7 };

// By the text after the last dot of the file name, ASCII case ignored:
// xlsx, xlsm, xltx, xltm; xls, xlt; xlsb; ods, fods; csv; tsv, tab, txt; json,
// zrjson; html, htm. Anything else (pdf included) is none.
std::optional<WorkbookFileKind> file_kind_from_extension(std::string_view path);

// The last path component, and that without its extension.
std::string path_file_name(std::string_view path);
std::string path_file_stem(std::string_view path);

// The folder holding the file `path` names: the path made absolute against
// the current folder (the file need not exist) and normalised lexically
// ("." and empty components dropped, ".." taking one component back, never
// above the root), then its parent. None for an empty path, a path with a
// NUL byte, an unknown current folder, and a path that names the root.
// "/a/b/c.xlsx" gives "/a/b", "/c.xlsx" "/", "/a/b/" "/a".
std::optional<std::string> absolute_parent_dir(std::string_view path);
// The path made absolute against the current folder (the file need not
// exist) and normalised lexically, as absolute_parent_dir has it: "b.xlsx"
// in "/a" gives "/a/b.xlsx". None for an empty path, a path with a NUL byte
// and an unknown current folder.
std::optional<std::string> absolute_path_text(std::string_view path);

// The absolute form of an existing path with its links and "." and ".."
// resolved; none for an empty path, one that cannot be resolved, or a
// resolved form that is not valid UTF-8.
std::optional<std::string> canonical_path_text(std::string_view path);

struct OpenedWorkbook {
    Workbook workbook;
    std::vector<std::string> warnings;  // the password notice first, when there is one
    bool encrypted = false;             // the bytes were a password-protected package
    bool package = false;               // the (decrypted) bytes were a spreadsheet package
    bool imported = false;              // a binary workbook or an OpenDocument spreadsheet, whatever its name:
                                        // never to be saved back over its file
    bool macros_removed = false;        // its VBA project was left out (one of the warnings says so)
};

// The password Excel encrypts a workbook with when only writing is
// protected; such a file opens without a password being asked.
inline constexpr const char* kExcelDefaultPassword = "VelvetSweatshop";
// The most key-derivation rounds a file opened without a password is tried
// with the default password at: the rounds Excel and Calc write (Standard
// encryption has 50,000).
inline constexpr std::uint32_t kDefaultPasswordMaxSpinCount = 100'000;
inline constexpr std::string_view kPasswordRemovedNotice =
    "This workbook was password-protected. Spreadsheet editor saves it without the password.";

// The readers a file's bytes can go to. Which one reads a file is decided
// by its content first and by its extension only where the content does
// not decide (choose_workbook_reader).
enum class WorkbookReader : std::uint8_t {
    Xlsx,             // a spreadsheet package
    Xlsb,             // a binary spreadsheet package (data import)
    Ods,              // an OpenDocument spreadsheet (data import)
    Json,             // the native JSON workbook
    DelimitedTab,     // delimited text split at tabs
    DelimitedDetect,  // delimited text with a detected delimiter
    Legacy,           // an Excel 97-2003 or other legacy binary file: refused
};
WorkbookReader choose_workbook_reader(formats::xlsx::FileKind content, std::optional<WorkbookFileKind> extension);

// A workbook read from a file's bytes; `name` (a path or a file name)
// gives the extension, the sheet name of a text import and the name in
// messages. `keep_text` imports delimited text without converting fields.
// A password-protected package needs `password` (an empty one counts):
// without one the error is "password_protected"; a wrong one
// "wrong_password"; an encryption this system cannot open
// "unsupported_format"; a damaged one "invalid_workbook_file". The other
// errors are read_workbook_bytes's. Rows are refitted to their content.
kg::Result<OpenedWorkbook> open_workbook_file(const std::string& name, std::string_view bytes,
                                              const std::optional<std::string>& password, bool keep_text);
// The same for bytes that are no password-protected package (or already
// decrypted), without the row refit. Errors: "invalid_workbook_file" ("We
// can't open 'NAME': ..." from the package reader), "invalid_workbook_json"
// ("not a Spreadsheet editor JSON workbook: ..."), "unsupported_format"
// (legacy binary files), "invalid_workbook_file" ("We can't import 'NAME':
// ...") for a binary workbook or an OpenDocument spreadsheet that does not
// import, and "invalid_workbook_file" for delimited text the import refuses.
// Once the program is asked to stop (base/stop_request.h; its readers end
// at their budget points) every read gives kReadStoppedCode.
inline constexpr std::string_view kReadStoppedCode = "stopped";
inline constexpr std::string_view kReadStoppedText = "The file was not read: the program is closing.";
kg::Result<OpenedWorkbook> read_workbook_bytes(const std::string& name, std::string_view bytes, bool keep_text);

// Rows that hold cells grow to fit their content; a stored height more than
// half a pixel taller than the fitted one is kept.
// The first screen of a large spreadsheet package, to show while the whole
// file is read (read_xlsx_workbook with XlsxReadLimits::first_screen_rows):
// its sheets by name, the active one's view, columns and its rows down to
// `rows` below the view's top row, those rows fitted as an open fits them.
// None for any other file, a package whose active sheet's part inflates to
// less than `from_bytes`, or one whose first rows cannot be read apart:
// such a file is opened whole. Nothing here says the file is sound; the
// whole read does.
std::optional<Workbook> read_workbook_first_screen(const std::string& name, std::string_view bytes, std::uint32_t rows,
                                                   std::uint64_t from_bytes);
void refit_rows_after_open(Workbook& workbook);
// The first sheet named after the file stem of `name` (characters a sheet
// name cannot hold dropped, at most 31 characters, apostrophes trimmed);
// left alone when that leaves nothing or "History".
void name_sheet_from_file_stem(Workbook& workbook, std::string_view name);

// Files over this are not exported as CSV or TSV.
inline constexpr std::uint64_t kMaxDelimitedExportBytes = std::uint64_t{512} << 20;  // 512 MiB

// The bytes of the workbook in `kind`; `path` gives the package kind
// (macro-enabled, template) for xlsx. CSV (the recorded delimiter, else a
// comma), TSV and HTML hold the active sheet; an active sheet past the end
// gives empty bytes. Errors: "unsupported_format" for the import-only
// kinds, "too_large" past kMaxDelimitedExportBytes or the web page's row
// limit, and the writers' errors.
kg::Result<std::string> save_workbook(const Workbook& workbook, const std::string& path, WorkbookFileKind kind);
// The same with the kind taken from `path`'s extension; an unknown one is
// "unsupported_format": "NAME: unknown file format. Save as .xlsx, .csv,
// .tsv, .json or .html."
kg::Result<std::string> save_workbook_as(const Workbook& workbook, const std::string& path);
// One sheet as delimited text (rows ended by CR LF), at most
// kMaxDelimitedExportBytes.
kg::Result<std::string> sheet_to_delimited_bytes(const Workbook& workbook, std::uint32_t sheet, std::uint8_t delimiter);
// The bytes written whole as kg::replace_file writes them (a fresh
// temporary file beside the target renamed over it; removed on failure).
kg::Result<void> write_file_replacing(const std::string& path, std::string_view bytes);

}  // namespace kg::sheet::io
