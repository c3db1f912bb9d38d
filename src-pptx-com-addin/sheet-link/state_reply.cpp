// The data-sheet state reply of the automation's GetDataSheetState.
#include <chrono>

#include "src-pptx-com-addin/sheet-link/link_windows.h"
#include "src-pptx-com-addin/sheet-link/sheet_session.h"
#include "src-pptx-com-addin/sheet-link/window_place.h"

namespace kg::addin::sheet {

namespace pw = platform::window;

using kg::sheet::link::QueryMessage;

namespace {
// The wait sleeps on the link's condition in slices of real time and ends
// by the link's clock, which tests move themselves.
constexpr auto kStateWaitSlice = std::chrono::milliseconds(5);
}  // namespace

Json data_sheet_state_json() {
    std::shared_ptr<SheetLinkState> link;
    bool alive = false, sent = false;
    std::uint32_t pid = 0;
    std::uint64_t id = 0;
    double started_at = 0;
    std::string renderer;
    const SheetLinkHooks hooks = sheet_link_hooks();
    const pw::Hwnd frame = hooks.frame_window ? hooks.frame_window() : 0;
    {
        DataSheetSlot& slot = data_sheet_slot();
        PoisonGuard guard(slot.lock);
        if (guard.poisoned()) return Json{{"exists", false}, {"poisoned", true}};
        if (!slot.process || !slot.process->link) return Json{{"exists", false}};
        DataSheetProcess& process = *slot.process;
        alive = data_sheet_usable(process);
        pid = process.child ? process.child->pid() : 0;
        {
            PoisonGuard link_guard(process.link->lock);
            if (link_guard.poisoned()) return Json{{"exists", true}, {"poisoned", true}};
            id = ++process.link->query_counter;
        }
        if (alive) sent = process.sender.send(QueryMessage{id});
        link = process.link;
        started_at = process.started_at_ms;
        renderer = process.renderer;
    }
    const Json session = data_sheet_session_json();
    PoisonGuard guard(link->lock);
    if (guard.poisoned()) return Json{{"exists", true}, {"poisoned", true}};
    Json sheet = nullptr;
    if (sent) {
        const double begin = link_now_ms();
        while (!link->replies.contains(id) && !link->pipe_ended && link_now_ms() - begin < kStateReplyWaitMs)
            link->changed.wait_for(guard.lock(), kStateWaitSlice);
    }
    if (auto it = link->replies.find(id); it != link->replies.end()) {
        sheet = std::move(it->second);
        link->replies.erase(it);
    }
    pw::Hwnd hwnd = 0;
    if (link->ready && link->ready->is_object())
        if (auto h = link->ready->find("hwnd"); h != link->ready->end() && h->is_number_integer())
            hwnd = pw::Hwnd(h->get<std::int64_t>());
    const pw::Hwnd owner = hwnd ? owner_window(hwnd) : 0;
    Json rect = nullptr;
    if (hwnd)
        if (auto r = pw::GetWindowRect(hwnd))
            rect = Json{{"left", r->left}, {"top", r->top}, {"right", r->right}, {"bottom", r->bottom}};
    Json ready = link->ready ? *link->ready : Json(nullptr);
    Json ready_ms = nullptr;
    if (ready.is_object() && ready.contains("at_ms") && ready["at_ms"].is_number())
        ready_ms = ready["at_ms"].get<double>() - started_at;
    Json errors = Json::array();
    for (const std::string& n : link->notices) errors.push_back(n);
    const auto remembered = read_remembered_window_place();
    Json out{{"exists", true},
             {"alive", alive},
             {"pid", pid},
             {"started_at_ms", started_at},
             {"ready", ready},
             {"ready_ms", ready_ms},
             {"hwnd", std::int64_t(hwnd)},
             {"owner_hwnd", std::int64_t(owner)},
             {"frame_hwnd", std::int64_t(frame)},
             {"owned_by_powerpoint", hwnd != 0 && owner != 0 && owner == frame},
             {"visible", is_window_shown(hwnd)},
             {"rect_px", rect},
             {"showing", link->showing ? Json(*link->showing) : Json(nullptr)},
             {"last_open", link->last_open ? *link->last_open : Json(nullptr)},
             {"last_closed", link->last_closed ? *link->last_closed : Json(nullptr)},
             {"errors", errors},
             {"sheet", sheet},
             {"renderer", renderer},
             {"changes", link->changes_received},
             {"change_waiting", link->pending_change.has_value()},
             {"session", session},
             {"last_write", data_sheet_last_write()},
             {"pipe_threads", pipe_threads().load()}};
    out["remembered_place"] =
        remembered ? Json::array({(*remembered)[0], (*remembered)[1], (*remembered)[2], (*remembered)[3]}) : Json(nullptr);
    return out;
}

}  // namespace kg::addin::sheet
