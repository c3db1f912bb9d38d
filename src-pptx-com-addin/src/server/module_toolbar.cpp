#include "src-pptx-com-addin/src/server/module_toolbar.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>
#include <string>

#include "platform/window/windows.h"
#include "src-pptx-com-addin/src/host/guard.h"
#include "src-pptx-com-addin/src/host/log.h"
#include "src-pptx-com-addin/src/host/modal_popup.h"
#include "src-pptx-com-addin/src/overlay/module_toolbar_press.h"
#include "src-pptx-com-addin/src/overlay/module_toolbar_sink.h"
#include "src-pptx-com-addin/src/overlay/toolbar_item_command.h"
#include "src-pptx-com-addin/ui/kit/module_toolbar.h"

namespace kg::addin {

namespace pw = platform::window;

namespace {

constexpr const char* kToolbarClass = "KorvagraphToolbar";

// What was shown last: the window repaints only when it changes.
struct Shown {
    std::string chart_type;
    std::optional<std::string> element;
    double scale = 0;
    pw::Rect anchor;
    std::string controls;  // the controls' ids, captions and pressed states
    friend bool operator==(const Shown&, const Shown&) = default;
};

// What the toolbar shows of its controls: a press that changes the chart
// changes a caption or a pressed state, and the frame is painted again.
std::string controls_signature(const ModuleToolbarRequest& request) {
    std::string out;
    for (const auto& group : request.groups) {
        out += group.name + '\x1e';
        for (const auto& control : group.controls)
            out += control.id + '\x1f' + control.label + (control.pressed ? "+" : "-") + '\x1f';
    }
    return out;
}

struct ToolbarWindow {
    pw::Hwnd hwnd = 0;
    std::unique_ptr<kit::ModuleToolbarPainter> painter;
    std::optional<Shown> shown;
    // What a press hits: each control's id and its box in screen pixels
    // (none for the stand-in chart-level toolbar, which edits nothing).
    std::vector<std::pair<std::string, pw::Rect>> controls;
    std::optional<pw::Rect> body;  // the toolbar's body on the screen, once laid out
};

ToolbarWindow& toolbar_window() {
    thread_local ToolbarWindow w;
    return w;
}

void hide(ToolbarWindow& w) {
    if (w.hwnd && w.shown) pw::ShowWindow(w.hwnd, false);
    w.shown.reset();
    w.controls.clear();
    w.body.reset();
    set_module_toolbar_control_boxes({});
}

// The controls' boxes of a frame shown at `rect`, in screen pixels.
std::vector<std::pair<std::string, pw::Rect>> control_boxes(const kit::ModuleToolbarFrame& frame, const pw::Rect& rect) {
    std::vector<std::pair<std::string, pw::Rect>> out;
    const double ox = rect.left + frame.margin, oy = rect.top + frame.margin;
    for (std::size_t k = 0; k < frame.control_ids.size() && k < frame.layout.controls.size(); ++k) {
        const kit::Box& b = frame.layout.controls[k];
        out.emplace_back(frame.control_ids[k],
                         pw::Rect{std::int32_t(std::floor(ox + b.x0)), std::int32_t(std::floor(oy + b.y0)),
                                  std::int32_t(std::ceil(ox + b.x1)), std::int32_t(std::ceil(oy + b.y1))});
    }
    return out;
}

// A press acts at once (on the press, not the release) on the control
// under it. The run-item message carries out an item by its place in the
// toolbar's items (wParam; lParam the option plus one, 0 for none) and
// answers 1 when a change was written: it reaches the cells of a table
// panel, which does not open on screen yet.
// The hit test takes only the toolbar's body (its shadow and the margin
// around it let presses through to the host), and nothing before the
// toolbar was laid out; the window never takes the activation.
std::optional<pw::LResult> toolbar_window_message(pw::Hwnd hwnd, std::uint32_t msg, pw::WParam w_param, pw::LParam l);

pw::LResult toolbar_window_proc(pw::Hwnd hwnd, std::uint32_t msg, pw::WParam w_param, pw::LParam l) {
    if (msg == pw::WM_MOUSEACTIVATE) return pw::MA_NOACTIVATE;
    // A modal popup of the add-in has the mouse: presses go through.
    if (modal_popup_flag_tls()) {
        if (msg == pw::WM_NCHITTEST) return pw::HTTRANSPARENT;
        if (msg >= pw::WM_MOUSEMOVE && msg <= 0x020E) return 0;
    }
    const auto ran = run_guarded(GuardArea::overlay, "module toolbar window procedure",
                                 [&] { return toolbar_window_message(hwnd, msg, w_param, l); });
    if (ran && *ran) return **ran;
    return msg == pw::WM_NCHITTEST ? pw::HTTRANSPARENT : pw::LResult(0);
}

std::optional<pw::LResult> toolbar_window_message(pw::Hwnd hwnd, std::uint32_t msg, pw::WParam w_param, pw::LParam l) {
    if (msg == pw::WM_NCHITTEST) {
        const std::optional<pw::Rect>& body = toolbar_window().body;
        const pw::Point p = pw::UnpackPoint(l);
        if (!body || p.x < body->left || p.x >= body->right || p.y < body->top || p.y >= body->bottom)
            return pw::HTTRANSPARENT;
        return pw::HTCLIENT;
    }
    if (msg == kRunToolbarItemMessage) {
        const std::optional<std::size_t> option =
            l > 0 ? std::optional<std::size_t>(static_cast<std::size_t>(l - 1)) : std::nullopt;
        return run_toolbar_item_command(static_cast<std::size_t>(w_param), option) ? 1 : 0;
    }
    if (msg != pw::WM_LBUTTONDOWN) return std::nullopt;
    const ToolbarWindow& w = toolbar_window();
    const pw::Point client = pw::UnpackPoint(l);
    const std::optional<pw::Rect> at = pw::GetWindowRect(hwnd);
    if (!at) return pw::LResult(0);
    const pw::Point p{client.x + at->left, client.y + at->top};
    for (const auto& [id, box] : w.controls)
        if (p.x >= box.left && p.x < box.right && p.y >= box.top && p.y < box.bottom) {
            const std::string pressed = id;
            press_module_toolbar_control(pressed);
            break;
        }
    return pw::LResult(0);
}

std::string chart_type_of(const overlay::OverlayModel* model) {
    if (!model || !model->document.is_object()) return {};
    const auto it = model->document.find("chartType");
    return it != model->document.end() && it->is_string() ? it->get<std::string>() : std::string();
}

void follow_request(const ModuleToolbarRequest& request, const std::shared_ptr<const overlay::OverlayModel>& model,
                    double scale) {
    ToolbarWindow& w = toolbar_window();
    if (!w.hwnd || !w.painter) return;
    if (!request.show) return hide(w);
    // The toolbar stays clear of the chart: an element's toolbar would
    // otherwise lie over the chart's other elements and over the selection's
    // own drag handles (a bar's gap and corner grips), and catch the presses
    // meant for them. It goes above (or below) the anchor and the chart's
    // frame together, its body's left edge on the anchor's.
    const pw::Rect clear{request.anchor_px.left, std::min(request.anchor_px.top, request.frame_px.top),
                         request.anchor_px.right, std::max(request.anchor_px.bottom, request.frame_px.bottom)};
    const Shown now{chart_type_of(model.get()), request.element, scale, clear, controls_signature(request)};
    if (w.shown == now) return;
    auto frame = w.painter->paint(request.groups, now.chart_type, scale);
    if (!frame) {
        write_log("WARN", "module toolbar: the toolbar could not be painted");
        return hide(w);
    }
    // Above, or below when there is no room above on the screen.
    const std::int32_t margin = std::int32_t(frame->margin);
    const std::int32_t gap = std::int32_t(std::lround(8 * scale));
    std::int32_t left = clear.left - margin;
    std::int32_t top = clear.top - gap - std::int32_t(std::ceil(frame->layout.height)) - margin;
    // Kept inside the application's main window, which stands in for the
    // monitor's work area.
    std::optional<pw::Rect> area;
    for (pw::Hwnd h : pw::ThreadWindows(pw::GetCurrentThreadId()))
        if (pw::GetClassName(h) == "PPTFrameClass") area = pw::GetWindowRect(h);
    if (area) {
        left = std::max(std::min(left, area->right - frame->width), area->left);
        if (top < area->top) top = clear.bottom + gap - margin;
    } else if (top < 0) {
        top = clear.bottom + gap - margin;
    }
    const pw::Rect rect{left, top, left + frame->width, top + frame->height};
    if (!pw::UpdateLayeredWindow(w.hwnd, rect, pw::LayeredFrame{frame->width, frame->height, std::move(frame->pixels)})) {
        write_log("WARN", "module toolbar: the layered window refused the frame");
        return hide(w);
    }
    pw::ShowWindow(w.hwnd, true);
    w.shown = now;
    w.controls = control_boxes(*frame, rect);
    const std::int32_t body_left = rect.left + margin, body_top = rect.top + margin;
    w.body = pw::Rect{body_left, body_top, body_left + std::int32_t(std::ceil(frame->layout.width)),
                      body_top + std::int32_t(std::ceil(frame->layout.height))};
    set_module_toolbar_control_boxes(w.controls);
}

}  // namespace

Result<void> install_module_toolbar() {
    ToolbarWindow& w = toolbar_window();
    if (w.hwnd) return {};
    w.painter = kit::ModuleToolbarPainter::create();
    if (!w.painter) return Error{"no_painter", "the module toolbar has no fonts to paint with"};
    pw::WindowDesc desc;
    desc.class_name = kToolbarClass;
    desc.style = pw::WS_POPUP;
    desc.ex_style = pw::WS_EX_LAYERED | pw::WS_EX_TOOLWINDOW | pw::WS_EX_NOACTIVATE;
    desc.proc = toolbar_window_proc;
    w.hwnd = pw::CreateWindow(desc);
    if (!w.hwnd) {
        w.painter.reset();
        return Error{"no_window", "the module toolbar window could not be created"};
    }
    set_module_toolbar_sink(follow_request);
    return {};
}

void destroy_module_toolbar() {
    set_module_toolbar_sink({});
    ToolbarWindow& w = toolbar_window();
    if (w.hwnd) pw::DestroyWindow(w.hwnd);
    w = ToolbarWindow{};
}

}  // namespace kg::addin
