// The data sheet's edits written into their chart, its requests for a
// chart's Excel source, and the toggle of a chart's data button.
#include "src-pptx-com-addin/excel-link/excel_commands.h"
#include "src-pptx-com-addin/excel-link/link_record.h"
#include "src-pptx-com-addin/sheet-link/link_windows.h"
#include "src-pptx-com-addin/sheet-link/sheet_session.h"
#include "src-pptx-com-addin/host/log.h"
#include "src-pptx-com-addin/src/native/chart_edits.h"
#include "src-pptx-com-addin/src/native/chart_read.h"

namespace kg::addin::sheet {

namespace pw = platform::window;

using kg::sheet::link::FailedMessage;

namespace {

// Whether the chart's stored document comes from Excel; false when it
// cannot be read.
bool chart_is_excel_linked(IDispatch* app, std::string_view chart_ref) {
    auto record = read_native_chart_record(app, chart_ref);
    if (!record || !record->is_object()) return false;
    auto doc = record->find("document");
    return doc != record->end() && excel::origin_is_excel(*doc);
}

// Why an edit did not reach its chart, as the data sheet shows it to the
// user: a chart the presentations no longer hold is said plainly (the
// lookup's own text names the chart by its internal reference, which the
// log keeps).
std::string failure_for_data_sheet(const OpError& e) {
    if (e.code == "not_found") return std::string(kChartGoneText);
    return e.message;
}

void run_open_source_step(IDispatch* app, SheetLinkState& link, const LinkSender& sender) {
    std::optional<std::string> request;
    {
        PoisonGuard guard(link.lock);
        if (guard.poisoned()) return;
        request = std::exchange(link.pending_open_source, std::nullopt);
    }
    const auto& session = data_sheet_session();
    if (!request || !session || session->helper_ref != *request) return;
    auto shown = excel::resolve_chart_excel_link(app, session->chart_ref);
    if (!shown) (void)sender.send(FailedMessage{*request, 0, shown.error().text});
}

}  // namespace

namespace {

// One edit at a time: a write may pump messages (it waits while a chart
// text is being edited), and an announcement handled meanwhile must not
// write a newer edit that the older one, finishing later, would overwrite.
struct ApplyTurn {
    bool running = false;
    bool again = false;
};
ApplyTurn& apply_turn() {
    thread_local ApplyTurn turn;
    return turn;
}

void apply_one_data_sheet_change(IDispatch* app);

}  // namespace

void apply_data_sheet_change(IDispatch* app) {
    ApplyTurn& turn = apply_turn();
    if (turn.running) {
        turn.again = true;  // taken when the running edit is written
        return;
    }
    turn.running = true;
    struct EndTurn {
        ApplyTurn& t;
        ~EndTurn() { t.running = false; }
    } end{turn};
    do {
        turn.again = false;
        apply_one_data_sheet_change(app);
    } while (turn.again);
}

namespace {

void apply_one_data_sheet_change(IDispatch* app) {
    std::shared_ptr<SheetLinkState> link;
    LinkSender sender;
    pw::Hwnd window = 0;
    {
        DataSheetSlot& slot = data_sheet_slot();
        PoisonGuard guard(slot.lock);
        if (guard.poisoned() || !slot.process || !slot.process->link) return;
        link = slot.process->link;
        sender = slot.process->sender;
        window = data_sheet_window(*link);
    }
    run_open_source_step(app, *link, sender);
    std::optional<PendingChange> edit;
    {
        PoisonGuard guard(link->lock);
        if (guard.poisoned()) return;
        edit = std::exchange(link->pending_change, std::nullopt);
    }
    if (!edit) return;
    const double t_start = link_now_ms();
    // The chart shown, or the one a switch just left: the value the user
    // was typing there when another chart was chosen arrives after the
    // switch, and still goes into its own chart.
    auto& shown = data_sheet_session();
    auto& left = data_sheet_left_session();
    const bool to_shown = shown && shown->helper_ref == edit->chart_ref;
    if (!to_shown && !(left && left->helper_ref == edit->chart_ref)) {
        data_sheet_last_write() = Json{{"seq", edit->seq}, {"chart_ref", edit->chart_ref}, {"dropped", "not the session's chart"}};
        return;
    }
    DataSheetSession* session = to_shown ? &*shown : &*left;
    if (chart_is_excel_linked(app, session->chart_ref)) {
        (void)sender.send(FailedMessage{edit->chart_ref, std::uint64_t(edit->seq),
                                        "This chart's data comes from Excel. Change it there, then click Update."});
        data_sheet_last_write() = Json{{"seq", edit->seq}, {"chart_ref", session->chart_ref}, {"dropped", "linked to Excel"}};
        const std::string ref = session->chart_ref;
        refresh_data_sheet_if_showing(app, ref);
        return;
    }
    const bool in_front = window != 0 && foreground_window() == window;
    const bool may_join = session->epoch_known;
    auto written = apply_sheet_edit(app, session->chart_ref,
                                    SheetEdit{std::move(edit->series_data), std::move(edit->sheet), edit->transposed},
                                    may_join, session->epoch);
    bool lost_front = false;
    if (in_front && foreground_window() != window) {
        bring_window_to_front(window);
        lost_front = true;
    }
    const double t_done = link_now_ms();
    if (!written) {
        const OpError& e = written.error();
        write_log("WARN", "data sheet: writing the edit to " + session->chart_ref + " failed: " + e.message + " (" + e.code + ")");
        (void)sender.send(FailedMessage{edit->chart_ref, std::uint64_t(edit->seq), failure_for_data_sheet(e)});
        data_sheet_last_write() = Json{{"seq", edit->seq},
                                       {"chart_ref", session->chart_ref},
                                       {"received_at_ms", edit->received_at_ms},
                                       {"done_ms", t_done},
                                       {"error", op_error_json(e)}};
        return;
    }
    const auto& [report, counter] = *written;
    const bool joined = session->epoch_known && session->epoch == counter;
    session->chart_ref = report.chart_ref;
    session->epoch = counter;
    session->epoch_known = true;
    session->writes += 1;
    session->told_gone = false;  // written, so there: a later going is told again
    session->gone_mark.reset();
    data_sheet_last_write() = Json{{"seq", edit->seq},
                                   {"chart_ref", report.chart_ref},
                                   {"joined", joined},
                                   {"received_at_ms", edit->received_at_ms},
                                   {"done_ms", t_done},
                                   {"wait_ms", t_start - edit->received_at_ms},
                                   {"write_ms", t_done - t_start},
                                   {"layout_ms", report.layout_ms},
                                   {"draw_ms", report.draw_ms},
                                   {"shapes", report.shapes},
                                   {"regrouped", report.regrouped},
                                   {"helper_in_front", in_front},
                                   {"lost_front", lost_front},
                                   {"error", nullptr}};
}

}  // namespace

OpResult<Json> open_data_sheet_for_chart(IDispatch* app, std::string_view chart_ref) {
    if (chart_is_excel_linked(app, chart_ref)) {
        auto shown = excel::resolve_chart_excel_link(app, chart_ref);
        if (!shown) {
            excel::report_excel_link_error(shown.error().text);
            return op_error_new("excel_link", shown.error().text);
        }
        return Json{{"open", false}, {"opened_in_excel", true}};
    }
    std::optional<std::string> showing;
    pw::Hwnd window = 0;
    {
        DataSheetSlot& slot = data_sheet_slot();
        PoisonGuard guard(slot.lock);
        if (!guard.poisoned() && slot.process && slot.process->link) {
            {
                PoisonGuard link_guard(slot.process->link->lock);
                if (!link_guard.poisoned()) showing = slot.process->link->showing;
            }
            window = data_sheet_window(*slot.process->link);
        }
    }
    const auto& session = data_sheet_session();
    const bool shown = showing && (*showing == chart_ref || (session && session->chart_ref == chart_ref));
    if (!shown) return open_or_switch_data_sheet(app, chart_ref, false);
    if (window != 0 && foreground_window() != window) {
        bring_window_to_front(window);
        return Json{{"open", true}, {"front", true}};
    }
    close_data_sheet();
    return Json{{"open", false}};
}

}  // namespace kg::addin::sheet
