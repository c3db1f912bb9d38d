// Moving a chart's text box and changing its width by its edges.
#include <gtest/gtest.h>

#include "src-pptx-com-addin/engine/document/default_documents.h"
#include "src-pptx-com-addin/ui-model/overlay/model/handle_builders.h"
#include "src-pptx-com-addin/ui-model/overlay/drags/handle_drag.h"
#include "src-pptx-com-addin/ui-model/overlay/drags/text_box_drags.h"

namespace kg::addin::overlay {
namespace {

Json doc_with(Json entry) {
    Json doc = Json::object();
    doc["multilines"] = Json::array({Json{{"id", "other"}}, std::move(entry)});
    return doc;
}

// Plot at (50, 20), 400 × 200; the chart 400 × 300.
const TextBoxFrame kFrame{50, 20, 400, 200, 400, 300};

TEST(TextBoxMove, APlotBoxMovesInPlotFractionsAndStaysFivePixelsInside) {
    const Json doc = doc_with({{"id", "t"}, {"leftXPercentage", 0.1}, {"topYPercentage", 0.2}});
    // The box is 20 × 10 and the pointer starts at (100, 100); steps are measured from there.
    auto d = build_text_box_move(doc, "t", kFrame, 20, 10, 100, 100);
    ASSERT_TRUE(d);
    EXPECT_EQ(d->index, 1u);
    EXPECT_FALSE(d->full_chart);
    EXPECT_TRUE(text_box_move_step(*d, 200, 100));
    EXPECT_DOUBLE_EQ(d->fx, 0.1 + 0.25);  // 100 px of a 400 px plot
    // Only the x fraction changed: only leftXPercentage is written.
    EXPECT_EQ(text_box_move_writes(*d), (std::vector<DocumentWrite>{{"multilines.1.leftXPercentage", d->fx}}));
    // The same pointer position again changes nothing, so the step reports false.
    EXPECT_FALSE(text_box_move_step(*d, 200, 100));
    // Less than 0.001 of the frame writes nothing.
    auto small = build_text_box_move(doc, "t", kFrame, 20, 10, 100, 100);
    // 0.3 / 400 = 0.00075 and 0.1 / 200 = 0.0005, both under the limit.
    text_box_move_step(*small, 100.3, 100.1);
    EXPECT_TRUE(text_box_move_writes(*small).empty());
}

TEST(TextBoxMove, AFullChartBoxIsKeptBetweenTheMargins) {
    struct Case {
        double box_width, pointer_x, left_px;
    } cases[] = {
        {300, 10000, 95},   // 400 - 300 - 5
        {300, -10000, 5},
        {395, 10000, 5},    // wider than the chart less 10: stays at 5
    };
    for (const Case& c : cases) {
        // The start is 0.0125 × 400 = 5 px, already on the left margin.
        const Json doc = doc_with({{"id", "t"}, {"leftXPercentage", 0.0125}, {"topYPercentage", 0.5},
                                   {"positionRelativeTo", "fullChart"}});
        auto d = build_text_box_move(doc, "t", kFrame, c.box_width, 10, 0, 0);
        ASSERT_TRUE(d && d->full_chart);
        text_box_move_step(*d, c.pointer_x, 0);
        // The fraction is of the chart's width of 400 here, not of the plot. For the box of 395
        // the right limit would be 400 - 395 - 5 = 0, so the left margin of 5 takes precedence.
        EXPECT_DOUBLE_EQ(d->fx * 400, c.left_px) << c.box_width << " " << c.pointer_x;
    }
}

TEST(TextBoxWidth, EdgesKeepFiftyPixelsTheLeftOneDropsTheStep) {
    const Json doc = doc_with({{"id", "t"}, {"leftXPercentage", 0.5}, {"topYPercentage", 0.5}, {"width", 100}});
    auto right = build_text_box_width(doc, "t", false, kFrame, 300);
    ASSERT_TRUE(right);
    EXPECT_TRUE(text_box_width_step(*right, 200));  // -100: stops at 50
    EXPECT_EQ(right->width, 50);
    // The width is already held at 50, so moving further in is no change.
    EXPECT_FALSE(text_box_width_step(*right, 190));
    auto left = build_text_box_width(doc, "t", true, kFrame, 100);
    EXPECT_TRUE(text_box_width_step(*left, 140));  // narrower by 40, moved right by 40 / 400
    EXPECT_EQ(left->width, 60);
    // The right edge stays put: 40 px less width goes with 40 / 400 = 0.1 more on the left, from
    // 0.5 to 0.6.
    EXPECT_DOUBLE_EQ(left->left, 0.6);
    // From the start at 100 this would be 100 - 60 = 40 px. The whole step is ignored, so width
    // and position keep their last matching values.
    EXPECT_FALSE(text_box_width_step(*left, 160));  // 40 would be too narrow: dropped, not clamped
    EXPECT_EQ(left->width, 60);
    // A drag of the left edge writes two values, since the width alone would move the right edge.
    EXPECT_EQ(text_box_width_writes(*left), (std::vector<DocumentWrite>{{"multilines.1.width", 60.0},
                                                                        {"multilines.1.leftXPercentage", 0.6}}));
    // Without a width it starts at 720; half a pixel writes nothing.
    const Json plain = doc_with({{"id", "t"}, {"leftXPercentage", 0.5}});
    auto wide = build_text_box_width(plain, "t", false, kFrame, 0);
    ASSERT_TRUE(wide);
    EXPECT_EQ(wide->start_width, 720);
    text_box_width_step(*wide, 0.5);
    EXPECT_TRUE(text_box_width_writes(*wide).empty());
    // A fraction that is text starts no drag of either kind.
    const Json text = doc_with({{"id", "t"}, {"leftXPercentage", "0.5"}, {"topYPercentage", 0.5}});
    EXPECT_FALSE(build_text_box_width(text, "t", false, kFrame, 0));
    EXPECT_FALSE(build_text_box_move(text, "t", kFrame, 1, 1, 0, 0));
    // An unknown id gives no drag, so callers have to check the result before use.
    EXPECT_FALSE(build_text_box_move(doc, "missing", kFrame, 1, 1, 0, 0));
}

TEST(TextBoxHandles, EveryBoxMovesTheSelectedOneAlsoOffersItsEdges) {
    Json doc = *chart::default_document_for_type("stackedBar");
    // Replaces the list, so the chart has exactly this one box and the handle counts below are
    // exact.
    doc["multilines"] = Json::array({Json{{"id", "n1"}, {"text", "Note"}, {"leftXPercentage", 0.2},
                                          {"topYPercentage", 0.1}, {"width", 120}}});
    auto built = new_overlay_model("c1", doc.dump(), 100, 50);
    ASSERT_TRUE(built.ok());
    const OverlayModel& model = *built;
    ASSERT_EQ(text_box_handles(model, {}).size(), 1u);
    // The selection uses the element id with its textBox- prefix, while the target's box_id is the
    // bare n1.
    const auto targets = text_box_handles(model, {"textBox-n1"});
    ASSERT_EQ(targets.size(), 3u);
    // The edges come before the body, which matters wherever a list is searched for its first hit.
    // Index 0 is the left edge, 1 the right edge and 2 the body.
    EXPECT_TRUE(std::get<TextBoxWidthTarget>(targets[0]).left);
    const auto& body = std::get<TextBoxMoveTarget>(targets[2]);
    EXPECT_EQ(body.box_id, "n1");
    // Targets are in slide points and drags in chart pixels, so the grab point, 2 points inside
    // the corner, is converted first.
    const OverlayPoint at = slide_pt_to_chart_px(model, {body.box.x + 2, body.box.y + 2});
    auto drag = begin_drag(model, targets[2], at.x, at.y);
    ASSERT_TRUE(drag);
    EXPECT_EQ(drag_handle_kind_name(*drag), "text_box_move");
    EXPECT_EQ(drag_handle_readout(*drag), std::nullopt);
    const chart::Rect plot = model.layout->plot_frame();
    // A tenth of the plot's width adds 0.1 to the fraction, from 0.2 to 0.3, whatever size the
    // plot has.
    ASSERT_TRUE(drag_handle_move(*drag, at.x + plot.width / 10, at.y));
    const Json after = apply_drag_writes_to_document(*drag, model.document);
    EXPECT_NEAR(after["multilines"][0]["leftXPercentage"].get<double>(), 0.3, 1e-9);
    // The drag starts at (0, 0), away from the edge itself: only the distance moved counts, so 30
    // px turn 120 into 150.
    auto width = begin_drag(model, targets[1], 0, 0);
    ASSERT_TRUE(width);
    drag_handle_move(*width, 30, 0);
    EXPECT_EQ(drag_handle_readout(*width), "Width 150 px");
    EXPECT_EQ(apply_drag_writes_to_document(*width, model.document)["multilines"][0]["width"], Json(150.0));
}

}  // namespace
}  // namespace kg::addin::overlay
