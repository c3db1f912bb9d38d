// The file side of a link: a workbook file opened through the spreadsheet's
// own readers (content decides the format: xlsx and xlsm, xlsb, ods), a
// link's range found among its defined names and its cells read into a
// RangeGrid with number formats and fill colours (xlsx only).
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <utility>

#include "base/result.h"
#include "src-pptx-com-addin/excel-link/a1_refs.h"
#include "src-pptx-com-addin/excel-link/link_names.h"
#include "src-pptx-com-addin/excel-link/range_grid.h"

namespace kg::sheet {
struct Workbook;
}

namespace kg::addin::excel {

struct LinkWorkbookFile {
    std::shared_ptr<const sheet::Workbook> workbook;
    bool styled = false;  // a spreadsheet package: number formats and fills are read
    // Read whole, as a package this version writes back: no part of it was
    // lost in the read (no import warning) and it is no data-only import.
    // Only such a workbook may be saved back over its file.
    bool writable = false;
    DefinedNames names;   // (name, refers-to) in the file's order; sheet-scoped ones as "Sheet!name"
};

Result<LinkWorkbookFile, LinkSourceError> open_link_workbook_file(const std::string& path);
Result<RangeGrid, LinkSourceError> read_file_range(const LinkWorkbookFile& file, const SheetRange& range);
Result<std::pair<SheetRange, RangeGrid>, LinkSourceError> read_link_from_file(const LinkWorkbookFile& file,
                                                                                std::string_view link_id);
bool file_holds_link(const std::string& path, std::string_view link_id);

}  // namespace kg::addin::excel
