/*
 * Converts between fractions of a chart's inner area and slide points, each function undoing the
 * other while the inner sizes are positive.
 */
#include "src-pptx-com-addin/plan/chart_frame.h"

namespace kg::addin::plan {

namespace {

constexpr double kPointsPerChartPixel = 0.75;

}  // namespace

FramePoint ratio_to_slide_point(double xf, double yf, double chart_left, double chart_top, const FrameInsets& f) {
    // With inner width 200, left 20 and chart_left 100, 0.5 gives (100 + 20) * 0.75 + 100 = 190.
    return {(f.inner_width() * xf + f.left) * kPointsPerChartPixel + chart_left,
            (f.inner_height() * yf + f.top) * kPointsPerChartPixel + chart_top};
}

FramePoint slide_point_to_ratio(double x, double y, double chart_left, double chart_top, const FrameInsets& f) {
    const double w = f.inner_width(), h = f.inner_height();
    return {w > 0 ? ((x - chart_left) / kPointsPerChartPixel - f.left) / w : 0,
            h > 0 ? ((y - chart_top) / kPointsPerChartPixel - f.top) / h : 0};
}

}  // namespace kg::addin::plan
