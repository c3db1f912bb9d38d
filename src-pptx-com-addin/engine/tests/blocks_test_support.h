// Small chart contexts for the gap, band and block tests.
#pragma once

#include <gtest/gtest.h>

#include <string_view>
#include <utility>

#include "base/unicode_text.h"
#include "src-pptx-com-addin/engine/bands/band_state.h"
#include "src-pptx-com-addin/engine/blocks/chart_text_boxes.h"
#include "src-pptx-com-addin/engine/model/chart_context.h"

namespace kg::chart::testing {

// A stacked bar chart on an 800 x 450 canvas with two series ("S1", "S2")
// and the given options merged over it.
inline ChartContext blocks_context(Json options, std::string_view type = "stackedBar") {
    Json d = {{"chartType", type},
              {"canvas", {{"width", 800}, {"height", 450}}},
              {"seriesData", Json::parse(R"([["", "A", "B"], ["S1", 1, 2], ["S2", 3, 4]])")}};
    if (options.is_object()) d.merge_patch(options);
    std::optional<ChartModel> model = build_chart_model(d);
    EXPECT_TRUE(model);
    return ChartContext{std::move(*model), {}};
}

// Every character is half the pixel size wide.
inline double half_em_width(std::string_view text, double size_px, std::string_view) {
    return 0.5 * size_px * static_cast<double>(decode_utf8(text).size());
}

inline BandState band_state_of(const ChartContext& context) {
    BandState state;
    state.context = &context;
    state.metrics.context = &context;
    return state;
}

}  // namespace kg::chart::testing
