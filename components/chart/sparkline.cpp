// Sparkline drawing: bars from a zero line (columns, win-loss) or line runs
// split at gaps with optional markers.
#include "components/chart/sparkline.h"

#include <algorithm>
#include <cmath>

#include "components/calc/eval/evaluator.h"
#include "components/chart/chart_kinds.h"
#include "components/chart/draw_chart.h"

namespace kg::sheet::chart {
namespace {

// Evaluates a sparkline's data formula into optional numbers, then maps those onto shapes in a
// cell-sized rectangle whose y grows downward. A value that is not a number keeps its slot as an
// empty optional from evaluation to drawing, so later values stay at their own horizontal
// position. This cap bounds what drawing accepts from its caller, apart from the limit on what
// evaluation reads.
constexpr std::size_t kMaxSparkValues = 100000;
constexpr std::size_t kThinAbove = 4000;

// Sizes as a cell shows them at 100 %, in pixels, in the drawing's points.
constexpr float px(float pixels) { return pixels * kPointsPerPixel; }

}  // namespace

std::vector<std::optional<double>> sparkline_values(const Workbook& workbook, std::uint32_t sheet_index,
                                                    const Sparkline& sparkline) {
    if (sheet_index >= workbook.sheet_count()) return {};
    const Value result =
        evaluate_formula_text_at(workbook, sheet_index, sparkline.cell.row, sparkline.cell.col, sparkline.source);
    std::vector<std::optional<double>> values;
    const auto add = [&](const Value& v) {
        // Pushing an empty optional instead of skipping keeps index i equal to the position in the
        // source.
        values.push_back(v.is_number() ? std::optional<double>(v.as_number()) : std::nullopt);
    };
    if (result.is_array()) {
        const Array& a = result.as_array();
        for (std::size_t i = 0; i < std::min(a.data.size(), kMaxSparklineValues); ++i) add(a.data[i]);
    } else {
        add(result);
    }
    return values;
}

ChartColor sparkline_color(const Sparkline& sparkline, const Theme& theme) {
    const std::optional<Rgb8> c = resolve_color(sparkline.color, theme);
    return c ? rgb(std::uint32_t{c->r} << 16 | std::uint32_t{c->g} << 8 | c->b) : kSparklineAuto;
}

std::vector<ChartShape> draw_sparkline(SparklineKind kind, const std::vector<std::optional<double>>& input,
                                       ChartColor color, bool markers, float width, float height) {
    if (!std::isfinite(width) || !std::isfinite(height) || width < px(1) || height < px(1) || width > 1e6f ||
        height > 1e6f)
        return {};
    const std::size_t n = std::min(input.size(), kMaxSparkValues);
    if (n == 0) return {};
    std::vector<std::optional<double>> values(n);
    double lo = INFINITY, hi = -INFINITY;
    for (std::size_t i = 0; i < n; ++i) {
        if (!input[i] || !std::isfinite(*input[i])) continue;
        // The clamp keeps hi - lo finite: at most 2e300, where -1.7e308 to 1.7e308 would overflow
        // to infinity.
        values[i] = std::clamp(*input[i], -1e300, 1e300);
        lo = std::fmin(lo, *values[i]), hi = std::fmax(hi, *values[i]);
    }
    // lo is still infinite when no finite value was found, so a sparkline of gaps alone draws
    // nothing.
    if (!std::isfinite(lo)) return {};
    const float m = std::clamp(0.1f * height, px(0.5f), px(2));
    const float W = std::max(width - 2 * m, px(0.5f)), H = std::max(height - 2 * m, px(0.5f));
    const float B = m + H;
    std::vector<ChartShape> shapes;

    if (kind == SparklineKind::Column || kind == SparklineKind::WinLoss) {
        const bool winloss = kind == SparklineKind::WinLoss;
        const double low = winloss ? -1 : std::min(lo, 0.0);
        const double span = winloss ? 2 : std::max(hi, 0.0) - low;
        const float S = W / static_cast<float>(n);
        const float w = std::max(0.8f * S, px(0.25f));
        // A zero span means every column value is 0; returning B avoids 0/0.
        auto level = [&](double v) { return span > 0 ? B - static_cast<float>((v - low) / span) * H : B; };
        const float z = level(0);
        for (std::size_t i = 0; i < n; ++i) {
            if (!values[i]) continue;
            double v = *values[i];
            if (winloss) {
                v = v > 0 ? 1 : v < 0 ? -1 : 0;
                if (v == 0) continue;
            }
            const float y = level(v);
            // Whichever of y and z is smaller is the rectangle's top, so negative bars hang from
            // the zero line. A zero column still shows as a sliver half a pixel high.
            shapes.emplace_back(RectShape{std::nullopt, static_cast<float>(i) * S + m + (S - w) / 2, std::min(y, z), w,
                                          std::max(std::fabs(y - z), px(0.5f)), 0.0f,
                                          v < 0 ? kSparklineNegative : color});
        }
    } else {
        // Unlike bars, a line spans only its own lowest to highest value; equal values run at
        // mid-height.
        const double range = hi - lo;
        auto point = [&](std::size_t i, double v) {
            const float x = m + W * (n == 1 ? 0.5f : static_cast<float>(i) / static_cast<float>(n - 1));
            return ChartPoint{x, B - H * (range > 0 ? static_cast<float>((v - lo) / range) : 0.5f)};
        };
        std::vector<ChartPoint> run;
        auto flush = [&] {
            if (run.size() >= 2) {
                if (run.size() > kThinAbove) {
                    // A run of 10,000 points gives k = 6 and keeps 1,667 of them.
                    const std::size_t k = run.size() / 2000 + 1;
                    std::vector<ChartPoint> thin;
                    for (std::size_t i = 0; i < run.size(); i += k) thin.push_back(run[i]);
                    run = std::move(thin);
                }
                shapes.emplace_back(PolylineShape{std::move(run), color, px(1.25f), false});
            }
            run.clear();
        };
        for (std::size_t i = 0; i < n; ++i) {
            if (values[i]) run.push_back(point(i, *values[i]));
            else flush();
        }
        // The last run has no gap after it to end it.
        flush();
        if (markers || n == 1) {
            // With n = 1200 every second slot is marked; the floor of 1 keeps the loop advancing
            // when n is below 500.
            const std::size_t s = std::max<std::size_t>(n / 500, 1);
            const float radius = std::clamp(0.08f * height, px(1), px(3));
            for (std::size_t i = 0; i < n; i += s)
                if (values[i]) {
                    const ChartPoint p = point(i, *values[i]);
                    shapes.emplace_back(CircleShape{std::nullopt, p.x, p.y, radius, color});
                }
        }
    }
    return sanitize_primitives(std::move(shapes), width, height);
}

}  // namespace kg::sheet::chart
