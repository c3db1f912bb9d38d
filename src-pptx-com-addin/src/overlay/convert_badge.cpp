/*
 * Offers a round badge beside a detected chart: its main circle converts the chart, and the small
 * dot on its rim turns the suggestion off. The place is chosen in slide units, then stored as
 * screen pixels in `OverlayState::tc_button`, the shared record that hit testing, painting, the
 * tooltip and the JSON snapshot read back. A `side` of 255 in that record means there is no badge,
 * and each of those readers checks for it. A click takes two steps: the press records the part and
 * captures the mouse, and the release yields that part for `run_convert_badge_action` if the
 * pointer is still on it.
 */
#include "src-pptx-com-addin/src/overlay/convert_badge.h"

#include <algorithm>
#include <cmath>

#include "base/numbers.h"
#include "base/utf8.h"
#include "platform/window/message_loop.h"
#include "platform/window/tooltip.h"
#include "src-pptx-com-addin/src/convert/convert_tc.h"
#include "src-pptx-com-addin/host/guard.h"
#include "src-pptx-com-addin/host/log.h"
#include "src-pptx-com-addin/src/overlay/chart_map.h"
#include "src-pptx-com-addin/src/overlay/overlay_window.h"
#include "src-pptx-com-addin/src/overlay/selection_follower.h"
#include "src-pptx-com-addin/src/overlay/sync_tick.h"
#include "src-pptx-com-addin/src/overlay/view_geometry.h"
#include "src-pptx-com-addin/ui-model/overlay/model/snapshot_records.h"

namespace kg::addin {

namespace pw = platform::window;
namespace tk = toolkit;

namespace {

constexpr double kBadgeHalfRootTwo = 0.7071067811865476;
// Radii and half-size in pixels at 96 DPI, multiplied by the badge's scale wherever they are used.
// The half square has to enclose the dot too: its centre lies 20 * 0.707 = 14.14 out, plus radius
// 8 and half of the 1.5 outline gives 22.89, inside 24. Enlarging the circle or the dot means
// checking this sum again, since paint bounds and placement rely on it.
constexpr double kBadgeCircle = 20, kBadgeDot = 8, kBadgeHalfSquare = 24;

const tk::Color kBadgeBlue = tk::Color::rgb(0x1A73E8);
const tk::Color kBadgeBlueHover = tk::Color::rgb(0x4A90F0);
const tk::Color kBadgeGrey = tk::Color::rgb(0x5F6368);
const tk::Color kBadgeGreyHover = tk::Color::rgb(0x202124);
const tk::Color kBadgeWhite = tk::Color::rgb(0xFFFFFF);

// Touching the slide's edge still fits. A NaN coordinate fails every comparison, so it never
// counts as fitting.
bool badge_fits(double x, double y, double c, double w, double h) { return x >= 0 && y >= 0 && x + c <= w && y + c <= h; }

// Saturating, because a plain conversion of an out-of-range double to an integer is undefined.
std::int32_t badge_px(double v) { return saturating_cast<std::int32_t>(v); }

// The dismiss badge's centre on the circle's rim, 45 degrees up and right.
std::pair<double, double> badge_dot_centre(const ConvertBadge& b) {
    return {b.cx + kBadgeCircle * b.scale * kBadgeHalfRootTwo, b.cy - kBadgeCircle * b.scale * kBadgeHalfRootTwo};
}

tk::Stroke badge_stroke(tk::Color color, double width) {
    tk::Stroke s;
    s.color = color;
    s.width = width;
    s.cap = tk::LineCap::Round;
    return s;
}

constexpr std::uintptr_t kBadgeTooltipTool = 1;

std::string_view badge_tooltip_text(BadgePart part) {
    return part == BadgePart::dismiss ? "Don't suggest again" : "Convert to Korvagraph chart";
}

// The window and id together name the tool, so every tooltip message must pass the same pair that
// TTM_ADDTOOLW registered. TTF_TRACK leaves showing and placing to this code. `text` is borrowed
// and must outlive the message that carries it.
pw::ToolInfo badge_tool(pw::Hwnd overlay, const char16_t* text = nullptr) {
    pw::ToolInfo t;
    t.flags = pw::TTF_TRACK | pw::TTF_ABSOLUTE;
    t.hwnd = overlay;
    t.id = kBadgeTooltipTool;
    t.text = text;
    return t;
}

// A truncation of a pixel coordinate, in single precision as the tooltip's
// place is worked out.
std::int32_t badge_tooltip_px(double v) { return badge_px(double(float(v))); }

void badge_line(OverlayPaint& out, double x0, double y0, double x1, double y1, double width) {
    out.list.add(tk::LineShape{.from = {x0, y0}, .to = {x1, y1}, .stroke = badge_stroke(kBadgeWhite, width)});
}

}  // namespace

// Takes the first of five places that fits on the slide; `c` is the badge's side and `d` the gap,
// both in slide units. With c = 48, d = 8 on a 960 wide slide, a frame at left 100, width 400
// gives x = 508, to the right. At left 540 the right place would end at 996, so the badge goes
// left, to x = 484. The index stored with each place becomes `side` and must match the order of
// the names in `convert_badge_json`.
BadgePlace place_convert_badge(const TcBox& f, double w, double h, double c, double d) {
    const BadgePlace tries[] = {{f.left + f.width + d, f.top, 0},
                                {f.left - d - c, f.top, 1},
                                {f.left + f.width - c, f.top + f.height + d, 2},
                                {f.left + f.width - c, f.top - d - c, 3},
                                {f.left + f.width - c - d, f.top + f.height - c - d, 4}};
    for (const BadgePlace& p : tries)
        if (badge_fits(p.x, p.y, c, w, h)) return p;
    // Nothing fits, so the place inside the frame's lower right corner is pushed onto the slide.
    // The fmax keeps the upper limit from dropping below 0 when the slide is smaller than the
    // badge, as std::clamp requires. A NaN passes through the clamp unchanged and is set to 0
    // afterwards.
    BadgePlace inside = tries[4];
    inside.x = std::clamp(inside.x, 0.0, std::fmax(w - c, 0.0));
    inside.y = std::clamp(inside.y, 0.0, std::fmax(h - c, 0.0));
    if (std::isnan(inside.x)) inside.x = 0;
    if (std::isnan(inside.y)) inside.y = 0;
    return inside;
}

// `pressed` is left alone: a badge hidden during a press still lets `release_convert_badge` give
// the capture back, and the hit test then finds no part, so the click is dropped.
void hide_convert_badge(OverlayState& state) {
    state.tc_button.side = 255;
    state.tc_button.hover = BadgePart::none;
}

// Recomputes the badge from the latest detection. It hides for a detection that came from a text
// selection, while a press or drag is under way, and while any chart key is selected.
void compute_convert_badge(OverlayState& state, const std::optional<TcDetection>& found) {
    ConvertBadge& b = state.tc_button;
    if (!suggest_convert_enabled() || state.press_held || state.dragging || !selected_chart_keys().empty())
        return hide_convert_badge(state);
    if (!found || found->from_text_selection) return hide_convert_badge(state);
    const ChartMap& map = chart_map();
    const pw::Hwnd main = find_main_window();
    // The frame is in the coordinates of its own slide, so a map built for a different slide would
    // put the badge in the wrong place.
    if (!map.built || map.slide_id != found->slide_id || !main) return hide_convert_badge(state);
    const ScreenMapping& m = map.mapping;
    // GetDpiForWindow returns 0 for an invalid window; the floor of 96 keeps the scale at 1 or
    // more.
    const double scale = std::max(pw::GetDpiForWindow(main), 96) / 96.0;
    // Pixel sizes are divided by the mapping's scale to get slide units. At 144 DPI the scale is
    // 1.5, so with scale_x = 2 the side is 48 * 1.5 / 2 = 36 units and the gap 6.
    const double c = 2 * kBadgeHalfSquare * scale / m.scale_x, d = 8 * scale / m.scale_x;
    const BadgePlace at = place_convert_badge(found->frame, found->slide_width, found->slide_height, c, d);
    // A badge that was hidden comes back without a hover, while one already showing keeps its
    // hover through the recompute.
    if (b.side == 255) b.hover = BadgePart::none;
    b.cx = at.x * m.scale_x + m.origin_x + kBadgeHalfSquare * scale;
    b.cy = at.y * m.scale_y + m.origin_y + kBadgeHalfSquare * scale;
    b.scale = scale;
    b.pane_px = map.pane_px;
    const TcBox& f = found->frame;
    // Rounded outward, so the pixel rectangle covers the whole frame.
    b.chart_px = pw::Rect{badge_px(std::floor(f.left * m.scale_x + m.origin_x)), badge_px(std::floor(f.top * m.scale_y + m.origin_y)),
                          badge_px(std::ceil((f.left + f.width) * m.scale_x + m.origin_x)),
                          badge_px(std::ceil((f.top + f.height) * m.scale_y + m.origin_y))};
    // Set last, once the geometry is complete, since any value other than 255 makes the badge
    // live.
    b.side = at.side;
}

BadgePart convert_badge_part_at(const OverlayState& state, pw::Point p) {
    const ConvertBadge& b = state.tc_button;
    // The pane, not the chart's rectangle, bounds the badge: it sits beside
    // the chart, so a chart-only bound would leave it unclickable.
    const pw::Rect& r = b.pane_px;
    if (!state.visible || b.side == 255 || p.x < r.left || p.x >= r.right || p.y < r.top || p.y >= r.bottom)
        return BadgePart::none;
    const auto [dx, dy] = badge_dot_centre(b);
    const double s = b.scale;
    const double ex = p.x - dx, ey = p.y - dy;
    // The dot is tested before the circle because they overlap. At scale 1 with the centre at
    // (100, 100), the dot's centre is (114.14, 85.86); the point (110, 90) is 5.9 from it and 14.1
    // from the circle's centre, so it lies in both and counts as dismiss.
    if (ex * ex + ey * ey <= (kBadgeDot * s) * (kBadgeDot * s)) return BadgePart::dismiss;
    const double cx = p.x - b.cx, cy = p.y - b.cy;
    if (cx * cx + cy * cy <= (kBadgeCircle * s) * (kBadgeCircle * s)) return BadgePart::convert;
    return BadgePart::none;
}

void add_convert_badge_paint(const OverlayState& state, OverlayPaint& out) {
    const ConvertBadge& b = state.tc_button;
    if (b.side == 255) return;
    const double s = b.scale;
    // A pressed part stays highlighted even when the pointer slides off it before the release.
    const bool hot_circle = b.hover == BadgePart::convert || b.pressed == BadgePart::convert;
    const bool hot_dot = b.hover == BadgePart::dismiss || b.pressed == BadgePart::dismiss;
    out.list.add(tk::CircleShape{.center = {b.cx, b.cy},
                                 .radius = kBadgeCircle * s,
                                 .fill = hot_circle ? kBadgeBlueHover : kBadgeBlue,
                                 .stroke = badge_stroke(kBadgeWhite, 1.5 * s)});
    // The glyph: an arrow to the right (turn this chart into ours).
    badge_line(out, b.cx - 8 * s, b.cy, b.cx + 8 * s, b.cy, 2.5 * s);
    badge_line(out, b.cx + 8 * s, b.cy, b.cx + 3 * s, b.cy - 5 * s, 2.5 * s);
    badge_line(out, b.cx + 8 * s, b.cy, b.cx + 3 * s, b.cy + 5 * s, 2.5 * s);
    const auto [dx, dy] = badge_dot_centre(b);
    out.list.add(tk::CircleShape{.center = {dx, dy},
                                 .radius = kBadgeDot * s,
                                 .fill = hot_dot ? kBadgeGreyHover : kBadgeGrey,
                                 .stroke = badge_stroke(kBadgeWhite, 1.5 * s)});
    badge_line(out, dx - 3 * s, dy - 3 * s, dx + 3 * s, dy + 3 * s, 1.5 * s);
    badge_line(out, dx - 3 * s, dy + 3 * s, dx + 3 * s, dy - 3 * s, 1.5 * s);
    const double half = kBadgeHalfSquare * s;
    // The bounds grow by the outward-rounded square around the badge, which takes in the dot and
    // the outlines.
    grow_paint_bounds(out.bounds, pw::Rect{badge_px(std::floor(b.cx - half)), badge_px(std::floor(b.cy - half)),
                                           badge_px(std::ceil(b.cx + half)), badge_px(std::ceil(b.cy + half))});
}

bool press_convert_badge(OverlayState& state, pw::Point p) {
    const BadgePart part = convert_badge_part_at(state, p);
    if (part == BadgePart::none) return false;
    state.tc_button.pressed = part;
    // With the capture taken, the release reaches the overlay window even if the pointer has left
    // it.
    pw::SetCapture(state.hwnd);
    return true;
}

std::optional<BadgePart> release_convert_badge(OverlayState& state, pw::Point p) {
    // Cleared before anything else, so no path out of here leaves a press armed.
    const BadgePart pressed = std::exchange(state.tc_button.pressed, BadgePart::none);
    if (pressed == BadgePart::none) return std::nullopt;
    if (pw::GetCapture() == state.hwnd) pw::ReleaseCapture();
    // Releasing elsewhere, or on the other part, cancels the click.
    if (convert_badge_part_at(state, p) != pressed) return std::nullopt;
    return pressed;
}

void run_convert_badge_action(BadgePart part) {
    if (part == BadgePart::dismiss) {
        write_log("INFO", "convert suggestion: turned off (don't suggest again)");
        set_suggest_convert_setting(false);
    } else if (part == BadgePart::convert) {
        ComPtr<IDispatch> application;
        // The application is copied out under its own reference, so the conversion runs after
        // `with_overlay_state` has returned. Without an application the conversion is skipped, but
        // the badge is still hidden and the sync still runs.
        with_overlay_state([&](OverlayState& s) { application = s.application; });
        if (application)
            // Its own switch: a failing conversion leaves the rest of the overlay on.
            run_entry_guarded(GuardArea::overlay, "convert button", [&] { convert_with_wait_cursor(application.get()); });
    }
    with_overlay_state_presenting([](OverlayState& s) {
        hide_convert_badge(s);
        return run_sync(s, "convert button");
    });
    keep_overlay_awake();
}

void update_convert_hover(OverlayState& state, pw::Point p) {
    const BadgePart part = convert_badge_part_at(state, p);
    // Pointer moves within the same part end here, without a repaint.
    if (part == state.tc_button.hover) return;
    state.tc_button.hover = part;
    present_overlay(state);
    place_module_toolbar(state);
}

void update_convert_tooltip(OverlayState& state, bool in_front) {
    const ConvertBadge& b = state.tc_button;
    ConvertTooltip& tip = state.convert_tooltip;
    BadgePart wanted = BadgePart::none;
    if (b.side != 255 && in_front && state.visible && (b.hover == BadgePart::convert || b.hover == BadgePart::dismiss))
        wanted = b.hover;
    if (wanted == tip.shown_for) return;
    // Recorded before the window exists, so a failed creation is not tried again until the wanted
    // part changes.
    tip.shown_for = wanted;
    if (wanted == BadgePart::none) {
        // The window is deactivated rather than destroyed, and the next hover reuses it.
        if (!tip.window) return;
        const pw::ToolInfo tool = badge_tool(state.hwnd);
        pw::SendMessage(tip.window, pw::TTM_TRACKACTIVATE, 0, pw::LParam(&tool));
        return;
    }
    if (!tip.window) {
        pw::WindowDesc d;
        d.class_name = std::string(pw::TOOLTIPS_CLASS);
        d.style = pw::WS_POPUP | pw::TTS_NOPREFIX | pw::TTS_ALWAYSTIP;
        d.ex_style = pw::WS_EX_TOOLWINDOW;
        d.owner = state.hwnd;
        tip.window = pw::CreateWindow(d);
        // Without a window the badge goes without a tooltip.
        if (!tip.window) return;
        const pw::ToolInfo tool = badge_tool(state.hwnd);
        pw::SendMessage(tip.window, pw::TTM_ADDTOOLW, 0, pw::LParam(&tool));
    }
    const std::u16string text = utf8_to_utf16(badge_tooltip_text(wanted));
    const pw::ToolInfo tool = badge_tool(state.hwnd, text.c_str());
    pw::SendMessage(tip.window, pw::TTM_UPDATETIPTEXTW, 0, pw::LParam(&tool));
    const double half = kBadgeHalfSquare * b.scale;
    tip.at.x = badge_tooltip_px(b.cx);
    // Below the badge by default, above it when fewer than 32 pixels remain in the pane. At scale
    // 1 with cy = 100 that is y = 126, or 44 when the pane ends before 158. The position is sent
    // before the activation, so the tooltip appears in place.
    tip.at.y = badge_tooltip_px(b.cy + half) + 2;
    if (tip.at.y + 32 > b.pane_px.bottom) tip.at.y = badge_tooltip_px(b.cy - half - 32);
    pw::SendMessage(tip.window, pw::TTM_TRACKPOSITION, 0, pw::PackPoint(tip.at));
    pw::SendMessage(tip.window, pw::TTM_TRACKACTIVATE, 1, pw::LParam(&tool));
}

void destroy_convert_tooltip(OverlayState& state) {
    if (state.convert_tooltip.window) pw::DestroyWindow(state.convert_tooltip.window);
    // Resetting the whole record drops the destroyed window's handle, so a later hover creates a
    // new window.
    state.convert_tooltip = ConvertTooltip{};
}

Json convert_badge_json(const OverlayState& state) {
    const ConvertBadge& b = state.tc_button;
    if (b.side == 255) return nullptr;
    static constexpr const char* sides[] = {"right", "left", "below", "above", "inside"};
    // A rectangle object: its four edges as single-precision numbers.
    auto rect = [](const pw::Rect& r) {
        return Json{{"left", overlay::snapshot_single(float(r.left))},
                    {"top", overlay::snapshot_single(float(r.top))},
                    {"right", overlay::snapshot_single(float(r.right))},
                    {"bottom", overlay::snapshot_single(float(r.bottom))}};
    };
    auto rounded = [](double v) { return badge_px(std::round(v)); };
    const auto [dx, dy] = badge_dot_centre(b);
    Json hover = nullptr;
    if (b.hover == BadgePart::convert) hover = "convert";
    if (b.hover == BadgePart::dismiss) hover = "dismiss";
    const ConvertTooltip& tip = state.convert_tooltip;
    Json tooltip = nullptr;
    if (tip.window && tip.shown_for != BadgePart::none)
        tooltip = Json{{"text", std::string(badge_tooltip_text(tip.shown_for))}, {"x", tip.at.x}, {"y", tip.at.y}};
    // `shown` is separate from the null returned above: a placed badge is still reported, with
    // `shown` false, while the overlay is invisible or off the pane.
    return Json{{"shown", state.visible && state.hidden_reason != "off_pane"},
                {"side", b.side < 5 ? sides[b.side] : "inside"},
                {"hover", hover},
                {"circle", {{"cx", rounded(b.cx)}, {"cy", rounded(b.cy)}, {"r", rounded(kBadgeCircle * b.scale)}}},
                {"badge", {{"cx", rounded(dx)}, {"cy", rounded(dy)}, {"r", rounded(kBadgeDot * b.scale)}}},
                {"chart_px", rect(b.chart_px)},
                {"pane_px", rect(b.pane_px)},
                {"tooltip", tooltip}};
}

}  // namespace kg::addin
