// Worksheet parts ("xl/worksheets/sheetN.xml"): the cells with their values,
// formulas and style ids, column widths, row heights and merged ranges, in
// both directions. Rows are streamed one at a time, so a sheet of a million
// cells never stands as one element tree.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "base/result.h"
#include "components/engine/workbook/workbook.h"
#include "formats/xlsx/errors.h"

namespace kg::sheet::io {

struct WorksheetReadContext {
    const std::vector<SharedText>* shared_strings = nullptr;  // shared, not copied, into cells
    const std::vector<std::uint32_t>* style_ids = nullptr;  // xf index -> style id
    formats::xlsx::ImportWarnings* warnings = nullptr;
    // Cell pictures by value-metadata number - 1 (a cell's `vm`); may be null.
    const std::vector<std::shared_ptr<const CellPicture>>* cell_pictures = nullptr;
};

// Fills `sheet` (already named). Errors: Xml for a part that does not parse.
Result<void, formats::xlsx::SpreadsheetFileError> read_worksheet_part(std::string_view xml,
                                                                      const WorksheetReadContext& context,
                                                                      Sheet& sheet);

// Shared strings of one save, numbered in order of first use.
struct SharedStringTable {
    std::vector<std::string> strings;
    std::uint64_t uses = 0;
    std::uint32_t add(const std::string& text);

private:
    struct Index;
    std::shared_ptr<Index> index_;
};

struct WorksheetWriteResult {
    std::string xml;
    bool needs_full_recalc = false;  // a formula cell was written without a value
};
struct CellPictureTable;
// `legacy_drawing_id`: the relationship id of the notes' drawing, when the
// sheet has notes. Cell pictures are numbered in `pictures` (their cells
// written as "#VALUE!" where the cell holds nothing else).
WorksheetWriteResult write_worksheet_part(const Sheet& sheet, SharedStringTable& strings,
                                          std::string_view legacy_drawing_id = {},
                                          CellPictureTable* pictures = nullptr);

}  // namespace kg::sheet::io
