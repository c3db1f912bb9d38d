/*
 * Turns a key press into an action, a Tab target, a nudge distance or resized rectangles, keeping
 * no state of its own: undo counts, times and selection come from the caller. Only tab_target and
 * duplicate_charts reach the slide, through the host. tab_target lists the shapes and leaves the
 * choice of position to next_tab_position.
 */
#include "src-pptx-com-addin/ui-model/keys/key_commands.h"

#include <cmath>
#include <limits>

namespace kg::addin {

ChartKeyAction chart_key_action(std::uint32_t key, bool ctrl, bool shift) {
    // Delete and arrow keys are settled before the ctrl test, so they act the same with or without
    // ctrl; the letters need it.
    if (key == vk::back || key == vk::del) return ChartKeyAction::delete_charts;
    if (is_arrow_key(key)) return shift ? ChartKeyAction::resize : ChartKeyAction::nudge;
    if (!ctrl) return ChartKeyAction::none;
    switch (key) {
        case 'C': return ChartKeyAction::copy;
        case 'X': return ChartKeyAction::cut;
        case 'V': return ChartKeyAction::paste;
        case 'D': return ChartKeyAction::duplicate;
        default: return ChartKeyAction::none;
    }
}

bool continues_arrow_series(std::uint32_t key, std::uint64_t undo_count, std::uint64_t last_key_undo_count,
                            double now_ms, double last_arrow_ms) {
    if (!is_arrow_key(key) || undo_count != last_key_undo_count) return false;
    // Minus infinity after any other key: never within the window.
    return std::isfinite(last_arrow_ms) && now_ms - last_arrow_ms <= kArrowSeriesMs;
}

std::optional<std::size_t> next_tab_position(std::size_t count, std::optional<std::size_t> current, bool backwards) {
    if (count == 0) return std::nullopt;
    // A position past the end is treated like no position. With 3 objects, Tab from 2 goes to 0,
    // and backwards from 0 to 2.
    if (!current || *current >= count) return backwards ? count - 1 : 0;
    if (backwards) return *current == 0 ? count - 1 : *current - 1;
    return *current + 1 == count ? 0 : *current + 1;
}

std::optional<TabTarget> tab_target(SlideActions& host, const std::vector<std::int64_t>& selected_chart_keys,
                                    bool backwards) {
    auto listed = host.list_slide_charts();
    if (!listed.ok() || listed->shapes.empty()) return std::nullopt;
    const SlideShapes& slide = *listed;
    std::optional<std::int64_t> current;
    if (!selected_chart_keys.empty()) current = selected_chart_keys.back();
    else current = host.single_selected_shape_id();
    std::optional<std::size_t> at;
    // A current key that is not on this slide leaves `at` empty, and Tab then starts from an end
    // of the list.
    for (std::size_t i = 0; current && i < slide.shapes.size(); ++i)
        if (slide.shapes[i].shape_key == *current) {
            at = i;
            break;
        }
    const auto next = next_tab_position(slide.shapes.size(), at, backwards);
    if (!next) return std::nullopt;
    const SlideShape& shape = slide.shapes[*next];
    if (shape.chart_id) return TabTarget{true, slide.slide_id, shape.shape_key, 0};
    return TabTarget{false, 0, shape.shape_key, *next};
}

double nudge_distance(const std::vector<chart::Rect>& rects, bool horizontal, bool forward, bool fine, bool snap_on,
                      double grid, double slide_width, double slide_height, double px_per_pt_x, double px_per_pt_y) {
    double low = std::numeric_limits<double>::infinity(), high = -std::numeric_limits<double>::infinity();
    for (const chart::Rect& r : rects) {
        const double pos = horizontal ? r.x : r.y, size = horizontal ? r.width : r.height;
        low = std::fmin(low, pos);
        high = std::fmax(high, pos + size);
    }
    // The lower bound keeps a zero scale from dividing by zero and limits a pixel step to 100
    // points.
    const double p = 1 / std::fmax(horizontal ? px_per_pt_x : px_per_pt_y, 0.01);
    const double s = grid;
    if (!snap_on || fine || !(s > 0.1) || rects.empty()) return forward ? p : -p;
    const double o = (horizontal ? slide_width : slide_height) / 2;
    // Forwards the far edge lands on a grid line, backwards the near edge. With a grid of 10 and a
    // centre of 360, high 383 gives (2 + 1) * 10 + 360 - 383 = 7, and low 333 gives (-2 - 1) * 10
    // + 360 - 333 = -3. The 0.01 counts an edge a hair short of a line as on it.
    double m = forward ? (std::floor((high - o + 0.01) / s) + 1) * s + o - high
                       : (std::ceil((low - o - 0.01) / s) - 1) * s + o - low;
    // A move under one screen pixel would hardly show, so it goes one grid line further.
    if (std::fabs(m) < p) m += forward ? s : -s;
    return m;
}

std::vector<chart::Rect> resize_by_key(const std::vector<chart::Rect>& rects, bool horizontal, bool grow, bool fine) {
    constexpr double kMinSizePt = 36;
    const double f = fine ? 1.01 : 1.1;
    std::vector<chart::Rect> out;
    out.reserve(rects.size());
    for (chart::Rect r : rects) {
        double& size = horizontal ? r.width : r.height;
        double& pos = horizontal ? r.x : r.y;
        const double next = grow ? size * f : std::fmax(size / f, kMinSizePt);
        // Half the change moves the origin, which keeps the centre: 100 wide at 50 grows to 110 at
        // 45. This must run before size is overwritten.
        pos -= (next - size) / 2;
        size = next;
        out.push_back(r);
    }
    return out;
}

Result<ChartCopies> duplicate_charts(SlideActions& host, const std::vector<ChartKey>& chart_keys) {
    return host.duplicate_charts(chart_keys, kDuplicateOffsetPt, kDuplicateOffsetPt);
}

}  // namespace kg::addin
