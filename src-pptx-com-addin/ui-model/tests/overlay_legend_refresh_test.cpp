// A legend drag after each preview layout: the frame around the new plot
// box kept, a free legend placed again in it from the pointer (through the
// slide's guides when it has them), an empty inner area and a docked
// legend left in place; an axis-bounds drag told whether the relaid axis'
// own bound reaches the data and where that end lies.
#include <gtest/gtest.h>

#include <cmath>

#include "src-pptx-com-addin/engine/axis/value_range.h"
#include "src-pptx-com-addin/engine/document/default_documents.h"
#include "src-pptx-com-addin/engine/model/axis_samples.h"
#include "src-pptx-com-addin/ui-model/overlay/drags/handle_drag.h"
#include "src-pptx-com-addin/ui-model/path/path_edit.h"

namespace kg::addin::overlay {
namespace {

TEST(RefreshLegendDragBox, PlacesAFreeLegendInTheNewPlotBox) {
    struct Case {
        const char* name;
        bool guides, moved;
        std::uint8_t anchor;
        handles::FrameInsets plot;
        double x, y;  // the stored fractions after the refresh
    };
    // The pointer at (210, 135) chart pixels grabbed 10 right and 5 below
    // the legend's corner: the corner at (200, 130), in a frame whose inner
    // plot area starts at (40, 30) and is 340 × 260.
    const handles::FrameInsets plot{400, 300, 40, 20, 30, 10};
    const handles::FrameInsets flat{400, 40, 40, 20, 30, 10};  // no inner height
    const double fx = 160.0 / 340, fy = 100.0 / 260;
    const Case cases[] = {
        {"free, on the slide's guides", true, true, handles::kFreeAnchor, plot, fx, fy},
        {"free, without guides", false, true, handles::kFreeAnchor, plot, fx, fy},
        {"free, no inner height", true, true, handles::kFreeAnchor, flat, 0.25, 0.75},
        {"free, not moved yet", true, false, handles::kFreeAnchor, plot, 0.25, 0.75},
        {"docked", true, true, 0, plot, 0.25, 0.75},
    };
    for (const Case& k : cases) {
        HandleDrag drag{LegendTarget{{}, "legend"}, DragKind::LegendDock, LegendDrag{}, nullptr, true, {}};
        auto& d = std::get<LegendDrag>(drag.state);
        d.dock.grab_dx = 10, d.dock.grab_dy = 5;
        d.dock.moved = k.moved;
        d.dock.current = handles::LegendPlacement{0.25, 0.75, k.anchor, false};
        if (k.guides) {
            LegendGuideRecord g;
            g.chart_origin = {100, 50};
            g.settings.area_width = 960, g.settings.area_height = 540;
            g.settings.guides_enabled = false;
            g.candidates.push_back(SnapGuide{});  // the last move's
            d.guides = g;
        }
        refresh_legend_drag_box(drag, 210, 135, k.plot);
        EXPECT_EQ(d.insets.height, k.plot.height) << k.name;
        EXPECT_NEAR(d.dock.current.x, k.x, 1e-12) << k.name;
        EXPECT_NEAR(d.dock.current.y, k.y, 1e-12) << k.name;
        // The guides a placement finds replace the last ones; a docked legend has none.
        if (k.guides && k.moved) {
            EXPECT_TRUE(d.guides->candidates.empty()) << k.name;
        }
    }
    // Another drag is left alone.
    HandleDrag gap{BarGapTarget{}, DragKind::BarGap, handles::BarGapDrag{}, nullptr, true, {}};
    refresh_legend_drag_box(gap, 210, 135, plot);
    EXPECT_TRUE(std::holds_alternative<handles::BarGapDrag>(gap.state));
}

TEST(RefreshAxisBoundLimits, TellsWhetherTheCustomBoundReachesTheData) {
    const Json doc = *chart::default_document_for_type("stackedBar");
    auto model = new_overlay_model("c1", doc.dump(), 0, 0);
    ASSERT_TRUE(model.ok());
    ASSERT_TRUE(model->layout);
    const auto [data_lo, data_hi] = chart::value_data_range(chart::primary_axis_samples(model->layout->context.model));
    ASSERT_LT(data_lo, data_hi);
    const auto targets = axis_bound_targets(*model);
    ASSERT_EQ(targets.size(), 2u);  // the maximum, then the minimum
    struct Case {
        const char* name;
        bool is_max;
        std::optional<double> custom;  // the dragged end's bound in the preview's document
        bool reaches;
    };
    const Case cases[] = {
        {"max above the data", true, data_hi * 2, true},
        {"max at the data", true, data_hi, true},
        {"max below the data", true, data_hi / 2, false},
        {"max automatic", true, std::nullopt, false},
        {"min at the data", false, data_lo, true},
        {"min below the data", false, data_lo - 10, true},
        {"min above the data", false, data_lo + (data_hi - data_lo) / 2, false},
        {"min automatic", false, std::nullopt, false},
    };
    for (const Case& k : cases) {
        const HandleTarget& target = targets[k.is_max ? 0 : 1];
        auto drag = begin_drag(*model, target, 0, 0);
        ASSERT_TRUE(drag) << k.name;
        auto& bound = std::get<AxisBoundsDrag>(drag->state);
        EXPECT_FALSE(bound.bound.limit) << k.name;  // none before a relayout
        Json preview_doc = doc;
        if (k.custom) set_path_value(preview_doc, bound.path, Json(*k.custom));
        auto preview = new_overlay_model("c1", preview_doc.dump(), 0, 0);
        ASSERT_TRUE(preview.ok() && preview->layout) << k.name;
        refresh_axis_bound_limits(*drag, *preview);
        ASSERT_TRUE(bound.bound.limit) << k.name;
        EXPECT_EQ(bound.bound.limit->custom_reaches_data, k.reaches) << k.name;
        // The pixel extreme of that end on the relaid axis: the larger pixel
        // for the maximum, the smaller for the minimum.
        const chart::ValueScale& scale = preview->layout->value_scale;
        const double a = scale.to_pixel(scale.min), b = scale.to_pixel(scale.max);
        EXPECT_DOUBLE_EQ(bound.bound.limit->pixel_extreme, k.is_max ? std::fmax(a, b) : std::fmin(a, b)) << k.name;
    }
    // Another drag, or a preview without a layout, is left alone.
    HandleDrag gap{BarGapTarget{}, DragKind::BarGap, handles::BarGapDrag{}, nullptr, true, {}};
    refresh_axis_bound_limits(gap, *model);
    EXPECT_TRUE(std::holds_alternative<handles::BarGapDrag>(gap.state));
    auto drag = begin_drag(*model, targets[0], 0, 0);
    ASSERT_TRUE(drag);
    OverlayModel bare;
    bare.document = doc;
    refresh_axis_bound_limits(*drag, bare);
    EXPECT_FALSE(std::get<AxisBoundsDrag>(drag->state).bound.limit);
}

TEST(RefreshAxisBoundLimits, TheSecondaryAxisIsHeldAgainstItsOwnData) {
    const Json doc = *chart::default_document_for_type("combo");
    auto model = new_overlay_model("c1", doc.dump(), 0, 0);
    ASSERT_TRUE(model.ok() && model->layout && model->layout->secondary_scale);
    const auto [data_lo, data_hi] =
        chart::value_data_range(chart::secondary_axis_samples(model->layout->context.model));
    ASSERT_LT(data_lo, data_hi);
    ASSERT_GT(data_hi, 0);
    // The maximum's drag, told to write the secondary axis' bound.
    const auto targets = axis_bound_targets(*model);
    ASSERT_FALSE(targets.empty());
    std::optional<HandleDrag> drag = begin_drag(*model, targets[0], 0, 0);
    ASSERT_TRUE(drag);
    auto& bounds = std::get<AxisBoundsDrag>(drag->state);
    ASSERT_TRUE(bounds.bound.input.is_max);
    bounds.path = "axes.right.labels.customMax";
    const std::string path = bounds.path;
    // A custom maximum below the data does not reach it, though the axis
    // then ends at that maximum.
    for (const auto& [custom, reaches] : {std::pair{data_hi / 2, false}, std::pair{data_hi * 2, true}}) {
        Json preview_doc = doc;
        set_path_value(preview_doc, path, Json(custom));
        auto preview = new_overlay_model("c1", preview_doc.dump(), 0, 0);
        ASSERT_TRUE(preview.ok() && preview->layout && preview->layout->secondary_scale);
        refresh_axis_bound_limits(*drag, *preview);
        const auto& limit = std::get<AxisBoundsDrag>(drag->state).bound.limit;
        ASSERT_TRUE(limit);
        EXPECT_EQ(limit->custom_reaches_data, reaches) << custom;
        const chart::ValueScale& scale = *preview->layout->secondary_scale;
        EXPECT_DOUBLE_EQ(limit->pixel_extreme, std::fmax(scale.to_pixel(scale.min), scale.to_pixel(scale.max)));
    }
}

}  // namespace
}  // namespace kg::addin::overlay
