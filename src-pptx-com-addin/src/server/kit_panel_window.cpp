/*
 * Shows a panel of toolbar controls as a modal popup, at most one per thread. run_kit_panel lays
 * out the request's rows, places the panel by its anchor and gives each message to panel_message
 * until one closes it. Controls are addressed by box number, an index shared by the layout's boxes
 * and the parallel vectors of LaidOutPanel; the activate callback instead gets the control's
 * number counted over the rows. That callback's answer keeps, refills or closes the panel. The
 * window procedure and the snapshots read the same thread-local state.
 */
#include "src-pptx-com-addin/src/server/kit_panel_window.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "base/numbers.h"
#include "platform/window/message_loop.h"
#include "platform/window/monitors.h"
#include "src-pptx-com-addin/excel-link/excel_marks.h"
#include "src-pptx-com-addin/host/guard.h"
#include "src-pptx-com-addin/host/log.h"
#include "src-pptx-com-addin/host/modal_popup.h"
#include "src-pptx-com-addin/src/server/kit_popup_window.h"
#include "src-pptx-com-addin/ui-model/toolbar/popup_model.h"
#include "src-pptx-com-addin/ui-model/window_records/window_records.h"
#include "src-pptx-com-addin/ui/kit/controls.h"
#include "src-pptx-com-addin/ui/kit/kit_icons.h"
#include "src-pptx-com-addin/ui/kit/kit_painter.h"
#include "src-pptx-com-addin/ui/kit/panel_names.h"

namespace kg::addin {
namespace {

namespace pw = platform::window;

constexpr std::uintptr_t kPanelForegroundTimer = 1203;
constexpr std::uint32_t kPanelActivate = pw::WM_APP + 75;
constexpr std::uint32_t kPanelKeyRouted = excel::kKitPopupKeyMessage;  // WM_APP+77

// The panel laid out: the kit's groups of its rows, their layout (boxes
// from the panel's top-left corner) and, for each box, the control's
// place among the rows' controls.
struct LaidOutPanel {
    std::vector<kit::ToolbarGroup> groups;
    kit::PanelLayout layout;
    // The vectors by box grow together in lay_out, so flat.size() is the length of each and serves
    // as the bound for a box number.
    std::vector<std::size_t> flat;      // box -> control counted over the rows
    std::vector<bool> enabled;          // by box
    std::vector<std::string> ids, names;  // by box
    std::vector<kit::KitPanelControlNode> nodes;  // by box
};

struct PanelThread : KitPopupWindow {
    struct Open {
        KitPanelRequest request;
        LaidOutPanel panel;
        double x = 0, y = 0;  // the panel's top-left corner on screen
        pw::Rect window_rect;
        // The mouse sets the first and the keyboard the second, so the two can name different
        // boxes at the same time.
        std::optional<std::size_t> hovered, focused;  // boxes
    };
    std::optional<Open> open;
};
PanelThread& panel_thread() {
    thread_local PanelThread t;
    return t;
}

LaidOutPanel lay_out(const KitPanelContent& content, double s, const kit::MeasureText& measure) {
    LaidOutPanel out;
    // visited[k] is the pair of row and control within that row from which box k was made.
    const auto [groups, visited] = toolbar::build_toolbar_sections(content.rows);
    out.groups = groups;
    out.layout = kit::layout_kit_panel(content.title.empty() ? std::nullopt : std::optional<std::string>(content.title),
                                       content.columns, out.groups, s, measure);
    // The number of each row's first control: rows of 3, 2 and 4 controls start at 0, 3 and 5, so
    // control 1 of row 2 gets the flat number 6.
    std::vector<std::size_t> starts;
    std::size_t total = 0;
    for (const toolbar::ToolbarControlGroup& row : content.rows) {
        starts.push_back(total);
        total += row.controls.size();
    }
    std::vector<std::vector<kit::KitPanelControlNode>> named;
    for (const toolbar::ToolbarControlGroup& row : content.rows)
        named.push_back(kit::name_panel_controls(row, content.columns));
    // Stops at the shorter of the two, so a box without a source control gets no entry. This is
    // why box_under_cursor compares its result with flat.size().
    for (std::size_t k = 0; k < visited.size() && k < out.layout.controls.size(); ++k) {
        const auto [g, c] = visited[k];
        const kit::KitPanelControlNode& node = named[g][c];
        out.flat.push_back(starts[g] + c);
        out.ids.push_back(node.id);
        out.names.push_back(node.name);
        out.enabled.push_back(node.enabled);
        out.nodes.push_back(node);
    }
    return out;
}

// The shadow's room on each side in whole pixels: 11 at scale 1, and 14 at 1.25, where 12.5 rounds
// up to 13.
double panel_margin(double s) { return std::ceil(10 * s) + 1; }

void panel_place(PanelThread::Open& o) {
    const double s = o.request.scale, m = panel_margin(s);
    const pw::Rect& a = o.request.anchor;
    const kg::Box work = kit_popup_work_area(a);
    const double width = o.panel.layout.width, height = o.panel.layout.height, gap = std::round(4 * s);
    double top = a.bottom + gap;
    // The panel goes above only if it overflows below and fits above; if it fits neither way it
    // stays below. With the anchor from 1000 to 1030, gap 4, height 200 and a work area from 0 to
    // 1040, 1034 + 200 overflows, so top becomes 796.
    if (top + height > work.bottom && a.top - gap - height >= work.top) top = a.top - gap - height;
    // For a panel wider than the work area the limit becomes work.left, so its left edge stays in
    // view and the overflow is on the right.
    const double right_limit = std::max(work.left, work.right - width);
    const double left = std::min(std::max(double(a.left), work.left), right_limit);
    o.x = std::round(left);
    o.y = std::round(top);
    // The corner and the margin are whole numbers by now, so only the right and bottom edges can
    // have a fraction to lose.
    o.window_rect = {saturating_cast<std::int32_t>(o.x - m), saturating_cast<std::int32_t>(o.y - m),
                     saturating_cast<std::int32_t>(o.x + width + m), saturating_cast<std::int32_t>(o.y + height + m)};
}

void panel_repaint(PanelThread& t) {
    if (!t.open || !t.window) return;
    PanelThread::Open& o = *t.open;
    // The panel's corner inside its window, which is the shadow's margin; the layout's boxes count
    // from that corner.
    const double mx = o.x - o.window_rect.left, my = o.y - o.window_rect.top;
    const kit::DrawList list = kit::paint_kit_panel(o.panel.groups, o.panel.layout, kit::current_kit_theme(), o.hovered,
                                                    o.focused, o.request.scale, mx, my, kit::kit_icon_source());
    paint_kit_popup(t, list, o.window_rect, "kit panel");
}

// Control k's whole pixels on the screen: what a press hits, what the
// snapshot and a screen reader report.
pw::Rect box_on_screen(const PanelThread::Open& o, std::size_t k) {
    return kit::pixel_box(o.panel.layout.controls[k], {o.x, o.y});
}

// The control under the cursor (the module toolbar hit-tests its controls
// the same way).
std::optional<std::size_t> box_under_cursor(const PanelThread::Open& o) {
    const std::optional<std::size_t> k = kit::control_at(o.panel.layout.controls, {o.x, o.y}, pw::GetCursorPos());
    return k && *k < o.panel.flat.size() ? k : std::nullopt;
}

// The panel's body in whole pixels (its edges truncated): the window takes
// presses there, and its shadow lets them through.
pw::Rect panel_body(const PanelThread::Open& o) {
    return {saturating_cast<std::int32_t>(o.x), saturating_cast<std::int32_t>(o.y),
            saturating_cast<std::int32_t>(o.x + o.panel.layout.width),
            saturating_cast<std::int32_t>(o.y + o.panel.layout.height)};
}

// Needs an open panel. The new focus is stored and painted before the event is raised, so a screen
// reader that asks back finds it.
void panel_set_focus(PanelThread& t, std::optional<std::size_t> focus) {
    if (t.open->focused == focus) return;
    t.open->focused = focus;
    panel_repaint(t);
    if (focus) excel::raise_uia_focus_changed(std::uintptr_t(t.window), std::int32_t(*focus));
}

// Activates the control of box k: the caller's answer keeps the panel,
// replaces its content (laid out again at the same place) or closes it.
// True when the panel closes.
bool panel_activate(PanelThread& t, std::size_t k, bool by_keyboard) {
    PanelThread::Open& o = *t.open;
    // The number may come from a posted message, so its range is tested before enabled[k] is read.
    // A disabled control does nothing and leaves the panel open.
    if (k >= o.panel.flat.size() || !o.panel.enabled[k]) return false;
    if (by_keyboard) panel_set_focus(t, k);
    const pw::Rect box = box_on_screen(o, k);
    // This default stands when the request has no activate callback, so any enabled control then
    // closes the panel.
    PanelAnswer answer{PanelAnswer::Kind::Close, std::nullopt};
    if (o.request.activate) answer = o.request.activate(o.panel.flat[k], by_keyboard, box);
    modal_popup_flag_tls() = true;  // the callback may have run a popup of its own
    // That popup closed for the host's Undo or Redo: the panel closes for it too.
    if (!t.open || popup_closed_for_host_key_tls() != HostUndoKey::none) return true;
    // The state is fetched again only after the test above, because the caller's code has just
    // run.
    PanelThread::Open& now = *t.open;
    switch (answer.kind) {
        case PanelAnswer::Kind::Close: return true;
        case PanelAnswer::Kind::Replace:
            // Replace without content changes nothing and ends in the same repaint as Keep.
            if (answer.content) {
                now.request.content = std::move(*answer.content);
                now.panel = lay_out(now.request.content, now.request.scale, t.painter->measure());
                const double m = panel_margin(now.request.scale);
                // panel_place is not called again, so the corner stays where it was and only the
                // right and bottom edges follow the new layout.
                now.window_rect = {saturating_cast<std::int32_t>(now.x - m), saturating_cast<std::int32_t>(now.y - m),
                                   saturating_cast<std::int32_t>(now.x + now.panel.layout.width + m),
                                   saturating_cast<std::int32_t>(now.y + now.panel.layout.height + m)};
                // Hover and focus keep their box numbers across new content unless these are out
                // of range. When 6 boxes become 4, focus 5 is dropped and focus 2 stays, even if
                // box 2 is now another control.
                const std::size_t n = now.panel.flat.size();
                if (now.hovered && *now.hovered >= n) now.hovered.reset();
                if (now.focused && *now.focused >= n) now.focused.reset();
            }
            break;
        case PanelAnswer::Kind::Keep: break;
    }
    panel_repaint(t);
    return false;
}

// A key for the panel: true when it closes the panel.
bool panel_key(PanelThread& t, std::uint32_t vk, bool shift, bool alt) {
    PanelThread::Open& o = *t.open;
    using toolbar::PanelNav;
    PanelNav code = PanelNav::Other;
    // Alt is tested before the other keys, so an arrow or Enter pressed with Alt closes the panel
    // instead of acting in it.
    if (alt || vk == pw::VK_ESCAPE || vk == pw::VK_MENU) code = PanelNav::Close;
    else if (vk == 0x09) code = shift ? PanelNav::ShiftTab : PanelNav::Tab;
    else if (vk == 0x27) code = PanelNav::Right;
    else if (vk == 0x25) code = PanelNav::Left;
    else if (vk == 0x26) code = PanelNav::Up;
    else if (vk == 0x28) code = PanelNav::Down;
    else if (vk == 0x24) code = PanelNav::Home;
    else if (vk == 0x23) code = PanelNav::End;
    else if (vk == 0x0D || vk == 0x20) code = PanelNav::Activate;
    // Up and Down go to the nearest control of the row above or below.
    std::vector<toolbar::ButtonRect> buttons;
    // The boxes are measured from the panel's corner, not the screen; they share that origin, so
    // their positions relative to one another still hold.
    for (const kit::Box& b : o.panel.layout.controls) buttons.push_back({b.x0, b.y0, b.x1, b.y1});
    const toolbar::MenuNavResult step = toolbar::panel_nav(o.panel.enabled, buttons, o.focused, code);
    switch (step.kind) {
        case toolbar::MenuNavResult::Kind::Close: return true;
        case toolbar::MenuNavResult::Kind::Activate: return panel_activate(t, step.index, true);
        case toolbar::MenuNavResult::Kind::Highlight: panel_set_focus(t, step.index); break;
        case toolbar::MenuNavResult::Kind::NoHighlight:
        case toolbar::MenuNavResult::Kind::NotHandled: break;
    }
    return false;
}

// One message of the loop; true when the panel closes.
bool panel_message(PanelThread& t, const pw::Msg& m, KitPopupLoop& loop) {
    PanelThread::Open& o = *t.open;
    const bool to_panel = m.hwnd == t.window;
    switch (m.message) {
        case kPanelKeyRouted:
            // A routed key addressed to another window is dropped, not dispatched.
            if (!to_panel) return false;
            // Has to precede panel_key, which would not close the panel for a letter without Alt.
            if (loop.closes_for_host_key(m) != HostUndoKey::none) return true;
            // A routed key carries its modifiers in lparam: bit 0 is Shift and bit 1 is Alt.
            return panel_key(t, std::uint32_t(m.wparam), (m.lparam & 1) != 0, (m.lparam & 2) != 0);
        case pw::WM_KEYDOWN:
        case pw::WM_SYSKEYDOWN:
            // A direct key message does not carry Shift, so its state is read from the keyboard;
            // Alt shows in the message being WM_SYSKEYDOWN.
            return panel_key(t, std::uint32_t(m.wparam), pw::GetKeyState(pw::VK_SHIFT), m.message == pw::WM_SYSKEYDOWN);
        case pw::WM_KEYUP:
        case pw::WM_CHAR:
        case pw::WM_SYSKEYUP:
        // These are swallowed without a dispatch, so they reach no other window of the thread
        // while the panel is open.
        case pw::WM_SYSCHAR: return false;
        case pw::WM_MOUSEMOVE: {
            // Moving over another window or a disabled control clears the hover, and the panel is
            // repainted only when the hovered box changes.
            std::optional<std::size_t> now = to_panel ? box_under_cursor(o) : std::nullopt;
            if (now && !o.panel.enabled[*now]) now.reset();
            if (now != o.hovered) {
                o.hovered = now;
                panel_repaint(t);
            }
            return false;
        }
        // A press on the panel only waits for its release. One outside closes the panel and is not
        // dispatched, so it does not also act on the window it hit.
        case pw::WM_LBUTTONDOWN: return !to_panel;
        case pw::WM_LBUTTONUP:
            // A release over another window is dispatched to that window and leaves the panel
            // open.
            if (!to_panel) break;
            if (const auto k = box_under_cursor(o)) return panel_activate(t, *k, false);
            return false;
        case pw::WM_RBUTTONDOWN:
        case pw::WM_MBUTTONDOWN:
        case pw::WM_NCLBUTTONDOWN:
        case pw::WM_NCRBUTTONDOWN:
        // These presses close the panel even when they land on it.
        case pw::WM_NCMBUTTONDOWN: return true;
        case kPanelActivate:
            if (!to_panel) break;
            // The item as the accessibility view numbers them.
            if (std::size_t(m.wparam) < o.panel.flat.size()) return panel_activate(t, std::size_t(m.wparam), false);
            return false;
        case pw::WM_TIMER:
            // Other timers are dispatched below and keep running while the panel is open.
            if (to_panel && m.wparam == kPanelForegroundTimer) return loop.foreground_lost();
            break;
        default: break;
    }
    (void)pw::DispatchMessage(m);
    return false;
}

pw::LResult panel_window_proc(pw::Hwnd hwnd, std::uint32_t msg, pw::WParam, pw::LParam l) {
    if (msg == pw::WM_MOUSEACTIVATE) return pw::MA_NOACTIVATE;
    if (msg != pw::WM_NCHITTEST) return 0;
    // If the guarded call yields no value, the point is treated as outside the panel and goes to
    // the window below.
    const auto hit = run_guarded(GuardArea::overlay, "kit panel window procedure", [&] {
        const PanelThread& t = panel_thread();
        if (!t.open || hwnd != t.window) return pw::HTTRANSPARENT;
        const PanelThread::Open& o = *t.open;
        return panel_body(o).contains(pw::UnpackPoint(l)) ? pw::HTCLIENT : pw::HTTRANSPARENT;
    });
    return hit ? *hit : pw::HTTRANSPARENT;
}

// What a screen reader sees of the open panel: a pane named by its title,
// one item per control (its name, enabled, its control type and toggle
// state), the keyboard focus (or else the hovered control) focused.
AccessibilitySnapshot panel_accessibility();

bool panel_ready(PanelThread& t) {
    return ready_kit_popup_window(t, kKitPanelClass, panel_window_proc, "kit panel", panel_accessibility);
}

AccessibilitySnapshot panel_accessibility() {
    AccessibilitySnapshot out;
    const PanelThread& t = panel_thread();
    if (!t.open) return out;
    const PanelThread::Open& o = *t.open;
    out.name = o.request.content.title;
    out.focused = o.focused ? o.focused : o.hovered;
    for (std::size_t k = 0; k < o.panel.flat.size(); ++k) {
        AccessibilityNode node;
        node.name = o.panel.names[k];
        node.rect = box_on_screen(o, k);
        node.enabled = o.panel.enabled[k];
        node.control_type = std::int32_t(o.panel.nodes[k].control_type);
        node.toggle = o.panel.nodes[k].toggle;
        out.nodes.push_back(std::move(node));
    }
    return out;
}

}  // namespace

bool kit_panel_is_open() { return panel_thread().open.has_value(); }

void run_kit_panel(const KitPanelRequest& request) {
    PanelThread& t = panel_thread();
    // The call returns without a sign to the caller when a panel is already open on this thread or
    // the window cannot be made ready.
    if (t.open || !panel_ready(t)) return;
    PanelThread::Open open;
    open.request = request;
    open.request.scale = std::max(request.scale, 1.0);
    open.panel = lay_out(open.request.content, open.request.scale, t.painter->measure());
    // A panel without controls is never shown. Nothing has been stored in the thread's state yet,
    // so there is nothing to undo.
    if (open.panel.flat.empty()) return;
    // Must follow lay_out, since the choice between above and below needs the panel's width and
    // height.
    panel_place(open);
    // Opened by keyboard, the panel starts with a focused control, searched for from no position
    // with step 1. Opened by mouse, it starts with none.
    if (request.from_keyboard) open.focused = toolbar::next_selectable_wrapping(open.panel.enabled, std::nullopt, 1);
    t.open = std::move(open);
    // Lives until the function returns, so it covers the whole loop and the reset of the state
    // after it.
    const ModalPopupScope modal;
    (void)pw::SetOwner(t.window, request.owner);
    panel_repaint(t);
    {
        // The block ends this object while t.open still has a value, so its cleanup does not run
        // on a panel already gone.
        KitPopupLoop loop(t.window, request.owner, kPanelForegroundTimer);
        // The first focus was stored without panel_set_focus, so its event is raised here.
        if (t.open->focused) excel::raise_uia_focus_changed(std::uintptr_t(t.window), std::int32_t(*t.open->focused));
        while (auto m = pw::GetModalMessage())
            if (panel_message(t, *m, loop)) break;
    }
    // Without this reset the panel would count as open, and later calls on this thread would
    // return at once.
    t.open.reset();
}

Json kit_panel_snapshot() {
    const PanelThread& t = panel_thread();
    if (!t.open) return nullptr;
    const PanelThread::Open& o = *t.open;
    Json rows = Json::array();
    for (const toolbar::ToolbarControlGroup& row : o.request.content.rows) rows.push_back(row.name);
    Json controls = Json::array();
    for (std::size_t k = 0; k < o.panel.flat.size(); ++k) {
        const pw::Rect r = box_on_screen(o, k);
        ControlItem item{o.panel.ids[k], o.panel.names[k], bool(o.panel.enabled[k]), std::nullopt,
                         ControlBox{double(r.left), double(r.top), double(r.right), double(r.bottom)}};
        // Only controls with a CommandAction report a pressed state; the others keep it unset. The
        // search is by id over all rows, so among controls with equal ids the last match stands.
        for (const toolbar::ToolbarControlGroup& row : o.request.content.rows)
            for (const toolbar::ToolbarControl& c : row.controls)
                if (c.id == item.id && std::holds_alternative<toolbar::CommandAction>(c.action)) item.pressed = c.pressed;
        controls.push_back(control_record(item, 0, 0));
    }
    auto index = [](const std::optional<std::size_t>& v) { return v ? Json(*v) : Json(nullptr); };
    // The panel_px edges are truncated as in panel_body, so a right edge of 300.7 is reported as
    // 300.
    return Json{{"class", std::string(kKitPanelClass)},
                {"name", o.request.content.title},
                {"rows", std::move(rows)},
                {"controls", std::move(controls)},
                {"hot", index(o.hovered)},
                {"focus", index(o.focused)},
                {"panel_px", Json{{"left", std::int64_t(o.x)}, {"top", std::int64_t(o.y)},
                                  {"right", std::int64_t(o.x + o.panel.layout.width)},
                                  {"bottom", std::int64_t(o.y + o.panel.layout.height)}}}};
}

}  // namespace kg::addin
