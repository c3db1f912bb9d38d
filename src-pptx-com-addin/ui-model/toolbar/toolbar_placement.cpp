/*
 * Turns an element's box, a work area and a scale into a toolbar rectangle: a preferred spot for
 * the style, fallbacks where that spot leaves the work area, then a clamp and rounding. The other
 * functions read the style out of settings text, size the window's margin and build a key for
 * comparing views. Nothing is kept between calls, so a result depends on the arguments alone.
 */
#include "src-pptx-com-addin/ui-model/toolbar/toolbar_placement.h"

#include <algorithm>
#include <cmath>

#include "base/numbers.h"

namespace kg::addin::toolbar {

bool toolbar_layout_text_is_card(const std::optional<std::string>& settings_text, const JsonLimits& settings_limits) {
    if (!settings_text) return true;
    const Result<Json> settings = parse_json(*settings_text, settings_limits);
    if (!settings || !settings->is_object()) return true;  // also a text that is not JSON
    const auto it = settings->find("toolbar_layout");
    // The type is tested before the text is taken, and the comparison is case sensitive, so "List"
    // still gives the card.
    return it == settings->end() || !it->is_string() || it->get<std::string>() != "list";
}

std::int32_t toolbar_extent_px(double v) { return saturating_cast<std::int32_t>(v); }

std::int32_t module_toolbar_margin(double scale) {
    // At scale 1.25 this is ceil(12.5) + 1 = 14.
    return toolbar_extent_px(std::ceil(10 * scale) + 1);
}

BoxI place_module_toolbar(const ToolbarPlacement& at, std::string_view kind, std::int32_t width,
                          std::int32_t height, bool card) {
    const double s = at.scale, w = width, h = height;
    const double ex = at.element.x, ey = at.element.y, ew = at.element.width, eh = at.element.height;
    const double wl = at.work_area.left, wt = at.work_area.top, wr = at.work_area.right, wb = at.work_area.bottom;
    double x = 0, y = 0;
    if (card) {
        const double g = 12 * s;
        x = ex + (ew - w) * 0.5;
        y = ey - g - h;
        // Without room above, the card starts g below the element's top edge and so lies over the
        // element: with s 1, wt 0, ey 50 and h 60, y is -22 and becomes 62.
        if (y < wt) y = ey + g;
    } else if (kind == "general") {
        const double g = 10 * s;
        x = ex;
        y = ey - g - h;
        if (y < wt) {
            // Below, right and left are tried in this order, each taken only if the toolbar and
            // its gap fit there.
            if (ey + eh + g + h <= wb) {
                y = ey + eh + g;
            } else if (ex + ew + g + w <= wr) {
                x = ex + ew + g;
                y = ey;
            } else if (ex - g - w >= wl) {
                x = ex - g - w;
                y = ey;
            }  // else above, left to the clamp
        }
    } else {
        const double g = 10 * s;
        y = at.chart_frame.y;
        x = at.chart_frame.x + at.chart_frame.width + g;
        // The left side is taken without a test of its own; the clamp corrects it if needed.
        if (x + w > wr) x = at.chart_frame.x - g - w;
    }
    // A toolbar larger than the work area sits at its left or top edge.
    x = std::min(std::max(x, wl), std::max(wr - w, wl));
    // The outer max keeps the upper bound from falling below wt: with wt 0, wb 300 and h 400 it is
    // max(-100, 0) = 0.
    y = std::min(std::max(y, wt), std::max(wb - h, wt));
    const std::int32_t left = saturating_cast<std::int32_t>(std::round(x));
    const std::int32_t top = saturating_cast<std::int32_t>(std::round(y));
    // Right and bottom are added to the rounded corner instead of being rounded themselves, so
    // rounding cannot change the size by a pixel.
    return BoxI{left, top, saturating_cast<std::int32_t>(double(left) + w), saturating_cast<std::int32_t>(double(top) + h)};
}

std::optional<std::string> module_view_key(const std::vector<ViewKeyChart>& charts,
                                           const std::optional<std::string>& element_key,
                                           const std::vector<std::string>& selected) {
    if (!charts.empty()) {
        // Only compared for equality: every field, each in a form that
        // cannot run into the next.
        Json entries = Json::array();
        for (const ViewKeyChart& c : charts)
            entries.push_back(Json::array({c.key, c.scale_link_id ? Json(*c.scale_link_id) : Json(nullptr),
                                           c.refusal ? Json(*c.refusal) : Json(nullptr), c.orientation}));
        return "charts|" + entries.dump();
    }
    if (!element_key) return std::nullopt;
    std::string out = *element_key + "|";
    // The order of the ids counts: "a", "b" under key "k" gives "k|a,b", and no ids gives "k|".
    for (std::size_t i = 0; i < selected.size(); ++i) out += (i ? "," : "") + selected[i];
    return out;
}

}  // namespace kg::addin::toolbar
