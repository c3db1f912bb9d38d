// The spreadsheet application reached through its object model by member
// name: the user's selection, a range's reference, values, number formats
// and fills read into a RangeGrid, and the workbook's link names read and
// written. Failures are the texts the user sees; a call the application
// rejects as busy always gives the busy text.
#pragma once

#include <optional>
#include <string>

#include "base/result.h"
#include "src-pptx-com-addin/excel-link/a1_refs.h"
#include "src-pptx-com-addin/excel-link/link_names.h"
#include "src-pptx-com-addin/excel-link/link_record.h"
#include "src-pptx-com-addin/excel-link/range_grid.h"
#include "src-pptx-com-addin/com/dispatch_call.h"

namespace kg::addin::excel {

inline constexpr std::string_view kExcelBusyText =
    "Excel is busy. Finish editing the cell or close Excel's dialog, then try again.";

// Errors of this part are texts for the user; callers that treat some
// failures apart (a declined question, a range gone from the workbook)
// decide by the kind, never by the text.
struct ExcelFailure {
    // Busy: the application rejected the call (a cell being edited, a
    // dialog open); Gone: it quit or ended, its objects answer no more.
    // Neither tells anything of the workbook.
    enum class Kind { Failed, Cancelled, RangeDeleted, Busy, Gone };
    std::string text;
    Kind kind = Kind::Failed;
};
template <class T>
using ExcelResult = Result<T, ExcelFailure>;

struct ExcelSelection {
    std::string full_name;
    SheetRange range;
    ComPtr<IDispatch> selection;
    ComPtr<IDispatch> workbook;
};

// Excel refused the call because it is busy (a cell being edited, a dialog
// open): it answers with kExcelBusyText.
bool excel_busy(const ComError& error);
// The application is gone (it quit or ended): its objects answer no more.
bool excel_gone(const ComError& error);
std::string excel_error_text(const ComError& error);
ExcelFailure excel_failure(const ComError& error);

ExcelResult<ExcelSelection> read_excel_selection(IDispatch* excel);
ExcelResult<SheetRange> range_reference_of(IDispatch* range);
ExcelResult<std::vector<std::vector<GridCell>>> read_range_values(IDispatch* range);
// Formats and fills of every cell; of a range over 2500 cells only those of
// its first two rows and columns.
ExcelResult<RangeGrid> read_range_cells(IDispatch* range);
// The range's cells with their formats (number formats, fills, fonts) in
// one call: the text of the application's XML spreadsheet form
// (Value(11)). A change of any cell's format changes it, so it tells
// whether the formats may have changed without a call per cell.
ExcelResult<std::string> read_range_format_text(IDispatch* range);

// The workbook's defined names (name, refers-to) in its order.
ExcelResult<DefinedNames> list_workbook_names(IDispatch* workbook);
std::optional<std::string> find_workbook_id(IDispatch* workbook);
// The workbook's id, given a new one when it has none.
ExcelResult<std::string> ensure_workbook_id(IDispatch* workbook);
ExcelResult<void> write_link_name(IDispatch* workbook, std::string_view link_id, const SheetRange& range);
ExcelResult<void> write_link_orientation_name(IDispatch* workbook, std::string_view link_id, LinkOrientation orientation);
ExcelResult<void> delete_link_name(IDispatch* workbook, std::string_view link_id);

}  // namespace kg::addin::excel
