// The sheet cells a stored chart document carries to the data sheet
// ("sheetCells": formulas, fills, number formats, typed errors, rules and
// the sheet's empty rows between the chart's rows), read back against the
// chart's grid as the data sheet reads them when the chart is opened. The
// empty rows put back never change the chart's data and never grow the
// grid past its bound; every cell read back lies inside the grid; a grid
// sent with its empty rows named and read again has them where they were.
//
// Input: a chart document as JSON.
#include <string_view>

#include "components/sheet-link/sheet_cells.h"
#include "fuzz/fuzz_target.h"

KG_FUZZ_TARGET(sheet_cells) {
    namespace link = kg::sheet::link;
    auto document = kg::parse_json(std::string_view(reinterpret_cast<const char*>(data), size));
    if (!document) return 0;
    const link::ChartGrid plain = link::grid_from_document(*document);
    const link::ChartGrid grid = link::sheet_grid_from_document(*document);
    const std::size_t width = grid.rows.empty() ? 0 : grid.rows.front().size();
    KG_FUZZ_EXPECT(grid.rows.size() == plain.rows.size() ||
                   grid.rows.size() * width <= link::kMaxSheetGridCells);
    for (const auto& row : grid.rows) KG_FUZZ_EXPECT(row.size() == width);
    KG_FUZZ_EXPECT(link::series_data_from_grid(grid) == link::series_data_from_grid(plain));

    for (const link::SheetFormulaCell& f : link::read_sheet_formulas(*document, grid).formulas)
        KG_FUZZ_EXPECT(!f.formula.empty() && f.formula.front() == '=');
    for (const link::SheetErrorCell& e : link::read_sheet_errors(*document, grid))
        KG_FUZZ_EXPECT(e.row < grid.rows.size() && e.column < width && !e.error.empty() && e.error.front() == '#');
    const link::RestoredStyles styles = link::read_sheet_styles(*document, std::uint32_t(grid.rows.size()), std::uint32_t(width));
    for (const link::SheetFill& f : styles.fills) KG_FUZZ_EXPECT(f.row < grid.rows.size() && f.column < width);
    for (const link::SheetNumberFormat& f : styles.number_formats)
        KG_FUZZ_EXPECT(f.row < grid.rows.size() && f.column < width && !f.code.empty() &&
                       f.code.size() <= link::kMaxNumberFormatCode);

    // The grid sent as the data sheet sends it (the chart's data without the
    // empty rows, which the sheet cells name) and read again has its empty
    // rows where they were.
    const auto empty = link::empty_sheet_rows(grid.rows);
    kg::Json sent = kg::Json::object();
    if (document->is_object()) {
        for (const char* key : {"chartType", "isDataTransposed"})
            if (auto it = document->find(key); it != document->end()) sent[key] = *it;
    }
    sent["seriesData"] = link::series_data_from_grid(grid);
    sent["sheetCells"] = link::build_sheet_cells({}, {}, kg::Json::array(), empty);
    if (!empty.empty()) KG_FUZZ_EXPECT(link::empty_sheet_rows(link::sheet_grid_from_document(sent).rows) == empty);
    return 0;
}
