#include "src-pptx-com-addin/engine/axis/axis_scale.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "base/numbers.h"

namespace kg::chart {
namespace {

// Visible segment i of a scale with breaks: (min, b0.start), (b0.end,
// b1.start), ..., (b_last.end, max).
struct Segment {
    double start;
    double end;
};

Segment segment_at(const AxisScale& s, std::size_t i) {
    double start = i == 0 ? s.min : s.breaks[i - 1].end;
    double end = i == s.breaks.size() ? s.max : s.breaks[i].start;
    return {start, end};
}

double distance_to(Segment seg, double v) {
    double lo = std::fmin(seg.start, seg.end);
    double hi = std::fmax(seg.start, seg.end);
    if (v < lo) return lo - v;
    if (v > hi) return v - hi;
    return 0;  // inside, ends included (NaN lands here too and picks segment 0)
}

// The pixels the visible segments share on an axis `length` pixels long
// (what the gaps leave), and the value span they cover together.
struct SegmentRoom {
    double total = 0;  // the summed value span of the segments
    double room = 0;   // pixels

    double length_of(Segment seg) const { return total <= 0 ? 0.0 : std::fabs(seg.end - seg.start) / total * room; }
};

SegmentRoom segment_room(const AxisScale& s, double length) {
    double gaps = 0;
    SegmentRoom out;
    for (const AxisBreak& b : s.breaks) gaps += b.gap_pixels;
    for (std::size_t i = 0; i <= s.breaks.size(); ++i) {
        Segment seg = segment_at(s, i);
        out.total += std::fabs(seg.end - seg.start);
    }
    out.room = std::fmax(length - gaps, 0.0);
    return out;
}

}  // namespace

double AxisScale::value_to_offset(double v, double length) const {
    if (min >= max) return 0;
    if (breaks.empty()) return length * (v - min) / (max - min);

    const std::size_t n = breaks.size() + 1;
    const SegmentRoom pixels = segment_room(*this, length);
    auto pixel_length = [&](Segment seg) { return pixels.length_of(seg); };

    // The nearest segment (the first of equally near ones) and where it begins.
    std::size_t best = 0;
    double best_distance = distance_to(segment_at(*this, 0), v);
    double begin = 0;
    double best_begin = 0;
    for (std::size_t i = 0; i < n; ++i) {
        Segment seg = segment_at(*this, i);
        double d = distance_to(seg, v);
        if (d < best_distance) {
            best = i;
            best_distance = d;
            best_begin = begin;
        }
        begin += pixel_length(seg) + (i < breaks.size() ? breaks[i].gap_pixels : 0);
    }
    Segment seg = segment_at(*this, best);
    if (seg.end <= seg.start) return best_begin;
    return best_begin + pixel_length(seg) * (v - seg.start) / (seg.end - seg.start);
}

double AxisScale::offset_to_value(double offset, double length) const {
    if (min >= max || length == 0) return min;
    if (breaks.empty()) return min + offset * (max - min) / length;

    const std::size_t n = breaks.size() + 1;
    const SegmentRoom room = segment_room(*this, length);
    double begin = 0;
    for (std::size_t i = 0; i < n; ++i) {
        const Segment seg = segment_at(*this, i);
        const double pixels = room.length_of(seg);
        const double finish = begin + pixels;
        if (offset <= finish || i + 1 == n) {
            if (pixels <= 0 || seg.end <= seg.start) return seg.start;
            return seg.start + (offset - begin) / pixels * (seg.end - seg.start);
        }
        const double gap_end = finish + breaks[i].gap_pixels;
        if (offset < gap_end) return offset - finish <= gap_end - offset ? seg.end : segment_at(*this, i + 1).start;
        begin = gap_end;
    }
    return max;
}

std::optional<AxisBreak> parse_axis_break(const AxisBreakEntry& element) {
    if (!element.domain_start || !element.domain_end) return std::nullopt;
    return AxisBreak{*element.domain_start, *element.domain_end, element.gap_pixels.value_or(4.0)};
}

std::vector<AxisBreak> fit_breaks_between_ticks(std::span<const AxisBreak> breaks,
                                                 std::span<const double> anchors) {
    constexpr double inf = std::numeric_limits<double>::infinity();
    std::vector<AxisBreak> out;
    for (const AxisBreak& b : breaks) {
        double mid = (b.start + b.end) / 2;
        // First anchor not below mid; the one before it is the largest below.
        auto it = std::lower_bound(anchors.begin(), anchors.end(), mid);
        double lower = it == anchors.begin() ? -inf : *(it - 1);
        double upper = it == anchors.end() ? inf : *it;
        if (b.start >= lower && b.end <= upper) {
            out.push_back(b);
        } else if (lower < mid && mid < upper) {
            double keep = 0.05 * (upper - lower);
            AxisBreak narrowed = b;
            narrowed.start = std::fmax(b.start, lower + keep);
            narrowed.end = std::fmin(b.end, upper - keep);
            if (narrowed.end > narrowed.start) out.push_back(narrowed);
        }
    }
    return out;
}

std::vector<AxisBreak> sort_and_merge_breaks(std::vector<AxisBreak> breaks) {
    std::stable_sort(breaks.begin(), breaks.end(),
                     [](const AxisBreak& a, const AxisBreak& b) {
                         return total_order_less(a.start, b.start);
                     });
    std::vector<AxisBreak> merged;
    for (const AxisBreak& b : breaks) {
        if (!merged.empty() && b.start <= merged.back().end) {
            merged.back().end = std::fmax(merged.back().end, b.end);
            merged.back().gap_pixels = std::fmax(merged.back().gap_pixels, b.gap_pixels);
        } else {
            merged.push_back(b);
        }
    }
    return merged;
}

}  // namespace kg::chart
