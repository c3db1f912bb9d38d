// Reading a workbook file for a command: the read's warnings are shown (one
// "warning" line each on stderr, and a "warnings" member of the command's
// JSON output), and a workbook whose read lost content is not saved back
// over its own file unless the user asks for it (--repair), as an office
// program asks before it keeps a repaired file.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "base/json.h"
#include "base/result.h"
#include "components/calc/recalc/recalc.h"
#include "components/model/workbook/workbook.h"

namespace kg::cli {

struct ReadBook {
    sheet::Workbook workbook;
    std::vector<std::string> warnings;  // the read's, in order
};

// The workbook at `path` with its warnings, each already written on stderr.
Result<ReadBook> read_book(const std::string& path, const std::optional<std::string>& password = {});

// The title of the document read from `path`: its file name, as the
// spreadsheet titles a file it opens (a header's file name field prints it,
// and a PDF takes it as its title), "Book" for a path without one.
std::string book_title(const std::string& path);

// A "warning" line on stderr when opening the document left formulas in
// #CALC! because its calculation spent its budget (the file is read whole:
// saving it keeps every formula).
void warn_if_calculation_stopped(const sheet::CalcEngine& calc);

// Adds {"warnings": [...]} to a command's output when the read had any.
void add_warnings(Json& output, const std::vector<std::string>& warnings);

// Whether saving to `save_path` may go ahead: a save over the file that was
// read, when its read had warnings, is refused with "damaged_workbook"
// unless `repair` is set. Another file may always be written.
Result<void> check_save_over_read(const std::string& read_path, const std::vector<std::string>& warnings,
                                  const std::string& save_path, bool repair);

}  // namespace kg::cli
