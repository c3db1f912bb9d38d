#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "base/unicode_text.h"
#include "src-pptx-com-addin/engine/axis_labels/label_extents.h"
#include "src-pptx-com-addin/engine/axis_labels/label_fit.h"
#include "src-pptx-com-addin/engine/axis_labels/text_fitting.h"
#include "src-pptx-com-addin/engine/style/text_style.h"
#include "src-pptx-com-addin/engine/tests/category_test_documents.h"

namespace kg::chart {
namespace {

using test::category_doc;
using test::context_of;

// A host that makes every character 10 px wide, '.' 1 px and '|' 0 px, at any size.
class GridMeasurer : public text::TextMeasurer {
public:
    Result<double> measure(std::string_view text, const text::FontSpec&) override {
        double px = 0;
        for (char32_t c : decode_utf8(text)) px += c == U'.' ? 1 : c == U'|' ? 0 : 10;
        return px * text::kHostWidthScale * 0.75;
    }
    bool has_font(const text::FontSpec&) override { return true; }
};

struct Fixture {
    ChartContext context;
    GridMeasurer measurer;
    text::TextMetrics metrics() { return {&context, nullptr, &measurer}; }
};

Fixture fixture(const std::string& type, const std::vector<std::string>& labels, Json extra = Json::object()) {
    Json header = Json::array();
    Json row = Json::array({"A"});
    for (const std::string& label : labels) {
        header.push_back(label);
        row.push_back(1);
    }
    return Fixture{context_of(category_doc(type, header, {row}, extra)), {}};
}

Json bottom_labels(Json labels) { return {{"axes", {{"bottom", {{"labels", labels}}}}}}; }

TEST(LabelFit, RotationAngleGrowsWithOverlap) {
    // Two categories on 200 px with the whole slot as budget: spacing 100.
    struct Case {
        std::size_t chars;  // per label
        const char* mechanism;
        LabelFit fit;
    };
    const Case cases[] = {
        {15, "rotation", {LabelFitKind::Rotate, -31}},  // overlap 0.5: -round(0.5^2.5 x 35 + 25)
        {30, "rotation", {LabelFitKind::Rotate, -60}},  // overlap 2 counts as 1
        {10, "rotation", {LabelFitKind::None, 0}},
        {15, "alternating", {LabelFitKind::Alternating, 0}},
        {15, "none", {LabelFitKind::Alternating, 0}},
        {15, nullptr, {LabelFitKind::Alternating, 0}},
    };
    for (const Case& c : cases) {
        Json labels = {{"effectivePaddingFactor", 1}, {"fontSize", 12}};
        if (c.mechanism) labels["fitMechanism"] = c.mechanism;
        Fixture f = fixture("stackedBar", {std::string(c.chars, 'a'), std::string(c.chars, 'b')}, bottom_labels(labels));
        EXPECT_EQ(choose_label_rotation(f.metrics(), 200), c.fit) << c.chars << " " << (c.mechanism ? c.mechanism : "-");
    }
}

TEST(LabelFit, OverlapOfExactlyHalfAPercentStillFits) {
    const Json labels = {{"effectivePaddingFactor", 1}, {"fitMechanism", "rotation"}};
    Fixture f = fixture("stackedBar", {"aaaaaaaaaa", "aaaaaaaaaa."}, bottom_labels(labels));  // 100 and 101 px
    EXPECT_DOUBLE_EQ(category_label_overlap(f.metrics(), 200), 0.005);
    EXPECT_EQ(choose_label_rotation(f.metrics(), 200).kind, LabelFitKind::None);
    EXPECT_EQ(category_label_overlap(fixture("stackedBar", {"aaaaaaaaaaaaaaaa"}).metrics(), 10), 0);
}

TEST(LabelFit, LineChartsUseTheSlotBetweenPositions) {
    // Edge alignment: 3 categories on 200 px are 100 px apart; x 0.99.
    Fixture f = fixture("line", {"aaaaaaaaaa", "aaaaaaaaaa", "aaaaaaaaaa"});
    EXPECT_DOUBLE_EQ(category_label_overlap(f.metrics(), 200), (100 - 99.0) / 99);
}

TEST(LabelFit, VerticalWrapWhenALabelExceedsItsBudget) {
    const Json wrap = bottom_labels({{"fitMechanism", "wrap"}});
    EXPECT_EQ(choose_label_rotation(fixture("stackedBar", {"aaaaaaaaaaa", "b"}, wrap).metrics(), 200).kind,
              LabelFitKind::Wrap);  // 110 px > 99
    EXPECT_EQ(choose_label_rotation(fixture("stackedBar", {"aaaaaaaaa", "b"}, wrap).metrics(), 200).kind,
              LabelFitKind::None);
    EXPECT_EQ(choose_label_rotation(fixture("stackedBar", {}, wrap).metrics(), 200).kind, LabelFitKind::None);
}

TEST(LabelFit, HorizontalChartsWrapOrCut) {
    // Canvas 1000 wide: wrapping starts above 200 px.
    const std::string wide(21, 'a');
    auto fit = [&](Json mechanism, const std::string& label, double canvas_width = 1000) {
        Json labels = Json::object();
        if (!mechanism.is_null()) labels["fitMechanism"] = mechanism;
        Json extra = {{"orientation", "horizontal"},
                      {"canvas", {{"width", canvas_width}}},
                      {"axes", {{"left", {{"id", "domain"}, {"labels", labels}}}, {"bottom", {{"id", "primaryRange"}}}}}};
        return choose_label_rotation(fixture("stackedBar", {label, "b"}, extra).metrics(), 200).kind;
    };
    EXPECT_EQ(fit(nullptr, wide), LabelFitKind::Wrap);
    EXPECT_EQ(fit(3, wide), LabelFitKind::Wrap);
    EXPECT_EQ(fit("wrap", wide), LabelFitKind::Wrap);
    EXPECT_EQ(fit("wrap", std::string(20, 'a')), LabelFitKind::None);
    EXPECT_EQ(fit("none", "b"), LabelFitKind::Cut);
    EXPECT_EQ(fit("alternating", wide), LabelFitKind::None);
    EXPECT_EQ(fit(nullptr, wide, 0), LabelFitKind::None);  // no canvas width: nothing to wrap to
}

TEST(LabelFit, CutLabelsAreDrawnAsTheBandIsSized) {
    // Canvas 800: a 500 px label is cut to at most 400 px; a 300 px one stays.
    const Json extra = {{"orientation", "horizontal"},
                        {"canvas", {{"width", 800}}},
                        {"axes", {{"left", {{"id", "domain"}, {"labels", {{"fitMechanism", "none"}}}}},
                                  {"bottom", {{"id", "primaryRange"}}}}}};
    Fixture f = fixture("stackedBar", {std::string(50, 'a'), std::string(30, 'b')}, extra);
    const LabelFit fit = choose_label_rotation(f.metrics(), 300);
    ASSERT_EQ(fit.kind, LabelFitKind::Cut);
    const std::vector<std::string> first = category_label_lines(f.metrics(), 300, fit, 0);
    EXPECT_EQ(first, (std::vector<std::string>{std::string(39, 'a') + "..."}));  // 390 + 3 px
    EXPECT_EQ(category_label_lines(f.metrics(), 300, fit, 1), (std::vector<std::string>{std::string(30, 'b')}));
    // The room beside the plot is that of the names drawn: cut; whole when
    // they are neither cut nor wrapped.
    EXPECT_DOUBLE_EQ(left_category_label_width(f.metrics(), 400), 393);
    Json whole = extra;
    whole["axes"]["left"]["labels"]["fitMechanism"] = "alternating";
    EXPECT_DOUBLE_EQ(left_category_label_width(fixture("stackedBar", {std::string(50, 'a'), "b"}, whole).metrics(), 400), 500);
}

TEST(LabelFit, LabelLinesWrapAtTheBudget) {
    Fixture f = fixture("stackedBar", {"aaaa bbbb cccc", "x"}, bottom_labels({{"wrapMaxLines", 2.7}}));
    // Slot 100, budget 99: "aaaa bbbb" is 90 px.
    EXPECT_EQ(category_label_lines(f.metrics(), 200, LabelFit{LabelFitKind::Wrap, 0}, 0),
              (std::vector<std::string>{"aaaa bbbb", "cccc"}));
    EXPECT_EQ(category_label_lines(f.metrics(), 200, LabelFit{}, 0), (std::vector<std::string>{"aaaa bbbb cccc"}));
    EXPECT_EQ(category_label_lines(f.metrics(), 100, LabelFit{LabelFitKind::Wrap, 0}, 0),
              (std::vector<std::string>{"aaaa", "bbbb..."}));  // two lines at most
    // A name's own line break starts a line when it wraps (budget 149 px
    // holds "aaaa bbbb cccc" but for the break); set on one line, the break
    // is a space.
    Fixture broken = fixture("stackedBar", {"aaaa\nbbbb cccc", "x"}, bottom_labels({}));
    EXPECT_EQ(category_label_lines(broken.metrics(), 300, LabelFit{LabelFitKind::Wrap, 0}, 0),
              (std::vector<std::string>{"aaaa", "bbbb cccc"}));
    EXPECT_EQ(category_label_lines(broken.metrics(), 300, LabelFit{}, 0), (std::vector<std::string>{"aaaa bbbb cccc"}));
}

// A shown name wraps in the slots up to the shown names beside it: the
// unshown ones between take no room. The narrower side decides, so that two
// shown neighbours never reach past each other; a name shown alone has the
// whole axis, and an unshown one keeps its own slot.
TEST(LabelFit, ShownNamesWrapInTheRoomTheUnshownLeave) {
    // Six categories on 600 px: slots of 100, budgets of 99.
    Fixture f = fixture("stackedBar", {"a", "b", "c", "d", "e", "f"});
    const CategoryLabelOptions labels = category_label_options(f.context);
    struct Case {
        const char* name;
        std::vector<bool> shown;
        std::vector<double> budgets;
    };
    const Case cases[] = {
        {"every name", {}, {99, 99, 99, 99, 99, 99}},
        {"every name flagged", std::vector<bool>(6, true), {99, 99, 99, 99, 99, 99}},
        {"every third", {true, false, false, true, false, false}, {297, 99, 99, 297, 99, 99}},
        // Name 1 has one slot to name 0 on its left, four to name 5 on its right.
        {"uneven", {true, true, false, false, false, true}, {99, 99, 99, 99, 99, 396}},
        {"alone", {false, false, true, false, false, false}, {99, 99, 594, 99, 99, 99}},
        {"none", std::vector<bool>(6, false), {99, 99, 99, 99, 99, 99}},
    };
    for (const Case& c : cases) {
        const std::vector<double> budgets = axis_label_width_budgets(f.context, labels, 600, c.shown);
        ASSERT_EQ(budgets.size(), c.budgets.size()) << c.name;
        for (std::size_t i = 0; i < budgets.size(); ++i) EXPECT_NEAR(budgets[i], c.budgets[i], 1e-9) << c.name << " " << i;
    }

    // "aaaa bbbb cccc" (140 px) on 300 px: two lines in its own slot, one
    // in the three slots its unshown neighbours leave it; the fit wraps
    // only when the name does not fit that room.
    const Json wrap = bottom_labels({{"fitMechanism", "wrap"}});
    Fixture three = fixture("stackedBar", {"aaaa bbbb cccc", "x", "y"}, wrap);
    const std::vector<bool> first_only{true, false, false};
    const std::vector<double> room =
        axis_label_width_budgets(three.context, category_label_options(three.context), 300, first_only);
    const LabelFit wrapped{LabelFitKind::Wrap, 0};
    EXPECT_EQ(category_label_lines(three.metrics(), 300, wrapped, 0), (std::vector<std::string>{"aaaa bbbb", "cccc"}));
    EXPECT_EQ(category_label_lines(three.metrics(), 300, wrapped, 0, room),
              (std::vector<std::string>{"aaaa bbbb cccc"}));
    EXPECT_EQ(choose_label_rotation(three.metrics(), 300).kind, LabelFitKind::Wrap);
    EXPECT_EQ(choose_label_rotation(three.metrics(), 300, first_only).kind, LabelFitKind::None);
}

TEST(LabelFit, StackingOptions) {
    struct Case {
        Json labels;
        std::size_t levels;
        double offset;
    };
    const Case cases[] = {
        {Json::object(), 3, 0},
        {{{"stackingLevels", 1.4}}, 2, 0},
        {{{"stackingLevels", 7}}, 4, 0},
        {{{"stackingLevels", 2.5}}, 3, 0},  // halves away from zero
        {{{"stackingOffset", 0}}, 3, 20},
        {{{"stackingOffset", 14}}, 3, 14},
        {{{"fontSize", 12}}, 3, std::floor(1.1 * 12 * 1.333 + 0.5) * 1.05},
    };
    for (const Case& c : cases) {
        const CategoryLabelOptions options = read_category_label_options(c.labels);
        EXPECT_EQ(options.stacking_levels, c.levels) << c.labels;
        EXPECT_DOUBLE_EQ(options.stacking_offset, c.offset) << c.labels;
    }
    EXPECT_EQ(wrap_max_lines_of({{"wrapMaxLines", 2.7}}), 2u);
    for (const Json& bad : {Json(-1), Json(0), Json("3")}) EXPECT_EQ(wrap_max_lines_of({{"wrapMaxLines", bad}}), 5u);
}

TEST(LabelFit, StaggeredLevelsTakeTheFirstLevelWithRoom) {
    // Four categories on 400 px: centres 50, 150, 250, 350; labels 150 px wide,
    // gap max(0.35 px, 4) = 4 (no font size). Two levels.
    Fixture f = fixture("stackedBar", {std::string(15, 'a'), std::string(15, 'b'), std::string(15, 'c'),
                                       std::string(15, 'd')},
                        bottom_labels({{"stackingLevels", 2}, {"stackingOffset", 14}}));
    const StackedLabels stacked = stack_axis_labels(f.metrics(), 400);
    EXPECT_EQ(stacked.levels, (std::vector<std::size_t>{0, 1, 0, 1}));
    EXPECT_EQ(stacked.level_offset, 14);
    // Wider labels leave no room: each goes to the level that ends first.
    Fixture wide = fixture("stackedBar", {std::string(30, 'a'), std::string(30, 'b'), std::string(30, 'c')},
                           bottom_labels({{"stackingLevels", 2}}));
    EXPECT_EQ(stack_axis_labels(wide.metrics(), 300).levels, (std::vector<std::size_t>{0, 1, 0}));
}

// Names left unshown shape no fit: the shown neighbours on either side of
// one are two slots apart, and neither wraps, turns nor staggers for it.
TEST(LabelFit, UnshownNamesShapeNoFit) {
    const std::vector<bool> middle_unshown{true, false, true};
    const Json rotation = bottom_labels({{"effectivePaddingFactor", 1}, {"fitMechanism", "rotation"}});
    // Three categories on 300 px, budgets 100: the middle name (300 px) would
    // overlap its neighbours by 1.
    Fixture f = fixture("stackedBar", {std::string(10, 'a'), std::string(30, 'b'), std::string(10, 'c')}, rotation);
    EXPECT_EQ(choose_label_rotation(f.metrics(), 300), (LabelFit{LabelFitKind::Rotate, -60}));
    EXPECT_EQ(choose_label_rotation(f.metrics(), 300, middle_unshown), LabelFit{});
    // 250 px names 200 px apart overlap by 0.25: -round(0.25^2.5 x 35 + 25).
    Fixture wide = fixture("stackedBar", {std::string(25, 'a'), "b", std::string(25, 'c')}, rotation);
    EXPECT_DOUBLE_EQ(category_label_overlap(wide.metrics(), 300, middle_unshown), 0.25);
    EXPECT_EQ(choose_label_rotation(wide.metrics(), 300, middle_unshown), (LabelFit{LabelFitKind::Rotate, -26}));

    const Json wrap = bottom_labels({{"fitMechanism", "wrap"}});
    Fixture wrapping = fixture("stackedBar", {"a", std::string(30, 'b'), "c"}, wrap);
    EXPECT_EQ(choose_label_rotation(wrapping.metrics(), 300).kind, LabelFitKind::Wrap);
    EXPECT_EQ(choose_label_rotation(wrapping.metrics(), 300, middle_unshown).kind, LabelFitKind::None);

    // Beside a horizontal plot a name wider than 20 % of the canvas wraps
    // them all, unless it is not shown.
    Fixture sideways = fixture("stackedBar", {"a", std::string(200, 'b'), "c"}, {{"orientation", "horizontal"}});
    EXPECT_EQ(choose_label_rotation(sideways.metrics(), 0).kind, LabelFitKind::Wrap);
    EXPECT_EQ(choose_label_rotation(sideways.metrics(), 0, middle_unshown).kind, LabelFitKind::None);

    // Staggered: a name not shown takes no level, and the next one takes the
    // level it leaves free (centres 50, 150, 250, 350; 150 px names).
    Fixture staggered = fixture("stackedBar", {std::string(15, 'a'), std::string(15, 'b'), std::string(15, 'c'),
                                               std::string(15, 'd')},
                                bottom_labels({{"stackingLevels", 2}}));
    EXPECT_EQ(stack_axis_labels(staggered.metrics(), 400, {true, false, true, true}).levels,
              (std::vector<std::size_t>{0, 0, 0, 1}));
}

TEST(LabelFit, StyleOverrides) {
    const Json options = {{"overrides", {{"byIndex", {{"2", {{"visible", false}}}}}, {"byValue", {{"Q1", {{"fontSize", 9}}}}}}}};
    EXPECT_EQ(style_overrides_for(options, false, 2, "x"), (Json{{"visible", false}}));
    EXPECT_EQ(style_overrides_for(options, true, 0, "Q1"), (Json{{"fontSize", 9}}));
    EXPECT_TRUE(style_overrides_for(options, false, 3, "Q1").is_null());
    EXPECT_TRUE(style_overrides_for(Json(), true, 0, "Q1").is_null());
}

TEST(LabelExtents, HeightAtAnAngle) {
    // fontSize 12: h = 15.996, floor(1.1 h + 0.5) = 18.
    Fixture f = fixture("stackedBar", {std::string(10, 'a'), "b"}, bottom_labels({{"fontSize", 12}}));
    EXPECT_NEAR(category_label_height_at_angle(f.metrics(), 100, {LabelFitKind::Rotate, 45}),
                100 * std::sin(M_PI / 4) + std::cos(M_PI / 4) * 18, 1e-9);
    // Wrapped into at most 2 lines: the box they are drawn in, a 1.2 h step
    // below the first line's round(1.07 h), holds more than 2 x 18.
    Fixture wrap = fixture("stackedBar", {"aaaa bbbb cccc dddd"}, bottom_labels({{"fontSize", 12}, {"wrapMaxLines", 2}}));
    EXPECT_DOUBLE_EQ(category_label_height_at_angle(wrap.metrics(), 100, {LabelFitKind::Wrap, 0}), 1.2 * 15.996 + 17);
    Fixture no_size = fixture("stackedBar", {"aaaa bbbb cccc dddd"}, bottom_labels({{"wrapMaxLines", 2}, {"fontSize", nullptr}}));
    EXPECT_EQ(category_label_height_at_angle(no_size.metrics(), 100, {LabelFitKind::Wrap, 0}), 0);
    // Unfitted labels: the one-line box they are drawn in, the family's line
    // height round(0.9053 h) + round(0.2119 h) = 14 + 3, or a taller height
    // recorded for a text.
    EXPECT_EQ(category_label_height_at_angle(f.metrics(), 100, {}), 17);
    f.context.text_boxes.label_heights[{"a", 160}] = 15;
    EXPECT_EQ(category_label_height_at_angle(f.metrics(), 100, {}), 17);
    f.context.text_boxes.label_heights[{"b", 160}] = 22;
    EXPECT_EQ(category_label_height_at_angle(f.metrics(), 100, {}), 22);
    // At 40 pt the line height is 48 + 11 = 59, where round(1.07 h) is 57.
    Fixture large = fixture("stackedBar", {"a", "b"}, bottom_labels({{"fontSize", 40}}));
    EXPECT_EQ(category_label_height_at_angle(large.metrics(), 100, {}), 59);
}

TEST(LabelExtents, NoCategoriesMeasureASampleText) {
    Fixture f = fixture("stackedBar", {}, bottom_labels({{"fontSize", 12}}));
    EXPECT_NEAR(category_label_height_at_angle(f.metrics(), 100, {LabelFitKind::Rotate, 90}), 100, 1e-9);
}

TEST(LabelExtents, ScatterAxisMeasuresItsRangeEnds) {
    // Points at x 5 and 20: the domain makes room for the circles (20.3 at
    // the top) and its low end is widened down to 0; whole numbers give the
    // texts "0" and "20".
    const Json scatter = Json::parse(R"({"chartType": "scatter",
        "seriesData": [["", "x", "y"], ["p", 5, 1], ["q", 20, 2]],
        "axes": {"bottom": {"id": "primaryRange", "labels": {"fontSize": 12,
            "numberFormat": {"mode": "custom", "customFormat": {"decimalPlaces": 0}}}}}})");
    Fixture f{context_of(scatter), {}};
    // Unrecorded texts take round(1.07 x 16) whatever the fit.
    EXPECT_EQ(category_label_height_at_angle(f.metrics(), 100, {LabelFitKind::Rotate, 45}), 17);
    f.context.text_boxes.label_heights[{"20", 160}] = 25;
    EXPECT_EQ(category_label_height_at_angle(f.metrics(), 100, {}, std::pair{-50.0, 50.0}), 25);
    f.context.text_boxes.label_heights[{"0", 160}] = 30;
    EXPECT_EQ(category_label_height_at_angle(f.metrics(), 100, {LabelFitKind::Wrap, 0}), 30);

    // A single x is widened by max(|x| x 0.1, 1) each way: 0 .. 55.2.
    Json single = scatter;
    single["seriesData"] = Json::parse(R"([["", "x", "y"], ["p", 50, 1]])");
    Fixture one{context_of(single), {}};
    one.context.text_boxes.label_heights[{"55", 160}] = 40;
    one.context.text_boxes.label_heights[{"50", 160}] = 60;
    EXPECT_EQ(category_label_height_at_angle(one.metrics(), 100, {}), 40);
}

TEST(LabelExtents, MekkoLabelKeys) {
    const auto ctx = context_of(category_doc("mekko", {"A", "B"}, {{"S", 1, 1}}));
    EXPECT_EQ(mekko_label_keys(ctx.model), (std::vector<CategoryLabelKey>{{0, "25"}, {1, "75"}}));
    const auto sorted = context_of(category_doc("barMekko", {"A", "B", "C"}, {{"W", 1, 2, 1}, {"S", 1, 3, 2}}));
    // Heights descending: B, C, A.
    EXPECT_EQ(mekko_label_keys(sorted.model), (std::vector<CategoryLabelKey>{{2, "87.5"}, {0, "25"}, {1, "62.5"}}));
    const auto bars = context_of(category_doc("stackedBar", {"A", "B"}, {{"S", 1, 1}}));
    EXPECT_EQ(mekko_label_keys(bars.model), (std::vector<CategoryLabelKey>{{0, "A"}, {1, "B"}}));
}

}  // namespace
}  // namespace kg::chart
