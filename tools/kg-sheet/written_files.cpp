#include "tools/kg-sheet/written_files.h"

#include "components/engine/io/workbook_file.h"
#include "components/engine/io/xlsx/kept_parts.h"
#include "tools/cli/cli.h"

namespace kg::cli {

kg::Error write_failure(kg::Error error) {
    error.code = "write_failed";
    return error;
}

bool binary_book(const std::string& format_path) { return kg::sheet::io::is_package_extension(format_path); }

kg::Result<void> save_book(const kg::sheet::Workbook& book, const std::string& path,
                           const std::string& format_path) {
    // A book saved into another folder than it was read from: its kept
    // relative links to other files are re-based to reach the same files
    // from there (a converted book's links pointed one folder off).
    const std::optional<kg::sheet::Workbook> rebased =
        is_standard_output(path) ? std::nullopt : kg::sheet::io::rebase_external_link_paths(book, path);
    const kg::sheet::Workbook& workbook = rebased ? *rebased : book;
    if (is_standard_output(path)) {
        auto bytes = kg::sheet::io::save_workbook_as(workbook, format_path);
        if (!bytes.ok()) return bytes.error();
        auto written =
            write_output(path, *bytes, binary_book(format_path) ? OutputKind::binary : OutputKind::text);
        if (!written.ok()) return written.error().code == "terminal_output" ? written.error()
                                                                            : write_failure(written.error());
        return {};
    }
    // A JSON workbook is written in pieces (its text is never held whole:
    // a text many cells share is written at each of them).
    if (kg::sheet::io::file_kind_from_extension(path) == kg::sheet::io::WorkbookFileKind::Json) {
        // A text too large to write is the workbook's refusal; any other
        // failure is the file's.
        auto written = kg::sheet::io::save_workbook_json_file(workbook, path);
        if (!written.ok())
            return written.error().code == "file_too_large" ? written.error() : write_failure(written.error());
        return {};
    }
    // A package is written into the file as it is made.
    if (kg::sheet::io::file_kind_from_extension(path) == kg::sheet::io::WorkbookFileKind::Xlsx) {
        auto written = kg::sheet::io::save_xlsx_workbook_file(workbook, path);
        if (!written.ok())
            return written.error().code == "invalid_workbook" ? written.error() : write_failure(written.error());
        return {};
    }
    auto bytes = kg::sheet::io::save_workbook_as(workbook, path);
    if (!bytes.ok()) return bytes.error();
    auto written = kg::sheet::io::write_file_replacing(path, *bytes);
    if (!written.ok()) return write_failure(written.error());
    return {};
}

}  // namespace kg::cli
