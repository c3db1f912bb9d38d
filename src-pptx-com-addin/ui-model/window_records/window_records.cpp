/*
 * Turns window state into JSON records, rectangles, points and texts. Edges are rounded on their
 * way into JSON; control records are first moved by the window's origin, while swatch entries stay
 * where they are. Focus cycling picks the next stop from one list and then looks up the control
 * that carries it in another. The message setters write into the caller's status record.
 */
#include "src-pptx-com-addin/ui-model/window_records/window_records.h"

#include <cmath>
#include <limits>
#include <numbers>

#include "base/numbers.h"

namespace kg::addin {

// Halves go away from zero: 2.5 gives 3 and -2.5 gives -3.
std::int32_t round_px(double v) { return saturating_cast<std::int32_t>(std::round(v)); }

namespace {

Json rect_px(const ControlBox& r, double dx, double dy) {
    // The offset is added before rounding: 10.4 moved by 0.4 gives 11, where rounding each part
    // would give 10.
    return Json{{"left", round_px(r.left + dx)},
                {"top", round_px(r.top + dy)},
                {"right", round_px(r.right + dx)},
                {"bottom", round_px(r.bottom + dy)}};
}

}  // namespace

// The origin is not added to the zero rectangle of a control that has none.
Json control_record(const ControlItem& c, double origin_x, double origin_y) {
    return Json{{"id", c.id},
                {"name", c.name},
                {"enabled", c.enabled},
                {"pressed", c.pressed ? Json(*c.pressed) : Json(nullptr)},
                {"rect_px", c.rect ? rect_px(*c.rect, origin_x, origin_y)
                                   : Json{{"left", 0}, {"top", 0}, {"right", 0}, {"bottom", 0}}}};
}

Json toolbar_group_record(std::string_view title, const std::vector<ControlItem>& controls, double origin_x,
                          double origin_y) {
    Json buttons = Json::array();
    for (const ControlItem& c : controls) buttons.push_back(control_record(c, origin_x, origin_y));
    return Json{{"title", std::string(title)}, {"buttons", std::move(buttons)}};
}

Json colour_entry_record(std::string_view name, std::string_view colour, const ControlBox& rect) {
    return Json{{"name", std::string(name)}, {"colour", std::string(colour)}, {"rect_px", rect_px(rect, 0, 0)}};
}

std::array<std::int32_t, 4> settings_row_rect(std::size_t n) {
    // The cap comes before the product, which is then at most 1,800,000,000 and fits 32 bits with
    // 88 added. Row 2 gives top 128 and bottom 160.
    const auto top = std::int32_t(std::min<std::size_t>(n, 50'000'000) * 36);
    return {8, 56 + top, 160, 88 + top};
}

std::vector<std::array<float, 2>> spinner_points(int first, int last, double start_angle, double cx, double cy,
                                                 double radius) {
    std::vector<std::array<float, 2>> out;
    // Both ends count, so 0 to 24 gives 25 points over three quarters of a turn; the list stops at
    // 1000 points, and is empty when `first` is above `last`.
    for (int i = first; i <= last && out.size() < 1000; ++i) {
        const double angle = double(i) / 24.0 * 1.5 * std::numbers::pi + start_angle;
        out.push_back({float(cx + radius * std::cos(angle)), float(cy + radius * std::sin(angle))});
    }
    return out;
}

bool same_focus_target(const FocusTarget& a, const FocusTarget& b) {
    if (a.kind != b.kind) return false;
    if (a.kind == 0) return a.sub_kind == b.sub_kind;
    if (a.kind == 8) return a.number == b.number;
    return true;
}

FocusStep cycle_settings_focus(const std::vector<FocusTarget>& order, const FocusTarget& focus, bool backwards,
                               const std::vector<FocusTarget>& layout) {
    if (order.empty()) return {};
    const std::size_t count = order.size();
    std::optional<std::size_t> at;
    // A focus of kind 255 is not looked up, since same_focus_target would match it with another
    // stop of that kind.
    if (focus.kind != 255)
        for (std::size_t i = 0; i < count && !at; ++i)
            if (same_focus_target(order[i], focus)) at = i;
    // Without a current stop, Tab enters at the first one and Shift+Tab at the last.
    std::size_t next = backwards ? count - 1 : 0;
    // Adding count before taking 1 keeps the unsigned index from wrapping: from 0 of 3 backwards,
    // (0 + 3 - 1) % 3 = 2.
    if (at) next = backwards ? (*at + count - 1) % count : (*at + 1) % count;
    FocusStep step{order[next], std::nullopt};
    // The focus moves even when no layout control matches; `control` then stays empty.
    for (std::size_t i = 0; i < layout.size() && !step.control; ++i)
        if (same_focus_target(layout[i], step.focus)) step.control = i;
    return step;
}

void set_update_message(UpdateStatus& status, std::string text) {
    status.message = std::move(text);
    status.checking = false;
}

void set_restart_failed_message(UpdateStatus& status) {
    // Unlike set_update_message, this leaves `checking` as it was.
    status.message = "PowerPoint could not be restarted for you. Close and open it yourself to use the new version.";
}

void set_check_not_started_message(UpdateStatus& status, std::string_view error) {
    status.message = "The check could not start (" + std::string(error) + ").";
}

}  // namespace kg::addin
