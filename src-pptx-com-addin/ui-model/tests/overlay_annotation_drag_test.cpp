// Dragging the handles of arrow annotations on a default stacked bar chart
// (two series, three categories) drawn at (100, 50): the targets a selected
// arrow offers, the drag each handle starts, its moves, readouts and the
// document the finished drag leaves.
#include <gtest/gtest.h>

#include <cmath>

#include "src-pptx-com-addin/engine/document/default_documents.h"
#include "src-pptx-com-addin/ui-model/overlay/drags/handle_drag.h"
#include "src-pptx-com-addin/ui-model/path/path_edit.h"
#include "src-pptx-com-addin/ui-model/tests/shown_targets_fixture.h"

namespace kg::addin::overlay {
namespace {

class AnnotationDrags : public ::testing::Test {
protected:
    void SetUp() override {
        Json doc = *chart::default_document_for_type("stackedBar");
        doc["annotations"]["cagrs"]["g"] = Json{{"start", 0}, {"end", 2}};
        doc["annotations"]["differenceArrows"]["d"] = Json{{"start", 0}, {"end", 1}};
        auto built = new_overlay_model("c1", doc.dump(), 100, 50);
        ASSERT_TRUE(built.ok());
        model = std::make_shared<OverlayModel>(std::move(*built));
    }
    // The targets of the annotation selected by one of its elements.
    std::vector<AnnotationTarget> targets_of(std::string_view key) {
        std::vector<AnnotationTarget> out;
        for (const OverlayElement& e : model->elements)
            if (e.id.starts_with("annotation-" + std::string(key) + "-")) {
                for (const HandleTarget& t : shown_handle_targets(*model, e.id))
                    if (const auto* a = std::get_if<AnnotationTarget>(&t)) out.push_back(*a);
                break;
            }
        return out;
    }
    std::optional<HandleDrag> press(const AnnotationTarget& t) {
        const OverlayPoint p = slide_pt_to_chart_px(*model, t.at);
        return begin_drag(*model, HandleTarget{t}, p.x, p.y);
    }
    std::shared_ptr<OverlayModel> model;
};

const AnnotationTarget* find_handle(const std::vector<AnnotationTarget>& targets, std::uint8_t handle, std::size_t nth = 0) {
    for (const AnnotationTarget& t : targets)
        if (t.handle == handle && nth-- == 0) return &t;
    return nullptr;
}

TEST_F(AnnotationDrags, ASelectedArrowOffersItsHandlesAndNothingElseDoes) {
    const auto cagr = targets_of("g");
    const auto difference = targets_of("d");
    // A CAGR arrow: its two ends as arrow ends and as offsets, and the whole arrow.
    ASSERT_EQ(cagr.size(), 5u);

    EXPECT_NE(find_handle(cagr, 0, 1), nullptr);
    EXPECT_NE(find_handle(cagr, 5, 1), nullptr);
    EXPECT_NE(find_handle(cagr, 6), nullptr);
    // A difference arrow: its ends, connector and label.
    ASSERT_EQ(difference.size(), 4u);
    EXPECT_NE(find_handle(difference, 3), nullptr);
    EXPECT_NE(find_handle(difference, 4), nullptr);
    for (const HandleTarget& t : shown_handle_targets(*model, "segment-0-0"))
        EXPECT_FALSE(std::holds_alternative<AnnotationTarget>(t)) << "no annotation selected";
}

TEST_F(AnnotationDrags, ACagrEndMovesByABoundedOffset) {
    const AnnotationTarget* end = find_handle(targets_of("g"), 5);
    ASSERT_NE(end, nullptr);
    auto drag = press(*end);
    ASSERT_TRUE(drag.has_value());
    EXPECT_EQ(drag_handle_kind_name(*drag), "cagr_end");
    EXPECT_FALSE(drag_handle_readout(*drag).has_value()) << "no readout before the first move";
    const OverlayPoint p = slide_pt_to_chart_px(*model, end->at);
    EXPECT_TRUE(drag_handle_move(*drag, p.x + 30, p.y - 20)) << "only the value axis' direction counts";
    EXPECT_EQ(drag_handle_readout(*drag), "Offset -20 px");
    const auto writes = drag_handle_writes(*drag);
    ASSERT_EQ(writes.size(), 1u);
    EXPECT_EQ(writes[0].value, Json(-20.0));
    EXPECT_TRUE(writes[0].path == "annotations.cagrs.g.startYOffset" || writes[0].path == "annotations.cagrs.g.endYOffset")
        << writes[0].path;
    EXPECT_NEAR(handle_drag_anchor(*drag).y, p.y - 20, 1e-9) << "the grip is drawn where the end goes";
    // Far down the end stops 50 px below where the layout put it.
    drag_handle_move(*drag, p.x, p.y + 500);
    EXPECT_EQ(drag_handle_readout(*drag), "Offset +50 px");
    const Json after = apply_drag_writes_to_document(*drag, model->document);
    EXPECT_NEAR(get_path_value(after, writes[0].path)->get<double>(), 50, 1e-9);
    EXPECT_FALSE(get_path_value(model->document, writes[0].path)) << "the model's document is not changed";
}

TEST_F(AnnotationDrags, AWholeCagrArrowShiftsBothEnds) {
    const AnnotationTarget* both = find_handle(targets_of("g"), 6);
    ASSERT_NE(both, nullptr);
    auto drag = press(*both);
    ASSERT_TRUE(drag.has_value());
    EXPECT_EQ(drag_handle_kind_name(*drag), "cagr_both");
    EXPECT_EQ(drag_handle_readout(*drag), "Moved 0 px");
    const OverlayPoint p = slide_pt_to_chart_px(*model, both->at);
    // Down: the arrow stands near the chart's top, which bounds a move up.
    drag_handle_move(*drag, p.x, p.y + 12);
    EXPECT_EQ(drag_handle_readout(*drag), "Moved +12 px");
    const auto writes = drag_handle_writes(*drag);
    ASSERT_EQ(writes.size(), 2u);
    EXPECT_EQ(writes[0].path, "annotations.cagrs.g.startYOffset");
    EXPECT_EQ(writes[1].path, "annotations.cagrs.g.endYOffset");
    EXPECT_EQ(writes[0].value, Json(12.0));
    EXPECT_EQ(writes[1].value, Json(12.0));
    EXPECT_DOUBLE_EQ(drag_handle_current_value(*drag), 12);
    drag_handle_move(*drag, p.x, p.y - 400);
    EXPECT_GT(drag_handle_current_value(*drag), -20) << "kept inside the chart";
}

TEST_F(AnnotationDrags, ADifferenceArrowEndSnapsToAnotherCategory) {
    const auto targets = targets_of("d");
    // The second arrow-end handle is the arrow's end (category 1).
    const AnnotationTarget* end = find_handle(targets, 0, 1);
    ASSERT_NE(end, nullptr);
    auto drag = press(*end);
    ASSERT_TRUE(drag.has_value());
    EXPECT_EQ(drag_handle_kind_name(*drag), "arrow_end");
    EXPECT_DOUBLE_EQ(drag_handle_start_value(*drag), 1);
    const OverlayPoint p = slide_pt_to_chart_px(*model, end->at);
    EXPECT_FALSE(drag_handle_move(*drag, p.x + 2, p.y + 40)) << "still nearest to its own category";
    // One category further right: the third.
    const auto* state = std::get_if<AnnotationDrag>(&drag->state);
    ASSERT_NE(state, nullptr);
    ASSERT_EQ(state->snap_points.size(), 3u);
    EXPECT_TRUE(drag_handle_move(*drag, state->snap_points[2].x - 3, p.y));
    EXPECT_DOUBLE_EQ(drag_handle_current_value(*drag), 2);
    const auto writes = drag_handle_writes(*drag);
    ASSERT_EQ(writes.size(), 1u);
    EXPECT_EQ(writes[0].path, "annotations.differenceArrows.d.end");
    EXPECT_EQ(writes[0].value, Json(2.0));
    EXPECT_DOUBLE_EQ(handle_drag_anchor(*drag).x, state->snap_points[2].x);
}

TEST_F(AnnotationDrags, ADifferenceLabelTakesOneOfSevenStops) {
    const AnnotationTarget* label = find_handle(targets_of("d"), 4);
    ASSERT_NE(label, nullptr);
    auto drag = press(*label);
    ASSERT_TRUE(drag.has_value());
    EXPECT_EQ(drag_handle_kind_name(*drag), "difference_label");
    const auto* state = std::get_if<AnnotationDrag>(&drag->state);
    ASSERT_NE(state, nullptr);
    const auto& stops = std::get<handles::StopHandle>(state->maths).stops;
    ASSERT_EQ(stops.size(), 7u);
    const OverlayPoint p = slide_pt_to_chart_px(*model, label->at);
    // The label slides along the connector (x on an upright chart).
    drag_handle_move(*drag, stops.back().position + 40, p.y);
    const auto writes = drag_handle_writes(*drag);
    ASSERT_EQ(writes.size(), 1u);
    EXPECT_EQ(writes[0].path, "annotations.differenceArrows.d.labelPositionIndex");
    EXPECT_EQ(writes[0].value, Json(6.0));
    EXPECT_FALSE(drag_handle_readout(*drag).has_value());
}

// A level arrow's spine stops at the chart's line positions; the first
// and last lie outside the bars and take everything from the midpoint to
// their neighbour on, so a pointer exactly midway puts the spine at the edge.
TEST_F(AnnotationDrags, ALevelArrowSpineReachesTheFarEdgeFromTheMidpoint) {
    Json doc = *chart::default_document_for_type("stackedBar");
    doc["annotations"]["levelArrows"]["l"] =
        Json{{"anchorPoints", {{{"columnIndex", 0}}, {{"columnIndex", 2}}}}, {"verticalLinePositionIndex", 1}};
    auto built = new_overlay_model("c1", doc.dump(), 100, 50);
    ASSERT_TRUE(built.ok());
    model = std::make_shared<OverlayModel>(std::move(*built));
    const AnnotationTarget* spine = find_handle(targets_of("l"), 2);
    ASSERT_NE(spine, nullptr);
    auto drag = press(*spine);
    ASSERT_TRUE(drag.has_value());
    EXPECT_EQ(drag_handle_kind_name(*drag), "level_arrow_spine");
    const auto& stops = std::get<handles::StopHandle>(std::get<AnnotationDrag>(drag->state).maths).stops;
    ASSERT_GE(stops.size(), 3u);
    EXPECT_EQ(stops.front().kind, handles::StopKind::Before);
    EXPECT_EQ(stops.back().kind, handles::StopKind::Beyond);
    for (std::size_t i = 1; i + 1 < stops.size(); ++i) EXPECT_EQ(stops[i].kind, handles::StopKind::Ordinary) << i;

    const std::size_t n = stops.size();
    const double a = stops[n - 2].position, b = stops[n - 1].position, mid = (a + b) / 2;
    ASSERT_EQ(mid - a, b - mid);  // a tie the nearest stop alone gives to the inner one
    const double y = slide_pt_to_chart_px(*model, spine->at).y;
    drag_handle_move(*drag, std::nextafter(mid, a), y);
    auto writes = drag_handle_writes(*drag);
    ASSERT_EQ(writes.size(), 1u);
    EXPECT_EQ(writes[0].path, "annotations.levelArrows.l.verticalLinePositionIndex");
    EXPECT_EQ(writes[0].value, Json(double(n - 2)));
    drag_handle_move(*drag, mid, y);
    writes = drag_handle_writes(*drag);
    ASSERT_EQ(writes.size(), 1u);
    EXPECT_EQ(writes[0].value, Json(double(n - 1)));
}

}  // namespace
}  // namespace kg::addin::overlay
