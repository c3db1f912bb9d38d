// Finding the running spreadsheet application and its open workbooks (the
// Running Object Table and the active object), choosing the one in front,
// switching the add-in on in an application another program started,
// opening a workbook in it and bringing a linked range to the front. Every
// call is by member name; failures are texts for the user.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "src-pptx-com-addin/excel-link/excel_ranges.h"
#include "src-pptx-com-addin/excel-link/link_source.h"

namespace kg::addin::excel {

inline constexpr std::string_view kXlAddinProgId = "Korvagraph.XlAddin";
inline constexpr std::string_view kXlMarksWindowClass = "KorvagraphXlMarks";

struct RunningWorkbook {
    std::string full_name;
    ComPtr<IDispatch> workbook;
};

// The application registered as the active "Excel.Application"; none when
// there is none.
ComPtr<IDispatch> get_active_excel();
// Every workbook in the Running Object Table (display names ending in .xlsx,
// .xlsm, .xlsb or .xls, ignoring case; nothing else is touched), in the
// table's order. Never fails.
std::vector<RunningWorkbook> list_running_workbooks();
// The names the same workbooks stand under in the Running Object Table, in
// its order: a glance that tells whether workbooks were opened, closed or
// saved under another name, asking the spreadsheet application nothing.
std::vector<std::string> running_workbook_names();
// The same, each with its workbook id and the link ids its names hold.
// `unread`: the busy application refused to list a workbook's names, so
// which workbook holds a link is unknown (no link may be taken as gone, nor
// sent to its file, on this listing).
struct OpenWorkbooks {
    std::vector<OpenWorkbookInfo> info;
    std::vector<ComPtr<IDispatch>> objects;
    std::optional<ExcelFailure> unread;
};
OpenWorkbooks list_open_workbooks();
// The application to work with: the active one and those of the open
// workbooks, once per main window; of several, the one whose main window is
// nearest the top of the z-order.
ComPtr<IDispatch> find_excel_application();
// The busy text when the active application rejects a call as busy.
std::optional<ExcelFailure> check_excel_not_busy();
// Loads the spreadsheet-side add-in in that application when it is off
// (logged, never fails).
void switch_xl_addin_on(IDispatch* excel);
// Whether the spreadsheet-side add-in's marks window exists in that
// application's process (true when that cannot be told).
bool excel_has_xl_addin_window(IDispatch* excel);
inline constexpr std::string_view kExcelStillOpeningText = "Excel is still opening the workbook. Try again in a moment.";
inline constexpr double kExcelStartWaitMs = 20000;
inline constexpr double kExcelStartPollMs = 250;
// Opens a workbook file in the running application, or starts the
// application with it ("excel.exe" through the shell) and waits up to 20 s
// on the host's clock, every 250 ms, for the workbook to show up in the
// Running Object Table (its path compared ignoring ASCII case). Only
// spreadsheet files on local paths; nothing is ever opened through the
// file's association.
ExcelResult<ComPtr<IDispatch>> open_workbook_in_excel(const std::string& path);
bool same_path_ignoring_ascii_case(std::string_view a, std::string_view b);
// The application shown, the workbook activated, the range selected and
// scrolled to, the main window in front.
ExcelResult<void> show_range_in_excel(IDispatch* workbook, IDispatch* range);

// The keyboard focus moved to an element of one of the add-in's own windows
// (menus, panels, the colour picker ...): the focus-changed event raised for
// it, only while some UI Automation client listens.
void raise_uia_focus_changed(std::uintptr_t window, std::int32_t element_id);

// The range of the link's name in an open workbook.
ExcelResult<ComPtr<IDispatch>> named_range_of_workbook(IDispatch* workbook, std::string_view link_id);
std::optional<LinkOrientation> read_link_orientation_name(IDispatch* workbook, std::string_view link_id);
std::vector<std::string> collect_workbook_link_ids(IDispatch* workbook);
// The first open workbook whose names hold the link's id.
std::optional<RunningWorkbook> find_workbook_holding_link(const std::vector<RunningWorkbook>& open, const ExcelLink& link);

}  // namespace kg::addin::excel
