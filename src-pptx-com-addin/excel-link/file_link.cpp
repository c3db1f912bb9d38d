/*
 * Links a chart to a range in a workbook file and later brings it up to date from that file. Both
 * operations read the range and the chart's document, map the cells onto the document in memory
 * and store it through one shared last step. Linking also saves names into the workbook, and a
 * refresh finds the range again by the link's id. The range's shape is checked before anything is
 * written, and linking saves the workbook before it changes the chart.
 */
#include "src-pptx-com-addin/excel-link/file_link.h"

#include "components/engine/io/workbook_file.h"
#include "components/model/workbook/workbook.h"
#include "src-pptx-com-addin/excel-link/a1_refs.h"
#include "src-pptx-com-addin/excel-link/link_names.h"
#include "src-pptx-com-addin/excel-link/link_source.h"
#include "src-pptx-com-addin/excel-link/linked_file.h"
#include "src-pptx-com-addin/host/log.h"
#include "src-pptx-com-addin/src/native/chart_edits.h"
#include "src-pptx-com-addin/src/native/chart_read.h"

namespace kg::addin::excel {
namespace {

Error link_error(std::string text) { return Error{"excel_link", std::move(text)}; }

// A record without a document gives JSON null rather than an error; only a record that can't be
// read fails.
Result<Json> file_link_chart_document(platform::com::IDispatch* application, std::string_view chart_ref,
                                      const std::optional<ChartKey>& alone_at = std::nullopt) {
    auto record = read_native_chart_record(application, chart_ref, alone_at);
    if (!record) return link_error(record.error().message);
    return record->contains("document") ? (*record)["document"] : Json(nullptr);
}

bool is_spreadsheet_package_name(std::string_view path) {
    const auto kind = sheet::io::file_kind_from_extension(path);
    return kind == sheet::io::WorkbookFileKind::Xlsx;
}

// Writes the workbook id (when the workbook has none), the link's range name
// and its orientation name into the workbook and saves it in place. Names of
// the link already there are replaced.
Result<std::string> write_link_names(const std::string& path, const LinkWorkbookFile& file,
                                     const std::string& link_id, const SheetRange& range,
                                     LinkOrientation orientation) {
    // Saved back, a workbook not read whole would lose what the read could
    // not keep: the file is left as it is.
    if (!file.writable)
        return link_error("Korvagraph can't add the link to " + file_name_of_path(path) +
                          " without losing what it couldn't read of it. Open the workbook in Excel and link the "
                          "chart to a selection there.");
    // A copy, so the workbook in `file` stays as it was read whether or not the save succeeds.
    sheet::Workbook book = *file.workbook;
    std::string workbook_id;
    for (const auto& [name, refers_to] : file.names) {
        const auto bang = name.rfind('!');
        const std::string_view bare = bang == std::string::npos ? std::string_view(name) : std::string_view(name).substr(bang + 1);
        // The part up to the last '!' is ignored, so Sheet1!_kgWorkbookId matches too. The first
        // match ends the search even when its value can't be parsed; workbook_id then stays empty
        // and a new id is made below.
        if (bare == kWorkbookIdName) {
            if (auto id = parse_quoted_formula_value(refers_to)) workbook_id = *id;
            break;
        }
    }
    const std::string range_name = link_name(link_id);
    const std::string orient_name = orientation_name(link_id);
    // Sheet-scoped names are left alone. The old id name goes only when no id was read, so adding
    // the new one can't leave two of them at workbook scope.
    book.names.erase_if([&](const sheet::DefinedName& n) {
        return !n.scope && (n.name == range_name || n.name == orient_name ||
                            (workbook_id.empty() && n.name == kWorkbookIdName));
    });
    auto add = [&](std::string name, std::string formula) {
        sheet::DefinedName n;
        n.name = std::move(name);
        n.formula = std::move(formula);
        // Hidden names don't show in Excel's Name Manager, where a user could edit or delete them
        // by hand.
        n.hidden = true;
        book.names.push_back(std::move(n));
    };
    if (workbook_id.empty()) {
        workbook_id = new_workbook_id();
        add(std::string(kWorkbookIdName), quoted_formula_value(workbook_id));
    }
    // Link id ab12 gives _kgLink_ab12 for the range and _kgOrient_ab12 for the orientation, the
    // names that find_link_range_in_file and file_link_orientation look up.
    add(range_name, range_refers_to(range));
    add(orient_name, quoted_formula_value(orientation_word(orientation)));
    if (auto saved = sheet::io::save_workbook_file(book, path); !saved)
        return link_error("Can't save " + file_name_of_path(path) + ": " + saved.error().message);
    return workbook_id;
}

// Takes the document and the outcome by value, so callers move them in and read only the returned
// outcome afterwards. `written` turns true only once the chart has been stored and drawn.
Result<FileLinkOutcome> store_mapped(platform::com::IDispatch* application, std::string_view chart_ref, Json document,
                                     FileLinkOutcome outcome, const std::optional<ChartKey>& alone_at = std::nullopt) {
    auto drawn = set_native_chart_document(application, chart_ref, std::move(document), alone_at);
    if (!drawn) return link_error(drawn.error().message);
    outcome.written = true;
    return outcome;
}

}  // namespace

// Judges the text alone and touches no file. \\server\share and //server/share fail on their first
// two characters, as does a mix of both slashes; C:\Data\book.xlsx passes, and so does
// /devices/book.xlsx, since the listed prefixes end in a slash. An empty path is refused.
bool is_probe_safe_path(std::string_view path) {
    const bool separator_pair = path.size() >= 2 && (path[0] == '\\' || path[0] == '/') && (path[1] == '\\' || path[1] == '/');
    if (separator_pair) return false;  // shares, \\.\ and \\?\ device paths
    if (path.substr(0, 5) == "/dev/" || path.substr(0, 6) == "/proc/" || path.substr(0, 5) == "/sys/") return false;
    return !path.empty();
}

std::string link_result_notes(const RangeMapping& mapping) {
    std::string out;
    // The two notes are joined by a comma only when both apply: formats alone give "labels
    // formatted as in Excel", and neither gives an empty text.
    if (mapping.coloured_series != 0) out = std::to_string(mapping.coloured_series) + " series coloured from Excel";
    if (mapping.applied_format) out += std::string(out.empty() ? "" : ", ") + "labels formatted as in Excel";
    return out;
}

Result<FileLinkOutcome> link_chart_to_workbook_file(platform::com::IDispatch* application, std::string_view chart_ref,
                                                    const std::string& workbook_path, std::string_view range_text,
                                                    LinkOrientation orientation, const std::string& time_text,
                                                    const std::optional<std::string>& presentation_folder) {
    const std::string book_name = file_name_of_path(workbook_path);
    if (!is_probe_safe_path(workbook_path)) return link_error("Korvagraph doesn't open workbooks on network or device paths.");
    if (!is_spreadsheet_package_name(workbook_path))
        return link_error(book_name + " is not an Excel workbook (.xlsx, .xlsm, .xltx, .xltm).");
    auto range = parse_refers_to(range_text);
    if (!range) return link_error("Select one rectangular range on one sheet, such as Sheet1!B2:E9.");
    auto file = open_link_workbook_file(workbook_path);
    if (!file) return link_error(link_source_error_text(file.error(), book_name));
    auto grid = read_file_range(*file, *range);
    if (!grid) return link_error(link_source_error_text(grid.error(), book_name));
    if (auto shape = check_range_shape(*grid)) return link_error(*shape);
    auto document = file_link_chart_document(application, chart_ref);
    if (!document) return document.error();
    const auto old = read_excel_link(*document);
    // Relinking keeps the id, so the names written below replace the old ones in the same
    // workbook; a different workbook linked before is not changed.
    const std::string link_id = old ? old->linkId : new_link_id();
    // If the save fails, the return comes before the chart is touched, so it keeps its old data
    // and link.
    auto workbook_id = write_link_names(workbook_path, *file, link_id, *range, orientation);
    if (!workbook_id) return workbook_id.error();

    FileLinkOutcome outcome;
    outcome.link = new_excel_link(link_id, *workbook_id, workbook_path, range->sheet, absolute_a1_range(*range), orientation);
    if (presentation_folder)
        if (auto rel = relative_path_between(*presentation_folder, workbook_path)) outcome.link.relativePath = *rel;
    // Changes the document in place, so it has to run before the document is moved into
    // store_mapped.
    outcome.mapping = apply_range_to_document(*document, *grid, outcome.link, time_text);
    auto stored = store_mapped(application, chart_ref, std::move(*document), std::move(outcome));
    if (stored) {
        const std::string notes = link_result_notes(stored->mapping);
        write_log("INFO", "excel link: " + std::string(chart_ref) + " linked to " + excel_link_label(stored->link) +
                              " (" + notes + ")");
    }
    return stored;
}

Result<FileLinkOutcome> refresh_chart_from_workbook_file(platform::com::IDispatch* application,
                                                         std::string_view chart_ref, const std::string& time_text,
                                                         const std::optional<std::string>& presentation_folder,
                                                         const std::optional<ChartKey>& alone_at) {
    auto document = file_link_chart_document(application, chart_ref, alone_at);
    if (!document) return document.error();
    const auto stored = read_excel_link(*document);
    if (!stored) return link_error("This chart is not linked to Excel.");
    // No spreadsheet application here: the workbook files alone are the sources.
    const LinkSource source = resolve_link_source(*stored, presentation_folder, {}, file_system_probe());
    if (source.kind != LinkSource::Kind::File)
        return link_error("Korvagraph can't find " + excel_link_label(*stored) +
                          ". The chart keeps its last data. Open the workbook in Excel, select the range and click "
                          "Relink.");
    const std::string* path = &source.name;
    if (source.found != FoundBy::Stored)
        write_log("INFO", "excel link: " + stored->linkId + " found at " + *path + " (" + std::string(found_by_word(source.found)) + ")");
    const std::string book_name = file_name_of_path(*path);
    auto file = open_link_workbook_file(*path);
    if (!file) return link_error(link_source_error_text(file.error(), book_name));
    // A copy to update; `stored` stays as it was for the comparison that decides whether to write.
    ExcelLink link = *stored;
    // The workbook's orientation name wins; when it is absent or unreadable, the stored
    // orientation stays.
    if (auto o = file_link_orientation(file->names, link.linkId)) link.orientation = *o;
    // Found by link id and not by the stored address, so cells that moved are followed: with a row
    // inserted above, a name that held $B$2:$E$9 now holds $B$3:$E$10, and the new address goes
    // into the chart's link.
    auto found = read_link_from_file(*file, link.linkId);
    if (!found) return link_error(link_source_error_text(found.error(), book_name));
    auto& [range, grid] = *found;
    link.sheet = range.sheet;
    link.a1 = absolute_a1_range(range);
    if (*path != link.path) link.path = *path;
    if (presentation_folder)
        if (auto rel = relative_path_between(*presentation_folder, link.path)) link.relativePath = *rel;
    // Refused before mapping, so a range of unfit shape leaves the chart as it is.
    if (auto shape = check_range_shape(grid)) return link_error(*shape);

    FileLinkOutcome outcome;
    outcome.mapping = apply_range_to_document(*document, grid, link, time_text);
    outcome.link = link;
    const bool moved = link.path != stored->path || link.sheet != stored->sheet || link.a1 != stored->a1 ||
                       link.orientation != stored->orientation;
    // Same data and same place: the chart is not drawn again and `written` stays false.
    if (!outcome.mapping.changed && !moved) return outcome;
    auto written = store_mapped(application, chart_ref, std::move(*document), std::move(outcome), alone_at);
    if (written) write_log("INFO", "excel link: " + std::string(chart_ref) + " updated from " + excel_link_label(written->link));
    return written;
}

}  // namespace kg::addin::excel
