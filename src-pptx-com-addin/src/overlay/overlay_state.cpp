#include "src-pptx-com-addin/src/overlay/overlay_state.h"

#include <algorithm>
#include <atomic>

namespace kg::addin {

namespace {

std::atomic<platform::window::Hwnd> g_overlay_hwnd{0};

struct StateCell {
    std::optional<OverlayState> state;
    bool taken = false;
};

StateCell& state_cell() {
    thread_local StateCell c;
    return c;
}

}  // namespace

std::optional<OverlaySelection> toggle_overlay_selection(const std::optional<OverlaySelection>& current,
                                                         const std::string& chart_ref, const std::string& id) {
    if (!current || current->chart_ref != chart_ref || current->element == "plotArea")
        return OverlaySelection{chart_ref, id};
    std::vector<std::string> ids = current->ids();
    if (const auto at = std::find(ids.begin(), ids.end(), id); at != ids.end()) {
        ids.erase(at);
        if (ids.empty()) return std::nullopt;
    } else {
        ids.push_back(id);
    }
    OverlaySelection out{chart_ref, ids.back()};
    if (ids.size() > 1) out.elements = std::move(ids);
    return out;
}

platform::window::Hwnd overlay_hwnd() { return g_overlay_hwnd.load(); }
void set_overlay_hwnd(platform::window::Hwnd hwnd) { g_overlay_hwnd.store(hwnd); }

bool with_overlay_state(const std::function<void(OverlayState&)>& body) {
    StateCell& c = state_cell();
    if (c.taken || !c.state) return false;
    c.taken = true;
    struct Give {
        StateCell& c;
        ~Give() { c.taken = false; }
    } give{c};
    body(*c.state);
    return true;
}

bool overlay_state_present() { return state_cell().state.has_value(); }

void put_overlay_state(std::optional<OverlayState> state) { state_cell().state = std::move(state); }

std::optional<OverlayState> take_overlay_state() {
    StateCell& c = state_cell();
    if (c.taken) return std::nullopt;
    return std::exchange(c.state, std::nullopt);
}

OverlayWake& overlay_wake() {
    thread_local OverlayWake w;
    return w;
}

}  // namespace kg::addin
