// The data labels of line series (line charts and the line series of combo
// charts), prepared for the free-label placement: obstacles along every line
// and around every point marker, one request and one text element per shown
// label. The placement pass places them.
//
//   obstacle               box                          kind   group
//   sample along a line    2 x 2 px around the sample   3      category
//   point marker           radius r around the point    2      category
//
// The samples follow the line as it is drawn (its curve through the points,
// line_series_path): each straight piece of the drawn path L px long gets
// ceil(L / 8) + 1 samples (at least 2, both ends included; a joint between
// two pieces once), at most kMaxLineSamplesPerSegment: a point at an extreme
// coordinate must not ask for billions of obstacles. A sample's group is the
// point its stretch of the line leads to.
#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "src-pptx-com-addin/engine/details/details_build.h"
#include "src-pptx-com-addin/engine/model/line_label_options.h"
#include "src-pptx-com-addin/engine/model/plot_regions.h"

namespace kg::chart {

inline constexpr std::size_t kMaxLineSamplesPerSegment = 1024;

struct LineDataLabels {
    std::vector<LabelObstacle> obstacles;
    std::vector<DetailFreeLabel> labels;  // request.obstacle indexes `obstacles`
};

LineDataLabels build_line_data_labels(const DetailsBuild& build);

// The samples of a straight piece from (x0, y0) to (x1, y1): none when its
// length is not a positive finite number.
std::vector<LabelPoint> line_segment_samples(LabelPoint from, LabelPoint to);

// The recorded vertical offset of a rendered label box of `text` under the
// first renderer name that has one.
std::optional<double> recorded_label_offset(const ChartTextBoxes& boxes, std::span<const std::string_view> names,
                                            const std::string& text);

}  // namespace kg::chart
