#include <gtest/gtest.h>

#include "src-pptx-com-addin/src/overlay/overlay_state.h"
#include "src-pptx-com-addin/ui-model/overlay/pointer/pointer_selection.h"

namespace kg::addin {
namespace {

using Ids = std::vector<std::string>;

overlay::OverlayElement click_mark(std::string id, std::uint8_t kind, std::optional<std::uint32_t> series = std::nullopt,
                                   std::optional<std::uint32_t> column = std::nullopt) {
    overlay::OverlayElement e;
    e.id = std::move(id);
    e.kind = kind;
    e.series_index = series;
    e.column_index = column;
    return e;
}

// A stacked bar chart of two series over three columns, its legend (frame
// and parts), a title and the value axis on the left; each element in a
// box of its own along a row (the frame around them all).
std::vector<overlay::OverlayElement> click_chart_elements() {
    std::vector<overlay::OverlayElement> out;
    for (std::uint32_t c = 0; c < 3; ++c)
        for (std::uint32_t s = 0; s < 2; ++s)
            out.push_back(click_mark("segment-" + std::to_string(c) + "-" + std::to_string(s), 1, s, c));
    out.push_back(click_mark("legend", 2));
    for (std::uint32_t s = 0; s < 2; ++s) {
        out.push_back(click_mark("legendIcon-" + std::to_string(s), 2));
        out.push_back(click_mark("legendText-" + std::to_string(s), 2));
    }
    out.push_back(click_mark("title", 2));
    out.push_back(click_mark("axisLine-left", 4));
    out.push_back(click_mark("tickMark-left-0", 4));
    out.push_back(click_mark("tickMark-left-1", 4));
    out.push_back(click_mark("plotArea", 0));
    out.push_back(click_mark("frame", 0));
    return out;
}

std::vector<overlay::OverlayElement> click_chart() {
    std::vector<overlay::OverlayElement> out = click_chart_elements();
    for (std::size_t i = 0; i < out.size(); ++i) {
        out[i].x = 20.0 * double(i) + 5;
        out[i].y = 5;
        out[i].width = out[i].height = 10;
    }
    out.back().x = out.back().y = 0;
    out.back().width = 20.0 * double(out.size()) + 10;
    out.back().height = 20;
    return out;
}

// The controller's model of `chart` over those elements (a column chart,
// its value axis on the left), one pixel per point, with `start` (of its own chart or another) selected.
overlay::OverlayController click_controller(const char* chart, const std::optional<OverlaySelection>& start) {
    auto model = std::make_shared<overlay::OverlayModel>();
    model->chart_id = chart;
    model->elements = click_chart();
    model->document = Json{{"chartType", "stackedBar"}, {"seriesData", Json::parse(R"([["", "A", "B"], ["S", 1, 2]])")}};
    overlay::OverlayController c;
    c.model = model;
    c.enabled = true;
    c.placement.box = overlay::PixelHitBox{0, 0, 1000, 1000};
    c.placement.view.engaged = true;
    if (start) c.selection = overlay::ControllerSelection{start->chart_ref, overlay_selection_model_spec(*start)};
    return c;
}

// A press on the middle of the element `id` through the controller's
// element selection, as the overlay window's press makes its record.
std::optional<OverlaySelection> press_on(overlay::OverlayController& c, const std::string& id, bool ctrl, bool shift) {
    const auto& elements = c.model->elements;
    const auto e = std::find_if(elements.begin(), elements.end(), [&](const overlay::OverlayElement& x) { return x.id == id; });
    EXPECT_NE(e, elements.end()) << id;
    if (e == elements.end()) return std::nullopt;
    const std::int32_t x = std::int32_t(e->x + e->width / 2), y = std::int32_t(e->y + (e->id == "frame" ? 2 : e->height / 2));
    (void)overlay::select_element_at_pointer(c, x, y, (ctrl ? overlay::kCtrl : 0u) | (shift ? overlay::kShift : 0u));
    return overlay_selection_of_press(c, c.model->chart_id, !ctrl && !shift);
}

struct ClickStep {
    const char* id;
    bool ctrl = false, shift = false;
    std::optional<std::string> element = std::nullopt;  // none: nothing left selected
    Ids acting = {};                                    // what the toolbar, drags and Delete act on
    Ids outlined = {};                                  // empty: as `acting`
};

// The ids the overlay's paint list outlines for the controller's selection.
Ids outlined_ids(const overlay::OverlayController& c) {
    Ids ids;
    for (const overlay::OverlayElement* e : overlay::current_selection_elements(c)) ids.push_back(e->id);
    return ids;
}

void run_clicks(const char* name, const std::vector<ClickStep>& steps, const char* chart = "c1",
                std::optional<OverlaySelection> start = std::nullopt) {
    overlay::OverlayController c = click_controller(chart, start);
    for (const ClickStep& step : steps) {
        const std::optional<OverlaySelection> sel = press_on(c, step.id, step.ctrl, step.shift);
        const std::string where = std::string(name) + ": " + step.id;
        ASSERT_EQ(sel.has_value(), step.element.has_value()) << where;
        if (!sel) continue;
        EXPECT_EQ(sel->chart_ref, chart) << where;
        EXPECT_EQ(sel->element, *step.element) << where;
        EXPECT_EQ(sel->ids(), step.acting) << where;
        EXPECT_EQ(outlined_ids(c), step.outlined.empty() ? step.acting : step.outlined) << where;
    }
}

TEST(OverlaySelectionClicks, PlainClicksWalkTheLegendAndPickWholeAxes) {
    const Ids legend_all = {"legend", "legendIcon-0", "legendText-0", "legendIcon-1", "legendText-1"};
    run_clicks("legend walk", {
        {"legendText-1", false, false, "legend", {"legend"}, legend_all},
        {"legendText-1", false, false, "legendText-1", {"legendText-0", "legendText-1"}},
        {"legendText-1", false, false, "legendText-1", {"legendText-1"}},
        // From one text to an icon: that icon alone.
        {"legendIcon-0", false, false, "legendIcon-0", {"legendIcon-0"}},
        // With an icon selected another icon picks its series.
        {"legendIcon-1", false, false, "legendIcon-1", {"segment-0-1", "segment-1-1", "segment-2-1", "legendIcon-1"}},
    });
    run_clicks("axis and chart", {
        // A whole axis: outlined whole, acting as its line.
        {"tickMark-left-1", false, false, "axisLine-left", {"axisLine-left"},
         {"axisLine-left", "tickMark-left-0", "tickMark-left-1"}},
        {"title", false, false, "title", {"title"}},
        {"plotArea", false, false, "plotArea", {"plotArea"}},
        {"frame", false, false, std::nullopt},
    });
    // The legend's frame alone stands for the legend, as the toolbar reads it.
    run_clicks("legend frame", {{"legend", false, false, "legend", {"legend"}, legend_all}});
}

TEST(OverlaySelectionClicks, CtrlTogglesAndShiftExtends) {
    run_clicks("toggle", {
        {"segment-0-0", false, false, "segment-0-0", {"segment-0-0"}},
        {"segment-1-0", true, false, "segment-1-0", {"segment-0-0", "segment-1-0"}},
        // Taken out: the last one left stands for the selection.
        {"segment-1-0", true, false, "segment-0-0", {"segment-0-0"}},
        {"segment-0-0", true, false, std::nullopt},
    });
    run_clicks("other family", {
        {"segment-0-0", false, false, "segment-0-0", {"segment-0-0"}},
        {"title", true, false, "title", {"title"}},  // replaces, is not added
    });
    run_clicks("extend", {
        {"segment-0-0", false, false, "segment-0-0", {"segment-0-0"}},
        // The block of the grid between the two bars.
        {"segment-2-1", false, true, "segment-2-1",
         {"segment-0-0", "segment-0-1", "segment-1-0", "segment-1-1", "segment-2-0", "segment-2-1"}},
        // A second Shift-click ranges from the same start again.
        {"segment-1-0", false, true, "segment-1-0", {"segment-0-0", "segment-1-0"}},
    });
    run_clicks("legend series added", {
        {"legendIcon-0", false, false, "legend", {"legend"},
         {"legend", "legendIcon-0", "legendText-0", "legendIcon-1", "legendText-1"}},
        {"legendIcon-0", false, false, "legendIcon-0", {"legendIcon-0", "legendIcon-1"}},
        {"legendIcon-0", false, false, "legendIcon-0", {"segment-0-0", "segment-1-0", "segment-2-0", "legendIcon-0"}},
        {"legendIcon-1", false, true, "legendIcon-1",
         {"segment-0-0", "segment-1-0", "segment-2-0", "legendIcon-0", "segment-0-1", "segment-1-1", "segment-2-1",
          "legendIcon-1"}},
    });
    // Another chart's selection, or the plot area, is not added to.
    run_clicks("another chart", {{"segment-0-1", true, false, "segment-0-1", {"segment-0-1"}}}, "c2",
               OverlaySelection{"c1", "segment-0-0"});
    run_clicks("plot area", {{"title", true, false, "title", {"title"}}}, "c1", OverlaySelection{"c1", "plotArea"});
    // A selection other code made of ids is toggled like one a click made.
    run_clicks("picked ids", {{"segment-0-1", true, false, "segment-0-1", {"segment-0-0", "segment-0-1"}}}, "c1",
               OverlaySelection{"c1", "segment-0-0"});
}

TEST(OverlaySelectionClicks, ExpandGrowsBySeriesThenEverySeries) {
    overlay::OverlayController c = click_controller("c1", std::nullopt);
    const std::optional<OverlaySelection> sel = press_on(c, "segment-1-0", false, false);
    ASSERT_TRUE(sel);
    std::optional<OverlaySelection> grown = expand_overlay_selection(c, *sel);
    ASSERT_TRUE(grown);
    EXPECT_EQ(grown->element, "segment-1-0");
    EXPECT_EQ(grown->ids(), (Ids{"segment-0-0", "segment-1-0", "segment-2-0"}));
    grown = expand_overlay_selection(c, *grown);
    ASSERT_TRUE(grown);
    EXPECT_EQ(grown->ids(), (Ids{"segment-0-0", "segment-1-0", "segment-2-0", "segment-0-1", "segment-1-1", "segment-2-1"}));
    // Every series selected has no bigger step.
    EXPECT_FALSE(expand_overlay_selection(c, *grown));
    // The title has nothing more of its kind; the plot area does not grow.
    for (const char* id : {"title", "plotArea"}) {
        const std::optional<OverlaySelection> one = press_on(c, id, false, false);
        ASSERT_TRUE(one) << id;
        EXPECT_FALSE(expand_overlay_selection(c, *one)) << id;
        EXPECT_EQ(one->ids(), Ids{id});
    }
}

}  // namespace
}  // namespace kg::addin
