// Restyling of seed elements: segments, labels, titles and text boxes.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "src-pptx-com-addin/engine/model/chart_context.h"
#include "src-pptx-com-addin/engine/series/seed_restyle.h"
#include "src-pptx-com-addin/engine/tests/category_test_documents.h"

namespace kg::chart {
namespace {

// A seed segment "seg:{s}:{c}" of 30 x 40 points at (x, y).
DrawElement seed_segment(std::uint32_t s, std::uint32_t c, double x = 0, double y = 0, double h = 40) {
    // Seeds are already in points, unlike the px of the options. The id puts the series before the
    // category, while a restyled id has the category first: "seg:1:0" becomes "segment-0-1".
    DrawElement e;
    e.id = "seg:" + std::to_string(s) + ":" + std::to_string(c);
    e.kind = ElementKind::Segment;
    e.series = s;
    e.category = c;
    e.x = x;
    e.y = y;
    e.width = 30;
    e.height = h;
    return e;
}

// Only kind and id are set; a test adds the side, key, bounds or text that its case depends on.
DrawElement seed_element(ElementKind kind, std::string id) {
    DrawElement e;
    e.kind = kind;
    e.id = std::move(id);
    return e;
}

std::vector<DrawElement> restyled(const Json& doc, std::vector<DrawElement> seed,
                                  const std::vector<FreeTextBox>& boxes = {}) {
    // Both ctx and metrics must stay alive through the restyle call, since the metrics point at
    // ctx.
    const ChartContext ctx = test::context_of(doc);
    const text::TextMetrics metrics{&ctx, nullptr, nullptr};
    std::vector<DrawElement> out;
    // The result is a new list that may be shorter or longer than the seed: elements can be
    // dropped, and labels can bring backgrounds and leadlines with them. Tests check sizes or ids
    // before relying on an index.
    restyle_seed_elements(ctx, metrics, boxes, std::move(seed), out);
    return out;
}

TEST(SeriesRestyleSegments, RoundedEndsOnTheOutermostSegment) {
    struct Case {
        const char* type;
        Json extra;
        std::vector<Json> rows;
        // (series, category) -> expected side, none for no rounding
        std::vector<std::tuple<std::uint32_t, std::uint32_t, std::optional<Side>>> expected;
    };
    // 8 px, so the expected radius is 6 points.
    const Json corner{{"bar", {{"cornerRadius", 8}}}};
    Json horizontal = corner;
    horizontal["orientation"] = "horizontal";
    Json reversed = corner;
    reversed["bar"]["reverseStackOrder"] = true;
    // Positive and negative values form separate stacks, each with its own outer end: in category
    // 1 of the first case A rounds at the top and B, at -2, at the bottom. A zero value is passed
    // over, so in category 2 the end belongs to A. In the 100% chart the -4 of B still ends at the
    // top. Clustered bars round each on their own.
    const Case cases[] = {
        {"stackedBar", corner, {{"A", 3, 3, 3}, {"B", 4, -2, 0}},
         {{0, 0, std::nullopt}, {1, 0, Side::Top}, {0, 1, Side::Top}, {1, 1, Side::Bottom},
          {0, 2, Side::Top}, {1, 2, std::nullopt}}},
        {"stackedBar", reversed, {{"A", 3, 3, 3}, {"B", 4, -2, 0}},
         {{0, 0, Side::Top}, {1, 0, std::nullopt}}},
        {"stackedBar", horizontal, {{"A", 3, 3, 3}, {"B", 4, -2, 0}},
         {{1, 0, Side::Right}, {1, 1, Side::Left}}},
        {"stackedBar100", corner, {{"A", 3, 3, 3}, {"B", -4, 0, 0}},
         {{0, 0, std::nullopt}, {1, 0, Side::Top}, {0, 1, Side::Top}, {1, 1, std::nullopt}}},
        {"clusteredBar", corner, {{"A", 3, -3, 0}},
         {{0, 0, Side::Top}, {0, 1, Side::Bottom}, {0, 2, std::nullopt}}},
        {"stackedBar", Json::object(), {{"A", 3, 3, 3}}, {{0, 0, std::nullopt}}},
    };
    for (const Case& c : cases) {
        std::vector<DrawElement> seed;
        // All seeds get the same box, so the expected sides can only come from the values in the
        // document, not from the geometry.
        for (const auto& [s, cat, side] : c.expected) seed.push_back(seed_segment(s, cat));
        const auto out = restyled(test::category_doc(c.type, test::numbered_labels(3), c.rows, c.extra), seed);
        ASSERT_EQ(out.size(), c.expected.size());
        for (std::size_t i = 0; i < out.size(); ++i) {
            const auto& [s, cat, side] = c.expected[i];
            EXPECT_EQ(out[i].id, "segment-" + std::to_string(cat) + "-" + std::to_string(s));
            EXPECT_EQ(out[i].rounded_end, side) << c.type << " " << c.extra << " " << out[i].id;
            // The 30 x 40 box allows up to 15 points, so the cap does not touch the 6. A segment
            // without rounding must also have its radius at 0.
            EXPECT_EQ(out[i].rounded_end_radius, side ? 6.0 : 0.0) << c.type << " " << out[i].id;
        }
    }
    // The radius is capped at half the shorter side.
    auto thin = seed_segment(0, 0);
    // Half of 4 is 2, below the 6 points asked for.
    thin.height = 4;
    const auto capped = restyled(test::category_doc("clusteredBar", test::numbered_labels(1), {{"A", 3}}, corner), {thin});
    EXPECT_EQ(capped[0].rounded_end_radius, 2.0);
}

TEST(SeriesRestyleSegments, BarFillsAndStrokes) {
    // The three stroke lists are indexed by series. A cell's override sits under the series' entry
    // in "series", keyed by the category as text, so "1" here means series 0 in category 1.
    Json extra{{"legend", {{"colors", {"#1E90FF", "#8B0000"}}}},
               {"bar",
                {{"seriesStrokes", {"#000000", 7}},
                 {"seriesStrokeWidths", {2}},
                 {"seriesStrokeDashArrays", {"4,2"}},
                 {"series", {{{"overrides", {{"1", {{"stroke", "#ff4500"}, {"strokeWidth", 4}}}}}}}}}}};
    const auto out = restyled(test::category_doc("stackedBar", test::numbered_labels(2), {{"A", 1, 2}, {"B", 3, 4}}, extra),
                              {seed_segment(0, 0), seed_segment(0, 1), seed_segment(1, 0)});
    EXPECT_EQ(out[0].fill->color, "#1E90FF");
    EXPECT_EQ(out[0].stroke->color, "#000000");
    EXPECT_EQ(out[0].stroke_width, 1.5);
    // "4,2" over a width of 2 px: dashes are kept as multiples of the stroke width.
    EXPECT_EQ(out[0].dash, (std::vector<double>{2, 1}));
    EXPECT_EQ(out[1].stroke->color, "#FF4500");  // the cell's override
    // 4 px x 0.75; the override replaces both colour and width of the series.
    EXPECT_EQ(out[1].stroke_width, 3.0);
    EXPECT_EQ(out[2].fill->color, "#8B0000");
    // The 7 is an entry that exists, so it does not fall back to a default colour.
    EXPECT_FALSE(out[2].stroke);  // a stroke entry that is no text

    // Mekko: "#ffffff" by default, 1 px.
    const auto mekko = restyled(test::category_doc("mekko", test::numbered_labels(2), {{"A", 1, 2}}), {seed_segment(0, 1)});
    EXPECT_EQ(mekko[0].id, "segment-1-0");
    EXPECT_EQ(mekko[0].stroke->color, "#FFFFFF");
    EXPECT_EQ(mekko[0].stroke_width, 0.75);
    EXPECT_FALSE(mekko[0].rounded_end);
}

TEST(SeriesRestyleSegments, AnOutlineNeverCoversTheWholeBar) {
    // 1,000 categories make bars of about half a point: a 0.75 pt outline
    // centred on their edges would hide the fill entirely.
    DrawElement thin = seed_segment(0, 0);
    thin.width = 0.5;
    // Here the height of 1 point is the short side, where the bar before it is short in width;
    // both directions have to limit the outline.
    DrawElement flat = seed_segment(0, 1, 0, 0, 1);
    DrawElement zero = seed_segment(0, 2, 0, 0, 0);
    const auto out = restyled(test::category_doc("stackedBar", test::numbered_labels(3), {{"A", 1, 2, 3}}),
                              {thin, flat, zero, seed_segment(0, 3)});
    ASSERT_TRUE(out[0].stroke);
    EXPECT_EQ(out[0].stroke_width, 0.25);  // half the bar's width
    EXPECT_EQ(out[1].stroke_width, 0.5);   // half its height
    // Half of a zero height would be 0 and wipe out the outline, so a bar without height is exempt
    // from the limit.
    EXPECT_EQ(out[2].stroke_width, 0.75);  // nothing to keep in view
    EXPECT_EQ(out[3].stroke_width, 0.75);  // a wide bar keeps the full outline
}

TEST(SeriesRestyleSegments, WaterfallStrokesNeedLength) {
    // Waterfall overrides are keyed by category first and series second, the reverse of the bar
    // options. The entry "1" / "0" is meant for series 0 in category 1.
    Json extra{{"waterfall", {{"overrides", {{"1", {{"0", {{"stroke", "#ff4500"}, {"strokeWidth", 2}}}}}}}}}};
    DrawElement total = seed_segment(0, 0, 0, 0, 40);
    // A total bar belongs to no series. With the category cleared as well, the number in its id is
    // the only place left to read the 3 from.
    total.series.reset();
    total.category.reset();
    total.id = "seg:3:total";
    const auto out = restyled(test::category_doc("waterfall", test::numbered_labels(4), {{"A", 10, 5, -3, 2}}, extra),
                              {seed_segment(0, 0, 0, 0, 1.5), seed_segment(0, 0, 0, 0, 40), seed_segment(0, 1), total});
    // 1.5 points are 2 px: too short for an outline, while the same segment at 40 points gets one.
    EXPECT_FALSE(out[0].stroke);  // 2 px tall
    EXPECT_EQ(out[1].stroke->color, "#FFFFFF");
    // The waterfall default is 0.5 px, thinner than the 1 px of bars and Mekko.
    EXPECT_EQ(out[1].stroke_width, 0.375);
    EXPECT_EQ(out[2].stroke->color, "#FF4500");
    EXPECT_EQ(out[2].stroke_width, 1.5);
    EXPECT_EQ(out[3].id, "segment-3-total");
    // Recovered from "seg:3:total", as the seed had no category.
    EXPECT_EQ(out[3].category, 3u);
    // A total takes this grey rather than a series colour.
    EXPECT_EQ(out[3].fill->color, "#808080");
}

TEST(SeriesRestyleSegments, WaterfallSeriesEntriesKeyedByIndexAndTotal) {
    // An entry that is there decides even when it is of another type; a
    // segment's own stroke of another type means no stroke.
    Json waterfall;
    // Unlike the lists of bar charts, these are objects keyed by the series index as text, or by
    // "total". A key that is absent and a key with an unusable value lead to different results
    // below.
    waterfall["seriesStrokes"] = {{"total", "#00ff00"}, {"1", 7}};
    waterfall["seriesStrokeWidths"] = {{"total", "x"}};
    // Category 2, series 0: the segment's own entry, which is a number instead of a colour.
    waterfall["overrides"]["2"]["0"]["stroke"] = 5;
    const Json extra{{"waterfall", waterfall}};
    // This total keeps its category and an ordinary id, "seg:0:3". Having no series is enough to
    // make it a total, as the restyled id "segment-3-total" shows.
    DrawElement total = seed_segment(0, 3);
    total.series.reset();
    const auto out = restyled(test::category_doc("waterfall", test::numbered_labels(4), {{"A", 10, 5, -3, 2}, {"B", 1, 2, 3, 4}}, extra),
                              {seed_segment(0, 0), seed_segment(1, 0), total, seed_segment(0, 2)});
    EXPECT_EQ(out[0].stroke->color, "#FFFFFF");  // no entry for series 0: white, 0.5 px
    EXPECT_EQ(out[0].stroke_width, 0.375);
    // Series 1 has an entry, the 7, so the white default is not used and the outline is left off.
    EXPECT_FALSE(out[1].stroke);
    EXPECT_EQ(out[2].id, "segment-3-total");
    EXPECT_EQ(out[2].stroke->color, "#00FF00");
    // The fallback depends on the cause: no width entry gives 0.5 px, an entry of the wrong type 1
    // px = 0.75 points.
    EXPECT_EQ(out[2].stroke_width, 0.75);  // an entry that is no number: 1 px
    EXPECT_FALSE(out[3].stroke);
}

TEST(SeriesRestyleLabels, TotalLabelBackground) {
    const auto labels = test::numbered_labels(1);
    const std::vector<Json> rows{{"A", 1}};
    // Without a backgroundColor the label has no fill at all, not a white one.
    EXPECT_FALSE(restyled(test::category_doc("stackedBar", labels, rows), {seed_element(ElementKind::TotalLabel, "totalLabel-0")})[0].fill);
    Json rgba{{"annotations", {{"totals", {{"backgroundColor", "rgba(255,0,0,0.5)"}}}}}};
    const auto out = restyled(test::category_doc("stackedBar", labels, rows, rgba), {seed_element(ElementKind::TotalLabel, "totalLabel-0")});
    EXPECT_EQ(out[0].fill->color, "#FF0000");
    // The alpha of 0.5 is not used unchanged: the resulting opacity is three quarters of it.
    EXPECT_EQ(out[0].fill_opacity, 0.375);
    // 2 px x 0.75.
    EXPECT_EQ(out[0].corner_radius, 1.5);
}

TEST(SeriesRestyleLabels, DataLabelBackgroundsAndLeadlines) {
    // The bar spans x 0 ... 30, y 0 ... 40 points.
    const auto label = [](double x, double y) {
        DrawElement e = seed_element(ElementKind::DataLabel, "dataLabel-0-0");
        e.series = 0;
        e.category = 0;
        e.x = x;
        e.y = y;
        e.width = 10;
        e.height = 8;
        // The seed label brings a fill so that the test can follow it: it must leave the label,
        // and outside the bar it turns up on a separate background element.
        e.fill = PaletteColor{"#FFFFFF", 0, 0};
        return e;
    };
    const Json on{{"annotations", {{"dataLabels", {{"leadline", {{"enabled", true}}}}}}}};
    // The text "true" does not count as true, so this document must behave as if leadlines were
    // off.
    const Json text_on{{"annotations", {{"dataLabels", {{"leadline", {{"enabled", "true"}}}}}}}};
    const auto doc = [](const Json& extra) {
        return test::category_doc("stackedBar", test::numbered_labels(1), {{"A", 1}}, extra);
    };
    struct Case {
        const char* name;
        Json extra;
        double x, y;
        std::vector<std::string> ids;
    };
    // What matters is the gap between label and bar. The bar ends at x 30, so a label at 37.5 is
    // 7.5 points away and one at 45 is 15 away; only the second passes 13.5 and gets a leadline.
    // Above the bar the label ends at y -2, a gap of 2: a background but no line. Inside the bar
    // neither is added.
    const Case cases[] = {
        {"inside the bar", on, 10, 10, {"segment-0-0", "dataLabel-0-0"}},
        {"above the bar", on, 10, -10, {"segment-0-0", "dataLabelBackground-0-0", "dataLabel-0-0"}},
        {"7.5 pt right: shorter than 13.5 pt", on, 37.5, 10, {"segment-0-0", "dataLabelBackground-0-0", "dataLabel-0-0"}},
        {"15 pt right", on, 45, 10, {"segment-0-0", "dataLabelBackground-0-0", "leadline-0-0", "dataLabel-0-0"}},
        {"15 pt right, enabled as a text", text_on, 45, 10, {"segment-0-0", "dataLabelBackground-0-0", "dataLabel-0-0"}},
    };
    for (const Case& c : cases) {
        const auto out = restyled(doc(c.extra), {seed_segment(0, 0), label(c.x, c.y)});
        std::vector<std::string> ids;
        for (const DrawElement& e : out) ids.push_back(e.id);
        EXPECT_EQ(ids, c.ids) << c.name;
        // The label is last in each case, after its background and leadline, and has lost its fill
        // even where no background was made.
        EXPECT_FALSE(out.back().fill) << c.name;
    }
    const auto lead = restyled(doc(on), {seed_segment(0, 0), label(45, 10)});
    const DrawElement& line = lead[2];
    // The line runs level from the middle of the bar's right edge, (30, 20), to the label's left
    // edge at 45. Its y follows the bar's middle and not the label's, which would be 14.
    EXPECT_EQ((std::vector<double>{line.x, line.y, line.width, line.height}), (std::vector<double>{30, 20, 15, 0}));
    EXPECT_EQ(line.stroke->color, "#666666");
    // 0.85 px x 0.75.
    EXPECT_EQ(line.stroke_width, 0.6375);
    EXPECT_EQ(lead[1].fill->color, "#FFFFFF");

    // A waterfall total's label finds its total bar; without a segment a
    // label is kept as it is (fill taken off all the same).
    DrawElement total_bar = seed_segment(0, 2, 0, 0);
    total_bar.id = "seg:2:total";
    total_bar.series.reset();
    DrawElement total_label = label(10, -10);
    // Bar and label carry neither a common series nor a category on the label, so the pair is
    // matched through the 2 and "total" in both ids.
    total_label.id = "dataLabel-2-total";
    total_label.series.reset();
    total_label.category.reset();
    const auto totals = restyled(test::category_doc("waterfall", test::numbered_labels(3), {{"A", 1, 2, 3}}),
                                 {total_bar, total_label});
    EXPECT_EQ(totals[1].id, "dataLabelBackground-2-total");
    const auto alone = restyled(doc(on), {label(10, -10)});
    ASSERT_EQ(alone.size(), 1u);
    EXPECT_FALSE(alone[0].fill);
}

TEST(SeriesRestyleLabels, AxisLabelCategoriesAndIdNumbers) {
    struct Case {
        const char* id;
        std::optional<std::uint32_t> category;
    };
    // What follows "axisLabel-bottom-" must be a whole number that fits 32 bits without sign. A
    // leading plus is accepted, but a minus, trailing letters, a plus without digits or nothing at
    // all give no category. 4294967295 is the largest value that fits, and one more is refused.
    const Case cases[] = {{"axisLabel-bottom-3", 3},  {"axisLabel-bottom-+4", 4}, {"axisLabel-bottom-", std::nullopt},
                          {"axisLabel-bottom-+", std::nullopt}, {"axisLabel-bottom--1", std::nullopt},
                          {"axisLabel-bottom-4294967295", 4294967295u},
                          {"axisLabel-bottom-4294967296", std::nullopt}, {"axisLabel-bottom-2a", std::nullopt}};
    for (const Case& c : cases) {
        DrawElement e = seed_element(ElementKind::AxisLabel, c.id);
        e.side = Side::Bottom;
        // A preset 9 shows that the id decides: the old category is replaced, and cleared when the
        // id has no usable number.
        e.category = 9;
        const auto out = restyled(test::category_doc("stackedBar", test::numbered_labels(1), {{"A", 1}}), {e});
        EXPECT_EQ(out[0].category, c.category) << c.id;
    }
    // A left label of this vertical chart gets no category, although its id ends in a number too.
    DrawElement left = seed_element(ElementKind::AxisLabel, "axisLabel-left-3");
    left.side = Side::Left;
    EXPECT_FALSE(restyled(test::category_doc("stackedBar", test::numbered_labels(1), {{"A", 1}}), {left})[0].category);
}

TEST(SeriesRestyleTexts, TitlesTextBoxesAndDroppedElements) {
    Json extra{{"title", {{"text", "<div>Sales</div><div>2024</div>"}, {"fontSize", 20}, {"fontWeight", "bold"}}},
               {"multilines", {{{"id", "n1"}, {"fontSize", 9}, {"textAlign", "right"}}}}};
    DrawElement title = seed_element(ElementKind::Title, "title");
    DrawElement subtitle = seed_element(ElementKind::Subtitle, "subtitle");
    subtitle.text = TextStyle{};
    subtitle.text->text = "kept";
    // The key links the seed with both the option entry "n1" and the measured box of that name.
    // The seed with key "n2" has neither and is dropped, as is the annotation.
    DrawElement box = seed_element(ElementKind::TextBox, "textbox:n1");
    box.key = "n1";
    DrawElement orphan = seed_element(ElementKind::TextBox, "textbox:n2");
    orphan.key = "n2";
    DrawElement marker = seed_element(ElementKind::LegendItem, "legendMarker-0");
    // Legend marks are seeded hidden here, and the restyle has to turn them visible again.
    marker.visible = 0;
    DrawElement legend_line = seed_element(ElementKind::Line, "legendLine-0");
    legend_line.visible = 0;
    // The rectangle is in px. Its height of 10 is too small for the text on purpose of the check
    // below: the result takes its height from the lines.
    const std::vector<FreeTextBox> boxes{{"n1", {"one two three four five six seven eight nine ten"}, {100, 50, 60, 10}}};
    const auto out = restyled(test::category_doc("stackedBar", test::numbered_labels(1), {{"A", 1}}, extra),
                              {title, subtitle, seed_element(ElementKind::Annotation, "annotation:x"), box, orphan,
                               marker, legend_line},
                              boxes);
    std::vector<std::string> ids;
    for (const DrawElement& e : out) ids.push_back(e.id);
    EXPECT_EQ(ids, (std::vector<std::string>{"title", "subtitle", "textBox-n1", "legendMarker-0", "legendLine-0"}));

    EXPECT_EQ(out[0].text->text, "Sales\n2024");
    // Font sizes are already in points and are not multiplied by 0.75.
    EXPECT_EQ(out[0].text->font_size, 20.0);
    EXPECT_TRUE(out[0].text->bold);
    EXPECT_EQ(out[0].text->align, "left");
    // The seed had no text, so the wrap width comes from the restyle; its exact size is left open
    // here.
    ASSERT_TRUE(out[0].text->wrap_width);
    EXPECT_GT(*out[0].text->wrap_width, 0);
    // A subtitle's text passes through, where the title's is rebuilt from the options.
    EXPECT_EQ(out[1].text->text, "kept");

    const DrawElement& text_box = out[2];
    EXPECT_EQ((std::vector<double>{text_box.x, text_box.y, text_box.width}), (std::vector<double>{75, 37.5, 45}));
    EXPECT_EQ(text_box.text->align, "right");
    // 12 px text in a 60 px box: several lines of floor(0.5 + 12 x 15 / 11) = 16 px.
    const std::size_t line_count = static_cast<std::size_t>(std::count(text_box.text->text.begin(), text_box.text->text.end(), '\n')) + 1;
    EXPECT_GT(line_count, 1u);
    // Each line is 16 px, or 12 points, so four lines would make a box 48 points tall.
    EXPECT_EQ(text_box.height, 16.0 * static_cast<double>(line_count) * 0.75);
    EXPECT_EQ(out[3].visible, 1);
    EXPECT_EQ(out[4].visible, 1);
}

}  // namespace
}  // namespace kg::chart
