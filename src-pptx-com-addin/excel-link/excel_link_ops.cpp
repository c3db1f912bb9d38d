/*
 * Moves cells from a running Excel into a chart's stored document. Linking starts from the user's
 * selection, while refreshing starts from the name the link left in an open workbook. Both read
 * and check the cells first, then let apply_range_to_document edit a local copy of the document,
 * and store that copy in PowerPoint as the last step. The link id ties the two together: linking
 * writes it as names in the workbook, and refreshing looks the range up by it. A step that fails
 * ends the operation with a text for the user.
 */
#include "src-pptx-com-addin/excel-link/excel_link_ops.h"

#include "platform/window/message_box.h"
#include "src-pptx-com-addin/excel-link/excel_automation.h"
#include "src-pptx-com-addin/host/log.h"
#include "src-pptx-com-addin/host/modal_popup.h"
#include "src-pptx-com-addin/src/native/chart_edits.h"
#include "src-pptx-com-addin/src/native/chart_read.h"

namespace kg::addin::excel {
namespace {


// A chart whose record has no "document" yields a null Json rather than a failure, so callers go
// on and read_excel_link decides what a document without a link means.
ExcelResult<Json> chart_document(IDispatch* powerpoint, std::string_view chart_ref,
                                 const std::optional<ChartKey>& alone_at = std::nullopt) {
    auto record = read_native_chart_record(powerpoint, chart_ref, alone_at);
    if (!record) return ExcelFailure{record.error().message};
    return record->contains("document") ? (*record)["document"] : Json(nullptr);
}

ExcelResult<void> store(IDispatch* powerpoint, std::string_view chart_ref, Json document,
                        const std::optional<ChartKey>& alone_at = std::nullopt) {
    auto drawn = set_native_chart_document(powerpoint, chart_ref, std::move(document), alone_at);
    if (!drawn) return ExcelFailure{drawn.error().message};
    return {};
}

}  // namespace

// The popup scope has to live until the box returns, so it is a named local and not a temporary.
int ppt_message_box(const std::string& text, std::uint32_t style) {
    // The overlay and the module toolbar leave keys and presses to the box.
    const ModalPopupScope popup;
    return platform::window::MessageBox(text, "Korvagraph", style);
}

ExcelResult<FileLinkOutcome> link_chart_to_excel_selection(IDispatch* powerpoint, IDispatch* excel,
                                                          std::string_view chart_ref, OrientationRequest request,
                                                          const std::string& time_text,
                                                          const std::optional<std::string>& presentation_folder) {
    if (!excel)
        return ExcelFailure{"Open the workbook in Excel and select the cells the chart should show, then click Link to "
                           "Excel again."};
    auto selection = read_excel_selection(excel);
    if (!selection) return selection.error();
    // The extent is checked from the reference alone, before any cell is read, so an oversized
    // selection is refused without fetching its values. The shape check further down needs the
    // grid and so has to wait for it.
    if (auto size = check_range_extent(selection->range)) return ExcelFailure{*size};
    auto grid = read_range_cells(selection->selection.get());
    if (!grid) return grid.error();
    if (auto shape = check_range_shape(*grid)) return ExcelFailure{*shape};
    auto document = chart_document(powerpoint, chart_ref);
    if (!document) return document.error();
    // An earlier link matters twice below: the question shows its orientation, and its link id is
    // used again.
    const auto old = read_excel_link(*document);
    LinkOrientation orientation = request == OrientationRequest::Rows ? LinkOrientation::Rows : LinkOrientation::Columns;
    if (request == OrientationRequest::Ask) {
        namespace win = platform::window;
        const std::string now =
            old ? "\n\nNow: series in " + std::string(orientation_word(old->orientation)) + "." : std::string();
        const int answer = ppt_message_box("How are the series laid out in this range?\n\nYes: series in rows\n" +
                                               orientation_summary(*grid, LinkOrientation::Rows) +
                                               "\n\nNo: series in columns\n" +
                                               orientation_summary(*grid, LinkOrientation::Columns) + now,
                                           win::MB_ICONQUESTION | win::MB_YESNOCANCEL);
        // Cancelling leaves here, before the workbook gets an id or names and before the chart is
        // stored, so a declined question changes neither side.
        if (answer == win::IDYES) orientation = LinkOrientation::Rows;
        else if (answer == win::IDNO) orientation = LinkOrientation::Columns;
        else return cancelled_failure();
    }
    auto workbook_id = ensure_workbook_id(selection->workbook.get());
    if (!workbook_id) return workbook_id.error();
    // Relinking keeps the chart's link id. A name this workbook may already hold under that id is
    // deleted before the new range is written; the result is ignored, as a first link has nothing
    // to delete.
    const std::string link_id = old ? old->linkId : new_link_id();
    (void)delete_link_name(selection->workbook.get(), link_id);
    // Without the range name a later refresh could not find the cells, so this failure ends the
    // link. The orientation name may fail: refreshing then falls back on the orientation stored in
    // the chart.
    if (auto written = write_link_name(selection->workbook.get(), link_id, selection->range); !written) return written.error();
    (void)write_link_orientation_name(selection->workbook.get(), link_id, orientation);

    FileLinkOutcome outcome;
    outcome.link = new_excel_link(link_id, *workbook_id, selection->full_name, selection->range.sheet,
                                  absolute_a1_range(selection->range), orientation);
    if (presentation_folder)
        if (auto rel = relative_path_between(*presentation_folder, selection->full_name)) outcome.link.relativePath = *rel;
    // Edits the document in place and stamps the outcome's link into it, so the link must be
    // complete by now, relative path included. The document is moved away by the store that
    // follows.
    outcome.mapping = apply_range_to_document(*document, *grid, outcome.link, time_text);
    if (auto stored = store(powerpoint, chart_ref, std::move(*document)); !stored) return stored.error();
    outcome.written = true;
    write_log("INFO", "excel link: " + std::string(chart_ref) + " linked to " + excel_link_label(outcome.link) + " (" +
                          link_result_notes(outcome.mapping) + ")");
    return outcome;
}

ExcelResult<FileLinkOutcome> refresh_chart_from_open_workbook(IDispatch* powerpoint, IDispatch* workbook,
                                                             std::string_view chart_ref, const std::string& time_text,
                                                             const std::optional<ChartKey>& alone_at) {
    auto document = chart_document(powerpoint, chart_ref, alone_at);
    if (!document) return document.error();
    const auto stored = read_excel_link(*document);
    if (!stored) return ExcelFailure{"This chart is not linked to Excel."};
    auto full_name = dispatch_get_string(workbook, "FullName");
    if (!full_name) return excel_failure(full_name.error());
    // The range comes from the workbook's name for the link id and not from the stored address, so
    // the refresh follows cells that were moved or resized in Excel.
    auto range = named_range_of_workbook(workbook, stored->linkId);
    if (!range) return range.error();
    // Work goes on in a copy, because the stored link is compared with the new one further down.
    ExcelLink link = *stored;
    // The workbook's orientation wins over the chart's, which is how a transposition made in Excel
    // reaches the chart.
    if (auto o = read_link_orientation_name(workbook, link.linkId)) link.orientation = *o;
    auto reference = range_reference_of(range->get());
    if (!reference) return reference.error();
    if (auto size = check_range_extent(*reference)) return ExcelFailure{*size};
    auto grid = read_range_cells(range->get());
    if (!grid) return grid.error();
    link.sheet = reference->sheet;
    link.a1 = absolute_a1_range(*reference);
    link.path = *full_name;
    if (auto shape = check_range_shape(*grid)) return ExcelFailure{*shape};
    FileLinkOutcome outcome;
    outcome.mapping = apply_range_to_document(*document, *grid, link, time_text);
    outcome.link = link;
    // A range can move without its values changing: from $A$1:$C$4 to $B$1:$D$4 with the same
    // numbers, the mapping reports no change, yet the chart is stored so that its link holds the
    // new address. With neither a change nor a move, the outcome goes back with `written` unset
    // and PowerPoint is left alone.
    const bool moved = link.path != stored->path || link.sheet != stored->sheet || link.a1 != stored->a1;
    if (!outcome.mapping.changed && !moved) return outcome;
    if (auto written = store(powerpoint, chart_ref, std::move(*document), alone_at); !written) return written.error();
    outcome.written = true;
    write_log("INFO", "excel link: " + std::string(chart_ref) + " updated from " + excel_link_label(link));
    return outcome;
}

}  // namespace kg::addin::excel
