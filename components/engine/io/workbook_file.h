// Loading and saving native JSON workbook files.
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
#include <vector>

#include "base/result.h"
#include "components/engine/workbook/workbook.h"

namespace kg::sheet::io {

// Files larger than this are refused before reading.
inline constexpr std::uint64_t kMaxWorkbookFileBytes = std::uint64_t{2} << 30;  // 2 GiB

// A whole file, when it holds at most kMaxWorkbookFileBytes bytes. Errors:
// "file_too_large" ("files larger than 2 GB aren't supported"), "not_found"
// and "io_error" whose message is the path, ": " and the system's text (or
// "not a regular file": pipes, devices and folders are never read).
kg::Result<std::string> read_file_bytes_limited(const std::string& path);

// Errors: those of read_file_bytes_limited, and "invalid_workbook_json" with
// the reader's text ("... at line L column C").
kg::Result<Workbook> load_workbook_json_file(const std::string& path);
// Saved as kg::replace_file saves (a fresh temporary file renamed over the
// old one, which keeps its mode; links followed to their file; a target that
// is not a regular file refused). Errors: the writer's, "io_error",
// "not_regular_file", "link_loop".
kg::Result<void> save_workbook_json_file(const Workbook& workbook, const std::string& path);

// As open_workbook_file reads the file's bytes (delimited text by its
// extension, JSON, spreadsheet packages, binary workbooks and OpenDocument
// spreadsheets), without the warnings.
// Errors: those above, and "invalid_workbook_file" ("We can't open 'NAME':
// " and the package reader's text).
// A password-protected workbook needs `password`: without one the error is
// "password_protected"; a wrong one "wrong_password"; an encryption this
// system cannot open "unsupported_format"; a damaged one "invalid_workbook_file".
kg::Result<Workbook> load_workbook_file(const std::string& path, const std::optional<std::string>& password = {});
// Packages for those extensions; ".xls", ".xlsb" and ".ods" refused
// ("unsupported_format"); JSON otherwise.
kg::Result<void> save_workbook_file(const Workbook& workbook, const std::string& path);
bool is_package_extension(const std::string& path);

// The kinds a document is opened from or saved as; the numbers are the
// one-byte codes a document remembers.
enum class WorkbookFileKind : std::uint8_t { Xlsx = 0, Xls = 1, Xlsb = 2, Ods = 3, Csv = 4, Tsv = 5, Json = 6, Html = 7 };

// By the text after the last dot of the file name, ASCII case ignored:
// xlsx, xlsm, xltx, xltm; xls, xlt; xlsb; ods; csv; tsv, tab, txt; json,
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

struct OpenedWorkbookFile {
    Workbook workbook;
    std::vector<std::string> warnings;  // the password notice first, when there is one
    bool encrypted = false;             // the bytes were a password-protected package
    bool package = false;               // the (decrypted) bytes were a spreadsheet package
    bool imported = false;              // a binary workbook or an OpenDocument spreadsheet, whatever its name:
                                        // never to be saved back over its file
};

inline constexpr std::string_view kPasswordRemovedNotice =
    "This workbook was password-protected. Spreadsheet editor saves it without the password.";

// A workbook read from a file's bytes; `name` (a path or a file name) picks
// the reader by its extension: CSV and TSV (TXT too) as delimited text, every
// field kept as text when `csv_as_text`; JSON; otherwise by the bytes (a
// package, a password-protected package, a binary workbook, an OpenDocument
// spreadsheet, else JSON). Errors as load_workbook_file's, "unsupported_format"
// for .xls, and "invalid_workbook_file" ("We can't import 'NAME': ...") for a
// binary workbook or an OpenDocument spreadsheet that does not import.
kg::Result<OpenedWorkbookFile> open_workbook_file(const std::string& name, std::string_view bytes,
                                                  const std::optional<std::string>& password, bool csv_as_text);

// The bytes of the workbook in `kind`: CSV, TSV and HTML hold its active
// sheet. Errors: "unsupported_format" for the import-only kinds, "too_large"
// when the sheet's text would pass kMaxWorkbookFileBytes (HTML: 10,000
// cells), and the writers' errors.
kg::Result<std::string> save_workbook(const Workbook& workbook, WorkbookFileKind kind);
// The same with the kind taken from `path`'s extension; an unknown one is
// "unsupported_format": "NAME: unknown file format. Save as .xlsx, .csv,
// .tsv, .json or .html."
kg::Result<std::string> save_workbook_as(const Workbook& workbook, const std::string& path);

}  // namespace kg::sheet::io
