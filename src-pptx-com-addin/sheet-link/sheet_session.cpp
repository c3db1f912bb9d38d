#include "src-pptx-com-addin/sheet-link/sheet_session.h"

#include <utility>

#include "base/try.h"
#include "src-pptx-com-addin/sheet-link/link_windows.h"
#include "src-pptx-com-addin/sheet-link/sheet_title.h"
#include "src-pptx-com-addin/sheet-link/window_place.h"
#include "src-pptx-com-addin/com/dispatch_call.h"
#include "src-pptx-com-addin/host/log.h"
#include "src-pptx-com-addin/host/worker_threads.h"
#include "src-pptx-com-addin/src/native/chart_read.h"
#include "src-pptx-com-addin/src/native/chart_ref.h"

namespace kg::addin::sheet {

namespace pw = platform::window;

using kg::sheet::link::AddinMessage;
using kg::sheet::link::CloseMessage;
using kg::sheet::link::FailedMessage;
using kg::sheet::link::OpenMessage;
using kg::sheet::link::OwnerMessage;
using kg::sheet::link::QuitMessage;
using kg::sheet::link::SwitchMessage;
using kg::sheet::link::WindowPlace;

std::optional<DataSheetSession>& data_sheet_session() {
    thread_local std::optional<DataSheetSession> session;
    return session;
}

std::optional<DataSheetSession>& data_sheet_left_session() {
    thread_local std::optional<DataSheetSession> session;
    return session;
}

Json data_sheet_session_json() {
    const auto& s = data_sheet_session();
    if (!s) return nullptr;
    return Json{{"chart_ref", s->chart_ref},
                {"helper_ref", s->helper_ref},
                {"writes", s->writes},
                {"epoch", s->epoch_known ? Json(s->epoch) : Json(nullptr)}};
}

Json& data_sheet_last_write() {
    thread_local Json last = nullptr;
    return last;
}

bool data_sheet_usable(DataSheetProcess& process) {
    if (!process.child || !process.child->running()) return false;
    if (!process.link) return false;
    PoisonGuard guard(process.link->lock);
    if (guard.poisoned()) return true;
    return !process.link->pipe_ended;
}

bool data_sheet_never_ready(DataSheetProcess& process) {
    if (!process.link) return true;
    PoisonGuard guard(process.link->lock);
    if (guard.poisoned()) return false;
    return !process.link->ready.has_value();
}

pw::Hwnd data_sheet_window(SheetLinkState& link) {
    PoisonGuard guard(link.lock);
    if (guard.poisoned() || !link.ready || !link.ready->is_object()) return 0;
    auto hwnd = link.ready->find("hwnd");
    if (hwnd == link.ready->end() || !hwnd->is_number_integer()) return 0;
    return pw::Hwnd(hwnd->get<std::int64_t>());
}

OpResult<Json> open_or_switch_data_sheet(IDispatch* app, std::string_view chart_ref, bool switch_to) {
    const double t0 = link_now_ms();
    KG_TRY_ASSIGN(Json record, read_native_chart_record(app, chart_ref));
    if (auto format = record.find("format"); format != record.end() && format->is_string()) {
        const std::string& f = format->get_ref<const std::string&>();
        if (f == "newer")
            return op_error_new("newer_version",
                                "this chart was made by a newer version of the add-in; its data cannot be edited here");
        if (f != "editable") return op_error_new("unreadable_chart", "this chart's document cannot be read");
    }
    Json document = record.contains("document") ? record["document"] : Json(nullptr);
    std::string ref(chart_ref);
    if (auto r = record.find("chart_ref"); r != record.end() && r->is_string()) ref = r->get<std::string>();
    const SheetLinkHooks hooks = sheet_link_hooks();
    const pw::Hwnd frame = hooks.frame_window ? hooks.frame_window() : 0;
    std::optional<WindowPlace> place;
    std::string source = "kept";
    if (!switch_to) {
        if (auto remembered = read_remembered_window_place()) {
            place = *remembered;
            source = "remembered";
        } else {
            place = first_data_sheet_window_place(frame);
            source = "first";
        }
    }

    DataSheetSlot& slot = data_sheet_slot();
    std::unique_ptr<DataSheetProcess> replaced;
    Json reply;
    {
        PoisonGuard guard(slot.lock);
        if (guard.poisoned()) return op_error_new("busy", "the data sheet helper's state is poisoned");
        bool cold = true;
        if (slot.process && data_sheet_usable(*slot.process)) {
            cold = false;
        } else {
            if (slot.process) {
                const bool gpu = slot.process->renderer == kRendererGpu;
                data_sheet_renderer_arg() =
                    std::string(!data_sheet_never_ready(*slot.process) && !gpu ? kRendererOpenGl : kRendererGpu);
            }
            auto started = start_data_sheet_process(std::int64_t(frame), data_sheet_renderer_arg());
            if (!started) return op_error_new("no_helper", started.error());
            replaced = std::move(slot.process);
            slot.process = std::move(*started);
        }
        DataSheetProcess& process = *slot.process;
        const std::string title = data_sheet_title(document);
        AddinMessage message = switch_to ? AddinMessage(SwitchMessage{ref, std::move(document), title})
                                         : AddinMessage(OpenMessage{ref, std::move(document), title, place});
        const Json place_json = place ? Json::array({(*place)[0], (*place)[1], (*place)[2], (*place)[3]}) : Json(nullptr);
        double t1 = 0;
        {
            // The program answers at once (the chart shown, its user's
            // edits, a close), and its reader takes this lock for each
            // line: holding it across the sends keeps those answers from
            // coming before the open's record below, which would lose the
            // open's timings. A waiting edit is kept: it belongs to the chart
            // being left (a value entered just before another chart was
            // chosen, the flush of a close), and the apply step still writes
            // it into that chart.
            PoisonGuard link_guard(process.link->lock);
            if (!process.sender.send(OwnerMessage{std::int64_t(frame)}) || !process.sender.send(std::move(message)))
                return op_error_new("no_helper", "the data sheet helper's pipe is closed");
            t1 = link_now_ms();
            write_log("INFO", std::string("data sheet: ") + (switch_to ? "switch to " : "open of ") + ref + " sent (cold " +
                                      (cold ? "true" : "false") + ", place " + source + ")");
            if (!link_guard.poisoned()) {
                process.link->last_open = Json{{"chart_ref", ref},         {"sent_at_ms", t1}, {"send_ms", t1 - t0},
                                               {"cold", cold},             {"switch", switch_to}, {"place", place_json},
                                               {"placed_from", source}};
                process.link->closed_by_sheet = false;
                process.link->owner = std::int64_t(frame);
            }
        }
        if (auto& was = data_sheet_session(); was && was->helper_ref != ref) data_sheet_left_session() = std::move(was);
        data_sheet_session() = DataSheetSession{ref, ref, false, 0, 0};
        reply = Json{{"open", true}, {"chart_ref", ref}, {"send_ms", t1 - t0},
                     {"cold", cold},  {"switch", switch_to}, {"place", place_json}};
    }
    replaced.reset();  // an ended program is released outside the lock
    return reply;
}

void follow_renamed_chart(std::string_view old_ref, std::string_view new_ref) {
    for (std::optional<DataSheetSession>* held : {&data_sheet_session(), &data_sheet_left_session()})
        if (*held && (*held)->chart_ref == old_ref) {
            (*held)->chart_ref = std::string(new_ref);
            (*held)->gone_mark.reset();  // the mark spoke of the old id
        }
}

namespace {

// No program, its window closed, its pipe ended, or a lock poisoned.
bool data_sheet_gone() {
    DataSheetSlot& slot = data_sheet_slot();
    PoisonGuard guard(slot.lock);
    if (guard.poisoned() || !slot.process || !slot.process->link) return true;
    PoisonGuard link_guard(slot.process->link->lock);
    return link_guard.poisoned() || slot.process->link->closed_by_sheet || slot.process->link->pipe_ended;
}

}  // namespace

std::optional<std::string> current_data_sheet_chart() {
    const bool gone = data_sheet_gone();
    auto& session = data_sheet_session();
    if (gone) {
        // The change the sheet sent as it closed may not be written yet:
        // like one sent before a switch, it still goes into its own chart.
        if (session) data_sheet_left_session() = std::move(session);
        session.reset();
        return std::nullopt;
    }
    if (!session) return std::nullopt;
    return session->chart_ref;
}

namespace {

// Ends the link's threads: the start ahead of use and the pipe threads of
// every program started, each woken by its program's release. Nothing of
// the link writes into the add-in's folders after this.
void end_data_sheet_threads() { (void)end_worker_threads("kg-sheet-", kDataSheetThreadsBound); }

}  // namespace

void stop_data_sheet_on_disconnect() {
    // A start ahead of use still under way releases its program rather than
    // fill the slot after the add-in has gone; it is waited for below.
    cancel_prewarm();
    std::unique_ptr<DataSheetProcess> process;
    {
        DataSheetSlot& slot = data_sheet_slot();
        PoisonGuard guard(slot.lock);
        if (!guard.poisoned()) process = std::move(slot.process);
    }
    if (process) {
        if (process->link) {
            const pw::Hwnd window = data_sheet_window(*process->link);
            if (window != 0 && is_window_shown(window)) remember_data_sheet_window_place(window);
        }
        (void)process->sender.send(QuitMessage{});
        process.reset();
    }
    end_data_sheet_threads();
}

namespace {

// What the selection was at the last tick that found the data sheet open:
// the chart selected, several charts, the host's selection type, or no
// selection to read (no window).
std::string& seen_selection() {
    thread_local std::string seen;
    return seen;
}

// A host event came since the last tick's check.
bool& host_changed() {
    thread_local bool changed = false;
    return changed;
}

std::uint64_t& host_changes() {
    thread_local std::uint64_t changes = 0;
    return changes;
}

}  // namespace

void note_host_change() {
    host_changed() = true;
    ++host_changes();
}

// The data sheet stays open with what it holds: a value typed there is
// answered with the same reason when it is sent, and a deletion undone
// makes its edits reach the chart again.
void tell_data_sheet_if_chart_gone(IDispatch* app) {
    // The session is left as it is here: an edit the data sheet sent as
    // its window closed still waits to be written with it, and the tick's
    // selection check ends it after that.
    auto& session = data_sheet_session();
    if (!session || data_sheet_gone()) return;
    if (session->found_at)
        if (auto at = chart_is_at(app, session->chart_ref, *session->found_at)) {
            session->found_at = std::move(*at);
            session->told_gone = false;
            return;
        }
    // Read before the search, so that a deck that changes after it is not
    // taken as seen.
    std::optional<std::vector<DeckOutline>> decks = read_deck_outlines(app);
    if (const auto& mark = session->gone_mark;
        mark && decks && mark->host_changes == host_changes() && mark->decks == *decks)
        return;  // searched and told, and nothing since could bring it back
    session->gone_mark.reset();
    LookupContext own_fields_only;
    own_fields_only.overlay = OverlayView::none;
    auto found = resolve_chart_ref(app, session->chart_ref, own_fields_only);
    if (found) {
        session->found_at = found->key;
        session->told_gone = false;
        return;
    }
    session->found_at.reset();
    // A failed read of the host proves nothing: the next look searches.
    if (found.error().code != "not_found") return;
    // Marked once told (a message that could not be sent is tried again).
    const auto mark_gone = [&] {
        if (decks) session->gone_mark = ChartGoneMark{host_changes(), std::move(*decks)};
    };
    if (session->told_gone) {
        mark_gone();
        return;
    }
    DataSheetSlot& slot = data_sheet_slot();
    PoisonGuard guard(slot.lock);
    if (guard.poisoned() || !slot.process) return;
    // Numbered 0: it answers no change of the sheet's.
    if (!slot.process->sender.send(FailedMessage{session->helper_ref, 0, std::string(kChartGoneText)})) return;
    session->told_gone = true;
    mark_gone();
    write_log("INFO", "data sheet: " + session->chart_ref + " is in no open presentation; the data sheet is told");
}

void switch_data_sheet_to_selection(IDispatch* app, std::optional<std::string_view> selected, bool several) {
    const bool changed = std::exchange(host_changed(), false);
    const auto current = current_data_sheet_chart();
    if (!current) {
        seen_selection().clear();
        return;
    }
    if (selected && !several) {
        // Another selection is a change of the host: what the user did
        // there (an undo, a paste) may have brought a gone chart back.
        std::string now = "chart " + std::string(*selected);
        if (std::exchange(seen_selection(), now) != now) ++host_changes();
        if (*selected == *current) return;
        auto r = open_or_switch_data_sheet(app, *selected, true);
        if (!r)
            write_log("WARN", "data sheet: could not switch to " + std::string(*selected) + ": " + r.error().message +
                                  " (" + r.error().code + ")");
        return;
    }
    // With no chart of this session's selected, the chart may have gone:
    // with the selection (deleted, cut), or with the selection as it was
    // (a slide deleted among the selected ones, an undo, its presentation
    // closed), which a host event or the host's Undo or Redo marks.
    std::string now = "several";
    if (!several) {
        now = "no window";
        if (auto selection = dispatch_get_path(app, "ActiveWindow.Selection"))
            if (auto type = dispatch_get_f64(selection->get(), "Type")) {
                if (*type >= 2)
                    if (auto& session = data_sheet_session()) session->epoch_known = false;
                now = "type " + std::to_string(*type);
            }
    }
    const bool reselected = std::exchange(seen_selection(), now) != now;
    if (reselected) ++host_changes();
    if (!reselected && !changed) return;
    tell_data_sheet_if_chart_gone(app);
}

void refresh_data_sheet_if_showing(IDispatch* app, std::string_view chart_ref) {
    const auto current = current_data_sheet_chart();
    if (!current || *current != chart_ref) return;
    auto r = open_or_switch_data_sheet(app, chart_ref, true);
    if (!r)
        write_log("WARN", "data sheet: could not refresh " + std::string(chart_ref) + ": " + r.error().message + " (" +
                              r.error().code + ")");
}

bool close_data_sheet() {
    write_log("INFO", "data sheet: close sent");
    DataSheetSlot& slot = data_sheet_slot();
    PoisonGuard guard(slot.lock);
    if (guard.poisoned() || !slot.process) return false;
    return slot.process->sender.send(CloseMessage{});
}

}  // namespace kg::addin::sheet
