// Leadlines of labels moved by the free-label placement.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "src-pptx-com-addin/engine/leadlines/build_leadlines.h"
#include "src-pptx-com-addin/engine/model/chart_context.h"
#include "src-pptx-com-addin/engine/model/chart_model.h"

namespace kg::chart {
namespace {

// Chart with one series and one category on a 600 x 300 canvas. The tests take from it only the
// leadline options, since the label geometry is passed to build_leadlines directly.
ChartContext bar_context(const Json& annotations = Json::object()) {
    Json doc = {{"chartType", "stackedBar"},
                {"canvas", {{"width", 600}, {"height", 300}}},
                {"seriesData", Json::array({Json::array({"", "C0"}), Json::array({"A", 1})})}};
    // An empty object leaves the key out altogether, so the default call covers a document without
    // any annotations.
    if (!annotations.empty()) doc["annotations"] = annotations;
    auto model = build_chart_model(doc);
    EXPECT_TRUE(model);
    return ChartContext{std::move(*model), {}};
}

Json data_label_options(Json leadline) { return {{"dataLabels", {{"leadline", std::move(leadline)}}}}; }

// A bar from (100, 100) to (140, 200) whose label wants its centre, 30 x 14 px.
LabelRequest bar_request() {
    LabelRequest r;
    // Edges run left, top, right, bottom, which puts the centre at (120, 150), the same point as
    // the anchor. Tests tell the two ends apart by y: 100 is the box's top edge, 150 the anchor.
    r.anchor_box = LabelBox{100, 100, 140, 200};
    r.anchor = {120, 150};
    r.width = 30;
    r.height = 14;
    return r;
}

// Series comes before category in the arguments, while the id strings used here put the category
// first: "dataLabel-0-1" goes with series 1, category 0.
DrawElement label_element(std::string id, std::uint32_t series, std::uint32_t category) {
    DrawElement e;
    e.id = std::move(id);
    e.kind = ElementKind::DataLabel;
    e.series = series;
    e.category = category;
    return e;
}

// Runs one label through the three parallel lists. `placed` is the label's centre after placement,
// so with a height of 14 a label at y 60 has its bottom at 67.
std::vector<DrawElement> lines_for(const ChartContext& ctx, LabelPoint placed, const LabelRequest& request,
                                   const LeadlineDefaults& defaults = {}, bool totals = false) {
    return build_leadlines(ctx, totals, defaults, {request}, {placed}, {label_element("dataLabel-0-1", 1, 0)});
}

TEST(LeadlinesBuild, LabelMovedAboveItsBar) {
    const auto lines = lines_for(bar_context(), {120, 60}, bar_request());
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].id, "leadline-dataLabel-0-1");
    EXPECT_EQ(lines[0].kind, ElementKind::Line);
    EXPECT_EQ(lines[0].series, 1u);
    EXPECT_EQ(lines[0].category, 0u);
    // From the label's bottom (7 px below its centre), 12 px down, to the
    // top edge of the bar nearest to the label.
    using P = PathCommand;
    // Pixels times 0.75 give points. The y values are 60 + 7 = 67, then 67 + 12 = 79, then the box
    // top at 100; x stays at 120 because label and bar share a centre line.
    EXPECT_EQ(lines[0].path, (std::vector<P>{P::move_to(120 * 0.75, 67 * 0.75), P::line_to(120 * 0.75, 79 * 0.75),
                                             P::line_to(120 * 0.75, 100 * 0.75)}));
}

TEST(LeadlinesBuild, WhichLabelsGetALine) {
    struct Case {
        const char* name;
        Json leadline;
        LabelPoint placed;
        bool has_box;
        std::size_t lines;
    };
    // Rows with a minLength of 0 rule out length as the cause, leaving the mode and the box to
    // decide. In the last row the line from y 67 to 100 is 33 px, under the 40 asked for. Only the
    // boolean false switches lines off, not the text "false".
    const Case cases[] = {
        {"moved away", Json::object(), {120, 60}, true, 1},
        {"no anchor box", Json::object(), {120, 60}, false, 0},
        {"enabled false", {{"enabled", false}}, {120, 60}, true, 0},
        {"enabled as text", {{"enabled", "false"}}, {120, 60}, true, 1},
        {"mode never", {{"mode", "never"}}, {120, 60}, true, 0},
        // Left inside its bar: no line unless always.
        {"inside the box", {{"minLength", 0}}, {110, 120}, true, 0},
        {"inside the box, always", {{"mode", "always"}, {"minLength", 0}}, {110, 120}, true, 1},
        {"on the anchor, always", {{"mode", "always"}, {"minLength", 0}}, {120, 150}, true, 1},
        {"on the anchor, always, no box", {{"mode", "always"}, {"minLength", 0}}, {120, 150}, false, 0},
        {"too short", {{"minLength", 40}}, {120, 60}, true, 0},
    };
    for (const Case& c : cases) {
        LabelRequest request = bar_request();
        // The anchor point stays set, so these rows show that a point alone gives no line, even in
        // mode "always".
        if (!c.has_box) request.anchor_box.reset();
        EXPECT_EQ(lines_for(bar_context(data_label_options(c.leadline)), c.placed, request).size(), c.lines)
            << c.name;
    }
}

TEST(LeadlinesBuild, OptionsAndCallerDefaults) {
    // attachTo "anchor" ends on the anchor point; any other text on the box border.
    for (const auto& [attach, end_y] : {std::pair{"anchor", 150.0}, std::pair{"geometry", 100.0},
                                        std::pair{"middle", 100.0}}) {
        // The caller's default here is to end on the anchor, so the two cases ending at y 100 also
        // show that any text in the document overrides it.
        const auto lines = lines_for(bar_context(data_label_options({{"attachTo", attach}})), {120, 60},
                                     bar_request(), LeadlineDefaults{18, true, "auto"});
        ASSERT_EQ(lines.size(), 1u) << attach;
        EXPECT_EQ(lines[0].path->back(), PathCommand::line_to(120 * 0.75, end_y * 0.75)) << attach;
    }
    // Without a text attachTo the caller's default decides.
    const auto to_anchor =
        lines_for(bar_context(data_label_options({{"attachTo", 1}})), {120, 60}, bar_request(), {18, true, "auto"});
    ASSERT_EQ(to_anchor.size(), 1u);
    // The number 1 is not text, so the caller's true applies and the line runs on to y 150 instead
    // of stopping at the box top.
    EXPECT_EQ(to_anchor[0].path->back(), PathCommand::line_to(120 * 0.75, 150 * 0.75));

    // A minLength that is not a number falls back to the caller's 100 px.
    EXPECT_TRUE(lines_for(bar_context(data_label_options({{"minLength", "20"}})), {120, 60}, bar_request(),
                          {100, false, "auto"})
                    .empty());
    // A numeric 20 replaces the caller's 100, and the 33 px line is long enough for it.
    EXPECT_EQ(lines_for(bar_context(data_label_options({{"minLength", 20}})), {120, 60}, bar_request(),
                        {100, false, "auto"})
                  .size(),
              1u);

    // The route: the document's text, else the caller's.
    const auto routed = lines_for(bar_context(), {120, 60}, bar_request(), {18, false, "horizontal-first"});
    ASSERT_EQ(routed.size(), 1u);
    // The first 12 px now go sideways from the label's bottom: 120 + 12 = 132, with y still 67.
    EXPECT_EQ((*routed[0].path)[1], PathCommand::line_to(132 * 0.75, 67 * 0.75));
    const auto own_route = lines_for(bar_context(data_label_options({{"route", "auto"}})), {120, 60},
                                     bar_request(), {18, false, "horizontal-first"});
    // The document's "auto" wins over the caller's route, so the first step goes down to 79 again.
    EXPECT_EQ((*own_route[0].path)[1], PathCommand::line_to(120 * 0.75, 79 * 0.75));
}

TEST(LeadlinesBuild, TotalsReadTheirOwnOptions) {
    const Json annotations = {{"dataLabels", {{"leadline", {{"enabled", false}}}}},
                              {"totals", {{"leadline", {{"color", "#000000"}, {"opacity", 1}}}}}};
    const ChartContext ctx = bar_context(annotations);
    // The same context gives no line for data labels and one for totals, so neither kind may read
    // the other's options.
    EXPECT_TRUE(lines_for(ctx, {120, 60}, bar_request()).empty());
    const auto totals = lines_for(ctx, {120, 60}, bar_request(), {}, true);
    ASSERT_EQ(totals.size(), 1u);
    EXPECT_EQ(totals[0].stroke, (PaletteColor{"#000000", 0, 0}));
}

TEST(LeadlinesBuild, ParallelLists) {
    const ChartContext ctx = bar_context();
    LabelRequest second = bar_request();
    // A second bar 100 px to the right of the first, with its anchor again at its centre; the
    // label, request and placement at one index belong together.
    second.anchor_box = LabelBox{200, 100, 240, 200};
    second.anchor = {220, 150};
    const std::vector<LabelRequest> requests = {bar_request(), second};
    const std::vector<DrawElement> elements = {label_element("dataLabel-0-0", 0, 0),
                                               label_element("dataLabel-1-0", 0, 1)};
    // Both labels moved up: two lines, in label order.
    const auto both = build_leadlines(ctx, false, {}, requests, {{120, 60}, {220, 60}}, elements);
    ASSERT_EQ(both.size(), 2u);
    EXPECT_EQ(both[0].id, "leadline-dataLabel-0-0");
    EXPECT_EQ(both[1].id, "leadline-dataLabel-1-0");
    EXPECT_EQ(both[1].category, 1u);
    // The shortest list bounds the walk.
    EXPECT_EQ(build_leadlines(ctx, false, {}, requests, {{120, 60}}, elements).size(), 1u);
    // Two requests and two placements still give nothing without label elements, which supply each
    // line's id, series and category.
    EXPECT_TRUE(build_leadlines(ctx, false, {}, requests, {{120, 60}, {220, 60}}, {}).empty());
    // A request whose box is unordered gets no line.
    std::vector<LabelRequest> unordered = requests;
    // Left 140 lies beyond right 100. Only this label is skipped; the second one still gets its
    // line.
    unordered[0].anchor_box = LabelBox{140, 100, 100, 200};
    EXPECT_EQ(build_leadlines(ctx, false, {}, unordered, {{120, 60}, {220, 60}}, elements).size(), 1u);
}

}  // namespace
}  // namespace kg::chart
