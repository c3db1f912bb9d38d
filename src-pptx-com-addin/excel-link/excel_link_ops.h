// Linking a chart to the cells selected in a running spreadsheet
// application and refreshing it from a workbook open there, on
// PowerPoint's UI thread. The application is handed in (found by the
// caller); failures are the texts the user sees.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "src-pptx-com-addin/excel-link/excel_ranges.h"
#include "src-pptx-com-addin/excel-link/file_link.h"

namespace kg::addin::excel {

inline constexpr std::string_view kCancelledText = "cancelled";

// The failure a declined question gives: the caller shows nothing.
inline ExcelFailure cancelled_failure() { return {std::string(kCancelledText), ExcelFailure::Kind::Cancelled}; }

// Rows or columns as the caller says, or asked of the user.
enum class OrientationRequest { Rows, Columns, Ask };

// A modal box captioned "Korvagraph"; the button pressed.
int ppt_message_box(const std::string& text, std::uint32_t style);

// The chart takes the selected range (its series in rows or columns, or as
// the user answers: "cancelled" when declined); the workbook gets its id and
// the link's names (not saved: the user saves).
ExcelResult<FileLinkOutcome> link_chart_to_excel_selection(IDispatch* powerpoint, IDispatch* excel,
                                                          std::string_view chart_ref, OrientationRequest request,
                                                          const std::string& time_text,
                                                          const std::optional<std::string>& presentation_folder);
inline ExcelResult<FileLinkOutcome> link_chart_to_excel_selection(IDispatch* powerpoint, IDispatch* excel,
                                                                 std::string_view chart_ref, LinkOrientation orientation,
                                                                 const std::string& time_text,
                                                                 const std::optional<std::string>& presentation_folder) {
    return link_chart_to_excel_selection(powerpoint, excel, chart_ref,
                                         orientation == LinkOrientation::Rows ? OrientationRequest::Rows : OrientationRequest::Columns,
                                         time_text, presentation_folder);
}

// The linked range read again from the open workbook whose full name is
// given (its link name decides the range and orientation). With `alone_at`,
// where a walk of the active deck just found the chart alone: the chart is
// looked for there first (LookupContext::alone_at).
ExcelResult<FileLinkOutcome> refresh_chart_from_open_workbook(IDispatch* powerpoint, IDispatch* workbook,
                                                             std::string_view chart_ref, const std::string& time_text,
                                                             const std::optional<ChartKey>& alone_at = std::nullopt);

}  // namespace kg::addin::excel
