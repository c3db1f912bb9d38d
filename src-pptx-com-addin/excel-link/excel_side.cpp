/*
 * Lists the ranges linked to charts from within Excel and carries out a turn, an unlink or a drag
 * on one of them. The workbook's defined names are the only record: actions read or rewrite them
 * and keep nothing in memory. A turn and a drag return their failures to the caller, while the
 * listing shows its outcome in a message box.
 */
#include "src-pptx-com-addin/excel-link/excel_side.h"

#include "platform/window/message_box.h"
#include "src-pptx-com-addin/host/log.h"

namespace kg::addin::excel {
namespace {

namespace win = platform::window;
namespace com = platform::com;

}  // namespace

void xl_message_box(const std::string& text, std::uint32_t style) { (void)win::MessageBox(text, "Korvagraph", style); }

std::vector<LinkedRange> linked_ranges_of_workbook(IDispatch* workbook) {
    std::vector<LinkedRange> out;
    auto names = list_workbook_names(workbook);
    if (!names) return out;
    for (const auto& [name, refers_to] : *names) {
        // A name scoped to a sheet, such as Sheet1!Name, is tested without its sheet part.
        const auto bang = name.rfind('!');
        auto id = link_id_from_name(std::string_view(name).substr(bang == std::string::npos ? 0 : bang + 1));
        if (!id) continue;
        auto range = named_range_of_workbook(workbook, *id);
        if (!range) continue;
        out.push_back({*id, std::move(*range)});
    }
    return out;
}

void show_linked_ranges_in_workbook(IDispatch* excel) {
    auto workbook = dispatch_get_object(excel, "ActiveWorkbook");
    if (!workbook || !*workbook) return xl_message_box("Open a workbook first.", win::MB_ICONINFORMATION);
    std::vector<std::string> lines;
    // A range whose reference can't be read is left out, so the number in the message counts the
    // lines shown.
    for (const LinkedRange& linked : linked_ranges_of_workbook(workbook->get()))
        if (auto reference = range_reference_of(linked.range.get())) lines.push_back(range_display_text(*reference));
    if (lines.empty())
        return xl_message_box("No range in this workbook feeds a Korvagraph chart.\n\nTo link one, select the cells "
                              "here, then select the chart in PowerPoint and click Link to Excel.",
                              win::MB_ICONINFORMATION);
    std::string joined;
    for (const auto& line : lines) joined += (joined.empty() ? "" : "\n") + line;
    xl_message_box(std::to_string(lines.size()) + " range(s) in this workbook feed Korvagraph charts in PowerPoint:\n\n" +
                       joined + "\n\nClick the badge on a range to go to its chart, change the range or unlink it.",
                   win::MB_ICONINFORMATION);
}

ExcelResult<LinkOrientation> transpose_linked_range(IDispatch* workbook, std::string_view link_id) {
    // Without an orientation name this is false, so the first turn writes Columns.
    const bool in_columns = read_link_orientation_name(workbook, link_id) == LinkOrientation::Columns;
    const LinkOrientation now = in_columns ? LinkOrientation::Rows : LinkOrientation::Columns;
    // The new orientation is logged and returned only after the workbook has taken it.
    if (auto written = write_link_orientation_name(workbook, link_id, now); !written) return written.error();
    write_log("INFO", "excel: " + std::string(link_id) + " series now in " + std::string(orientation_word(now)));
    return now;
}

void unlink_linked_range(IDispatch* workbook, std::string_view link_id) {
    (void)delete_link_name(workbook, link_id);
    write_log("INFO", "excel: " + std::string(link_id) + " unlinked in Excel");
}

// The size, the reference and the workbook are all settled before the old name is deleted, so a
// range refused by these checks leaves the link as it was. The flag moved changes only the word in
// the log.
ExcelResult<void> commit_excel_range_move(IDispatch* excel, std::string_view link_id, IDispatch* new_range, bool moved) {
    auto count = dispatch_get_f64(new_range, "Count");
    // A count that can't be read is refused like a single cell.
    if (!count || *count < 2) return ExcelFailure{"A chart needs more than one cell; the range stays as it was."};
    auto reference = range_reference_of(new_range);
    if (!reference) return reference.error();
    auto workbook = dispatch_get_object(excel, "ActiveWorkbook");
    if (!workbook) return excel_failure(workbook.error());
    if (!*workbook) return ExcelFailure{"Open a workbook first."};
    (void)delete_link_name(workbook->get(), link_id);
    if (auto written = write_link_name(workbook->get(), link_id, *reference); !written) return written.error();
    write_log("INFO", "excel: " + std::string(link_id) + (moved ? " moved" : " resized") + " to " + range_display_text(*reference));
    return {};
}

}  // namespace kg::addin::excel
