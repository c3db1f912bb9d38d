// Dragging a data label away from its automatic place: the target a
// selected label offers, the offset and automatic place found at the press,
// the snap back, the writes (with the bar series list grown for a series the
// document has no item for) and the document the drag leaves, as the preview
// writes it and as the edit command writes it.
#include <gtest/gtest.h>

#include <cmath>

#include "src-pptx-com-addin/engine/document/default_documents.h"
#include "src-pptx-com-addin/ui-model/commands/edit_command.h"
#include "src-pptx-com-addin/ui-model/overlay/writes/guarded_writes.h"
#include "src-pptx-com-addin/ui-model/overlay/drags/handle_drag.h"
#include "src-pptx-com-addin/ui-model/tests/shown_targets_fixture.h"

namespace kg::addin::overlay {
namespace {

// A default stacked bar chart (two series, three categories) with its data
// labels shown, as a chart drawn at (100, 50) on the slide.
class LabelDrags : public ::testing::Test {
protected:
    void build(const Json& doc) {
        auto built = new_overlay_model("c1", doc.dump(), 100, 50);
        ASSERT_TRUE(built.ok());
        model = std::make_shared<OverlayModel>(std::move(*built));
    }
    static Json labelled() {
        Json doc = *chart::default_document_for_type("stackedBar");
        doc["annotations"]["dataLabels"]["visible"] = Json::array({true, true});
        return doc;
    }
    void SetUp() override { build(labelled()); }
    const OverlayElement* element(const std::vector<OverlayElement>& elements, std::string_view id) const {
        for (const OverlayElement& e : elements)
            if (e.id == id) return &e;
        return nullptr;
    }
    // The label's box origin in chart pixels.
    OverlayPoint origin(const Json& document, std::string_view id) {
        auto built = new_overlay_model("c1", document.dump(), 100, 50);
        EXPECT_TRUE(built.ok());
        const OverlayElement* e = built.ok() ? element(built->elements, id) : nullptr;
        EXPECT_NE(e, nullptr) << id;
        return e ? slide_pt_to_chart_px(*model, {e->x, e->y}) : OverlayPoint{};
    }
    // A press in the middle of the label's target.
    std::optional<HandleDrag> press(std::string_view id, OverlayPoint* at = nullptr) {
        const auto targets = label_targets(*model, {std::string(id)});
        EXPECT_EQ(targets.size(), 1u) << id;
        if (targets.size() != 1) return std::nullopt;
        const OverlayPoint p = slide_pt_to_chart_px(*model, target_anchor_point(targets[0]));
        if (at) *at = p;
        return begin_drag(*model, targets[0], p.x, p.y);
    }
    std::shared_ptr<OverlayModel> model;
};

TEST_F(LabelDrags, OnlyASelectedMovableLabelOffersATarget) {
    ASSERT_NE(element(model->elements, "dataLabel-0-1"), nullptr);
    const auto targets = label_targets(*model, {"dataLabel-0-1"});
    ASSERT_EQ(targets.size(), 1u);
    const auto& t = std::get<LabelTarget>(targets[0]);
    const OverlayElement& e = *element(model->elements, "dataLabel-0-1");
    EXPECT_EQ(t.box, (chart::Rect{e.x, e.y, e.width, e.height}));
    EXPECT_EQ(t.element_id, "dataLabel-0-1");
    // The label is the first target the selection shows.
    const auto all = shown_handle_targets(*model, "dataLabel-0-1");
    ASSERT_FALSE(all.empty());
    EXPECT_TRUE(std::holds_alternative<LabelTarget>(all[0]));
    struct Case {
        std::vector<std::string> selected;
        std::size_t count;
    } cases[] = {
        {{}, 0},
        {{"segment-0-1"}, 0},        // a bar is no label
        {{"dataLabel-9-9"}, 0},      // not drawn
        {{"legend"}, 0},
        {{"dataLabel-0-0", "dataLabel-2-1"}, 2},
    };
    for (const Case& c : cases) EXPECT_EQ(label_targets(*model, c.selected).size(), c.count) << c.selected.size();
}

// A default chart has no series items: the drag writes the list grown to
// the label's series first, then exactly the label's offset, and the edit
// leaves the same document as the preview.
TEST_F(LabelDrags, ALabelDraggedOnADefaultChartWritesItsOffsetIntoAGrownSeriesList) {
    ASSERT_EQ(model->document["bar"]["series"], Json::array());
    OverlayPoint at;
    auto drag = press("dataLabel-0-1", &at);
    ASSERT_TRUE(drag);
    EXPECT_EQ(drag_handle_kind_name(*drag), "label_placement");
    EXPECT_EQ(drag_handle_readout(*drag), "Automatic position");
    EXPECT_TRUE(drag_handle_writes(*drag).empty()) << "not moved";
    const OverlayPoint start = handle_drag_anchor(*drag);
    ASSERT_TRUE(drag_handle_move(*drag, at.x + 30, at.y - 20));
    EXPECT_EQ(handle_drag_anchor(*drag), (OverlayPoint{start.x + 30, start.y - 20}));
    EXPECT_EQ(drag_handle_readout(*drag), "x +30 px, y -20 px");
    // Kept as fractions of the plot, so that the offset scales with it.
    const chart::Rect plot = model->layout->plot_frame();
    const Json ratios{{"dxRatio", 30 / plot.width}, {"dyRatio", -20 / plot.height}};
    const auto writes = drag_handle_writes(*drag);
    ASSERT_EQ(writes.size(), 2u);
    EXPECT_EQ(writes[0], (DocumentWrite{"bar.series", Json::parse("[{}, {}]")}));
    EXPECT_EQ(writes[1].path, "bar.series.1.overrides.0.dataLabel.manualPlacement");
    EXPECT_EQ(writes[1].value, ratios);

    const Json preview = apply_drag_writes_to_document(*drag, model->document);
    Json expected = model->document;
    expected["bar"]["series"] = Json::array({Json::object(), {{"overrides", {{"0", {{"dataLabel", {{"manualPlacement", ratios}}}}}}}}});
    EXPECT_EQ(preview, expected);
    Json edited = model->document;
    std::vector<EditCommand> children;
    for (const DocumentWrite& w : writes) children.push_back(make_change_property_command(w.path, w.value));
    apply_edit_command(edited, make_composite_command(std::move(children)));
    EXPECT_EQ(edited, expected);
    // The chart draws the label where the drag left it.
    const OverlayPoint moved = origin(preview, "dataLabel-0-1");
    EXPECT_NEAR(moved.x, start.x + 30, 1e-6);
    EXPECT_NEAR(moved.y, start.y - 20, 1e-6);
}

// A chart resized: a label dragged there keeps its offset as the same
// fractions of the new plot; one a stored document holds in pixels keeps
// its pixels.
TEST_F(LabelDrags, AResizedChartScalesADraggedOffsetAndKeepsStoredPixels) {
    OverlayPoint at;
    auto drag = press("dataLabel-0-1", &at);
    ASSERT_TRUE(drag);
    ASSERT_TRUE(drag_handle_move(*drag, at.x + 30, at.y - 20));
    const chart::Rect plot = model->layout->plot_frame();
    const auto resized = [](Json doc) {
        doc["canvas"] = {{"width", 1200}, {"height", 600}};
        return doc;
    };
    const Json plain = resized(model->document);
    auto built = new_overlay_model("c1", plain.dump(), 100, 50);
    ASSERT_TRUE(built.ok());
    const chart::Rect wider = built->layout->plot_frame();
    ASSERT_GT(wider.width, plot.width * 1.3);
    ASSERT_GT(wider.height, plot.height * 1.2);
    const OverlayPoint automatic = origin(plain, "dataLabel-0-1");
    Json pixels = model->document;
    ASSERT_FALSE(write_label_placement(pixels, "bar.series.1.overrides.0.dataLabel.manualPlacement",
                                       Json::parse(R"({"dx": 30, "dy": -20})")));
    struct Case {
        const char* form;
        Json document;
        double dx, dy;
    } cases[] = {
        {"dragged", apply_drag_writes_to_document(*drag, model->document), 30 * wider.width / plot.width,
         -20 * wider.height / plot.height},
        {"stored pixels", pixels, 30, -20},
    };
    for (const Case& c : cases) {
        const OverlayPoint moved = origin(resized(c.document), "dataLabel-0-1");
        EXPECT_NEAR(moved.x - automatic.x, c.dx, 1e-6) << c.form;
        EXPECT_NEAR(moved.y - automatic.y, c.dy, 1e-6) << c.form;
    }
}

TEST_F(LabelDrags, ALabelDroppedNearItsAutomaticPlaceSnapsBack) {
    struct Case {
        double dx, dy;
        const char* readout;
        bool writes;
    } cases[] = {
        {9, 9, "Automatic position", false},   // 12.7 px away: within the snap
        {14, 0, "Automatic position", false},
        {10, 10, "x +10 px, y +10 px", true},  // 14.1 px
        {15, 0, "x +15 px, y 0 px", true},
        {-3, 40, "x -3 px, y +40 px", true},
    };
    for (const Case& c : cases) {
        OverlayPoint at;
        auto drag = press("dataLabel-1-0", &at);
        ASSERT_TRUE(drag);
        drag_handle_move(*drag, at.x + c.dx, at.y + c.dy);
        EXPECT_EQ(drag_handle_readout(*drag), c.readout) << c.dx << "," << c.dy;
        EXPECT_EQ(!drag_handle_writes(*drag).empty(), c.writes) << c.dx << "," << c.dy;
    }
}

// A label already moved: the offset at the press comes from its ratios (of
// the plot) or pixels, the automatic place from a copy at a zero offset, and
// a drop near that place writes null.
TEST_F(LabelDrags, AMovedLabelStartsFromItsOffsetAndGoesBackToAutomatic) {
    const OverlayPoint automatic = origin(model->document, "dataLabel-2-0");
    const chart::Rect plot = model->layout->plot_frame();
    struct Case {
        const char* placement;
        double dx, dy;
    } cases[] = {
        {R"({"dx": 12, "dy": 30})", 12, 30},
        {R"({"dxRatio": 0.1})", 0.1 * plot.width, 0},
        {R"({"dxRatio": 0.05, "dyRatio": -0.1, "dx": 99, "dy": 99})", 0.05 * plot.width, -0.1 * plot.height},
    };
    for (const Case& c : cases) {
        Json doc = labelled();
        ASSERT_FALSE(write_label_placement(doc, "bar.series.0.overrides.2.dataLabel.manualPlacement",
                                           Json::parse(c.placement)));
        build(doc);
        OverlayPoint at;
        auto drag = press("dataLabel-2-0", &at);
        ASSERT_TRUE(drag) << c.placement;
        const auto& label = std::get<LabelDrag>(drag->state).label;
        EXPECT_TRUE(label.start_manual);
        EXPECT_NEAR(label.start_dx, c.dx, 1e-9) << c.placement;
        EXPECT_NEAR(label.start_dy, c.dy, 1e-9) << c.placement;
        EXPECT_NEAR(label.automatic_x, automatic.x, 1e-6) << c.placement;
        EXPECT_NEAR(label.automatic_y, automatic.y, 1e-6) << c.placement;
        // Back onto the automatic place: the placement is reset.
        const OverlayPoint now = handle_drag_anchor(*drag);
        drag_handle_move(*drag, at.x + automatic.x - now.x + 2, at.y + automatic.y - now.y);
        EXPECT_EQ(drag_handle_writes(*drag),
                  (std::vector<DocumentWrite>{{"bar.series.0.overrides.2.dataLabel.manualPlacement", nullptr}}));
    }
}

// A total label keeps its place under the totals' overrides: no series
// list to grow.
TEST_F(LabelDrags, ATotalLabelWritesItsOwnOverride) {
    OverlayPoint at;
    auto drag = press("totalLabel-1", &at);
    ASSERT_TRUE(drag);
    drag_handle_move(*drag, at.x, at.y - 30);
    const chart::Rect plot = model->layout->plot_frame();
    EXPECT_EQ(drag_handle_writes(*drag),
              (std::vector<DocumentWrite>{{"annotations.totals.overrides.1.manualPlacement",
                                           Json{{"dxRatio", 0.0}, {"dyRatio", -30 / plot.height}}}}));
    const OverlayPoint start = handle_drag_anchor(*drag);
    const OverlayPoint moved = origin(apply_drag_writes_to_document(*drag, model->document), "totalLabel-1");
    EXPECT_NEAR(moved.y, start.y, 1e-6);
}

TEST(LabelDragSeriesList, GrownOnlyForABarLabelOfASeriesWithoutAnItem) {
    struct Case {
        const char* document;
        const char* path;
        std::optional<const char*> grown;
    } cases[] = {
        {R"({"bar": {"series": []}})", "bar.series.1.overrides.0.dataLabel.manualPlacement", "[{}, {}]"},
        {R"({"bar": {"series": [{"a": 1}]}})", "bar.series.2.overrides.0.dataLabel.manualPlacement",
         R"([{"a": 1}, {}, {}])"},
        {R"({"bar": {"series": [{}, {}]}})", "bar.series.1.overrides.0.dataLabel.manualPlacement", std::nullopt},
        {R"({"bar": {"series": []}})", "bar.series.999.overrides.0.dataLabel.manualPlacement", "grown to 1000"},
        {R"({"bar": {"series": []}})", "bar.series.1000.overrides.0.dataLabel.manualPlacement", std::nullopt},
        {R"({"bar": {}})", "bar.series.0.overrides.0.dataLabel.manualPlacement", std::nullopt},
        {R"({"bar": {"series": []}})", "bar.series.0.overrides.0.dataLabel.textLabel", std::nullopt},
        {R"({"line": {}})", "line.dataLabels.overrides.1.0.manualPlacement", std::nullopt},
    };
    for (const Case& c : cases) {
        const auto grown = grown_bar_series(Json::parse(c.document), c.path);
        ASSERT_EQ(grown.has_value(), c.grown.has_value()) << c.path;
        if (!grown) continue;
        if (std::string_view(*c.grown) == "grown to 1000") {
            EXPECT_EQ(grown->size(), 1000u);
            continue;
        }
        EXPECT_EQ(*grown, Json::parse(*c.grown)) << c.path;
    }
}

// A label whose placement cannot be written, or that a copy of the
// document no longer draws, offers no drag.
TEST_F(LabelDrags, ALabelThatCannotBePlacedStartsNoDrag) {
    struct Case {
        const char* name;
        void (*change)(Json&);
    } cases[] = {
        {"no series list to hold the override", [](Json& d) { d["bar"].erase("series"); }},
        {"labels switched off in the document", [](Json& d) {
             d["annotations"]["dataLabels"]["visible"] = Json::array({false, false});
         }},
    };
    for (const Case& c : cases) {
        build(labelled());
        c.change(model->document);  // the drawn elements stay those of the labelled chart
        const auto targets = label_targets(*model, {"dataLabel-0-0"});
        ASSERT_EQ(targets.size(), 1u) << c.name;
        const OverlayPoint p = slide_pt_to_chart_px(*model, target_anchor_point(targets[0]));
        EXPECT_FALSE(begin_drag(*model, targets[0], p.x, p.y)) << c.name;
    }
}

}  // namespace
}  // namespace kg::addin::overlay
