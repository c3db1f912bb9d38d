/*
 * Adds up row and column sizes, turns arcs, ellipses and shapes into point lists, formats ink
 * points as text and scans ranges for free cells or numbers. For an arc, the segment count from
 * arc_segment_count is the n that arc_points divides by, and arc_points can then give the whole
 * arc or a part of it. Outlines can afterwards be scaled and moved by place_shape_points. No state
 * is kept between calls, and sheets are only read.
 */
#include "components/engine/cmd/support/geometry/print_geometry.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numbers>

#include "components/engine/cmd/support/cells/cell_tests.h"
#include "components/model/workbook/sheet_access.h"
#include "components/model/workbook/sheet_geometry.h"

namespace kg::sheet {
namespace {

constexpr double kFiveDegrees = 5 * std::numbers::pi / 180;
constexpr std::uint32_t kMinArcSegments = 2;
constexpr std::uint32_t kMaxArcSegments = 400;
constexpr std::uint32_t kEllipsePoints = 72;

// One decimal, always written; -0.04 gives "-0.0".
std::string one_decimal(double x) {
    // std::round takes halves away from zero, so 0.25 becomes 0.3; formatting 0.25 directly would
    // leave the tie to the C library.
    const double r = std::round(x * 10.0) / 10.0;
    char buf[64];
    const int n = std::snprintf(buf, sizeof buf, "%.1f", r == 0.0 && std::signbit(x) ? -0.0 : r);
    return std::string(buf, static_cast<std::size_t>(std::max(n, 0)));
}

}  // namespace

double row_span_sum(const Sheet& sheet, std::uint32_t first, std::uint32_t last, double start) {
    // The counter is 64 bits wide so that the loop also ends when last is the largest 32-bit
    // value.
    for (std::uint64_t r = first; r <= last; ++r) start += row_height(sheet, static_cast<std::uint32_t>(r));
    return start;
}

double column_span_sum(const Sheet& sheet, std::uint32_t first, std::uint32_t last, double start) {
    for (std::uint64_t c = first; c <= last; ++c) start += column_width(sheet, static_cast<std::uint32_t>(c));
    return start;
}

std::uint32_t arc_segment_count(float a0, float a1) {
    // A quarter turn gives 18 and a full turn 72, the most this cap lets through. fmin ignores a
    // NaN operand, so a NaN angle counts as a full turn.
    const double sweep = std::fmin(std::fabs(static_cast<double>(a1) - a0), 2 * std::numbers::pi);
    // The tolerance keeps a quarter turn held as a float (a hair above
    // pi / 2) at 18 segments.
    const double n = std::ceil(sweep / kFiveDegrees - 1e-6);
    if (!(n >= kMinArcSegments)) return kMinArcSegments;
    return std::min(static_cast<std::uint32_t>(std::fmin(n, 1e6)), kMaxArcSegments);
}

std::vector<PagePoint> arc_points(float cx, float cy, float radius, float a0, float a1, std::uint32_t n,
                                  std::int64_t first, std::int64_t last) {
    std::vector<PagePoint> out;
    const std::int64_t step = last >= first ? 1 : -1;
    // The end test comes after the push, so both ends are included and first == last gives one
    // point. n must not be 0. With a0 = 0, a1 = pi / 2 and n = 18, point 0 is (cx, cy - radius)
    // and point 18 is (cx + radius, cy).
    for (std::int64_t i = first;; i += step) {
        const float t = a0 + (a1 - a0) * static_cast<float>(i) / static_cast<float>(n);
        out.push_back(PagePoint{cx + radius * std::sin(t), cy - radius * std::cos(t)});
        if (i == last) break;
    }
    return out;
}

std::vector<PagePoint> ellipse_points(float left, float top, float width, float height, std::uint32_t first,
                                      std::uint32_t last) {
    std::vector<PagePoint> out;
    // Points 0 to 71 make the full outline; point 72 would repeat the start. Point 18 is the
    // bottom middle, as y grows downwards.
    for (std::uint32_t i = first; i < last; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(kEllipsePoints) * 2.0f * std::numbers::pi_v<float>;
        out.push_back(PagePoint{left + width / 2 + std::cos(t) * width / 2, top + height / 2 + std::sin(t) * height / 2});
    }
    return out;
}

std::vector<PagePoint> place_shape_points(const std::vector<PagePoint>& points, float dx, float dy, float scale) {
    std::vector<PagePoint> out;
    out.reserve(points.size());
    // Scaling comes before the move, so dx and dy are in target units: x = 10 at scale 0.5 with dx
    // = 100 lands on 105.
    for (const PagePoint& p : points) out.push_back(PagePoint{p.x * scale + dx, p.y * scale + dy});
    return out;
}

std::vector<std::string> stroke_point_texts(const std::vector<std::pair<double, double>>& points, double origin_x,
                                            double origin_y) {
    std::vector<std::string> out;
    out.reserve(points.size());
    // The origin is subtracted before rounding, so each number is rounded once: (12.34, 5) from
    // origin (10, 5) gives "2.3,0.0".
    for (const auto& [x, y] : points) out.push_back(one_decimal(x - origin_x) + "," + one_decimal(y - origin_y));
    return out;
}

std::vector<CellRef> uncovered_cells(const RangeRef& range, const std::vector<RangeRef>& avoid) {
    std::vector<CellRef> out;
    for (std::uint64_t r = range.start.row; r <= range.end.row; ++r) {
        for (std::uint64_t c = range.start.col; c <= range.end.col; ++c) {
            const CellRef at{static_cast<std::uint32_t>(r), static_cast<std::uint32_t>(c)};
            if (cell_outside_ranges(at, avoid)) out.push_back(at);
        }
    }
    return out;
}

bool range_has_number(const Sheet& sheet, const RangeRef& range) {
    bool hit = false;
    sheet.cells.for_each_in_range(range, [&](std::uint32_t r, std::uint32_t c, const Cell&) {
        // hit is overwritten, not accumulated, so the walk has to end at the first number; the
        // false returned then asks for that.
        hit = cell_value_at(sheet, r, c).is_number();
        return !hit;
    });
    // Spilled values have no stored cell of their own.
    for (auto it = sheet.spilled.lower_bound(range.start); !hit && it != sheet.spilled.end() && it->first.row <= range.end.row;
         ++it) {
        // The loop bounds only rows, so entries from columns outside the range turn up and need
        // the contains test. A spilled value under a stored cell is skipped, since the first pass
        // has already judged that cell.
        hit = range.contains(it->first) && sheet.cells.get(it->first.row, it->first.col) == nullptr && it->second.is_number();
    }
    return hit;
}

bool ranges_hold_number(const Sheet& sheet, const std::vector<RangeRef>& ranges) {
    for (const RangeRef& range : ranges)
        if (range_has_number(sheet, range)) return true;
    return false;
}

int font_number(const Font& font) {
    // Each family takes four numbers in the order regular, bold, italic, bold italic: family 1 in
    // bold italic is 4 + 2 + 1 = 7.
    return 4 * formats::pdf::classify_font_family(font.name) + 2 * (font.italic ? 1 : 0) + (font.bold ? 1 : 0);
}

}  // namespace kg::sheet
