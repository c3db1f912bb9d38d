#include "src-pptx-com-addin/excel-link/excel_commands.h"

#include <algorithm>
#include <functional>
#include <memory>
#include <unordered_map>
#include <utility>

#include "base/ascii_text.h"
#include "base/numbers.h"
#include "platform/window/message_box.h"
#include "platform/window/message_loop.h"
#include "platform/window/windows.h"
#include "src-pptx-com-addin/excel-link/file_link.h"
#include "src-pptx-com-addin/excel-link/linked_file.h"
#include "src-pptx-com-addin/com/message_filter.h"
#include "src-pptx-com-addin/host/host_clock.h"
#include "src-pptx-com-addin/host/log.h"
#include "src-pptx-com-addin/host/thread_session.h"
#include "src-pptx-com-addin/src/native/chart_edits.h"
#include "src-pptx-com-addin/src/native/chart_read.h"
#include "src-pptx-com-addin/src/native/chart_renames.h"
#include "src-pptx-com-addin/text/thread_text_state.h"

namespace kg::addin::excel {
namespace {

namespace com = platform::com;
namespace win = platform::window;

const std::vector<std::string> kExcelChartButtons = {"kgXlLink", "kgXlUpdate", "kgXlUnlink", "kgXlOpen"};

// The add-in's message filter on this thread while a sequence of calls runs.
class CommandsFilterScope {
public:
    CommandsFilterScope() : previous_(set_com_message_filter()) {}
    ~CommandsFilterScope() { (void)com::CoRegisterMessageFilter(previous_.get(), nullptr); }
    CommandsFilterScope(const CommandsFilterScope&) = delete;
    CommandsFilterScope& operator=(const CommandsFilterScope&) = delete;

private:
    ComPtr<com::IMessageFilter> previous_;
};

struct ExcelMarksCell {
    ExcelMarksCell() : watch(host_clock()) {}
    ExcelWatch watch;
};

// After a linked chart was stored: the ribbon's label, the data sheet and
// the chart's mark follow.
void commands_after_write(std::string_view chart_ref, bool linked) {
    SelectedChartLink& selected = selected_chart_link();
    if (selected.chart_ref && *selected.chart_ref == chart_ref && selected.linked != linked) {
        selected.linked = linked;
        if (excel_link_hooks().invalidate_controls) excel_link_hooks().invalidate_controls(kExcelChartButtons);
    }
    if (excel_link_hooks().refresh_data_sheet) excel_link_hooks().refresh_data_sheet(chart_ref);
    if (excel_marks().remove_excel_mark(std::string(chart_ref)) && excel_link_hooks().resync_overlay_marker)
        excel_link_hooks().resync_overlay_marker();
}

// The charts of every slide of a presentation, with their slide index.
struct CommandsChart {
    std::string chart_ref;
    std::size_t slide_index = 0;
    std::shared_ptr<const Json> document;  // shared with the walk's record, never changed
    // Asked for: where the walk found the chart, when no other top-level
    // shape of the deck carries its id (a lookup would pick it there).
    std::optional<ChartKey> alone_at;
    std::string document_text;  // as stored, the document parsed from it
    ComPtr<IDispatch> group;    // the chart's shape, as the walk found it
};

// Whether a stored document's text can hold an Excel link: its origin's type
// "excel" is written as that word, or spelt with JSON's character escapes.
// The link commands and the link watch look at every chart of the
// presentation on each round; the others' documents are not parsed.
bool may_hold_excel_link(std::string_view text) {
    return text.find("excel") != std::string_view::npos || text.find("\\u") != std::string_view::npos;
}

// The charts whose documents can hold an Excel link (read_excel_link tells).
// With `places`, each chart's place when its id is on that one top-level
// shape of the deck: the walk reads the id tag of every shape, as a lookup
// does, and a read that fails leaves every chart without a place. With
// `kept`, a document the caller parsed before from the same text is taken
// instead of a new parse.
std::vector<CommandsChart> commands_charts_of(IDispatch* presentation, bool places = false,
                                              const KeptChartParse& kept = {}) {
    std::vector<CommandsChart> out;
    auto slides = dispatch_get_object(presentation, "Slides");
    if (!slides || !*slides) return out;
    std::optional<std::string> deck_name;
    if (places)
        if (auto full = dispatch_get_string(presentation, "FullName")) deck_name = std::move(*full);
    bool counted = deck_name.has_value();
    std::unordered_map<std::string, std::size_t> carriers;  // chart id → top-level shapes carrying it
    const std::function<void(IDispatch*)> count_carrier = [&](IDispatch* shape) {
        auto id = read_shape_tag(shape, kTagId);
        if (!id) counted = false;
        else if (!id->empty()) ++carriers[*id];
    };
    const double count = dispatch_get_f64(slides->get(), "Count").value_or(0);
    for (std::int32_t i = 1; i <= std::int32_t(std::clamp(count, 0.0, 100000.0)); ++i) {
        auto slide = dispatch_call_object(slides->get(), "Item", {com::make_i4(i)});
        if (!slide || !*slide) {
            counted = false;
            continue;
        }
        std::optional<std::int64_t> slide_id;
        if (counted) {
            if (auto sid = dispatch_get_f64(slide->get(), "SlideID")) slide_id = om_id(*sid);
            else counted = false;
        }
        auto records = read_slide_chart_records(slide->get(), may_hold_excel_link,
                                                counted ? count_carrier : std::function<void(IDispatch*)>(), kept);
        if (!records) {
            counted = false;
            continue;
        }
        for (auto& r : *records) {
            CommandsChart chart{chart_ref_of_id(r.id), std::size_t(i), std::move(r.document), std::nullopt,
                                std::move(r.document_text), std::move(r.group)};
            if (counted && slide_id) {
                if (auto shape_id = dispatch_get_f64(chart.group.get(), "Id"))
                    chart.alone_at = ChartKey{*deck_name, *slide_id, om_id(*shape_id)};
            }
            out.push_back(std::move(chart));
        }
    }
    for (CommandsChart& chart : out) {
        const auto carried = carriers.find(chart.chart_ref.substr(kChartRefPrefix.size()));
        if (!counted || carried == carriers.end() || carried->second != 1) chart.alone_at.reset();
    }
    return out;
}

std::string commands_quoted(std::string_view text) { return Json(std::string(text)).dump(); }

}  // namespace

SelectedChartLink& selected_chart_link() { return this_thread_part<SelectedChartLink>(); }
ExcelWatch& excel_marks() { return this_thread_part<ExcelMarksCell>().watch; }
ExcelLinkHooks& excel_link_hooks() { return this_thread_part<ExcelLinkHooks>(); }

void report_excel_link_error(const std::string& text) {
    write_log("WARN", "excel link: " + text);
    ppt_message_box(text, win::MB_ICONERROR);
}

std::optional<std::string> presentation_folder(IDispatch* powerpoint) {
    auto path = dispatch_get_path(powerpoint, "ActivePresentation");
    if (!path || !*path) return std::nullopt;
    auto text = dispatch_get_string(path->get(), "Path");
    if (!text || text->empty()) return std::nullopt;
    if (text->size() > 3 && text->compare(0, 4, "http") == 0) return std::nullopt;
    return *text;
}

std::string utc_now_text() { return update_time_text(host_clock().wall_now()); }

ExcelResult<Json> read_chart_document(IDispatch* powerpoint, std::string_view chart_ref,
                                      const std::optional<ChartKey>& alone_at) {
    auto record = read_native_chart_record(powerpoint, chart_ref, alone_at);
    if (!record) return ExcelFailure{record.error().message};
    return record->contains("document") ? (*record)["document"] : Json(nullptr);
}

ExcelResult<void> write_linked_chart_document(IDispatch* powerpoint, std::string_view chart_ref, Json document) {
    const bool linked = origin_is_excel(document);
    auto drawn = set_native_chart_document(powerpoint, chart_ref, std::move(document));
    if (!drawn) return ExcelFailure{drawn.error().message};
    // Under the chart's ref after the write: a selected copy gets its own.
    commands_after_write(drawn->chart_ref, linked);
    return {};
}

ExcelResult<void> link_chart_to_excel(IDispatch* powerpoint, std::string_view chart_ref, OrientationRequest request) {
    auto excel = find_excel_application();
    if (!excel)
        return ExcelFailure{"Open the workbook in Excel and select the cells the chart should show, then click Link to "
                            "Excel again."};
    switch_xl_addin_on(excel.get());
    const HeldChartRef held(chart_ref);
    auto linked = link_chart_to_excel_selection(powerpoint, excel.get(), chart_ref, request, utc_now_text(),
                                                presentation_folder(powerpoint));
    if (!linked) return linked.error();
    commands_after_write(held.ref(), true);
    if (request == OrientationRequest::Ask && !excel_has_xl_addin_window(excel.get())) {
        write_log("WARN", "excel link: linked in an Excel without the Excel add-in (started through automation)");
        ppt_message_box("The chart is linked, but this Excel was started by another program, so Korvagraph can't mark "
                        "the range in it.\n\nSave the workbook, close Excel, and open the workbook again from Windows "
                        "to see the linked range marked.",
                        win::MB_ICONINFORMATION);
    }
    return {};
}

namespace {

// The workbooks open in the spreadsheet application as one update-all run
// listed them: each workbook's names are read once for all the run's charts
// instead of once per chart. Kept only for that run. A chart whose workbook
// went before it was read has the workbooks listed again and is looked at
// once more, and a question to the user drops the listing: meanwhile the
// user may have opened or closed workbooks. A chart the listing sends to a
// file, or finds nowhere, glances at the running workbooks' names first
// (which asks the spreadsheet application nothing): only when workbooks
// were opened or closed since the listing (its own may be open now) is it
// looked at once more with a fresh listing, so that a deck of charts whose
// workbook is gone lists the workbooks once.
struct UpdateAllWorkbooks {
    std::optional<OpenWorkbooks> listed;
    std::vector<std::string> seen;  // running_workbook_names() as the listing began
    bool stale = false;
};

// `look_again`: a read cut short by the application quitting is looked at
// once more with a fresh listing (the saved file, when there is one).
ExcelResult<bool> refresh_linked_chart(IDispatch* powerpoint, std::string_view chart_ref,
                                       const std::optional<ChartKey>& alone_at, UpdateAllWorkbooks* run,
                                       bool look_again = true) {
    // What follows a write names the chart by its ref after it.
    const HeldChartRef held(chart_ref);
    auto document = read_chart_document(powerpoint, chart_ref, alone_at);
    if (!document) return document.error();
    const auto link = read_excel_link(*document);
    if (!link) return ExcelFailure{"This chart is not linked to Excel."};
    if (auto busy = check_excel_not_busy()) return *busy;
    if (run && run->stale) {
        run->listed.reset();
        run->stale = false;
    }
    // Listed by an earlier chart of the run: what it no longer matches is
    // looked at again with a fresh listing.
    const bool listed_before = run && run->listed;
    auto again = [&] {
        run->listed.reset();
        return refresh_linked_chart(powerpoint, chart_ref, alone_at, run);
    };
    OpenWorkbooks own;
    if (run && !run->listed) {
        run->seen = running_workbook_names();
        run->listed = list_open_workbooks();
    }
    if (!run) own = list_open_workbooks();
    const OpenWorkbooks& open = run ? *run->listed : own;
    const auto folder = presentation_folder(powerpoint);
    const LinkSource source = resolve_link_source(*link, folder, open.info, file_system_probe());
    // A workbook whose names the busy application would not list may hold
    // the link: neither its file nor "can't find" would be the truth.
    if (open.unread && (source.kind == LinkSource::Kind::File || source.kind == LinkSource::Kind::NotFound)) {
        if (run) run->stale = true;
        return *open.unread;
    }
    std::string chosen;
    switch (source.kind) {
    case LinkSource::Kind::NotFound:
        if (listed_before && running_workbook_names() != run->seen) return again();
        return ExcelFailure{"Korvagraph can't find " + excel_link_label(*link) +
                            ". The chart keeps its last data. Open the workbook in Excel, select the range and click Relink."};
    case LinkSource::Kind::Several: {
        if (run) run->stale = true;
        if (source.names.size() == 2) {
            const int answer = ppt_message_box("Two open workbooks hold this chart's range.\n\nYes: " + source.names[0] +
                                                   "\nNo: " + source.names[1],
                                               win::MB_ICONQUESTION | win::MB_YESNOCANCEL);
            if (answer == win::IDYES) chosen = source.names[0];
            else if (answer == win::IDNO) chosen = source.names[1];
            else return cancelled_failure();
        } else {
            std::string lines;
            for (const auto& n : source.names) lines += (lines.empty() ? "" : "\n") + n;
            ppt_message_box(std::to_string(source.names.size()) + " open workbooks hold this chart's range:\n\n" + lines +
                                "\n\nClose all but one, then click Update again.",
                            win::MB_ICONINFORMATION);
            return cancelled_failure();
        }
        break;
    }
    case LinkSource::Kind::OpenWorkbook:
        if (source.moved) write_log("INFO", "excel link: " + link->linkId + " moved to " + source.name);
        chosen = source.name;
        break;
    case LinkSource::Kind::File: {
        if (listed_before && running_workbook_names() != run->seen) return again();
        auto r = refresh_chart_from_workbook_file(powerpoint, chart_ref, utc_now_text(), folder, alone_at);
        if (!r) return ExcelFailure{r.error().message};
        if (r->written) commands_after_write(held.ref(), true);
        else if (excel_marks().remove_excel_mark(std::string(chart_ref)) && excel_link_hooks().resync_overlay_marker)
            excel_link_hooks().resync_overlay_marker();
        return r->written;
    }
    }
    for (std::size_t i = 0; i < open.info.size(); ++i) {
        if (open.info[i].full_name != chosen) continue;
        auto r = refresh_chart_from_open_workbook(powerpoint, open.objects[i].get(), chart_ref, utc_now_text(), alone_at);
        if (!r && listed_before && source.kind == LinkSource::Kind::OpenWorkbook) return again();
        if (!r && r.error().kind == ExcelFailure::Kind::Gone && look_again) {
            write_log("INFO", "excel link: Excel went while reading " + chosen + "; looking again");
            if (run) run->listed.reset();
            return refresh_linked_chart(powerpoint, chart_ref, alone_at, run, false);
        }
        if (!r) return r.error();
        if (r->written) {
            commands_after_write(held.ref(), true);
        } else if (excel_marks().remove_excel_mark(std::string(chart_ref)) && excel_link_hooks().resync_overlay_marker) {
            excel_link_hooks().resync_overlay_marker();
        }
        return r->written;
    }
    return ExcelFailure{"The workbook closed while reading it."};
}

}  // namespace

ExcelResult<bool> refresh_chart_from_excel(IDispatch* powerpoint, std::string_view chart_ref,
                                           const std::optional<ChartKey>& alone_at) {
    return refresh_linked_chart(powerpoint, chart_ref, alone_at, nullptr);
}

void unlink_chart_from_excel(IDispatch* powerpoint, std::string_view chart_ref) {
    auto document = read_chart_document(powerpoint, chart_ref);
    if (!document) return report_excel_link_error(document.error().text);
    const auto link = read_excel_link(*document);
    if (!link) return;
    // A busy application answers no call, so its workbook would keep the
    // link's name unseen while the chart went local. The chart stays linked
    // and the user is told: unlinking again once Excel is free removes both.
    if (auto busy = check_excel_not_busy()) return report_excel_link_error(busy->text);
    const OpenWorkbooks open = list_open_workbooks();
    if (open.unread) return report_excel_link_error(open.unread->text);
    for (std::size_t i = 0; i < open.info.size(); ++i) {
        const auto& ids = open.info[i].link_ids;
        if (std::find(ids.begin(), ids.end(), link->linkId) == ids.end()) continue;
        // Other failures of the deletion leave no name to remove (gone, or
        // deleted meanwhile): the chart goes local regardless.
        if (auto deleted = delete_link_name(open.objects[i].get(), link->linkId);
            !deleted && deleted.error().kind == ExcelFailure::Kind::Busy)
            return report_excel_link_error(deleted.error().text);
        break;
    }
    reset_origin_to_local(*document);
    if (auto written = write_linked_chart_document(powerpoint, chart_ref, std::move(*document)); !written)
        report_excel_link_error(written.error().text);
}

ExcelResult<void> resolve_chart_excel_link(IDispatch* powerpoint, std::string_view chart_ref) {
    CommandsFilterScope filter;
    auto document = read_chart_document(powerpoint, chart_ref);
    if (!document) return document.error();
    const auto link = read_excel_link(*document);
    if (!link) return ExcelFailure{"This chart is not linked to Excel."};
    ComPtr<IDispatch> workbook;
    if (auto holder = find_workbook_holding_link(list_running_workbooks(), *link)) {
        workbook = holder->workbook;
    } else {
        const LinkSource source = resolve_link_source(*link, presentation_folder(powerpoint), {}, file_system_probe());
        if (source.kind != LinkSource::Kind::File) return ExcelFailure{"Korvagraph can't find " + excel_link_label(*link) + "."};
        auto opened = open_workbook_in_excel(source.name);
        if (!opened) return opened.error();
        workbook = *opened;
    }
    auto range = named_range_of_workbook(workbook.get(), link->linkId);
    if (!range) return range.error();
    return show_range_in_excel(workbook.get(), range->get());
}

void run_excel_action(IDispatch* powerpoint, std::string_view action, const std::optional<std::string>& chart_ref) {
    const bool needs_chart = action == "link" || action == "open" || action == "update" || action == "unlink";
    if ((needs_chart && !chart_ref) || (!needs_chart && action != "updateAll")) {
        write_log("WARN", "excel link: " + std::string(action) + " without a selected chart");
        return;
    }
    CommandsFilterScope filter;
    auto report = [](const ExcelFailure& e) {
        if (e.kind != ExcelFailure::Kind::Cancelled) report_excel_link_error(e.text);
    };
    if (action == "link") {
        if (auto r = link_chart_to_excel(powerpoint, *chart_ref, OrientationRequest::Ask); !r) report(r.error());
    } else if (action == "open") {
        if (auto r = resolve_chart_excel_link(powerpoint, *chart_ref); !r) report_excel_link_error(r.error().text);
    } else if (action == "update") {
        auto r = refresh_chart_from_excel(powerpoint, *chart_ref);
        if (!r) return report(r.error());
        if (!*r) {
            std::string label = "Excel";
            if (auto doc = read_chart_document(powerpoint, *chart_ref))
                if (auto link = read_excel_link(*doc)) label = excel_link_label(*link);
            ppt_message_box("The chart already shows the data in " + label +
                                ".\n\nIf you just typed in a cell, press Enter in Excel first.",
                            win::MB_ICONINFORMATION);
        }
    } else if (action == "unlink") {
        unlink_chart_from_excel(powerpoint, *chart_ref);
    } else {
        auto presentation = dispatch_get_object(powerpoint, "ActivePresentation");
        if (!presentation || !*presentation)
            return report_excel_link_error(presentation ? "No presentation is open." : com_error_text(presentation.error()));
        std::optional<ExcelLink> scope;
        if (chart_ref)
            if (auto doc = read_chart_document(powerpoint, *chart_ref)) scope = read_excel_link(*doc);
        std::size_t total = 0, updated = 0, cancelled = 0;
        std::string problems;
        UpdateAllWorkbooks workbooks;
        // One walk of the deck finds every chart and its place: each refresh
        // looks there first instead of searching the deck for its read and
        // again for its write.
        for (const CommandsChart& chart : commands_charts_of(presentation->get(), true)) {
            const auto link = read_excel_link(*chart.document);
            if (!link) continue;
            if (scope) {
                const bool by_id = !scope->workbookId.empty() && !link->workbookId.empty();
                if (by_id ? scope->workbookId != link->workbookId : !ascii_iequals(scope->path, link->path))
                    continue;
            }
            ++total;
            auto r = refresh_linked_chart(powerpoint, chart.chart_ref, chart.alone_at, &workbooks);
            if (r && *r) ++updated;
            else if (!r && r.error().kind == ExcelFailure::Kind::Cancelled) ++cancelled;
            else if (!r) problems += (problems.empty() ? "" : "\n") + ("Slide " + std::to_string(chart.slide_index) + ": " + r.error().text);
        }
        if (!problems.empty()) {
            report_excel_link_error("Updated " + std::to_string(updated) + " of " + std::to_string(total) +
                                    " linked charts.\n\n" + problems);
        } else if (total == 0) {
            ppt_message_box("No chart in this presentation is linked to Excel.", win::MB_ICONINFORMATION);
        } else if (updated == 0 && cancelled == 0) {
            const std::string what =
                total == 1 ? "The linked chart already shows" : "All " + std::to_string(total) + " linked charts already show";
            ppt_message_box(what + " the data in Excel.\n\nIf you just typed in a cell, press Enter in Excel first.",
                            win::MB_ICONINFORMATION);
        }
    }
}

void sync_selected_chart_link_state(IDispatch* powerpoint, const std::optional<std::string>& selected) {
    SelectedChartLink& current = selected_chart_link();
    if (current.chart_ref == selected) return;
    bool linked = false;
    if (selected)
        if (auto doc = read_chart_document(powerpoint, *selected)) linked = origin_is_excel(*doc);
    current = {selected, linked};
    if (excel_link_hooks().invalidate_controls) excel_link_hooks().invalidate_controls(kExcelChartButtons);
}

ExcelResult<Json> update_chart_from_excel(IDispatch* powerpoint, std::string_view chart_ref, const Json& args) {
    CommandsFilterScope filter;
    // The answer reads the chart the command wrote, under its ref after it.
    const HeldChartRef held(chart_ref);
    const Json* command_value = args.is_object() && args.contains("command") ? &args["command"] : nullptr;
    const std::string command = command_value && command_value->is_string() ? command_value->get<std::string>() : "";
    Json updated = nullptr;
    if (command == "update") {
        auto r = refresh_chart_from_excel(powerpoint, chart_ref);
        if (!r) return r.error();
        updated = *r;
    } else if (command == "unlink") {
        unlink_chart_from_excel(powerpoint, chart_ref);
    } else if (command == "link") {
        const Json* o = args.contains("orientation") ? &args["orientation"] : nullptr;
        const std::string word = o && o->is_string() ? o->get<std::string>() : "";
        if (word != "rows" && word != "columns") return ExcelFailure{"orientation must be rows or columns"};
        if (auto r = link_chart_to_excel(powerpoint, chart_ref, word == "rows" ? OrientationRequest::Rows : OrientationRequest::Columns); !r)
            return r.error();
    } else if (command == "open") {
        if (auto r = resolve_chart_excel_link(powerpoint, chart_ref); !r) return r.error();
    } else {
        return ExcelFailure{"unknown command " + commands_quoted(command)};
    }
    auto document = read_chart_document(powerpoint, held.ref());
    if (!document) return document.error();
    auto copy = [&](const char* key) {
        return document->is_object() && document->contains(key) ? (*document)[key] : Json(nullptr);
    };
    return Json{{"linked", origin_is_excel(*document)}, {"origin", copy("origin")}, {"updated", updated},
                {"seriesData", copy("seriesData")}, {"legend", copy("legend")}};
}

ExcelResult<Json> go_to_linked_chart(IDispatch* powerpoint, std::string_view link_id) {
    auto presentations = dispatch_get_object(powerpoint, "Presentations");
    std::optional<std::pair<ComPtr<IDispatch>, CommandsChart>> first;
    std::size_t matches = 0;
    if (presentations && *presentations) {
        const double count = dispatch_get_f64(presentations->get(), "Count").value_or(0);
        for (std::int32_t p = 1; p <= std::int32_t(std::clamp(count, 0.0, 10000.0)); ++p) {
            auto presentation = dispatch_call_object(presentations->get(), "Item", {com::make_i4(p)});
            if (!presentation || !*presentation) continue;
            for (CommandsChart& chart : commands_charts_of(presentation->get())) {
                const auto link = read_excel_link(*chart.document);
                if (!link || link->linkId != link_id) continue;
                ++matches;
                if (!first) first.emplace(*presentation, std::move(chart));
            }
        }
    }
    if (!first) return ExcelFailure{"No open presentation has a chart linked to this range."};
    if (auto windows = dispatch_get_object(first->first.get(), "Windows"); windows && *windows)
        if (auto window = dispatch_call_object(windows->get(), "Item", {com::make_i4(1)}); window && *window) {
            (void)dispatch_invoke(window->get(), "Activate", 3, {});
            if (auto view = dispatch_get_object(window->get(), "View"); view && *view)
                (void)dispatch_invoke(view->get(), "GotoSlide", 3, {com::make_i4(std::int32_t(first->second.slide_index))});
        }
    if (excel_link_hooks().chart_shown) excel_link_hooks().chart_shown(powerpoint, first->second.group.get());
    if (auto hwnd = dispatch_get_f64(powerpoint, "HWND")) win::SetForegroundWindow(static_cast<win::Hwnd>(saturating_cast<std::int64_t>(*hwnd)));
    return Json{{"chart_ref", first->second.chart_ref}, {"charts", matches}};
}

namespace {

void excel_watch_resync() {
    if (excel_link_hooks().resync_overlay_marker) excel_link_hooks().resync_overlay_marker();
}

// Each watch round walks the active deck (every slide, every shape's tags),
// so that whatever the user did since the last round, with or without an
// event the add-in hears (a copy, a paste, an undo of a refresh), shows in
// the next one. The documents of the linked charts a round found are kept
// on this thread with the texts they were parsed from, so that a round
// parses only the texts that changed since, up to kWatchKeptTextBytes of
// texts together (past that a chart's text is parsed each round, as any
// other reader's); a round hands them to the watch thread shared. An
// unchanged chart's document is the very one the last round kept: the walk
// hands it back and the round copies nothing.
constexpr std::size_t kWatchKeptTextBytes = std::size_t(16) << 20;

struct KeptWatchParse {
    std::string chart_ref;
    std::string text;  // the stored text the document was parsed from
    std::shared_ptr<const Json> document;
};

struct KeptWatchParses {
    std::vector<KeptWatchParse> charts;  // the last round's linked charts, in slide and shape order
};

}  // namespace

std::vector<WatchItem> watched_linked_charts(IDispatch* powerpoint) {
    std::vector<KeptWatchParse>& kept = this_thread_part<KeptWatchParses>().charts;
    auto presentation = dispatch_get_object(powerpoint, "ActivePresentation");
    if (!presentation || !*presentation) {
        kept.clear();
        return {};
    }
    std::unordered_multimap<std::string_view, const KeptWatchParse*> by_id;
    for (const KeptWatchParse& chart : kept)
        by_id.emplace(std::string_view(chart.chart_ref).substr(kChartRefPrefix.size()), &chart);
    const KeptChartParse parsed_before = [&](std::string_view id, std::string_view text) -> std::shared_ptr<const Json> {
        for (auto [it, end] = by_id.equal_range(id); it != end; ++it)
            if (it->second->text == text) return it->second->document;
        return nullptr;
    };
    std::vector<CommandsChart> charts = commands_charts_of(presentation->get(), false, parsed_before);
    std::vector<KeptWatchParse> fresh;
    std::vector<WatchItem> items;
    std::size_t kept_bytes = 0;
    for (CommandsChart& chart : charts) {
        auto link = read_excel_link(*chart.document);
        if (!link) continue;
        std::shared_ptr<const Json> document = std::move(chart.document);
        if (kept_bytes + chart.document_text.size() <= kWatchKeptTextBytes) {
            kept_bytes += chart.document_text.size();
            fresh.push_back({chart.chart_ref, std::move(chart.document_text), document});
        }
        items.push_back({std::move(chart.chart_ref), std::move(*link), std::move(document)});
    }
    kept = std::move(fresh);
    return items;
}

void sync_excel_links(IDispatch* powerpoint, std::uintptr_t phase) {
    if (phase == 1) {
        const WatchResults results = take_watch_results();
        if (!results.empty() && excel_marks().merge_excel_marks(results)) excel_watch_resync();
        return;
    }
    std::vector<WatchItem> items = watched_linked_charts(powerpoint);
    if (excel_marks().keep_marks_of(items)) excel_watch_resync();
    if (items.empty()) return;
    (void)send_watch_request({std::move(items), presentation_folder(powerpoint), text::declined_workbooks()});
}

void forget_watched_charts() { this_thread_part<KeptWatchParses>().charts.clear(); }

Json excel_watch_state_json() {
    Json out = excel_marks().excel_marks_state_json();
    out["rounds"] = excel_watch_rounds();
    out["started"] = excel_watch_started();
    return out;
}

void act_on_excel_mark(IDispatch* powerpoint, const std::string& chart_ref) {
    const auto mark = excel_marks().get_excel_mark(chart_ref);
    if (!mark) return;
    if (mark->kind == LinkStatus::Kind::Missing || mark->kind == LinkStatus::Kind::Problem)
        return run_excel_action(powerpoint, "link", chart_ref);
    if (mark->kind == LinkStatus::Kind::Changed) return run_excel_action(powerpoint, "update", chart_ref);
    if (mark->kind != LinkStatus::Kind::CopyOpen) return;
    const std::string workbook = mark->text;
    const std::vector<std::string> charts = excel_marks().copy_marked_charts(workbook);
    const std::string what = charts.size() == 1 ? "1 chart" : std::to_string(charts.size()) + " charts";
    std::string deck;
    if (auto presentation = dispatch_get_object(powerpoint, "ActivePresentation"); presentation && *presentation)
        deck = dispatch_get_string(presentation->get(), "Name").value_or("");
    const int answer = ppt_message_box(file_name_of_path(workbook) + " is a copy of the source of " + what + " in " + deck +
                                           ".\n\nUpdate from this copy? The charts will read from it from now on.",
                                       win::MB_ICONQUESTION | win::MB_YESNO);
    if (answer != win::IDYES) {
        (void)text::note_declined_workbook(workbook);
        excel_marks().drop_copy_marks(workbook);
        excel_watch_resync();
        return;
    }
    CommandsFilterScope filter;
    std::string problems;
    auto problem = [&](const std::string& text) { problems += (problems.empty() ? "" : "\n") + text; };
    for (const std::string& ref : charts) {
        [&] {
            auto document = read_chart_document(powerpoint, ref);
            if (!document) return problem(document.error().text);
            auto link = read_excel_link(*document);
            if (!link) return problem("This chart is not linked to Excel.");
            std::optional<RunningWorkbook> copy;
            for (auto& book : list_running_workbooks())
                if (book.full_name == workbook) copy = std::move(book);
            if (!copy) return problem(file_name_of_path(workbook) + " is no longer open.");
            auto range = named_range_of_workbook(copy->workbook.get(), link->linkId);
            if (!range) return problem(range.error().text);
            if (auto o = read_link_orientation_name(copy->workbook.get(), link->linkId)) link->orientation = *o;
            auto reference = range_reference_of(range->get());
            if (!reference) return problem(reference.error().text);
            if (auto size = check_range_extent(*reference)) return problem(*size);
            auto grid = read_range_cells(range->get());
            if (!grid) return problem(grid.error().text);
            if (auto shape = check_range_shape(*grid)) return problem(*shape);
            link->sheet = reference->sheet;
            link->a1 = absolute_a1_range(*reference);
            link->path = workbook;
            link->relativePath.reset();
            if (auto folder = presentation_folder(powerpoint))
                if (auto rel = relative_path_between(*folder, workbook)) link->relativePath = *rel;
            (void)apply_range_to_document(*document, *grid, *link, utc_now_text());
            if (auto written = write_linked_chart_document(powerpoint, ref, std::move(*document)); !written)
                return problem(written.error().text);
            write_log("INFO", "excel link: " + ref + " now reads from the copy " + workbook);
        }();
        if (excel_marks().remove_excel_mark(ref)) excel_watch_resync();
    }
    if (!problems.empty()) report_excel_link_error(problems);
}

}  // namespace kg::addin::excel
