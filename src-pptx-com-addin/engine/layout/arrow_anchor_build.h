// Builds the arrow anchor map (level_lines/arrow_anchor_map.h) of a laid-out
// bar-family chart:
//
//   waterfall      one anchor per column: its extent, its end level, whether
//                  it steps down, and its total-label box
//   clustered      one anchor per visible series of a category, each a
//                  1/n-wide slot of the category (reversed under
//                  `bar.reverseStackOrder`)
//   stacked        one anchor per category: the net stack sum, from the
//                  negative to the positive stack end
//   100 %          the same net sum, the bar from 0 to its 100 % top (Mekko
//                  charts: as stacked)
//
// Boxes of labels the chart already placed are merged into the label box of
// the bar they sit beyond, or become obstacle-only anchors.
#pragma once

#include <functional>
#include <string_view>
#include <vector>

#include "base/result.h"
#include "src-pptx-com-addin/engine/geometry/rect.h"
#include "src-pptx-com-addin/engine/level_lines/arrow_anchor_map.h"
#include "src-pptx-com-addin/engine/text/text_metrics.h"

namespace kg::chart {

struct ArrowAnchorInputs {
    std::vector<double> positions;  // per category, where its bars start across the categories
    std::vector<double> widths;     // per category bar widths; empty: every category is `category_width`
    double category_width = 0;
    std::function<double(double)> value_pixel;  // value -> canvas pixel on the value axis
    double top_padding = 0, bottom_padding = 0, left_padding = 0, right_padding = 0;
    std::vector<Rect> obstacles;  // canvas pixels
};

// Stack sums are per category the positive and the negative sums of the
// visible series. Fails when a list is shorter than the categories it must
// describe.
Result<ArrowAnchorMap> build_arrow_anchor_map(const text::TextMetrics& metrics,
                                              const std::vector<double>& positive_sums,
                                              const std::vector<double>& negative_sums,
                                              const ArrowAnchorInputs& inputs, bool lanes);

// The canvas box of a total label with `text` at the bar end `bar_end`
// (beyond it on the value's side) centred on `centre` across the categories.
Rect total_label_box(const text::TextMetrics& metrics, std::string_view text, double centre, double bar_end,
                     bool positive, bool horizontal);

}  // namespace kg::chart
