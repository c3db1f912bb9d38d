// The short text in a donut's hole: a headline (the total of the slices, one
// slice's value or share, or the user's text) and an optional caption above
// or below it. Both shrink together in steps of 5 % until every line fits
// inside a circle of 0.88 x the inner radius; below 8 pt the caption is
// dropped and the headline tried alone, and below 8 pt again there is no
// centre label.
#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "src-pptx-com-addin/engine/drawing/chart_drawing.h"
#include "src-pptx-com-addin/engine/model/chart_model.h"
#include "src-pptx-com-addin/engine/pie/pie_records.h"
#include "src-pptx-com-addin/engine/text/text_metrics.h"

namespace kg::chart {

struct CenterLabelTexts {
    std::string family;
    std::vector<CenterLabelLine> lines;  // in drawing order, top first
};

// The lines of `pie.centerLabel` for these slices (none when both texts are empty).
CenterLabelTexts center_label_texts(const ChartModel& model, const std::vector<PieSlice>& slices);

// (width, height) of every line at its font size x scale x 1.333 px.
std::vector<std::pair<double, double>> measure_center_lines(const std::vector<CenterLabelLine>& lines, double scale,
                                                            const text::TextMetrics& metrics,
                                                            const std::string& family);

// (start offset, gap) of the stacked lines: a gap of 0.15 x the tallest line
// between them (0 for fewer than two lines), the whole stack centred on the
// hole.
std::pair<double, double> center_label_start_and_gap(const std::vector<std::pair<double, double>>& measurements);

// The lines stacked downwards from `start` (px from the hole's centre), `gap`
// apart: line i's middle is its top + height / 2.
std::vector<PlacedCenterLine> stack_center_lines(const std::vector<std::pair<double, double>>& measurements,
                                                 double start, double gap, const std::vector<CenterLabelLine>& lines,
                                                 double scale);

// The lines at the largest scale (1, 0.95, 0.9, ...) at which every line
// fits; none when that takes a font size below 8 pt.
std::optional<std::vector<PlacedCenterLine>> fit_center_label(double inner_radius, const text::TextMetrics& metrics,
                                                              const std::string& family,
                                                              const std::vector<CenterLabelLine>& lines);

// One "pieCenterLabel-<role>" text element per placed line (points).
std::vector<DrawElement> build_center_label_elements(const std::vector<PlacedCenterLine>& placed,
                                                     const std::vector<CenterLabelLine>& lines, double cx, double cy,
                                                     const std::string& family);

// The centre-label step of the pie layout: nothing unless
// `pie.centerLabel.visible` is true and the pie has a hole.
std::vector<DrawElement> layout_pie_center_label(const text::TextMetrics& metrics, const std::vector<PieSlice>& slices,
                                                 const PieGeometry& geometry);

}  // namespace kg::chart
