#include "tools/kg-sheet/read_book.h"

#include <sys/stat.h>

#include "components/engine/io/workbook_file.h"
#include "tools/cli/cli.h"

namespace kg::cli {

namespace {

// Two paths that name one file: the same text, or the same file on disk
// (links, "..", a second hard link).
bool same_file(const std::string& a, const std::string& b) {
    if (a == b) return true;
    struct stat sa {}, sb {};
    if (::stat(a.c_str(), &sa) != 0 || ::stat(b.c_str(), &sb) != 0) return false;
    return sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
}

}  // namespace

Result<ReadBook> read_book(const std::string& path, const std::optional<std::string>& password) {
    sheet::io::WorkbookFileOpen how;
    how.password = password;
    auto opened = sheet::io::load_opened_workbook_file(path, how);
    if (!opened.ok()) return opened.error();
    // Where the book was read from, so a save into another folder re-bases
    // the relative links to other files that its kept parts hold.
    opened->workbook.source_dir = sheet::io::absolute_parent_dir(path);
    for (const std::string& text : opened->warnings) warn(Error{"warning", text});
    return ReadBook{std::move(opened->workbook), std::move(opened->warnings)};
}

std::string book_title(const std::string& path) {
    std::string title = sheet::io::path_file_name(path);
    return title.empty() ? std::string("Book") : title;
}

void warn_if_calculation_stopped(const sheet::CalcEngine& calc) {
    if (std::string stopped = sheet::calculation_budget_status(calc); !stopped.empty()) warn(Error{"warning", stopped});
}

void add_warnings(Json& output, const std::vector<std::string>& warnings) {
    if (!warnings.empty()) output["warnings"] = warnings;
}

Result<void> check_save_over_read(const std::string& read_path, const std::vector<std::string>& warnings,
                                  const std::string& save_path, bool repair) {
    if (warnings.empty() || repair || !same_file(read_path, save_path)) return {};
    return Error{"damaged_workbook", "'" + read_path + "' was not read whole (" + std::to_string(warnings.size()) +
                                         " warning(s)); it was not saved over. Give --repair to save the repaired "
                                         "workbook over it, or --out FILE to save it elsewhere"};
}

}  // namespace kg::cli
