#include "src-pptx-com-addin/src/server/module_toolbar.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <utility>

#include "platform/window/windows.h"
#include "base/utf8.h"
#include "platform/window/message_loop.h"
#include "platform/window/tooltip.h"
#include "platform/window/uia.h"
#include "src-pptx-com-addin/excel-link/excel_automation.h"
#include "src-pptx-com-addin/excel-link/excel_marks.h"
#include "src-pptx-com-addin/host/env.h"
#include "src-pptx-com-addin/host/guard.h"
#include "src-pptx-com-addin/src/overlay/kit_accessibility.h"
#include "src-pptx-com-addin/host/log.h"
#include "src-pptx-com-addin/host/modal_popup.h"
#include "src-pptx-com-addin/src/automation/linkable_list.h"
#include "src-pptx-com-addin/src/overlay/module_toolbar_press.h"
#include "src-pptx-com-addin/src/overlay/module_toolbar_sink.h"
#include "src-pptx-com-addin/src/overlay/overlay_window.h"
#include "src-pptx-com-addin/src/overlay/toolbar_item_command.h"
#include "src-pptx-com-addin/src/server/colour_popup.h"
#include "src-pptx-com-addin/src/server/kit_menu_popup.h"
#include "src-pptx-com-addin/src/server/kit_panel_window.h"
#include "src-pptx-com-addin/src/server/kit_popup_window.h"
#include "src-pptx-com-addin/ui-model/toolbar/popup_model.h"
#include "src-pptx-com-addin/ui-model/toolbar/toolbar_placement.h"
#include "src-pptx-com-addin/ui-model/toolbar/toolbar_control.h"
#include "src-pptx-com-addin/ui/kit/kit_painter.h"
#include "src-pptx-com-addin/ui/kit/module_toolbar.h"
#include "src-pptx-com-addin/ui/kit/text_field.h"

namespace kg::addin {

namespace pw = platform::window;

namespace {

constexpr const char* kToolbarClass = "KorvagraphToolbar";
// F6 on the shown toolbar: the toolbar takes the keys (keyboard mode).
constexpr std::uint32_t kEnterKeyboardMode = pw::WM_APP + 76;
// While it runs, a timer watches that PowerPoint keeps the foreground.
constexpr std::uintptr_t kToolbarNavTimer = 1217;
constexpr std::uint32_t kToolbarNavTimerMs = 150;
// The in-place text field's own window (the edit box the user types into;
// the toolbar's window paints its face) and its caret's blink, at the
// system's default caret blink time.
constexpr const char* kTextFieldClass = "KorvagraphTextField";
constexpr std::uintptr_t kCaretBlinkTimer = 1219;
constexpr std::uint32_t kCaretBlinkMs = 530;
constexpr std::uint32_t kToolbarVkTab = 0x09, kToolbarVkEnter = 0x0D, kToolbarVkSpace = 0x20, kToolbarVkEnd = 0x23,
                        kToolbarVkHome = 0x24, kToolbarVkLeft = 0x25, kToolbarVkRight = 0x27, kToolbarVkDown = 0x28,
                        kToolbarVkF6 = 0x75;

// What was shown last: the window repaints only when it changes.
struct Shown {
    std::string chart_type;
    std::optional<std::string> element;
    double scale = 0;
    pw::Rect anchor;
    std::optional<std::string> content;  // what the toolbar is built from
    std::string controls;  // what the frame shows of its controls (controls_signature)
    bool card = true;      // the layout style
    friend bool operator==(const Shown&, const Shown&) = default;
};

// What the toolbar shows of its controls: a press that changes the chart
// changes a caption, a pressed state, whether a control is live or greyed
// out (and what kind it is: the kind of its action), a segment's group or a
// choice's current option (a colour's swatch, a slider's thumb), and the
// frame is painted again.
std::string controls_signature(const ModuleToolbarRequest& request) {
    std::string out;
    for (const auto& group : request.groups) {
        out += group.name + '\x1e';
        for (const auto& control : group.controls) {
            out += control.id + '\x1f' + control.label + (control.pressed ? "+" : "-") +
                   char('0' + control.action.index()) + control.group_key.value_or("") + '\x1f';
            if (const auto* choice = std::get_if<toolbar::ChoiceAction>(&control.action)) {
                if (choice->current) out += std::to_string(*choice->current);
                if (choice->current && *choice->current < choice->options.size())
                    out += choice->options[*choice->current].value.dump();
                out += '\x1f';
            }
        }
    }
    return out;
}

// A selected chart's record as the same-scale state keeps it.
Linkable linkable_of(const toolbar::SameScaleEntry& entry) {
    std::optional<ScaleDirection> direction;
    if (entry.value_direction == 0) direction = ScaleDirection::vertical;
    if (entry.value_direction == 1) direction = ScaleDirection::horizontal;
    return Linkable{entry.chart_key, direction, entry.scale_link_id, entry.refusal};
}

struct ToolbarWindow {
    pw::Hwnd hwnd = 0;
    std::unique_ptr<kit::ModuleToolbarPainter> painter;  // lays the toolbar out
    // What presents the frames: the window's last frame, and the painter
    // that repaints only the region a change touched.
    KitPopupWindow surface;
    std::optional<Shown> shown;
    // What the shown frame was painted from and where it stands, for a
    // repaint of the pointer's or the keys' marks alone.
    std::vector<toolbar::ToolbarControlGroup> groups;
    pw::Rect rect{};
    // The control under the pointer, the one pressed, and the one holding
    // the keyboard focus (set while keyboard navigation runs), by index of
    // `controls`; why navigation last ended.
    std::optional<std::size_t> hovered, pressed, focused;
    std::string focus_end;
    pw::HookHandle f6_hook = 0;
    // Each control's id and its whole pixels on the screen (none for the
    // stand-in chart-level toolbar, which edits nothing), and what they are
    // made from: the laid-out boxes, unrounded, from the body's top-left
    // corner `control_origin` on the screen. A press hits by the boxes (the
    // kit panel's rule); a slider's track starts at its box's left edge.
    std::vector<std::pair<std::string, pw::Rect>> controls;
    std::vector<kit::Box> control_layout;
    kg::Point control_origin;
    std::optional<pw::Rect> body;  // the toolbar's body on the screen, once laid out
    std::optional<pw::Rect> field;  // the open text field on the screen, while shown
    pw::Hwnd field_window = 0;      // the field's own window while its loop runs
    bool caret_shown = true;        // the caret's blink phase
    // The items' tooltips: the tooltip window and the highest tool id
    // registered on it (tools 1..n are the items in layout order).
    pw::Hwnd tooltip = 0;
    std::uintptr_t tooltip_count = 0;
};

ToolbarWindow& toolbar_window() {
    thread_local ToolbarWindow w;
    return w;
}

// The pointer's and the keys' marks as the overlay-state snapshot reports them.
void report_marks(const ToolbarWindow& w) {
    auto id_of = [&](const std::optional<std::size_t>& k) -> std::optional<std::string> {
        if (!k || *k >= w.controls.size()) return std::nullopt;
        return w.controls[*k].first;
    };
    set_module_toolbar_pointer_keys({id_of(w.hovered), id_of(w.pressed), id_of(w.focused), w.focus_end});
}

// Hidden for `reason` (the overlay's, or "no_direct2d" and "data_sheet"),
// which the snapshot reports.
void hide(ToolbarWindow& w, std::string reason) {
    set_module_toolbar_shown({std::move(reason), std::nullopt, {}, 1});
    if (w.hwnd && w.shown) pw::ShowWindow(w.hwnd, false);
    w.shown.reset();
    w.controls.clear();
    w.control_layout.clear();
    w.body.reset();
    w.field.reset();
    set_module_toolbar_text_field_box(std::nullopt);
    w.hovered.reset();
    clear_module_toolbar_live_value();
    // A slider held with the mouse lets the capture go.
    if (std::exchange(w.pressed, std::nullopt) && w.hwnd && pw::GetCapture() == w.hwnd) pw::ReleaseCapture();
    // A running keyboard navigation ends at its next turn.
    if (w.focused) w.focus_end = "hidden";
    w.focused.reset();
    set_module_toolbar_control_boxes({});
    report_marks(w);
}

// The open text field's box on the screen: under its item (over it for an
// editable combo), or at the toolbar's left edge for an item the toolbar
// does not show (a cell of a table panel).
std::optional<pw::Rect> text_field_rect(const ToolbarWindow& w, const ModuleToolbarTextField& field, double scale) {
    const std::string& control = field.control;
    std::optional<kit::KitRect> item;
    for (const auto& [id, box] : w.controls)
        if (id == control) item = kit::KitRect{float(box.left), float(box.top), float(box.right), float(box.bottom)};
    if (!item && w.body) item = kit::KitRect{float(w.body->left), float(w.body->top), float(w.body->left), float(w.body->bottom)};
    if (!item) return std::nullopt;
    // An editable combo's field covers its item; a text item's lies under it.
    const kit::KitRect f = field.combo ? kit::combo_field_box(*item, scale) : kit::text_field_box(*item, scale);
    return pw::Rect{std::int32_t(std::floor(f.left)), std::int32_t(std::floor(f.top)), std::int32_t(std::ceil(f.right)),
                    std::int32_t(std::ceil(f.bottom))};
}

// Presents the toolbar's frame at `rect` with the open text field over
// it: the window then reaches down (and right) to hold the field too. The
// field's box is handed to the snapshot. False when the frame could not
// be shown.
bool present(ToolbarWindow& w, kit::DrawList list, const pw::Rect& rect, double scale) {
    pw::Rect window = rect;
    std::optional<pw::Rect> field_box;
    const std::optional<ModuleToolbarTextField> field = module_toolbar_text_field();
    if (field) field_box = text_field_rect(w, *field, scale);
    if (field_box) {
        window.right = std::max(window.right, field_box->right);
        window.bottom = std::max(window.bottom, field_box->bottom);
        const kit::KitRect box{float(field_box->left - window.left), float(field_box->top - window.top),
                               float(field_box->right - window.left), float(field_box->bottom - window.top)};
        kit::DrawList drawn =
            kit::paint_text_field(box, field->edit, scale, kit::current_kit_theme(), w.surface.painter->measure(),
                                  w.caret_shown);
        list.insert(list.end(), std::make_move_iterator(drawn.begin()), std::make_move_iterator(drawn.end()));
    }
    set_module_toolbar_text_field_box(field_box);
    w.field = field_box;
    // The field's window follows its face when the toolbar moves.
    if (w.field_window && field_box) (void)pw::SetWindowRect(w.field_window, *field_box);
    return paint_kit_popup(w.surface, list, window, "module toolbar");
}

// The shown frame painted again with the current marks (and the text
// field as it is now), in place.
void repaint(ToolbarWindow& w) {
    report_marks(w);
    if (!w.hwnd || !w.painter || !w.shown) return;
    const kit::ModuleToolbarFrame frame =
        w.painter->lay_out(w.groups, w.shown->chart_type, w.shown->scale, w.hovered, w.focused, w.shown->card);
    (void)present(w, frame.list, w.rect, w.shown->scale);
}

// A press in the open text field puts its cursor there (Shift: extends
// the selection); false for a press elsewhere.
bool press_in_text_field(ToolbarWindow& w, pw::Point screen) {
    if (!w.field || !w.shown || !w.field->contains(screen)) return false;
    const std::optional<ModuleToolbarTextField> field = module_toolbar_text_field();
    if (!field) return false;
    const kit::KitRect box{float(w.field->left), float(w.field->top), float(w.field->right), float(w.field->bottom)};
    place_module_toolbar_text_cursor(
        kit::text_field_index_at(box, field->edit, double(screen.x), w.shown->scale, w.surface.painter->measure()),
        pw::GetKeyState(pw::VK_SHIFT));
    return true;
}

std::optional<std::size_t> control_index_at(const ToolbarWindow& w, pw::Point p) {
    const std::optional<std::size_t> k = kit::control_at(w.control_layout, w.control_origin, p);
    return k && *k < w.controls.size() ? k : std::nullopt;
}

// The pointer over the toolbar (none: it left): the control under it is
// drawn hovered.
void pointer_over(ToolbarWindow& w, std::optional<pw::Point> screen) {
    const std::optional<std::size_t> now = screen ? control_index_at(w, *screen) : std::nullopt;
    if (now == w.hovered) return;
    w.hovered = now;
    repaint(w);
}

// The live slider of a control box (none: any other control).
std::optional<ModuleToolbarSlider> slider_at(const ToolbarWindow& w, std::size_t k) {
    if (!w.shown || k >= w.controls.size() || k >= w.control_layout.size()) return std::nullopt;
    return module_toolbar_slider(w.controls[k].first);
}

// A live step written: the shown slider takes the value at once, also when
// no sync showed the toolbar again since.
void show_slider_value(ToolbarWindow& w, const std::string& id, std::size_t value) {
    for (toolbar::ToolbarControlGroup& group : w.groups)
        for (toolbar::ToolbarControl& control : group.controls)
            if (control.id == id)
                if (auto* choice = std::get_if<toolbar::ChoiceAction>(&control.action); choice && value < choice->options.size())
                    choice->current = value;
}

// One live step of the slider at control box k to `value`; true when written.
bool step_slider(ToolbarWindow& w, std::size_t k, std::size_t value) {
    const std::string id = w.controls[k].first;
    if (!apply_module_toolbar_slider_step(id, value)) return false;
    show_slider_value(w, id, value);
    return true;
}

// The held slider follows the pointer's x (screen pixels): the value under
// it is written when it changed; the held control is drawn hovered.
void slider_drag(ToolbarWindow& w, std::int32_t x) {
    if (!w.pressed) return;
    const std::size_t k = *w.pressed;
    if (const std::optional<ModuleToolbarSlider> slider = slider_at(w, k)) {
        const std::int64_t value =
            kit::kit_slider_value_at(w.control_origin.x + w.control_layout[k].x0, w.shown->scale, double(x), 0,
                                     std::int64_t(slider->max));
        (void)step_slider(w, k, std::size_t(std::max<std::int64_t>(value, 0)));
    }
    // The step's sync may have shown the toolbar again.
    if (w.shown && w.pressed && *w.pressed < w.controls.size()) w.hovered = w.pressed;
    repaint(w);
}

// The end of a slider's drag: at the release point, or without one when
// the capture went elsewhere (the hover is then cleared). The next step
// starts an undo entry of its own.
void slider_release(ToolbarWindow& w, std::optional<pw::Point> at) {
    if (!std::exchange(w.pressed, std::nullopt)) return;
    clear_module_toolbar_live_value();
    if (pw::GetCapture() == w.hwnd) pw::ReleaseCapture();
    w.hovered.reset();
    pointer_over(w, at);
    repaint(w);
}

// The controls of a frame whose body stands at `origin` on the screen:
// their ids with their whole pixels, and their laid-out boxes.
void place_control_boxes(ToolbarWindow& w, const kit::ModuleToolbarFrame& frame, kg::Point origin) {
    w.controls.clear();
    w.control_layout.clear();
    w.control_origin = origin;
    for (std::size_t k = 0; k < frame.control_ids.size() && k < frame.layout.controls.size(); ++k) {
        w.controls.emplace_back(frame.control_ids[k], kit::pixel_box(frame.layout.controls[k], origin));
        w.control_layout.push_back(frame.layout.controls[k]);
    }
}

// A press acts at once (on the press, not the release) on the control
// under it; a list or table opens its pop-up window there. The run-item
// message carries out an item by its place in the toolbar's items
// (wParam; lParam the option plus one, 0 for none), the cells of a table
// panel included, and answers 1 when a change was written.
// The hit test takes only the toolbar's body (its shadow and the margin
// around it let presses through to the host), and nothing before the
// toolbar was laid out; the window never takes the activation.
std::optional<pw::LResult> toolbar_window_message(pw::Hwnd hwnd, std::uint32_t msg, pw::WParam w_param, pw::LParam l);
void run_module_toolbar_loop(pw::Hwnd hwnd);

pw::LResult toolbar_window_proc(pw::Hwnd hwnd, std::uint32_t msg, pw::WParam w_param, pw::LParam l) {
    if (msg == pw::WM_MOUSEACTIVATE) return pw::MA_NOACTIVATE;
    // A modal popup of the add-in has the mouse: presses go through.
    if (modal_popup_flag_tls()) {
        if (msg == pw::WM_NCHITTEST) return pw::HTTRANSPARENT;
        if (msg >= pw::WM_MOUSEMOVE && msg <= 0x020E) return 0;
    }
    const auto ran = run_guarded(GuardArea::overlay, "module toolbar window procedure", [&] {
        const pw::DpiAwarenessScope per_monitor(pw::DPI_AWARENESS_CONTEXT_PER_MONITOR_AWARE_V2);
        return toolbar_window_message(hwnd, msg, w_param, l);
    });
    if (ran && *ran) return **ran;
    return msg == pw::WM_NCHITTEST ? pw::HTTRANSPARENT : pw::LResult(0);
}

std::optional<pw::LResult> toolbar_window_message(pw::Hwnd hwnd, std::uint32_t msg, pw::WParam w_param, pw::LParam l) {
    if (msg == pw::WM_NCHITTEST) {
        const pw::Point p = pw::UnpackPoint(l);
        auto inside = [&](const std::optional<pw::Rect>& r) { return r && r->contains(p); };
        const ToolbarWindow& tw = toolbar_window();
        return inside(tw.body) || inside(tw.field) ? pw::HTCLIENT : pw::HTTRANSPARENT;
    }
    if (msg == kRunToolbarItemMessage) {
        const std::optional<std::size_t> option =
            l > 0 ? std::optional<std::size_t>(static_cast<std::size_t>(l - 1)) : std::nullopt;
        return run_toolbar_item_command(static_cast<std::size_t>(w_param), option) ? 1 : 0;
    }
    if (msg == kEnterKeyboardMode) {
        run_module_toolbar_loop(hwnd);
        return pw::LResult(0);
    }
    if (msg == pw::WM_GETOBJECT) {
        if (std::int32_t(l) != pw::UiaRootObjectId) return std::nullopt;
        return pw::UiaReturnRawElementProvider(hwnd, w_param, l, make_kit_root_provider(hwnd));
    }
    ToolbarWindow& w = toolbar_window();
    if (msg == pw::WM_MOUSELEAVE) {
        pointer_over(w, std::nullopt);
        return pw::LResult(0);
    }
    if (msg == pw::WM_CAPTURECHANGED) {
        slider_release(w, std::nullopt);
        return pw::LResult(0);
    }
    if (msg != pw::WM_LBUTTONDOWN && msg != pw::WM_LBUTTONUP && msg != pw::WM_MOUSEMOVE) return std::nullopt;
    const pw::Point client = pw::UnpackPoint(l);
    const std::optional<pw::Rect> at = pw::GetWindowRect(hwnd);
    if (!at) return pw::LResult(0);
    const pw::Point p{client.x + at->left, client.y + at->top};
    if (msg == pw::WM_MOUSEMOVE) {
        if (w.pressed && slider_at(w, *w.pressed)) slider_drag(w, p.x);
        else pointer_over(w, p);
        return pw::LResult(0);
    }
    if (msg == pw::WM_LBUTTONUP) {
        if (w.pressed && slider_at(w, *w.pressed)) {
            slider_release(w, p);
        } else if (w.pressed) {
            w.pressed.reset();
            repaint(w);
        }
        return pw::LResult(0);
    }
    if (press_in_text_field(w, p)) return pw::LResult(0);
    clear_module_toolbar_live_value();
    if (const auto k = control_index_at(w, p); k && slider_at(w, *k)) {
        // A slider is held: it takes the mouse until the release.
        w.pressed = k;
        pw::SetCapture(hwnd);
        slider_drag(w, p.x);
        return pw::LResult(0);
    }
    if (const auto k = control_index_at(w, p)) {
        w.pressed = k;
        report_marks(w);
        const std::string pressed = w.controls[*k].first;
        press_module_toolbar_control(pressed);
    }
    return pw::LResult(0);
}

std::string chart_type_of(const overlay::OverlayModel* model) {
    if (!model || !model->document.is_object()) return {};
    const auto it = model->document.find("chartType");
    return it != model->document.end() && it->is_string() ? it->get<std::string>() : std::string();
}

// The tip of the shown control with the id, none without one.
std::optional<std::string> control_tip(const ToolbarWindow& w, const std::string& id) {
    for (const auto& group : w.groups)
        for (const auto& control : group.controls)
            if (control.id == id) return toolbar::build_kit_control(control).tip;
    return std::nullopt;
}

// The items' tools registered again for the shown layout: the old ones
// removed, then item k (from 1, layout order) with a tip gets tool k over
// its box in window pixels; an item without a tip keeps its number unused.
void sync_module_toolbar_tooltips(ToolbarWindow& w) {
    if (!w.tooltip) return;
    for (std::uintptr_t id = 1; id <= w.tooltip_count; ++id) {
        pw::ToolInfo tool;
        tool.hwnd = w.hwnd;
        tool.id = id;
        (void)pw::SendMessage(w.tooltip, pw::TTM_DELTOOLW, 0, pw::LParam(&tool));
    }
    w.tooltip_count = 0;
    if (!w.shown) return;
    for (std::size_t k = 0; k < w.controls.size(); ++k) {
        const std::optional<std::string> tip = control_tip(w, w.controls[k].first);
        if (!tip) continue;
        const std::u16string text = utf8_to_utf16(*tip);
        const pw::Rect& box = w.controls[k].second;
        pw::ToolInfo tool;
        tool.flags = pw::TTF_SUBCLASS;
        tool.hwnd = w.hwnd;
        tool.id = k + 1;
        tool.rect = pw::Rect{box.left - w.rect.left, box.top - w.rect.top, box.right - w.rect.left, box.bottom - w.rect.top};
        tool.text = text.c_str();
        if (pw::SendMessage(w.tooltip, pw::TTM_ADDTOOLW, 0, pw::LParam(&tool))) w.tooltip_count = k + 1;
    }
}

// The kind the toolbar is placed for: "charts" for several charts,
// "general" for the chart itself, else the element's toolbar group ("bar",
// "axis_label", ...).
std::string toolbar_kind(const ModuleToolbarRequest& request) {
    if (request.same_scale_status) return "charts";
    if (!request.element_level) return "general";
    return toolbar::toolbar_group_for_element(request.element);
}

// The monitor area the toolbar stays in: the application's main window
// stands in for it; none without one.
std::optional<pw::Rect> toolbar_work_area() {
    for (pw::Hwnd h : pw::ThreadWindows(pw::GetCurrentThreadId()))
        if (pw::GetClassName(h) == "PPTFrameClass") return pw::GetWindowRect(h);
    return std::nullopt;
}

// The owner chain's root of a top-level window (GA_ROOTOWNER).
pw::Hwnd root_owner(pw::Hwnd h) {
    h = pw::GetAncestorRoot(h);
    for (int depth = 0; h && depth < 64; ++depth) {
        const pw::Hwnd owner = pw::GetOwner(h);
        if (!owner) break;
        h = pw::GetAncestorRoot(owner);
    }
    return h;
}

// The data sheet's window (another process's window owned by `owner`) is
// in front over the toolbar's place: the toolbar steps aside.
bool sheet_window_covers(pw::Hwnd owner, const pw::Rect& rect) {
    const pw::Hwnd front = pw::GetForegroundWindow();
    if (!front || !owner || root_owner(front) != owner) return false;
    const auto ids = pw::GetWindowThreadProcessId(front);
    if (!ids || ids->first == pw::GetCurrentProcessId()) return false;
    const std::optional<pw::Rect> at = pw::GetWindowRect(front);
    if (!at) return false;
    return at->left < rect.right && rect.left < at->right && at->top < rect.bottom && rect.top < at->bottom;
}

pw::Hwnd toolbar_owner_root();

void follow_request(const ModuleToolbarRequest& request, const std::shared_ptr<const overlay::OverlayModel>& model,
                    double scale) {
    ToolbarWindow& w = toolbar_window();
    if (!w.hwnd) return;
    if (!request.show) return hide(w, request.reason);
    // A selection without a module (or a chart the engine cannot draw) has
    // nothing to offer.
    if (request.groups.empty()) return hide(w, "no_modules");
    if (!w.painter) return hide(w, "no_direct2d");
    // The layout style is read anew each time: an edit of the settings file
    // shows at the next sync.
    const bool card = toolbar::toolbar_layout_text_is_card(read_addin_settings_text(), kAddinSettingsLimits);
    // The toolbar stays clear of the chart: an element's toolbar would
    // otherwise lie over the chart's other elements and over the selection's
    // own drag handles (a bar's gap and corner grips), and catch the presses
    // meant for them. It is placed for the anchor and the chart's frame
    // together.
    const pw::Rect clear{request.anchor_px.left, std::min(request.anchor_px.top, request.frame_px.top),
                         request.anchor_px.right, std::max(request.anchor_px.bottom, request.frame_px.bottom)};
    const Shown now{chart_type_of(model.get()), request.element, scale, clear, module_toolbar_state_key(request),
                    controls_signature(request), card};
    if (w.shown == now) return;
    // A new toolbar: the pointer's mark is taken again at its next move.
    if (!w.shown || w.shown->controls != now.controls) w.hovered.reset();
    const kit::ModuleToolbarFrame frame =
        w.painter->lay_out(request.groups, now.chart_type, scale, w.hovered, w.focused, card);
    const std::int32_t margin = std::int32_t(frame.margin);
    const std::string kind = toolbar_kind(request);
    const pw::Rect area = toolbar_work_area().value_or(pw::Rect{0, 0, INT32_MAX / 2, INT32_MAX / 2});
    const auto box_rect = [](const pw::Rect& r) { return kg::Rect{double(r.left), double(r.top), double(r.right - r.left), double(r.bottom - r.top)}; };
    const pw::Rect body = toolbar::place_module_toolbar(
        toolbar::ToolbarPlacement{box_rect(clear), box_rect(request.frame_px), area, scale}, kind,
        toolbar::toolbar_extent_px(frame.layout.width), toolbar::toolbar_extent_px(frame.layout.height), card);
    if (sheet_window_covers(toolbar_owner_root(), body)) return hide(w, "data_sheet");
    const pw::Rect rect{body.left - margin, body.top - margin, body.left - margin + frame.width,
                        body.top - margin + frame.height};
    if (!present(w, frame.list, rect, scale)) {
        write_log("WARN", "module toolbar: the toolbar could not be painted");
        return hide(w, "no_direct2d");
    }
    pw::ShowWindow(w.hwnd, true);
    w.shown = now;
    w.groups = request.groups;
    w.rect = rect;
    place_control_boxes(w, frame, {rect.left + frame.margin, rect.top + frame.margin});
    report_marks(w);
    w.body = pw::Rect{body.left, body.top, body.left + std::int32_t(std::ceil(frame.layout.width)),
                      body.top + std::int32_t(std::ceil(frame.layout.height))};
    set_module_toolbar_control_boxes(w.controls);
    set_module_toolbar_shown({"", body, kind, scale});
    sync_module_toolbar_tooltips(w);
}

// Which controls take the keyboard focus, by index of `controls`: the
// enabled ones (a control without an action is greyed out and skipped, as
// "Same scale" is beside a pie). The stand-in chart-level toolbar has none.
std::vector<bool> toolbar_focusable(const ToolbarWindow& w) {
    std::vector<bool> out(w.controls.size(), false);
    for (std::size_t k = 0; k < w.controls.size(); ++k)
        for (const auto& group : w.groups)
            for (const auto& control : group.controls)
                if (control.id == w.controls[k].first)
                    out[k] = !std::holds_alternative<std::monostate>(control.action);
    return out;
}

// Whether item k opens a pop-up when carried out: 1 for a choice or a
// panel, 0 for any other item, 2 while hidden or for no such item.
int item_opens_popup(const ToolbarWindow& w, std::size_t k) {
    if (!w.shown || k >= w.controls.size()) return 2;
    for (const auto& group : w.groups)
        for (const auto& control : group.controls)
            if (control.id == w.controls[k].first)
                return std::holds_alternative<toolbar::ChoiceAction>(control.action) ||
                               std::holds_alternative<toolbar::PanelAction>(control.action)
                           ? 1
                           : 0;
    return 2;
}

void toolbar_focus_to(ToolbarWindow& w, std::optional<std::size_t> focus) {
    if (focus == w.focused) return;
    clear_module_toolbar_live_value();
    w.focused = focus;
    repaint(w);
    if (w.focused) excel::raise_uia_focus_changed(std::uintptr_t(w.hwnd), std::int32_t(*w.focused));
}

pw::Hwnd toolbar_owner_root() {
    for (pw::Hwnd h : pw::ThreadWindows(pw::GetCurrentThreadId()))
        if (pw::GetClassName(h) == "PPTFrameClass") return pw::GetAncestorRoot(h);
    return 0;
}

// A key of keyboard mode: an exit reason when it ends the mode. A list
// that Enter opened takes the keys first, as it does outside the mode:
// Up and Down walk it, Enter chooses (the edit is written as a click's
// is), Escape closes it and the mode goes on; any other key closes it and
// then acts in the mode.
std::optional<std::string> toolbar_nav_key(ToolbarWindow& w, std::uint32_t key, bool shift) {
    if (module_toolbar_choice_open()) {
        const std::optional<bool> taken = module_toolbar_choice_key(key, true);
        if (taken && *taken) {
            repaint(w);
            return std::nullopt;
        }
    }
    // A focused slider takes its keys (arrows, Page Up and Down, Home, End):
    // a changed value is written as a live step.
    if (w.focused)
        if (const std::optional<ModuleToolbarSlider> slider = slider_at(w, *w.focused)) {
            const auto [taken, value] =
                kit::kit_slider_key(key, std::int64_t(slider->value), 0, std::int64_t(slider->max));
            if (taken) {
                if (value != std::int64_t(slider->value) && step_slider(w, *w.focused, std::size_t(value))) repaint(w);
                return std::nullopt;
            }
        }
    const std::vector<bool> focusable = toolbar_focusable(w);
    // The next control that takes the focus, wrapping; the focus stays where
    // it is when no other does.
    const auto step = [&](std::optional<std::size_t> from, int by) {
        return toolbar::next_selectable_wrapping(focusable, from, by).value_or(w.focused.value_or(0));
    };
    switch (key) {
        case kToolbarVkTab: toolbar_focus_to(w, step(w.focused, shift ? -1 : 1)); break;
        case kToolbarVkRight: toolbar_focus_to(w, step(w.focused, 1)); break;
        case kToolbarVkLeft: toolbar_focus_to(w, step(w.focused, -1)); break;
        case kToolbarVkHome: toolbar_focus_to(w, step(std::nullopt, 1)); break;
        case kToolbarVkEnd: toolbar_focus_to(w, step(std::nullopt, -1)); break;
        case pw::VK_ESCAPE:
        case kToolbarVkF6: return std::string("key");
        case kToolbarVkDown:
            if (!w.focused || item_opens_popup(w, *w.focused) != 1) break;
            [[fallthrough]];
        case kToolbarVkEnter:
        case kToolbarVkSpace: {
            if (!w.focused || *w.focused >= w.controls.size()) break;
            const std::size_t before = *w.focused;
            const std::string id = w.controls[before].first;
            // The command runs as a click does, outside the modal mark (its
            // edit may open the add-in's own popups).
            modal_popup_flag_tls() = false;
            press_module_toolbar_control(id, true);
            modal_popup_flag_tls() = true;
            w.pressed.reset();
            const std::size_t n = w.controls.size();
            w.focused = w.shown && n > 0 ? std::optional<std::size_t>(std::min(before, n - 1)) : std::nullopt;
            repaint(w);
            break;
        }
        default: break;
    }
    return std::nullopt;
}

// Keyboard mode: a focus ring walks the toolbar's controls (Tab, arrows,
// Home, End), Enter or Space carries out the focused one, and Escape, F6,
// Alt, a press elsewhere, a system key or PowerPoint losing the foreground
// end it. Every key of the thread reaches the toolbar through the kit's
// keyboard hook while it runs; PowerPoint keeps the keyboard focus.
void run_module_toolbar_loop(pw::Hwnd hwnd) {
    ToolbarWindow& w = toolbar_window();
    if (!w.shown || w.focused || hwnd != w.hwnd) return;
    const pw::Hwnd root = toolbar_owner_root();
    toolbar_focus_to(w, toolbar::next_selectable_wrapping(toolbar_focusable(w), std::nullopt, 1));
    modal_popup_flag_tls() = true;
    (void)pw::SetWindowTimer(hwnd, kToolbarNavTimer, kToolbarNavTimerMs);
    const excel::KitKeyboardHook hook = excel::install_kit_keyboard_hook(hwnd);
    std::optional<std::string> reason;
    std::optional<pw::Msg> ending;  // a press or system key that still takes effect
    while (w.focused && !reason) {
        const std::optional<pw::Msg> m = pw::GetModalMessage();
        if (!m) {
            reason = "quit";  // the desktop has no more input for the loop
            break;
        }
        const bool to_toolbar = m->hwnd == hwnd;
        switch (m->message) {
            case pw::WM_LBUTTONDOWN:
            case pw::WM_RBUTTONDOWN:
            case pw::WM_MBUTTONDOWN:
            case pw::WM_NCLBUTTONDOWN:
            case pw::WM_NCRBUTTONDOWN:
                if (to_toolbar) {
                    (void)pw::DispatchMessage(*m);
                } else {
                    reason = "press";
                    ending = m;
                }
                break;
            case pw::WM_KEYDOWN: reason = toolbar_nav_key(w, std::uint32_t(m->wparam), pw::GetKeyState(pw::VK_SHIFT)); break;
            case pw::WM_KEYUP:
            case pw::WM_CHAR:
            case pw::WM_SYSKEYUP:
            case pw::WM_SYSCHAR: break;
            case pw::WM_SYSKEYDOWN:
                reason = "sys_key";
                ending = m;
                break;
            case pw::WM_TIMER:
                if (to_toolbar && m->wparam == kToolbarNavTimer) {
                    const pw::Hwnd front = pw::GetForegroundWindow();
                    if (!front || pw::GetAncestorRoot(front) != root) reason = "foreground";
                } else {
                    (void)pw::DispatchMessage(*m);
                }
                break;
            case excel::kKitPopupKeyMessage:
                if (!to_toolbar) break;
                if (m->lparam & 2) reason = "alt";
                else reason = toolbar_nav_key(w, std::uint32_t(m->wparam), (m->lparam & 1) != 0);
                break;
            default: (void)pw::DispatchMessage(*m); break;
        }
    }
    if (reason) w.focus_end = *reason;
    if (hook.installed) (void)pw::UnhookWindowsHook(hook.hook);
    excel::kit_popup_hwnd_slot() = hook.previous_key_window;
    (void)pw::KillWindowTimer(hwnd, kToolbarNavTimer);
    modal_popup_flag_tls() = false;
    w.focused.reset();
    repaint(w);
    if (!ending) return;
    // The left press that ended the mode takes effect as any press there
    // does: the overlay's mouse hook, which let it by while the mode held
    // the mouse, sees it now (a press on bare slide ends the chart's
    // selection), and its window gets it unless the overlay keeps it.
    if (ending->message == pw::WM_LBUTTONDOWN) {
        pw::MouseHookInfo info{pw::GetCursorPos(), ending->hwnd};
        if (overlay_mouse_hook(pw::HC_ACTION, ending->message, reinterpret_cast<pw::LParam>(&info)) != 0) return;
    }
    (void)pw::DispatchMessage(*ending);
}

// The field's window: its keys edit the field, its characters type into
// it, a press places the cursor (Shift: extends the selection) and the
// blink timer turns the caret on and off.
pw::LResult text_field_window_proc(pw::Hwnd hwnd, std::uint32_t msg, pw::WParam w_param, pw::LParam l) {
    (void)run_guarded(GuardArea::overlay, "module toolbar text field", [&] {
        ToolbarWindow& w = toolbar_window();
        switch (msg) {
            case pw::WM_KEYDOWN: (void)module_toolbar_text_edit_key(std::uint32_t(w_param)); break;
            case pw::WM_CHAR: (void)module_toolbar_text_char(char32_t(w_param)); break;
            case pw::WM_LBUTTONDOWN:
                if (const std::optional<pw::Rect> at = pw::GetWindowRect(hwnd)) {
                    const pw::Point client = pw::UnpackPoint(l);
                    (void)press_in_text_field(w, pw::Point{client.x + at->left, client.y + at->top});
                }
                break;
            case pw::WM_TIMER:
                if (w_param == kCaretBlinkTimer) {
                    w.caret_shown = !w.caret_shown;
                    repaint(w);
                }
                break;
            default: break;
        }
    });
    return 0;
}

// The field changed (or opened, or closed): the caret shows at once and
// its blink starts over, as an edit box's does; the toolbar paints it.
void text_field_changed() {
    ToolbarWindow& w = toolbar_window();
    w.caret_shown = true;
    if (w.field_window) (void)pw::SetWindowTimer(w.field_window, kCaretBlinkTimer, kCaretBlinkMs);
    repaint(w);
}

// The open text field's loop: its window over the field's face takes the
// keyboard focus (the kit's keyboard hook lets the keys through to it)
// and the thread's messages are taken here until Enter (true), or Escape,
// a press on another window, the focus going elsewhere, the field or the
// toolbar going away, or the end of the desktop's input (false). The
// focus goes back to the window that had it.
bool run_text_field_loop() {
    ToolbarWindow& w = toolbar_window();
    if (!w.shown || !w.field || !module_toolbar_text_field()) return false;
    pw::WindowDesc desc;
    desc.class_name = kTextFieldClass;
    desc.style = pw::WS_POPUP | pw::WS_VISIBLE;
    desc.ex_style = pw::WS_EX_TOOLWINDOW;
    desc.rect = *w.field;
    desc.proc = text_field_window_proc;
    const pw::Hwnd field = pw::CreateWindow(desc);
    if (!field) {
        write_log("WARN", "module toolbar: the text field's window could not be created");
        return false;
    }
    const pw::Hwnd had_focus = pw::GetFocus();
    pw::SetFocus(field);
    w.field_window = field;
    text_field_changed();
    const bool passed = std::exchange(excel::kit_keys_pass_through(), true);
    bool entered = false;
    for (bool running = true; running;) {
        if (!w.shown || !module_toolbar_text_field()) break;
        const std::optional<pw::Msg> m = pw::GetModalMessage();
        if (!m) break;
        const bool to_field = m->hwnd == field;
        switch (m->message) {
            case pw::WM_LBUTTONDOWN:
            case pw::WM_RBUTTONDOWN:
            case pw::WM_NCLBUTTONDOWN:
            case pw::WM_NCRBUTTONDOWN:
                if (!to_field) {
                    running = false;
                    continue;
                }
                (void)pw::DispatchMessage(*m);
                continue;
            case pw::WM_KEYDOWN:
                if (to_field && m->wparam == pw::VK_ESCAPE) {
                    running = false;
                    continue;
                }
                if (to_field && m->wparam == kToolbarVkEnter) {
                    entered = true;
                    running = false;
                    continue;
                }
                break;
            default: break;
        }
        (void)pw::DispatchMessage(*m);
        if (pw::GetFocus() != field) running = false;
    }
    excel::kit_keys_pass_through() = passed;
    (void)pw::KillWindowTimer(field, kCaretBlinkTimer);
    w.field_window = 0;
    w.caret_shown = true;
    (void)pw::DestroyWindow(field);
    if (pw::GetFocus() == field || pw::GetFocus() == 0) pw::SetFocus(pw::IsWindow(had_focus) ? had_focus : 0);
    return entered;
}

// F6 while an element's toolbar is shown puts it in keyboard mode; with
// Ctrl, Alt or Shift, while a popup of the add-in runs its loop, or with
// the toolbar hidden or already in that mode, the key is PowerPoint's.
pw::LResult module_toolbar_keyboard_hook(int code, pw::WParam vk, pw::LParam l) {
    if (code != pw::HC_ACTION || vk != kToolbarVkF6 || (std::uint64_t(l) & 0x80000000u) != 0) return 0;
    const auto taken = run_guarded(GuardArea::overlay, "module toolbar keyboard hook", [&] {
        if (pw::GetKeyState(pw::VK_CONTROL) || pw::GetKeyState(pw::VK_MENU)) return false;
        const ToolbarWindow& w = toolbar_window();
        if (!w.hwnd || !w.shown || pw::GetKeyState(pw::VK_SHIFT) || w.focused || modal_popup_flag_tls()) return false;
        (void)pw::PostMessage(w.hwnd, kEnterKeyboardMode, 0, 0);  // a failed post still takes the key
        return true;
    });
    return taken.value_or(false) ? 1 : 0;
}

// The accessibility control type of a kit control's kind: a slider, a
// check box, a list to choose from (the dropdowns, the chart type, the
// previewed choices, the exponent), else a button.
std::int32_t kit_control_type(toolbar::KitControlKind kind) {
    using K = toolbar::KitControlKind;
    switch (kind) {
        case K::Slider: return 50015;
        case K::CheckBox: return 50002;
        case K::Dropdown:
        case K::FontDropdown:
        case K::ChartTypeDropdown:
        case K::PreviewChoice:
        case K::Exponent: return 50003;
        default: return pw::UIA_ButtonControlTypeId;
    }
}

// What a screen reader sees of the toolbar ("Chart formatting"): its
// controls by their accessible text, their boxes and control types, the
// toggle state of the two toggle kinds, and the focus.
AccessibilitySnapshot toolbar_accessibility() {
    const ToolbarWindow& w = toolbar_window();
    AccessibilitySnapshot out;
    out.name = "Chart formatting";
    out.control_type = pw::UIA_ToolBarControlTypeId;
    out.focused = w.focused;
    for (const auto& [id, box] : w.controls) {
        AccessibilityNode node;
        node.name = id;
        node.rect = box;
        for (const auto& group : w.groups)
            for (const auto& control : group.controls)
                if (control.id == id) {
                    const toolbar::KitControl kit = toolbar::build_kit_control(control);
                    node.name = toolbar::control_accessible_text(control.label, kit);
                    node.control_type = kit_control_type(kit.kind);
                    if (kit.kind == toolbar::KitControlKind::StyleButton || kit.kind == toolbar::KitControlKind::Segment)
                        node.toggle = control.pressed ? 1 : 0;
                }
        out.nodes.push_back(std::move(node));
    }
    return out;
}

}  // namespace

Result<ModuleToolbarPainters> make_module_toolbar_painters() {
    ModuleToolbarPainters made;
    made.layout = kit::ModuleToolbarPainter::create();
    if (!made.layout) return Error{"no_fonts", "no fonts to lay the toolbar out with"};
    auto surface = kit::KitPainter::create();
    if (!surface) return surface.error();
    made.surface = std::move(*surface);
    return made;
}

Result<void> install_module_toolbar(const std::function<Result<ModuleToolbarPainters>()>& make_painters) {
    ToolbarWindow& w = toolbar_window();
    if (w.hwnd) return {};
    if (auto painters = make_painters()) {
        w.painter = std::move(painters->layout);
        w.surface.painter = std::move(painters->surface);
    } else {
        // The window is still made: the overlay hands it its requests, and
        // each one hides it ("no_direct2d").
        write_log("WARN", "module toolbar: Direct2D is not available (" + painters.error().message + "); it will not show");
    }
    if (!w.painter || !w.surface.painter) {
        w.painter.reset();
        w.surface.painter.reset();
    }
    pw::WindowDesc desc;
    desc.class_name = kToolbarClass;
    desc.style = pw::WS_POPUP;
    desc.ex_style = pw::WS_EX_LAYERED | pw::WS_EX_TOOLWINDOW | pw::WS_EX_NOACTIVATE;
    desc.proc = toolbar_window_proc;
    w.hwnd = pw::CreateWindow(desc);
    if (!w.hwnd) {
        w.painter.reset();
        w.surface.painter.reset();
        return Error{"no_window", "the module toolbar window could not be created"};
    }
    w.surface.window = w.hwnd;
    pw::WindowDesc tip;
    tip.class_name = std::string(pw::TOOLTIPS_CLASS);
    tip.style = pw::WS_POPUP | pw::TTS_NOPREFIX | pw::TTS_ALWAYSTIP;
    tip.ex_style = pw::WS_EX_TOOLWINDOW;
    tip.owner = w.hwnd;
    w.tooltip = pw::CreateWindow(tip);  // without one the items go without tooltips
    set_module_toolbar_sink(follow_request);
    set_module_toolbar_in_use(module_toolbar_in_use);
    set_module_toolbar_text_field_sink(text_field_changed);
    set_module_toolbar_text_field_loop(run_text_field_loop);
    set_module_toolbar_keys_source([] { return excel::kit_hook_counters_json(); });
    register_accessibility_source(w.hwnd, toolbar_accessibility);
    w.f6_hook = pw::SetWindowsHook(pw::HookKind::keyboard, module_toolbar_keyboard_hook);
    return {};
}

std::optional<std::string> module_toolbar_state_key(const ModuleToolbarRequest& request) {
    if (!request.same_scale_entries.empty()) {
        std::vector<Linkable> charts;
        for (const toolbar::SameScaleEntry& entry : request.same_scale_entries) charts.push_back(linkable_of(entry));
        return "charts|" + linkable_list_text(charts);
    }
    return toolbar::module_view_key({}, request.element, request.elements);
}

bool module_toolbar_in_use() {
    const ToolbarWindow& w = toolbar_window();
    return open_kit_menu() || colour_popup_is_open() || kit_panel_is_open() || w.field || w.field_window || w.focused ||
           w.pressed;
}

RepaintRegion module_toolbar_last_repaint_for_tests() { return toolbar_window().surface.frames.last_region_for_tests(); }

void destroy_module_toolbar() {
    set_module_toolbar_sink({});
    set_module_toolbar_in_use({});
    set_module_toolbar_text_field_sink({});
    set_module_toolbar_text_field_loop({});
    set_module_toolbar_text_field_box(std::nullopt);
    set_module_toolbar_keys_source({});
    set_module_toolbar_shown({});
    ToolbarWindow& w = toolbar_window();
    if (w.f6_hook) (void)pw::UnhookWindowsHook(w.f6_hook);
    if (w.tooltip) pw::DestroyWindow(w.tooltip);
    if (w.hwnd) {
        register_accessibility_source(w.hwnd, {});
        pw::DestroyWindow(w.hwnd);
    }
    w = ToolbarWindow{};
}

}  // namespace kg::addin
