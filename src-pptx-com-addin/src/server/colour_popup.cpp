/*
 * Runs a colour picker as a nested modal loop on the calling thread and returns the text of the
 * chosen colour. run_colour_popup stores the spec and layout in the thread's state, paints, then
 * hands each message to colour_message until that yields an end. Painting, hit testing, the
 * accessibility snapshot and the JSON snapshot read that same state, and a cell is named by its
 * index in the layout throughout. The custom entry ends the loop and passes on to the system's
 * colour dialog, during which the picker still counts as open.
 */
#include "src-pptx-com-addin/src/server/colour_popup.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "base/numbers.h"
#include "platform/colour_dialog/colour_dialog.h"
#include "platform/window/message_loop.h"
#include "platform/window/monitors.h"
#include "src-pptx-com-addin/excel-link/excel_marks.h"
#include "src-pptx-com-addin/host/guard.h"
#include "src-pptx-com-addin/host/log.h"
#include "src-pptx-com-addin/host/modal_popup.h"
#include "src-pptx-com-addin/src/server/kit_popup_window.h"
#include "src-pptx-com-addin/ui-model/popups/color_text.h"
#include "src-pptx-com-addin/ui-model/window_records/window_records.h"
#include "src-pptx-com-addin/ui/kit/kit_icons.h"
#include "src-pptx-com-addin/ui/kit/kit_painter.h"

namespace kg::addin {
namespace {

namespace pw = platform::window;

constexpr std::uintptr_t kColourForegroundTimer = 1202;
constexpr std::uint32_t kColourChooseItem = pw::WM_APP + 75;
constexpr std::uint32_t kColourKeyRouted = excel::kKitPopupKeyMessage;  // WM_APP+77

struct ColourThread : KitPopupWindow {
    struct Open {
        ColourPopupSpec spec;
        std::optional<std::string> current;  // normalised
        bool dialog = false;                 // the colour dialog is open
        kit::SwatchPanelLayout layout;       // screen pixels
        std::optional<std::size_t> hovered, focused;
        pw::Rect window_rect;
    };
    // Holds a value from just before the first paint until run_colour_popup returns, the colour
    // dialog included. The helpers that dereference it without a test (focus, keys, messages) may
    // run only in that time.
    std::optional<Open> open;
};
ColourThread& colour_thread() {
    // One state per thread. The window procedure and the snapshots find the picker through it, so
    // a call from another thread sees no open picker.
    thread_local ColourThread t;
    return t;
}

}  // namespace

bool colour_popup_is_open() { return colour_thread().open.has_value(); }

namespace {

// The shadow's room around the picker's body.
double colour_margin(double s) { return std::ceil(10 * s) + 1; }

kg::Box anchor_box(const pw::Rect& r) { return {double(r.left), double(r.top), double(r.right), double(r.bottom)}; }

void colour_repaint(ColourThread& t) {
    if (!t.open || !t.window) return;
    ColourThread::Open& o = *t.open;
    // The window is the panel grown by the shadow's margin and rounded outwards. At scale 1.25 the
    // margin is ceil(12.5) + 1 = 14, so a panel starting at 100.4 gives a window starting at
    // floor(86.4) = 86.
    const double s = o.spec.scale, m = colour_margin(s);
    const kg::Box& p = o.layout.panel;
    o.window_rect = {saturating_cast<std::int32_t>(std::floor(p.left - m)), saturating_cast<std::int32_t>(std::floor(p.top - m)),
                     saturating_cast<std::int32_t>(std::ceil(p.right + m)), saturating_cast<std::int32_t>(std::ceil(p.bottom + m))};
    // The same layout in the window's own pixels: the placement only moves
    // with its anchor and work area.
    const double dx = o.window_rect.left, dy = o.window_rect.top;
    const kg::Box anchor = anchor_box(o.spec.anchor), work = kit_popup_work_area(o.spec.anchor);
    const kit::SwatchPanelLayout local = kit::layout_swatch_panel(
        o.spec.sections, {anchor.left - dx, anchor.top - dy, anchor.right - dx, anchor.bottom - dy},
        {work.left - dx, work.top - dy, work.right - dx, work.bottom - dy}, s);
    const kit::DrawList list = kit::color_swatch_panel(o.spec.sections, local, o.current, o.hovered, o.focused,
                                                       kit::current_kit_theme(), s, kit::kit_icon_source());
    paint_kit_popup(t, list, o.window_rect, "kit colour picker");
}

void colour_set_focus(ColourThread& t, std::optional<std::size_t> focus) {
    // An unchanged focus neither repaints nor raises an event, so an arrow key that leads nowhere
    // is not announced again. Clearing the focus repaints without an event.
    if (t.open->focused == focus) return;
    t.open->focused = focus;
    colour_repaint(t);
    if (focus) excel::raise_uia_focus_changed(std::uintptr_t(t.window), std::int32_t(*focus));
}

// A cell's answer: its colour text as its section gives it; the custom
// entry and a cell beyond the list have none.
std::optional<std::string> cell_colour(const ColourThread::Open& o, std::size_t cell) {
    // The custom test has to come before the section lookup, as a custom cell has no swatch to
    // look up. The later bounds tests cover a layout that does not match the sections.
    if (cell >= o.layout.cells.size() || o.layout.cells[cell].custom) return std::nullopt;
    const kit::SwatchCell& c = o.layout.cells[cell];
    if (c.group >= o.spec.sections.size() || c.swatch >= o.spec.sections[c.group].swatches.size()) return std::nullopt;
    return o.spec.sections[c.group].swatches[c.swatch];
}

// Functions returning an optional of this have three answers: nothing keeps the picker open, an
// end without a colour dismisses it, and an end with a colour or the custom flag is a choice.
struct ColourEnd {
    std::optional<std::string> colour;
    bool custom = false;  // the custom entry: the colour dialog answers
};

// Choosing a cell: a swatch ends the popup with its colour; the custom
// entry ends it for the colour dialog.
std::optional<ColourEnd> colour_choose(const ColourThread::Open& o, std::size_t cell) {
    if (cell >= o.layout.cells.size()) return std::nullopt;
    if (o.layout.cells[cell].custom) return ColourEnd{std::nullopt, true};
    return ColourEnd{cell_colour(o, cell), false};
}

// Turns a virtual-key code into a move, a choice or a dismissal. The moves themselves are worked
// out by the kit from the cells and the present focus; this function applies the focus it returns.
std::optional<ColourEnd> colour_key(ColourThread& t, std::uint32_t vk, bool alt) {
    using K = kit::SwatchKey;
    K key = K::Other;
    switch (vk) {
        case 0x09: return ColourEnd{};  // Tab
        case 0x0D:
        case 0x20:
            // Without a focused swatch the key does nothing.
            if (!t.open->focused) return std::nullopt;
            key = K::Activate;
            break;
        case 0x1B: return ColourEnd{};
        case 0x24: key = K::First; break;
        case 0x23: key = K::Last; break;
        case 0x25: key = K::Previous; break;
        case 0x27: key = K::Next; break;
        case 0x26: key = K::Up; break;
        case 0x28: key = K::Down; break;
        default:
            // Reached only by keys not listed above: Alt itself or Alt with another key dismisses,
            // while Alt with an arrow still moves the focus.
            if (vk == pw::VK_MENU || alt) return ColourEnd{};
            return std::nullopt;
    }
    const kit::SwatchKeyResult r = kit::swatch_panel_key(t.open->layout.cells, t.open->focused, key);
    switch (r.kind) {
        case kit::SwatchKeyResult::Kind::Focus: colour_set_focus(t, r.index); break;
        case kit::SwatchKeyResult::Kind::Activate:
            if (r.index) return colour_choose(*t.open, *r.index);
            break;
        case kit::SwatchKeyResult::Kind::Close: return ColourEnd{};
        case kit::SwatchKeyResult::Kind::NotHandled: break;
    }
    return std::nullopt;
}

std::optional<std::size_t> cell_under_cursor(const ColourThread::Open& o) {
    // Half a pixel is added to test the pixel's centre: a cursor at (120, 80) is looked up at
    // (120.5, 80.5), away from cell edges that lie on whole pixels.
    const pw::Point p = pw::GetCursorPos();
    return kit::swatch_cell_at(o.layout, double(p.x) + 0.5, double(p.y) + 0.5);
}

// One message of the loop; an end when the popup closes.
std::optional<ColourEnd> colour_message(ColourThread& t, const pw::Msg& m, KitPopupLoop& loop) {
    // Within the switch a return of nothing swallows the message and a break sends it on to its
    // window. A message that ends the popup is not dispatched either, so the press that dismisses
    // the picker does not also act on what lies under it.
    ColourThread::Open& o = *t.open;
    const bool to_popup = m.hwnd == t.window;
    switch (m.message) {
        case kColourKeyRouted:
            if (!to_popup) return std::nullopt;
            // Tested before the key's own meaning, so a key the loop takes as the host's undo or
            // redo closes the picker and does not reach colour_key.
            if (loop.closes_for_host_key(m) != HostUndoKey::none) return ColourEnd{};
            return colour_key(t, std::uint32_t(m.wparam), (m.lparam & 2) != 0);
        case pw::WM_KEYDOWN:
        // Windows sends the SYS form for keys pressed with Alt held, so the message number itself
        // supplies the Alt flag.
        case pw::WM_SYSKEYDOWN: return colour_key(t, std::uint32_t(m.wparam), m.message == pw::WM_SYSKEYDOWN);
        case pw::WM_KEYUP:
        case pw::WM_CHAR:
        case pw::WM_SYSKEYUP:
        // Swallowed because the matching key-down was handled here; dispatching them would give
        // another window half a keystroke.
        case pw::WM_SYSCHAR: return std::nullopt;
        case pw::WM_MOUSEMOVE: {
            // A move over another window counts as no cell, which clears the old hover mark when
            // the pointer leaves the picker.
            const std::optional<std::size_t> now = to_popup ? cell_under_cursor(o) : std::nullopt;
            if (now != o.hovered) {
                o.hovered = now;
                colour_repaint(t);
                if (o.focused) excel::raise_uia_focus_changed(std::uintptr_t(t.window), std::int32_t(*o.focused));
            }
            return std::nullopt;
        }
        case pw::WM_LBUTTONDOWN:
            // The press chooses nothing; the release does, by the cell then under the pointer.
            // Pressing on one swatch and releasing on another picks the second.
            if (to_popup) return std::nullopt;
            return ColourEnd{};
        case pw::WM_LBUTTONUP:
            if (!to_popup) break;
            if (const auto cell = cell_under_cursor(o)) return colour_choose(o, *cell);
            return std::nullopt;
        case pw::WM_RBUTTONDOWN:
        case pw::WM_MBUTTONDOWN:
        case pw::WM_NCLBUTTONDOWN:
        case pw::WM_NCRBUTTONDOWN:
        case pw::WM_NCMBUTTONDOWN: return ColourEnd{};
        case kColourChooseItem:
            if (!to_popup) break;
            // wParam is a cell index from outside the loop, so it is checked against the present
            // layout; one out of range leaves the picker open.
            if (std::size_t(m.wparam) < o.layout.cells.size()) return colour_choose(o, std::size_t(m.wparam));
            return std::nullopt;
        case pw::WM_TIMER:
            // Other timers fall through to the dispatch, so timers of the thread's other windows
            // keep running while the picker is up.
            if (to_popup && m.wparam == kColourForegroundTimer) {
                if (loop.foreground_lost()) return ColourEnd{};
                return std::nullopt;
            }
            break;
        case pw::WM_LBUTTONDBLCLK:
        case pw::WM_RBUTTONUP:
        case pw::WM_RBUTTONDBLCLK:
        default: break;
    }
    (void)pw::DispatchMessage(m);
    return std::nullopt;
}

pw::LResult colour_window_proc(pw::Hwnd hwnd, std::uint32_t msg, pw::WParam, pw::LParam l) {
    // Refusing activation on a click leaves the keyboard focus and the active window with the
    // host.
    if (msg == pw::WM_MOUSEACTIVATE) return pw::MA_NOACTIVATE;
    if (msg != pw::WM_NCHITTEST) return 0;
    const auto hit = run_guarded(GuardArea::overlay, "kit colour picker window procedure", [&] {
        const ColourThread& t = colour_thread();
        // The message can arrive while no picker is open or for another window of this class; both
        // answer as if nothing were there.
        if (!t.open || hwnd != t.window) return pw::HTTRANSPARENT;
        const pw::Point p = pw::UnpackPoint(l);
        const kg::Box& r = t.open->layout.panel;
        // The window is larger than the panel by the shadow's margin. Answering transparent there
        // keeps the shadow from taking the mouse, and a guarded failure below gives the same
        // answer.
        return p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom ? pw::HTCLIENT : pw::HTTRANSPARENT;
    });
    return hit ? *hit : pw::HTTRANSPARENT;
}

// What a screen reader sees of the open picker: a list named by its title,
// one item per cell (the swatch's label, "Custom Color..."), the current
// colour's swatch selected, the keyboard focus (or else the hovered cell)
// focused.
AccessibilitySnapshot colour_accessibility();

bool colour_ready(ColourThread& t) {
    return ready_kit_popup_window(t, kKitColourClass, colour_window_proc, "kit colour picker", colour_accessibility);
}

// Opened by a key: the focus starts on the first swatch of the current
// colour (one that cannot be read matches a current colour that cannot
// be read either), else on the first item.
std::optional<std::size_t> keyboard_start(const ColourThread::Open& o) {
    for (std::size_t k = 0; k < o.layout.cells.size(); ++k) {
        const std::optional<std::string> colour = cell_colour(o, k);
        if (!colour) continue;
        if (popups::normalize_color_text(*colour) == o.current) return k;
    }
    return o.layout.cells.empty() ? std::nullopt : std::optional<std::size_t>(0);
}

AccessibilitySnapshot colour_accessibility() {
    AccessibilitySnapshot out;
    out.control_type = 50008;  // List
    const ColourThread& t = colour_thread();
    if (!t.open) return out;
    const ColourThread::Open& o = *t.open;
    out.name = o.spec.title;
    out.focused = o.focused ? o.focused : o.hovered;
    // Nodes are added in cell order without gaps, so node k is cell k. The focus events and the
    // choose message rely on that numbering.
    for (std::size_t k = 0; k < o.layout.cells.size(); ++k) {
        const kg::Box& r = o.layout.cells[k].rect;
        const std::optional<std::string> colour = cell_colour(o, k);
        AccessibilityNode node;
        node.name = colour ? colour_swatch_label(o.spec.sections[o.layout.cells[k].group].name, *colour) : "Custom Color...";
        node.rect = {std::int32_t(std::lround(r.left)), std::int32_t(std::lround(r.top)), std::int32_t(std::lround(r.right)),
                     std::int32_t(std::lround(r.bottom))};
        node.control_type = 50007;  // ListItem
        // The test of o.current matters: without it an unreadable swatch would compare equal to a
        // missing current colour and be reported as selected.
        node.selected = colour && o.current && popups::normalize_color_text(*colour) == o.current ? 1 : 0;
        out.nodes.push_back(std::move(node));
    }
    return out;
}

}  // namespace

std::string colour_swatch_label(std::string_view section, std::string_view colour) {
    return std::string(section) + " " + std::string(colour);
}

std::optional<std::string> run_colour_popup(const ColourPopupSpec& spec) {
    ColourThread& t = colour_thread();
    // A call made from inside the running loop returns at once without a colour and leaves the
    // open picker as it is. The open test comes first so that the window is not prepared again
    // under it.
    if (t.open || !colour_ready(t)) return std::nullopt;  // one picker at a time
    ColourThread::Open open;
    open.spec = spec;
    // A scale below 1, such as 0 or 0.75, becomes 1; layout, margin and painting all use this
    // stored value.
    open.spec.scale = std::max(spec.scale, 1.0);
    open.layout = kit::layout_swatch_panel(open.spec.sections, anchor_box(spec.anchor), kit_popup_work_area(spec.anchor),
                                           open.spec.scale);
    // A current colour that cannot be read leaves this empty, and the colour dialog then starts
    // from an empty text.
    if (spec.current) open.current = popups::normalize_color_text(*spec.current);
    if (spec.from_keyboard) open.focused = keyboard_start(open);
    // Must precede the repaint and the loop, which both read the state through the thread.
    t.open = std::move(open);
    const ModalPopupScope modal;
    (void)pw::SetOwner(t.window, spec.owner);
    colour_repaint(t);
    ColourEnd end;
    {
        KitPopupLoop loop(t.window, spec.owner, kColourForegroundTimer);
        if (t.open->focused) excel::raise_uia_focus_changed(std::uintptr_t(t.window), std::int32_t(*t.open->focused));
        // If no further message comes, the loop ends with the default end, which is a dismissal.
        while (auto m = pw::GetModalMessage())
            if (auto done = colour_message(t, *m, loop)) {
                end = std::move(*done);
                break;
            }
    }
    if (end.custom) {
        // The picker gives way to the system's dialog, which starts from
        // the current colour; its colour is the answer as a swatch's is.
        pw::ShowWindow(t.window, false);
        // The state stays set while the dialog runs, so a second picker is refused and the
        // snapshot can report the dialog.
        t.open->dialog = true;
        const std::string start = t.open->current.value_or("");
        end.colour = platform::machine_colour_dialog().pick(start);
        if (!end.colour) write_log("INFO", "kit colour picker: the colour dialog gave no colour");
    }
    // The answer is a string of its own in end, so clearing the state does not touch it.
    t.open.reset();
    return end.colour;
}

Json colour_popup_snapshot() {
    const ColourThread& t = colour_thread();
    if (!t.open) return nullptr;
    const ColourThread::Open& o = *t.open;
    Json cells = Json::array();
    for (std::size_t k = 0; k < o.layout.cells.size(); ++k) {
        const kit::SwatchCell& c = o.layout.cells[k];
        const ControlBox rect{c.rect.left, c.rect.top, c.rect.right, c.rect.bottom};
        const std::optional<std::string> colour = cell_colour(o, k);
        // A cell whose swatch cannot be found is recorded like the custom entry, which keeps the
        // array index equal to the cell index that "hot" and "focus" use.
        if (c.custom || !colour) {
            Json custom = colour_entry_record("Custom Color...", "", rect);
            custom["colour"] = nullptr;
            cells.push_back(std::move(custom));
            continue;
        }
        const std::string& title = o.spec.sections[c.group].name;
        // The label keeps the section's own text while the colour field is normalised; a text that
        // cannot be normalised is given as it stands.
        cells.push_back(colour_entry_record(colour_swatch_label(title, *colour),
                                            popups::normalize_color_text(*colour).value_or(*colour), rect));
    }
    Json sections = Json::array();
    for (const kit::SwatchHeader& h : o.layout.headers)
        if (h.group < o.spec.sections.size())
            sections.push_back(Json{{"title", o.spec.sections[h.group].name}, {"count", o.spec.sections[h.group].swatches.size()}});
    auto index = [](const std::optional<std::size_t>& v) { return v ? Json(*v) : Json(nullptr); };
    const kg::Box& p = o.layout.panel;
    return Json{{"class", std::string(kKitColourClass)},
                {"title", o.spec.title},
                {"cells", std::move(cells)},
                {"sections", std::move(sections)},
                {"current", o.current ? Json(*o.current) : Json(nullptr)},
                {"hot", index(o.hovered)},
                {"focus", index(o.focused)},
                {"above", o.layout.opened_above},
                {"panel_px", Json{{"left", std::lround(p.left)}, {"top", std::lround(p.top)},
                                  {"right", std::lround(p.right)}, {"bottom", std::lround(p.bottom)}}},
                {"dialog", o.dialog}};
}

}  // namespace kg::addin
