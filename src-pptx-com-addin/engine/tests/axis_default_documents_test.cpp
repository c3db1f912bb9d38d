// Every default document lays out a usable value axis.
#include <cmath>
#include <string>

#include <gtest/gtest.h>

#include "src-pptx-com-addin/engine/axis/secondary_axis.h"
#include "src-pptx-com-addin/engine/axis/tick_values.h"
#include "src-pptx-com-addin/engine/axis/value_axis_layout.h"
#include "src-pptx-com-addin/engine/document/default_documents.h"
#include "src-pptx-com-addin/engine/model/chart_model.h"

namespace kg::chart {
namespace {

TEST(DefaultDocuments, EveryModelledChartHasAFiniteAxisWithTicks) {
    int laid_out = 0;
    for (std::string_view name : default_document_type_names()) {
        auto doc = default_document_for_type(name);
        ASSERT_TRUE(doc) << name;
        auto model = build_chart_model(*doc);
        if (!model) continue;  // bubble has no cartesian model
        ++laid_out;
        AxisScale s = layout_value_axis(*model);
        EXPECT_TRUE(std::isfinite(s.min) && std::isfinite(s.max)) << name;
        EXPECT_GT(s.step, 0) << name;
        EXPECT_LT(s.min, s.max) << name;
        std::uint64_t n = tick_count(s);
        EXPECT_GE(n, 2u) << name;
        EXPECT_LE(n, 1001u) << name;
        if (auto secondary = secondary_axis_scale(*model)) {
            EXPECT_GE(tick_count(*secondary), 2u) << name;
        }
    }
    EXPECT_GE(laid_out, 12);
}

TEST(DefaultDocuments, WaterfallAndStackedAxes) {
    auto waterfall = build_chart_model(*default_document_for_type("waterfall"));
    ASSERT_TRUE(waterfall);
    AxisScale s = layout_value_axis(*waterfall);
    // Start 100 and contribution 50 reach 150; the axis' interval is 25.
    EXPECT_EQ(s.min, 0);
    EXPECT_EQ(s.max, 150);
    EXPECT_EQ(s.step, 25);
    auto pct = build_chart_model(*default_document_for_type("stackedBar100"));
    ASSERT_TRUE(pct);
    AxisScale p = layout_value_axis(*pct);
    EXPECT_EQ(p.min, 0);
    EXPECT_EQ(p.max, 100);
}

}  // namespace
}  // namespace kg::chart
