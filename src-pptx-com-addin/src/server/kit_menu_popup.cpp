/*
 * Runs one popup menu per thread in a nested message loop and returns the index of the picked row.
 * run_kit_menu_for_index copies the request into the thread's open state, lays it out, paints it
 * and passes each message to kit_menu_message until that returns a KitMenuEnd. The window
 * procedure and both snapshots are handed no menu: they look it up in the same thread-local state,
 * so they see it only on the menu's own thread. The layout stays in screen pixels and is made
 * relative to the window only for painting.
 */
#include "src-pptx-com-addin/src/server/kit_menu_popup.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>

#include "platform/window/message_loop.h"
#include "platform/window/monitors.h"
#include "src-pptx-com-addin/excel-link/excel_marks.h"
#include "src-pptx-com-addin/host/guard.h"
#include "src-pptx-com-addin/host/log.h"
#include "src-pptx-com-addin/src/overlay/kit_accessibility.h"
#include "src-pptx-com-addin/src/overlay/toolbar_item_command.h"
#include "src-pptx-com-addin/src/server/kit_popup_window.h"
#include "src-pptx-com-addin/ui-model/toolbar/popup_model.h"
#include "src-pptx-com-addin/ui/kit/kit_icons.h"
#include "src-pptx-com-addin/ui/kit/kit_painter.h"

namespace kg::addin {
namespace {

namespace pw = platform::window;

constexpr std::uintptr_t kKitMenuForegroundTimer = 1201;
// A row invoked through UI Automation (wParam: the row).
constexpr std::uint32_t kKitMenuInvoke = kRunToolbarItemMessage;  // WM_APP+75
// UI Automation's control types of the popup and its rows.
constexpr std::int32_t kUiaListItemControlType = 50007, kUiaListControlType = 50008, kUiaMenuControlType = 50009,
                       kUiaMenuItemControlType = 50011, kUiaTextControlType = 50020, kUiaSeparatorControlType = 50038;
constexpr std::uint32_t kKitMenuKeyRouted = excel::kKitPopupKeyMessage;  // WM_APP+77
constexpr std::uint32_t kKitMenuVkTab = 0x09, kKitMenuVkReturn = 0x0D, kKitMenuVkSpace = 0x20, kKitMenuVkPageUp = 0x21,
                        kKitMenuVkPageDown = 0x22, kKitMenuVkEnd = 0x23, kKitMenuVkHome = 0x24, kKitMenuVkUp = 0x26,
                        kKitMenuVkDown = 0x28;

// This thread's popup parts: the window and painter, kept for the next
// popup, and the open menu.
struct KitMenuThread : KitPopupWindow {
    struct Open {
        KitMenuRequest request;
        kit::KitMenuLayout layout;  // screen pixels
        // An index into request.items, counted from the first item and not from the first visible
        // row.
        std::optional<std::size_t> highlighted;
        // The body plus the shadow's margin, computed again by each repaint, so it is larger than
        // the layout's box.
        pw::Rect window_rect;
    };
    // Has a value just before the loop starts and is reset right after it; while it has one, a
    // second menu on this thread is refused.
    std::optional<Open> open;
};
KitMenuThread& kit_menu_thread() {
    thread_local KitMenuThread t;
    return t;
}

// The longest result is "0x", 16 digits and the terminator, 19 bytes, so the buffer cannot
// truncate it.
std::string kit_menu_hex(std::uint64_t v) {
    char buf[24];
    std::snprintf(buf, sizeof buf, "0x%llx", static_cast<unsigned long long>(v));
    return buf;
}

// The shadow's room around the body: a menu's soft shadow reaches further
// than a list's.
double kit_menu_margin(double s, bool context) { return context ? std::ceil(19 * s) : std::ceil(10 * s) + 1; }

void kit_menu_repaint(KitMenuThread& t) {
    if (!t.open || !t.window) return;
    KitMenuThread::Open& o = *t.open;
    const double m = kit_menu_margin(o.request.scale, o.request.open_point.has_value());
    // Near edges round down and far edges round up, so the window grows outwards and a fractional
    // layout loses no pixel. For a list at scale 1 the margin is 11: x 100.5 gives left 89, and
    // right 300.5 gives 312.
    o.window_rect = {std::int32_t(std::floor(o.layout.x - m)), std::int32_t(std::floor(o.layout.y - m)),
                     std::int32_t(std::ceil(o.layout.right + m)), std::int32_t(std::ceil(o.layout.bottom + m))};
    // The shift to window coordinates is made on a copy, because hit tests and snapshots go on
    // reading o.layout in screen pixels.
    kit::KitMenuLayout local = o.layout;
    local.x -= o.window_rect.left;
    local.right -= o.window_rect.left;
    local.y -= o.window_rect.top;
    local.bottom -= o.window_rect.top;
    // A menu at a point in the kit menu's style, a list under its control in
    // the dropdown's; the theme is fetched for every paint.
    const kit::OverlayTheme theme = kit::current_kit_theme();
    const kit::DrawList list =
        o.request.open_point
            ? kit::paint_kit_menu(o.request.items, local, o.highlighted, theme, o.request.scale, kit::kit_icon_source())
            : kit::paint_dropdown_menu(o.request.items, local, o.request.selected, o.highlighted, theme, o.request.scale,
                                       kit::kit_icon_source());
    paint_kit_popup(t, list, o.window_rect, "kit menu");
}

// Needs an open menu, as t.open is dereferenced unchecked. An unchanged row returns at once, so a
// pointer moving within one row causes neither a repaint nor a focus event.
void kit_menu_set_highlight(KitMenuThread& t, std::optional<std::size_t> row) {
    if (t.open->highlighted == row) return;
    t.open->highlighted = row;
    // Scrolling has to come before the repaint, or the menu would be drawn at its old scroll
    // position. The focus event goes last, when the new highlight is already stored for a screen
    // reader that asks back.
    if (row) (void)kit::scroll_menu_to_row(t.open->layout, *row);
    kit_menu_repaint(t);
    if (row) excel::raise_uia_focus_changed(std::uintptr_t(t.window), std::int32_t(*row));
}

// The bounds test comes first because the row may be a raw number from a posted message, which
// need not match any item.
bool kit_menu_enabled(const KitMenuThread::Open& o, std::size_t row) {
    return row < o.request.items.size() && toolbar::menu_row_selectable(o.request.items[row]);
}

// Both members empty is a third outcome: the text field ended the popup, so no row is returned and
// nothing is logged.
struct KitMenuEnd {
    std::optional<std::size_t> picked;
    std::optional<std::string> reason;  // logged for a dismissal
};

// A key for the menu: none while the menu stays open. The keys map onto
// the menu model's navigation; a routed letter or digit is typed ahead.
std::optional<KitMenuEnd> kit_menu_key(KitMenuThread& t, std::uint32_t vk, bool alt, bool routed) {
    KitMenuThread::Open& o = *t.open;
    using toolbar::MenuNav;
    MenuNav code = MenuNav::Other;
    std::string typed;
    // An editable combo's list takes only its walking keys; the field
    // takes the rest (its Enter ends the popup with the field's text).
    if (o.request.field_key) {
        // The walking keys are kept from the field and go through the same mapping as in a plain
        // menu.
        const bool walks = vk == kKitMenuVkUp || vk == kKitMenuVkDown || vk == kKitMenuVkPageUp || vk == kKitMenuVkPageDown;
        // Enter picks only when a selectable row is highlighted. Otherwise a plain Enter, not
        // being a walking key, goes on to field_key, which can accept the typed text.
        if (vk == kKitMenuVkReturn && o.highlighted && kit_menu_enabled(o, *o.highlighted))
            return KitMenuEnd{o.highlighted, std::nullopt};
        if (vk == pw::VK_ESCAPE) return KitMenuEnd{std::nullopt, "Escape in the text field"};
        // Tab and the Alt key itself are left out here, so they skip the field and map to Close
        // further down.
        if (!walks && !alt && vk != kKitMenuVkTab && vk != pw::VK_MENU) {
            if (o.request.field_key(vk)) return KitMenuEnd{};
            return std::nullopt;
        }
    }
    if (vk == kKitMenuVkReturn || vk == kKitMenuVkSpace) code = MenuNav::Activate;
    else if (vk == kKitMenuVkPageUp) code = MenuNav::PageUp;
    else if (vk == kKitMenuVkPageDown) code = MenuNav::PageDown;
    else if (vk == kKitMenuVkEnd) code = MenuNav::Last;
    else if (vk == kKitMenuVkHome) code = MenuNav::First;
    else if (vk == kKitMenuVkUp) code = MenuNav::Previous;
    else if (vk == kKitMenuVkDown) code = MenuNav::Next;
    else if (alt || vk == kKitMenuVkTab || vk == pw::VK_MENU || vk == pw::VK_ESCAPE) code = MenuNav::Close;
    else if (routed && ((vk >= '0' && vk <= '9') || (vk >= 'A' && vk <= 'Z'))) {
        // The virtual-key codes of 0 to 9 and A to Z equal their ASCII characters, so 0x42 becomes
        // "B". The typed text is therefore upper case whatever the state of Shift.
        code = MenuNav::Character;
        typed.assign(1, char(vk));
    }
    // The visible row count is the page size for Page Up and Page Down; it is raised to at least 1
    // so that a page is never zero rows.
    const toolbar::MenuNavResult r =
        toolbar::menu_nav(o.request.items, o.highlighted, std::max<std::size_t>(o.layout.visible, 1), code, typed);
    switch (r.kind) {
    case toolbar::MenuNavResult::Kind::Highlight: kit_menu_set_highlight(t, r.index); break;
    case toolbar::MenuNavResult::Kind::Activate:
        // The row is tested once more before it counts as picked; one that cannot be selected
        // leaves the menu open.
        if (kit_menu_enabled(o, r.index)) return KitMenuEnd{r.index, std::nullopt};
        break;
    case toolbar::MenuNavResult::Kind::Close:
        return KitMenuEnd{std::nullopt, "key " + kit_menu_hex(vk) + " dismissed it"};
    case toolbar::MenuNavResult::Kind::NoHighlight:
    case toolbar::MenuNavResult::Kind::NotHandled: break;
    }
    return std::nullopt;
}

// Takes the cursor's position at this moment, not the one stored in the message, and compares it
// in screen pixels as the layout has them.
std::optional<std::size_t> kit_menu_row_under_cursor(const KitMenuThread::Open& o) {
    const pw::Point p = pw::GetCursorPos();
    return kit::menu_row_at(o.layout, p.x, p.y, o.request.scale);
}

// One message of the loop; an end when the popup closes.
std::optional<KitMenuEnd> kit_menu_message(KitMenuThread& t, const pw::Msg& m, KitPopupLoop& loop) {
    KitMenuThread::Open& o = *t.open;
    // The loop also gets messages of the thread's other windows. The mouse cases use this to tell
    // an action on the menu from one elsewhere.
    const bool to_popup = m.hwnd == t.window;
    switch (m.message) {
    case kKitMenuKeyRouted:
        if (!to_popup) return std::nullopt;
        // The host's keys are tested before kit_menu_key, which could otherwise take the letter of
        // such a shortcut as typing ahead.
        if (const HostUndoKey host = loop.closes_for_host_key(m); host != HostUndoKey::none)
            return KitMenuEnd{std::nullopt, host == HostUndoKey::undo ? "the host's Undo key" : "the host's Redo key"};
        // Bit 1 of lparam says that Alt is down. Passing true for routed is what allows letters
        // and digits to be typed ahead.
        return kit_menu_key(t, std::uint32_t(m.wparam), (m.lparam & 2) != 0, true);
    case pw::WM_KEYDOWN:
    case pw::WM_SYSKEYDOWN:
        // For a key message that arrives directly, Alt is read from the message being
        // WM_SYSKEYDOWN, and letters and digits are not typed ahead.
        return kit_menu_key(t, std::uint32_t(m.wparam), m.message == pw::WM_SYSKEYDOWN, false);
    case pw::WM_KEYUP:
    case pw::WM_SYSKEYUP:
    case pw::WM_SYSCHAR:
        // Returning here skips DispatchMessage, so key releases and Alt characters reach no window
        // procedure while the menu is open.
        return std::nullopt;
    case pw::WM_MOUSEMOVE:
        if (to_popup) {
            const auto row = kit_menu_row_under_cursor(o);
            // A header, separator or disabled row clears the highlight instead of leaving the
            // previous row lit.
            kit_menu_set_highlight(t, row && kit_menu_enabled(o, *row) ? row : std::nullopt);
        }
        return std::nullopt;
    // The pick happens on the release, so pressing on one row and sliding to another picks the
    // second one.
    case pw::WM_LBUTTONUP:
        if (to_popup)
            if (const auto row = kit_menu_row_under_cursor(o); row && kit_menu_enabled(o, *row)) return KitMenuEnd{row, std::nullopt};
        return std::nullopt;
    case pw::WM_LBUTTONDOWN:
        // A press on the popup waits for its release; a press elsewhere falls through to the
        // dismissing cases.
        if (to_popup) return std::nullopt;
        [[fallthrough]];
    case pw::WM_RBUTTONDOWN:
    case pw::WM_MBUTTONDOWN:
    case pw::WM_NCLBUTTONDOWN:
    case pw::WM_NCRBUTTONDOWN:
    case pw::WM_NCMBUTTONDOWN: {
        // Right, middle and non-client presses end the menu even when they land on it. The press
        // is not dispatched, so the window under the pointer does not act on it as well.
        const pw::Point p = pw::GetCursorPos();
        return KitMenuEnd{std::nullopt, "press outside (message " + kit_menu_hex(m.message) + " at " + std::to_string(p.x) +
                                            "," + std::to_string(p.y) + " on window " + kit_menu_hex(m.hwnd) + ")"};
    }
    case pw::WM_MOUSEWHEEL: {
        // The high word of wparam is signed: 0xFF88 becomes -120 and scrolls by 3, while 120
        // scrolls by -3. Only the sign counts, so a delta of 240 moves no further than one of 120.
        const auto delta = static_cast<std::int16_t>((std::uint64_t(m.wparam) >> 16) & 0xFFFF);
        kit::scroll_menu_by(o.layout, delta > 0 ? -3 : 3, o.request.items.size());
        kit_menu_repaint(t);
        return std::nullopt;
    }
    case kKitMenuInvoke:
        // The message number is shared with kRunToolbarItemMessage, so one addressed to another
        // window goes on to DispatchMessage below.
        if (!to_popup) break;
        if (kit_menu_enabled(o, std::size_t(m.wparam))) return KitMenuEnd{std::size_t(m.wparam), std::nullopt};
        return std::nullopt;
    case pw::WM_TIMER:
        // Timers of other windows, or with other ids, are still dispatched, so they keep running
        // while the menu is open.
        if (to_popup && m.wparam == kKitMenuForegroundTimer) {
            if (loop.foreground_lost())
                return KitMenuEnd{std::nullopt, "PowerPoint lost the foreground (foreground " + kit_menu_hex(loop.front()) + ")"};
            return std::nullopt;
        }
        break;
    default: break;
    }
    (void)pw::DispatchMessage(m);
    return std::nullopt;
}

// The window never takes the activation, and a point outside the panel
// (on the shadow's margin, or with no menu open) falls through to the
// window below.
pw::LResult kit_menu_window_proc(pw::Hwnd hwnd, std::uint32_t msg, pw::WParam, pw::LParam l) {
    if (msg == pw::WM_MOUSEACTIVATE) return pw::MA_NOACTIVATE;
    if (msg != pw::WM_NCHITTEST) return 0;
    // A guarded call that yields no value is answered as transparent, the same as a point outside
    // the menu.
    const auto hit = run_guarded(GuardArea::overlay, "kit menu window procedure", [&] {
        const KitMenuThread& t = kit_menu_thread();
        if (!t.open || hwnd != t.window) return pw::HTTRANSPARENT;
        const kit::KitMenuLayout& layout = t.open->layout;
        const pw::Point p = pw::UnpackPoint(l);
        // The right and bottom edges are exclusive: a body from 100 to 300 takes x 100 but not x
        // 300.
        return p.x >= layout.x && p.x < layout.right && p.y >= layout.y && p.y < layout.bottom ? pw::HTCLIENT
                                                                                              : pw::HTTRANSPARENT;
    });
    return hit ? *hit : pw::HTTRANSPARENT;
}

// What a screen reader sees of the open popup: a menu (a list for a
// dropdown) named by its title, one element per row (menu items, headers
// as texts, separators; a dropdown's rows list items, the current one
// selected), the highlighted row focused. Invoking a row posts WM_APP+75.
AccessibilitySnapshot kit_menu_accessibility();

bool kit_menu_ready(KitMenuThread& t) {
    return ready_kit_popup_window(t, kKitMenuClass, kit_menu_window_proc, "kit menu", kit_menu_accessibility);
}

AccessibilitySnapshot kit_menu_accessibility() {
    AccessibilitySnapshot out;
    const std::optional<KitMenuOpen> open = open_kit_menu();
    if (!open) return out;
    // Can be dereferenced without a test, because open_kit_menu has just returned a value from the
    // same thread's state.
    const KitMenuThread::Open& o = *kit_menu_thread().open;
    const bool list = !o.request.open_point.has_value();
    out.name = o.request.title;
    out.control_type = list ? kUiaListControlType : kUiaMenuControlType;
    out.focused = o.highlighted;
    // Every item gets a node, separators and scrolled-out rows included, so a node's number equals
    // its row. The focus events and kKitMenuInvoke rely on that numbering.
    for (std::size_t j = 0; j < o.request.items.size(); ++j) {
        const kit::KitMenuItem& item = o.request.items[j];
        AccessibilityNode node;
        node.name = item.label;
        node.rect = j < open->rows.size() ? open->rows[j] : pw::Rect{};
        node.enabled = kit_menu_enabled(o, j);
        node.control_type = list                                             ? kUiaListItemControlType
                            : item.kind == kit::KitMenuItemKind::Header      ? kUiaTextControlType
                            : item.kind == kit::KitMenuItemKind::Separator ? kUiaSeparatorControlType
                                                                             : kUiaMenuItemControlType;
        node.toggle = item.checked <= 1 ? item.checked : 2;
        // In a list the current row gets 1 and the others 0; without a current row the comparison
        // fails for each j, so all get 0. Rows of a menu get 2 whatever the request's selected
        // says.
        node.selected = list ? (o.request.selected == j ? 1 : 0) : 2;
        out.nodes.push_back(std::move(node));
    }
    return out;
}

}  // namespace

// Rows keep the order of the labels, so the index that run_kit_menu_for_index returns also indexes
// the labels.
std::vector<kit::KitMenuItem> plain_kit_menu_items(const std::vector<std::string>& labels) {
    std::vector<kit::KitMenuItem> out;
    for (const std::string& label : labels) {
        kit::KitMenuItem item;
        item.label = label;
        out.push_back(std::move(item));
    }
    return out;
}

std::optional<std::size_t> run_kit_menu_for_index(const KitMenuRequest& request) {
    KitMenuThread& t = kit_menu_thread();
    // The window and painter have to be ready before t.painter is used below. A refusal looks the
    // same to the caller as a dismissal, and nothing is logged here for it.
    if (t.open || request.items.empty() || !kit_menu_ready(t)) return std::nullopt;  // one popup at a time
    const double s = std::max(request.scale, 1.0);
    const kg::Box work = kit_popup_work_area(request.anchor);
    const kit::MeasureText measure = t.painter->measure();
    KitMenuThread::Open open;
    open.request = request;
    // The raised scale is stored in the copied request, so painting and hit tests use the same
    // value as the layout: 0.75 becomes 1, and 1.5 stays.
    open.request.scale = s;
    open.layout = request.open_point
                      ? kit::place_kit_menu(request.items, request.open_point->x, request.open_point->y, work, s, measure)
                      : kit::place_dropdown_menu(request.items,
                                                 {double(request.anchor.left), double(request.anchor.top),
                                                  double(request.anchor.right), double(request.anchor.bottom)},
                                                 work, s, measure, kit::kit_icon_source());
    // Written as negated comparisons so that a NaN edge is refused too, along with an empty or
    // inverted box.
    if (!(open.layout.right > open.layout.x) || !(open.layout.bottom > open.layout.y)) return std::nullopt;
    t.open = std::move(open);
    KitMenuThread::Open& o = *t.open;
    if (request.keyboard_open) {
        // A menu opened by keyboard starts on the current row if it can be selected, else on the
        // first row that can. Opened otherwise, it starts with no highlight.
        o.highlighted = request.selected && kit_menu_enabled(o, *request.selected)
                            ? request.selected
                            : toolbar::menu_first_selectable(o.request.items);
    }
    // Done before the first paint, so that a long list opens with its current row already in view.
    if (const auto shown = request.selected ? request.selected : o.highlighted) (void)kit::scroll_menu_to_row(o.layout, *shown);
    (void)pw::SetOwner(t.window, request.owner);
    kit_menu_repaint(t);
    KitMenuEnd end;
    {
        // The inner block destroys the loop object before t.open is reset, so its cleanup runs
        // while the menu's state still exists.
        KitPopupLoop loop(t.window, request.owner, kKitMenuForegroundTimer);
        // The first highlight was stored directly, without kit_menu_set_highlight, so its focus
        // event has to be raised here.
        if (o.highlighted) excel::raise_uia_focus_changed(std::uintptr_t(t.window), std::int32_t(*o.highlighted));
        // If GetModalMessage returns nothing, the loop ends with an empty KitMenuEnd: no row and
        // no log line.
        while (auto m = pw::GetModalMessage())
            if (auto done = kit_menu_message(t, *m, loop)) {
                end = std::move(*done);
                break;
            }
    }
    // From here on `o` refers to a destroyed object, so only `end` may be used.
    t.open.reset();
    if (end.reason) write_log("INFO", "kit menu closed: " + *end.reason);
    return end.picked;
}

std::optional<KitMenuOpen> open_kit_menu() {
    const KitMenuThread& t = kit_menu_thread();
    if (!t.open) return std::nullopt;
    const KitMenuThread::Open& o = *t.open;
    KitMenuOpen out{o.request.title, o.highlighted, o.window_rect, {}};
    const kit::KitMenuLayout& l = o.layout;
    for (std::size_t j = 0; j < o.request.items.size(); ++j) {
        // A scrolled-out row still adds an empty rectangle, which keeps rows[j] in step with
        // items[j].
        if (j < l.first || j >= l.first + l.visible) {
            out.rows.push_back({});
            continue;
        }
        double top = 0, height = l.pitch;
        // An empty l.rows means that all rows are one pitch high. With y 200, inset 4, pitch 22
        // and first 3, row 5 starts at 200 + 4 + 2 * 22 = 248.
        if (l.rows.empty()) {
            top = l.y + l.inset + double(j - l.first) * l.pitch;
        } else {
            // Rows of differing height carry their own offset and height, and the first visible
            // row's offset is taken off. With y 200, inset 4 and offsets 60 for the first visible
            // row and 110 for row j, the top is 254.
            top = l.y + l.inset + l.rows[j].first - l.rows[l.first].first;
            height = l.rows[j].second;
        }
        // The bottom is rounded as a sum, not as a rounded height, so neighbouring rows share an
        // edge: top 204 with height 22.5 ends at 227, where the next row, at 226.5, begins.
        out.rows.push_back({std::int32_t(std::lround(l.x + l.inset)), std::int32_t(std::lround(top)),
                            std::int32_t(std::lround(l.right - l.inset)), std::int32_t(std::lround(top + height))});
    }
    return out;
}

Json open_kit_menu_json() {
    const std::optional<KitMenuOpen> open = open_kit_menu();
    if (!open) return nullptr;
    auto rect = [](const pw::Rect& r) { return Json{{"left", r.left}, {"top", r.top}, {"right", r.right}, {"bottom", r.bottom}}; };
    const KitMenuThread::Open& o = *kit_menu_thread().open;
    Json labels = Json::array(), rows = Json::array(), items = Json::array();
    for (std::size_t j = 0; j < o.request.items.size(); ++j) {
        const kit::KitMenuItem& item = o.request.items[j];
        labels.push_back(item.label);
        // A scrolled-out row has a null rect_px here, while rows_px keeps its empty rectangle so
        // that the positions in that array still match the labels.
        const bool shown = j < open->rows.size() && open->rows[j] != pw::Rect{};
        items.push_back(Json{{"label", item.label},
                             {"enabled", item.enabled},
                             {"role", std::string(toolbar::kit_menu_item_kind_name(item.kind))},
                             {"rect_px", shown ? rect(open->rows[j]) : Json(nullptr)}});
    }
    for (const pw::Rect& r : open->rows) rows.push_back(rect(r));
    auto index = [](const std::optional<std::size_t>& v) { return v ? Json(*v) : Json(nullptr); };
    const kit::KitMenuLayout& l = o.layout;
    // The popup's rows and its panel as the kit menu's snapshot names them,
    // besides the title, labels, highlight and rectangles.
    return Json{{"title", open->title},
                {"labels", std::move(labels)},
                {"highlighted", index(open->highlighted)},
                {"window_px", rect(open->window)},
                {"rows_px", std::move(rows)},
                {"class", std::string(kKitMenuClass)},
                {"items", std::move(items)},
                {"current", index(o.request.selected)},
                {"hot", index(open->highlighted)},
                {"above", l.flipped},
                {"context", o.request.open_point.has_value()},
                {"panel_px", Json{{"left", std::lround(l.x)}, {"top", std::lround(l.y)}, {"right", std::lround(l.right)},
                                  {"bottom", std::lround(l.bottom)}}}};
}

}  // namespace kg::addin
