// The add-in inside the spreadsheet application: the linked ranges of a
// workbook, the "Linked charts" message, and what the range marks' badge
// menu and handle drags write into the workbook (the series turned, the
// link removed, the range moved or resized). Everything runs on the
// application's UI thread with the Application it handed over.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "src-pptx-com-addin/excel-link/excel_automation.h"

namespace kg::addin::excel {

struct LinkedRange {
    std::string link_id;
    ComPtr<IDispatch> range;
};

// The box every message of this side goes through, captioned "Korvagraph".
void xl_message_box(const std::string& text, std::uint32_t style);

// The link names of the workbook (in its names' order) whose range still
// resolves.
std::vector<LinkedRange> linked_ranges_of_workbook(IDispatch* workbook);
// The "Linked charts" button: the ranges of the active workbook that feed
// charts, listed in a message.
void show_linked_ranges_in_workbook(IDispatch* excel);

// The badge menu's two items on a range's link: its series turned the other
// way (the orientation name rewritten) or the link's range name deleted.
ExcelResult<LinkOrientation> transpose_linked_range(IDispatch* workbook, std::string_view link_id);
void unlink_linked_range(IDispatch* workbook, std::string_view link_id);
// The end of a handle drag: the link's name refers to the new range (a
// single cell is refused with the text the user sees).
ExcelResult<void> commit_excel_range_move(IDispatch* excel, std::string_view link_id, IDispatch* new_range, bool moved);

}  // namespace kg::addin::excel
