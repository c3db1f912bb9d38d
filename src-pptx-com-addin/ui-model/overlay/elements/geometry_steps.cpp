/*
 * Converts overlay geometry between coordinate spaces and works out box positions, text widths and
 * nearest items. The functions are independent, keep no state and return new lists, leaving their
 * inputs untouched. Polylines reach the screen through one shared point mapping, either whole or
 * split at gaps.
 */
#include "src-pptx-com-addin/ui-model/overlay/elements/geometry_steps.h"

#include <algorithm>
#include <cmath>

#include "base/unicode_text.h"

namespace kg::addin::overlay {

namespace {

ScreenPoint geometry_steps_screen(const OverlayView& view, const OverlayPoint& p) {
    const OverlayPoint s = view.to_px(p);
    return {float(s.x), float(s.y)};
}

}  // namespace

std::vector<std::vector<ScreenPoint>> points_to_screen(const std::vector<Polyline>& lists, const OverlayView& view) {
    std::vector<std::vector<ScreenPoint>> out;
    out.reserve(lists.size());
    // An empty list still yields an empty entry, so results keep the indexes of the input.
    for (const Polyline& list : lists) {
        std::vector<ScreenPoint> points;
        points.reserve(list.size());
        for (const OverlayPoint& p : list) points.push_back(geometry_steps_screen(view, p));
        out.push_back(std::move(points));
    }
    return out;
}

std::vector<std::vector<ScreenPoint>> finite_runs_to_screen(const Polyline& points, const OverlayView& view) {
    std::vector<std::vector<ScreenPoint>> out;
    std::vector<ScreenPoint> run;
    auto end_run = [&] {
        // A lone point makes no line and is dropped: A, B, NaN, C, NaN, D, E gives the runs A-B
        // and D-E. The clear then makes the moved-from run ready for reuse.
        if (run.size() >= 2) out.push_back(std::move(run));
        run.clear();
    };
    for (const OverlayPoint& p : points) {
        if (std::isnan(p.x) || std::isnan(p.y)) {
            end_run();
            continue;
        }
        run.push_back(geometry_steps_screen(view, p));
    }
    // The last run has no NaN after it to close it.
    end_run();
    return out;
}

std::vector<Polyline> layout_polylines_to_overlay(const std::vector<Polyline>& lists, OverlayPoint origin) {
    std::vector<Polyline> out;
    out.reserve(lists.size());
    for (const Polyline& list : lists) {
        Polyline moved;
        moved.reserve(list.size());
        // The origin is added after scaling, so it must already be in overlay units: 100 with an
        // origin of 10 becomes 85.
        for (const OverlayPoint& p : list) moved.push_back({p.x * 0.75 + origin.x, p.y * 0.75 + origin.y});
        out.push_back(std::move(moved));
    }
    return out;
}

std::vector<AnchorPair> offset_anchor_pairs(const std::vector<AnchorPair>& items, OverlayPoint origin) {
    std::vector<AnchorPair> out = items;
    for (AnchorPair& item : out) item.anchor = {item.anchor.x + origin.x, item.anchor.y + origin.y};
    return out;
}

// Elements are paired by position, so both lists must have the same order. Everything but the box
// comes from the first list, and t is not clamped: x from 10 to 30 at 0.25 gives 15, at 1.5 gives
// 40.
std::vector<OverlayElement> interpolate_element_boxes(const std::vector<OverlayElement>& a,
                                                      const std::vector<OverlayElement>& b, std::size_t from,
                                                      std::size_t to, double t) {
    std::vector<OverlayElement> out;
    to = std::min({to, a.size(), b.size()});
    // Must come before the reserve, where the unsigned difference would wrap to a huge size.
    if (from >= to) return out;
    out.reserve(to - from);
    for (std::size_t i = from; i < to; ++i) {
        OverlayElement e = a[i];
        e.x = a[i].x + (b[i].x - a[i].x) * t;
        e.y = a[i].y + (b[i].y - a[i].y) * t;
        e.width = a[i].width + (b[i].width - a[i].width) * t;
        e.height = a[i].height + (b[i].height - a[i].height) * t;
        out.push_back(std::move(e));
    }
    return out;
}

std::vector<MarkerBox> list_marker_boxes(const std::vector<std::uint64_t>& payloads, double x0, double y0, double p,
                                         double m, double g, std::uint64_t k0) {
    std::vector<MarkerBox> out;
    out.reserve(payloads.size());
    for (std::size_t i = 0; i < payloads.size(); ++i) {
        // Counting starts at k0: with y0 100, p 4, m 10, g 2 and k0 3, the first box spans 140 to
        // 150 from top to bottom.
        const double top = y0 + p + double(k0 + i) * (m + g), left = x0 + p;
        out.push_back({payloads[i], float(top), float(left), float(top + m), float(left + m)});
    }
    return out;
}

std::vector<double> text_widths(const std::vector<SizedText>& texts, double scale, const TextMeasurer& measure) {
    std::vector<double> out;
    out.reserve(texts.size());
    // Rounding up follows the scaled measurement, so widths are whole at the final size; without a
    // measurer each width is 0.
    for (const SizedText& t : texts) out.push_back(measure ? std::ceil(measure(t.text, t.size * scale, t.weight)) : 0.0);
    return out;
}

std::optional<std::size_t> nearest_in_next_row(const std::vector<double>& rows, const std::vector<RowItem>& items,
                                               double c, double x) {
    // The order of the rows decides: the first row with an enabled item whose middle lies within c
    // of it wins, even if a later row has one closer to x. On equal distances the earlier item
    // stays.
    for (double row : rows) {
        std::optional<std::size_t> best;
        double best_distance = 0;
        for (std::size_t i = 0; i < items.size(); ++i) {
            const RowItem& item = items[i];
            if (!item.enabled || std::fabs((item.y0 + item.y1) / 2 - row) > c) continue;
            const double d = std::fabs((item.x0 + item.x1) / 2 - x);
            if (!best || d < best_distance) best = i, best_distance = d;
        }
        if (best) return best;
    }
    return std::nullopt;
}

}  // namespace kg::addin::overlay
