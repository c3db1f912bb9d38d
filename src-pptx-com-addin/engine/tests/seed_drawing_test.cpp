/*
 * Builds whole chart layouts from JSON documents and checks the seed drawing made from them: which
 * elements it holds, in which order, and with what geometry. A document becomes a chart model,
 * then a context, then settled paddings, and the finished layout is handed to the seed builder.
 * The layout works in pixels and the drawing in points, so expected values are layout values times
 * 0.75. Most expectations are read back from the same layout instead of being written as numbers.
 * A few tests call the smaller steps directly, such as the leadline renaming and the label width
 * tables.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "src-pptx-com-addin/engine/tests/layout_test_support.h"
#include "src-pptx-com-addin/engine/build/build_layout.h"
#include "src-pptx-com-addin/engine/details/chart_details.h"
#include "src-pptx-com-addin/engine/document/default_documents.h"
#include "src-pptx-com-addin/engine/layout/cartesian_layout.h"
#include "src-pptx-com-addin/engine/layout/chart_paddings.h"
#include "src-pptx-com-addin/engine/layout/element_frames.h"
#include "src-pptx-com-addin/engine/seed/seed_drawing.h"
#include "src-pptx-com-addin/engine/size_key/size_key_placement.h"
#include "src-pptx-com-addin/engine/text/default_oracle.h"

namespace kg::chart {
namespace {

using testing::measured_chart_paddings;

// A layout assembled as the layout driver assembles it: the chart model, its
// measured texts and the settled paddings.
ChartLayout seed_layout_of(const Json& document) {
    std::optional<ChartModel> model = build_chart_model(document);
    // EXPECT does not stop the function, so a failed model is replaced below by an empty one
    // instead of dereferencing an empty optional.
    EXPECT_TRUE(model) << document.dump();
    ChartContext context{model ? std::move(*model) : ChartModel{}, {}};
    // The paddings are measured while the context is still a local, because the next line moves it
    // into the layout.
    ChartPaddings paddings = measured_chart_paddings(context);
    ChartLayout layout{std::move(context)};
    layout.paddings = std::move(paddings);
    // Runs last, once the layout holds both the context and the paddings.
    settle_value_scales(layout);
    return layout;
}

// The type must be one that has a default document, since the optional is dereferenced directly.
Json default_of(std::string_view type) { return *default_document_for_type(type); }

ChartDrawing seed_of(const Json& document) {
    const ChartLayout layout = seed_layout_of(document);
    return build_seed_drawing("chart-1", layout, nullptr, nullptr);
}

std::vector<std::string> seed_ids(const ChartDrawing& drawing) {
    std::vector<std::string> ids;
    for (const DrawElement& e : drawing.elements) ids.push_back(e.id);
    return ids;
}

// The ids of the structural elements: those before the chart details, which
// follow them exactly as the details builder gives them.
std::vector<std::string> seed_structure_ids(const ChartDrawing& drawing, const ChartLayout& layout) {
    // The details are built again here with metrics that carry only the context. The layout must
    // therefore come from the same document as the drawing, though it may be a separate build of
    // it.
    text::TextMetrics metrics;
    metrics.context = &layout.context;
    std::vector<std::string> details;
    for (const DrawElement& e : build_chart_details(layout, metrics)) details.push_back(e.id);
    std::vector<std::string> ids = seed_ids(drawing);
    EXPECT_GE(ids.size(), details.size());
    // Without this return a drawing shorter than its details would put the start of the tail
    // before the beginning of the vector, as EXPECT_GE only records the failure.
    if (ids.size() < details.size()) return ids;
    const std::vector<std::string> tail(ids.end() - static_cast<std::ptrdiff_t>(details.size()), ids.end());
    EXPECT_EQ(tail, details);
    ids.resize(ids.size() - details.size());
    return ids;
}

TEST(SeedDrawing, BarChartStartsWithThePlotAreaThenBlocksThenSegments) {
    Json document = default_of("stackedBar");
    document["title"]["visible"] = true;
    document["title"]["text"] = "<b>Sales</b> by quarter";
    // Row 0 and column 0 of the series data hold the names, so [2][2] is the second series at the
    // second category.
    document["seriesData"][2][2] = 0;  // series 1 at category 1: an empty segment stays, hidden
    const ChartDrawing drawing = seed_of(document);
    const ChartLayout layout = seed_layout_of(document);
    EXPECT_EQ(drawing.generator, "engine-seed (E8 port)");
    EXPECT_EQ(drawing.id, "chart-1");
    // An 800 x 450 px canvas in points: 800 x 0.75 = 600 and 450 x 0.75 = 337.5.
    EXPECT_EQ(drawing.width, 600);
    EXPECT_EQ(drawing.height, 337.5);
    // Segment ids read seg:category:series. The category is the outer loop, so both series of a
    // category stand together and e[5] and e[6] below are the two segments of category 1.
    EXPECT_EQ(seed_structure_ids(drawing, layout), (std::vector<std::string>{"plotArea", "legend", "title", "seg:0:0", "seg:0:1",
                                                           "seg:1:0", "seg:1:1", "seg:2:0", "seg:2:1"}));
    const std::vector<DrawElement>& e = drawing.elements;
    EXPECT_EQ(e[0].kind, ElementKind::PlotArea);
    EXPECT_EQ(e[1].kind, ElementKind::Block);
    // The legend is only a frame at this stage, while the title carries its text with the tags
    // removed.
    EXPECT_FALSE(e[1].text);
    EXPECT_EQ(e[2].kind, ElementKind::Title);
    ASSERT_TRUE(e[2].text);
    EXPECT_EQ(e[2].text->text, "Sales by quarter");

    const DrawElement& segment = e[5];  // category 1, series 0
    EXPECT_EQ(segment.kind, ElementKind::Segment);
    EXPECT_EQ(segment.category, 1u);
    EXPECT_EQ(segment.series, 0u);
    EXPECT_EQ(segment.fill, (PaletteColor{"#8B0000", 1, 0}));
    EXPECT_EQ(e[6].fill, (PaletteColor{"#FF4500", 1, 1}));
    EXPECT_EQ(segment.visible, 1);
    // The zero segment keeps its place in the list, so the positions of later segments do not
    // depend on the data.
    EXPECT_EQ(e[6].height, 0);  // seg:1:1 holds 0
    EXPECT_EQ(e[6].visible, 0);
    // The plot area is the settled plot frame in points.
    EXPECT_DOUBLE_EQ(e[0].x, layout.plot_frame().x * 0.75);
    EXPECT_DOUBLE_EQ(e[0].height, layout.plot_frame().height * 0.75);
}

// The element frames are the one record of where the blocks sit: the seed
// draws its frames from a layout's frames when it holds them, and lays out
// the same frames itself when it does not.
TEST(SeedDrawing, DrawsTheLayoutsElementFrames) {
    Json document = default_of("stackedBar");
    document["title"]["visible"] = true;
    document["title"]["text"] = "Sales";
    ChartLayout layout = seed_layout_of(document);
    text::TextMetrics metrics;
    metrics.context = &layout.context;
    // Taken while the layout holds no frames of its own, so these are the frames the seed has to
    // arrive at by itself in the first drawing below.
    const ElementFrames frames = layout_element_frames(layout, metrics);
    EXPECT_EQ(frames.plot, layout.plot_frame());
    ASSERT_TRUE(frames.blocks.contains("title"));
    ASSERT_TRUE(frames.blocks.contains("legend"));
    EXPECT_FALSE(frames.size_key);

    // Returns a copy and not a reference, because the first call passes a temporary drawing that
    // is gone after the statement.
    const auto element = [](const ChartDrawing& drawing, const std::string& id) {
        for (const DrawElement& e : drawing.elements)
            if (e.id == id) return e;
        ADD_FAILURE() << "no element " << id;
        return DrawElement{};
    };
    const DrawElement laid_out = element(build_seed_drawing("c", layout, nullptr, nullptr), "title");
    EXPECT_DOUBLE_EQ(laid_out.x, frames.blocks.at("title").x * 0.75);
    EXPECT_DOUBLE_EQ(laid_out.width, frames.blocks.at("title").width * 0.75);

    // Only the recorded frames are shifted and the paddings stay as they were. A drawing that
    // follows the shift must have read the record instead of laying the blocks out again.
    ElementFrames moved = frames;
    moved.blocks["title"].x += 40;
    moved.plot.y += 8;
    layout.frames = moved;
    const ChartDrawing drawing = build_seed_drawing("c", layout, nullptr, nullptr);
    // 40 px to the right is 40 x 0.75 = 30 points.
    EXPECT_DOUBLE_EQ(element(drawing, "title").x, laid_out.x + 30);
    // plot_frame() still gives the unshifted frame, so the 8 px are added by hand before the
    // change to points.
    EXPECT_DOUBLE_EQ(element(drawing, "plotArea").y, (layout.plot_frame().y + 8) * 0.75);
}

// The addresses are compared, not the contents: text metrics keep a plain pointer to the context,
// so a layout with a context of its own would no longer match metrics made for another. A layout
// made by over() refers to a context it was handed, which has to stay alive as long as it is used.
TEST(ChartLayoutContext, CopiesAndBorrowedLayoutsReadTheSameContext) {
    const ChartLayout layout = seed_layout_of(default_of("line"));
    const ChartLayout copy = layout;
    EXPECT_EQ(&copy.context, &layout.context);
    const ChartLayout borrowed = ChartLayout::over(layout.context);
    EXPECT_EQ(&borrowed.context, &layout.context);
    const ChartLayout moved = ChartLayout(ChartLayout::over(layout.context));
    EXPECT_EQ(&moved.context, &layout.context);
}

TEST(SeedDrawing, WaterfallTotalsAndConnectors) {
    const ChartDrawing drawing = seed_of(default_of("waterfall"));
    // A total column has the word "total" where other segments have the series number, and its
    // series field stays unset. The connectors follow the three segments, at positions 4 and 5.
    EXPECT_EQ(seed_structure_ids(drawing, seed_layout_of(default_of("waterfall"))),
              (std::vector<std::string>{"plotArea", "seg:0:total", "seg:1:0", "seg:2:total",
                                        "annotation:waterfall-connector-1", "annotation:waterfall-connector-2"}));
    const DrawElement& total = drawing.elements[1];
    EXPECT_EQ(total.key, "seg:0:total");
    EXPECT_FALSE(total.series);
    EXPECT_EQ(total.fill, (PaletteColor{"#808080", 0, 0}));
    for (std::size_t i : {4u, 5u}) {
        const DrawElement& connector = drawing.elements[i];
        EXPECT_EQ(connector.kind, ElementKind::Annotation);
        // Positions 4 and 5 minus 3 give the connector numbers 1 and 2. The key is the id without
        // its "annotation:" prefix.
        EXPECT_EQ(connector.key, "waterfall-connector-" + std::to_string(i - 3));
        EXPECT_EQ(connector.height, 0);  // a level line between two columns
        EXPECT_GT(connector.width, 0);
    }
    // The first connector runs from the first column's right edge at its top.
    EXPECT_DOUBLE_EQ(drawing.elements[4].x, drawing.elements[1].x + drawing.elements[1].width);
    EXPECT_DOUBLE_EQ(drawing.elements[4].y, drawing.elements[1].y);
}

TEST(SeedDrawing, BubbleChartCarriesTheSizeKeyFrame) {
    Json document = default_of("bubble");
    document["sizeKey"] = {{"visible", true}};
    const ChartLayout layout = seed_layout_of(document);
    const ChartDrawing drawing = build_seed_drawing("b", layout, nullptr, nullptr);
    // The points of a bubble chart are not structural elements, so only the plot area and the
    // key's frame remain once the details are cut off.
    EXPECT_EQ(seed_structure_ids(drawing, layout), (std::vector<std::string>{"plotArea", "sizeKey"}));
    const DrawElement& frame = drawing.elements[1];
    EXPECT_EQ(frame.kind, ElementKind::Other);
    EXPECT_EQ(frame.key, "sizeKey");
    text::TextMetrics metrics;
    metrics.context = &layout.context;
    const std::optional<Rect> key = layout_size_key(metrics, layout.paddings);
    ASSERT_TRUE(key);
    // The key sits 4 px from the left edge: its frame starts at 0, not at -1.
    EXPECT_EQ(key->x, 4);
    EXPECT_EQ(frame.x, 0);
    // The frame stands 5 px outside the key, but its left side is held at the canvas edge. The
    // width thus runs from 0 to 5 px past the key's right side: a key 100 px wide gives 4 + 100 +
    // 5 = 109 px, not 110. The height has the full 5 px on both sides.
    EXPECT_DOUBLE_EQ(frame.width, (key->x + key->width + 5) * 0.75);
    EXPECT_DOUBLE_EQ(frame.y, (key->y - 5) * 0.75);
    EXPECT_DOUBLE_EQ(frame.height, (key->height + 10) * 0.75);

    // A hidden key leaves no frame at all, unlike an empty segment, which stays in the list as
    // hidden.
    document["sizeKey"]["visible"] = false;
    EXPECT_EQ(seed_structure_ids(seed_of(document), seed_layout_of(document)), (std::vector<std::string>{"plotArea"}));
}

TEST(SeedDrawing, AreaSegmentsAreNeverShown) {
    const ChartDrawing drawing = seed_of(default_of("stackedArea"));
    std::size_t segments = 0;
    for (const DrawElement& e : drawing.elements)
        if (e.kind == ElementKind::Segment) {
            ++segments;
            EXPECT_EQ(e.visible, 0) << e.id;
        }
    // Keeps the loop above from passing on a drawing without segments.
    EXPECT_GT(segments, 0u);
}

TEST(SeedDrawing, FreeTextBoxes) {
    Json document = default_of("clusteredBar");
    // Kept apart from the array because the expected geometry is computed from this same object
    // further down. Of the three boxes only this one is drawn: the second is switched off and the
    // third has no text.
    const Json shown = {{"id", "tb1"}, {"text", "North<br>South"}, {"leftXPercentage", 0.25}, {"topYPercentage", 0.5}};
    document["multilines"] = Json::array({
        shown,
        {{"id", "tb2"}, {"text", "Hidden"}, {"visible", false}, {"leftXPercentage", 0}, {"topYPercentage", 0}},
        {{"id", "tb3"}, {"text", ""}, {"leftXPercentage", 0}, {"topYPercentage", 0}},
    });
    const ChartLayout layout = seed_layout_of(document);
    const ChartDrawing drawing = build_seed_drawing("c", layout, nullptr, nullptr);
    std::vector<const DrawElement*> boxes;
    for (const DrawElement& e : drawing.elements)
        if (e.kind == ElementKind::TextBox) boxes.push_back(&e);
    ASSERT_EQ(boxes.size(), 1u);
    const DrawElement& box = *boxes[0];
    EXPECT_EQ(box.id, "textbox:tb1");
    EXPECT_EQ(box.key, "tb1");
    ASSERT_TRUE(box.text);
    // The line break tag is dropped like other tags and leaves neither a space nor a newline.
    EXPECT_EQ(box.text->text, "NorthSouth");
    const std::optional<FreeTextBox> laid = free_text_box_geometry(layout.context, layout.plot_frame(), shown);
    ASSERT_TRUE(laid);
    // The drawn box is 4 px larger than the laid out one on each side, so its origin moves by 4
    // and its size grows by 8.
    EXPECT_DOUBLE_EQ(box.x, (laid->box.x - 4) * 0.75);
    EXPECT_DOUBLE_EQ(box.y, (laid->box.y - 4) * 0.75);
    EXPECT_DOUBLE_EQ(box.width, (laid->box.width + 8) * 0.75);
    EXPECT_DOUBLE_EQ(box.height, (laid->box.height + 8) * 0.75);
    // Text boxes come after the blocks and before the segments.
    EXPECT_EQ(drawing.elements[2].id, "textbox:tb1");
}

// The drawing repeats the outcome of the padding passes, with settled and unsettled as opposites.
// Each recorded pass pairs a value with a map of band totals by side, and the last one must match
// the layout's final left band.
TEST(SeedDrawing, SideDataFromThePaddings) {
    const Json document = default_of("clusteredBar");
    const ChartLayout layout = seed_layout_of(document);
    const ChartDrawing drawing = build_seed_drawing("c", layout, nullptr, nullptr);
    EXPECT_EQ(drawing.padding_pass_count, layout.paddings.passes_computed);
    EXPECT_EQ(drawing.padding_settled, layout.paddings.settled);
    EXPECT_EQ(drawing.padding_unsettled, !layout.paddings.settled);
    EXPECT_EQ(drawing.unserved_requests, layout.paddings.unserved_requests);
    ASSERT_EQ(drawing.padding_passes.size(), layout.paddings.passes.size());
    EXPECT_EQ(drawing.padding_passes.back().second.at("left"), layout.paddings.passes.back().state.bands.left.total);
}

// Three forms of id end up with one prefix. A leading "leadline-" is replaced, a doubled one is
// replaced as a whole, and an id without it just gets the prefix in front.
TEST(SeedDrawing, LeadlineIdsNameTheirDataLabel) {
    std::vector<DrawElement> elements(3);
    elements[0].id = "leadline-3-0";
    elements[1].id = "leadline-leadline-2";
    elements[2].id = "x";
    rename_leadline_ids(elements);
    EXPECT_EQ(elements[0].id, "leadline-dataLabel-3-0");
    EXPECT_EQ(elements[1].id, "leadline-dataLabel-2");
    EXPECT_EQ(elements[2].id, "leadline-dataLabel-x");
}

TEST(SeedDrawing, EndsWithTheDirectSeriesLabels) {
    Json document = default_of("stackedBar");
    document["directLabels"] = {{"visible", true}};
    const std::optional<ChartLayout> layout = layout_with_estimates(document);
    ASSERT_TRUE(layout);
    const ChartDrawing drawing = build_seed_drawing("d", *layout, nullptr, nullptr);
    std::vector<std::string> labels;
    // rfind with position 0 can match only at the start of the id, so this is a prefix test.
    for (const DrawElement& e : drawing.elements)
        if (e.id.rfind("directLabel-", 0) == 0) labels.push_back(e.id);
    EXPECT_EQ(labels, (std::vector<std::string>{"directLabel-0", "directLabel-1"}));
    EXPECT_EQ(drawing.elements.back().id.rfind("directLabel", 0), 0u);
}

// One frame per annotation shape, in the annotation layout's order
// (difference, CAGR, level arrows, level lines), each the shape's box.
TEST(SeedDrawing, OneFramePerAnnotationShape) {
    Json document = default_of("stackedBar");
    document["annotations"]["differenceArrows"] = {{"d", {{"start", 0}, {"end", 2}}}};
    document["annotations"]["cagrs"] = {{"c", {{"start", 0}, {"end", 2}}}};
    // One level line yields two shapes, the line and its label, so three annotations give four
    // frames.
    document["annotations"]["levelLines"] = {{"h", {{"value", 12}}}};
    const std::optional<ChartLayout> layout = layout_with_estimates(document);
    ASSERT_TRUE(layout);
    const ChartDrawing drawing = build_seed_drawing("d", *layout, nullptr, nullptr);
    std::vector<std::string> frames;
    for (const DrawElement& e : drawing.elements) {
        // Waterfall connectors share the "annotation:" prefix but are not shapes of the annotation
        // layout, so they are left out.
        if (e.id.rfind("annotation:", 0) != 0 || e.id.rfind("annotation:waterfall", 0) == 0) continue;
        frames.push_back(e.id);
        EXPECT_EQ(e.kind, ElementKind::Annotation);
        // "annotation:" is 11 characters long, and what follows it is the key.
        EXPECT_EQ(e.key, e.id.substr(11));
        EXPECT_GT(e.width, 0) << e.id;
        EXPECT_TRUE(std::isfinite(e.x) && std::isfinite(e.y)) << e.id;
    }
    EXPECT_EQ(frames, (std::vector<std::string>{"annotation:d", "annotation:c", "annotation:hll-line-h",
                                                "annotation:hll-label-h"}));

    // A shape that drew nothing gets no frame.
    annotations::AnnotationShape empty;
    empty.key = "x";
    // Inverted infinite bounds are what a minimum and maximum search holds before it has met a
    // point. Turned into a box they would give an infinite negative width, so such a shape has to
    // be dropped before the change to points.
    empty.x0 = empty.y0 = INFINITY;
    empty.x1 = empty.y1 = -INFINITY;
    annotations::AnnotationShape box;
    box.key = "b";
    box.x0 = 10, box.y0 = 20, box.x1 = 50, box.y1 = 40;
    const std::vector<DrawElement> out = annotation_shape_elements({empty, box});
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0].id, "annotation:b");
    // x0 is 10 px, or 7.5 points, and the height is (40 - 20) x 0.75 = 15.
    EXPECT_DOUBLE_EQ(out[0].x, 7.5);
    EXPECT_DOUBLE_EQ(out[0].height, 15);
}

// Width tables per label group, in points: a group marked excluded gives
// none; by side, "right" and an unknown key share key 3, the later winning.
TEST(SeedDrawing, LabelWidthTablesPerGroup) {
    LabelGroupTexts skipped;
    skipped.excluded = true;
    skipped.parts[0] = {{"gone", 40, true}};
    LabelGroupTexts group;
    group.parts[1] = {{"Q1", 20, true}, {"Q2", 8, false}};
    group.parts[3] = {{"x", 4, true}};
    // "right" and "middle" both land on key 3, so the 12 px of "r" are replaced by the 16 px of
    // "m", which come out as 12 points.
    group.sides = {{"bottom", {{"Q1", 20, true}}},
                   {"right", {{"r", 12, false}}},
                   {"middle", {{"m", 16, false}}},
                   {"top", {{"t", 2, false}}}};
    const std::vector<LabelWidthTables> tables = label_width_tables({skipped, group});
    // The excluded group leaves no empty entry behind, so positions in the result do not match
    // positions in the input.
    ASSERT_EQ(tables.size(), 1u);
    using Widths = std::vector<LabelWidth>;
    // All four parts appear, the empty ones with empty lists, and each text keeps its flag.
    EXPECT_EQ(tables[0].by_part, (std::map<std::uint8_t, Widths>{
                                     {0, {}}, {1, {{"Q1", 15, true}, {"Q2", 6, false}}}, {2, {}}, {3, {{"x", 3, true}}}}));
    // Only sides that were given appear, so key 2 is absent. The flag is not carried over here:
    // "Q1" went in with true and comes out with false.
    EXPECT_EQ(tables[0].by_side, (std::map<std::uint8_t, Widths>{
                                     {0, {{"t", 1.5, false}}}, {1, {{"Q1", 15, false}}}, {3, {{"m", 12, false}}}}));
}

// The seed measures its axis labels side by side: each side lists the labels
// drawn there at their widths; an axis whose labels are hidden gives no
// tables.
TEST(SeedDrawing, CarriesTheWidthsOfItsAxisLabels) {
    const text::OracleMeasurements oracle = text::load_oracle_measurements();
    Json document = default_of("stackedBar");
    // The layout and the seed get the same oracle, so the widths that placed the labels and the
    // widths in the tables come from one source.
    const auto seed_with = [&](const Json& doc) {
        const std::optional<ChartLayout> layout = layout_for_build(doc, &oracle, nullptr);
        EXPECT_TRUE(layout);
        return layout ? build_seed_drawing("w", *layout, &oracle.lookup, nullptr) : ChartDrawing{};
    };
    const ChartDrawing drawing = seed_with(document);
    std::map<std::uint8_t, std::vector<LabelWidth>> sides;
    // Collects the labels as they were drawn, by side and in drawing order, which is the order the
    // tables are compared in below.
    for (const DrawElement& e : drawing.elements)
        if (e.kind == ElementKind::AxisLabel && e.side && e.text)
            sides[drawing_side_code(*e.side)].push_back({e.text->text, e.width, false});
    ASSERT_FALSE(sides.empty());
    std::map<std::uint8_t, std::vector<LabelWidth>> measured;
    // The tables come one per label group and are joined here into one map. If two groups had the
    // same side, the later would replace the earlier.
    for (const LabelWidthTables& tables : drawing.label_widths)
        for (const auto& [side, texts] : tables.by_side) measured[side] = texts;
    ASSERT_EQ(measured.size(), sides.size());
    for (const auto& [side, texts] : sides) {
        ASSERT_EQ(measured[side].size(), texts.size()) << int(side);
        for (std::size_t i = 0; i < texts.size(); ++i) {
            EXPECT_EQ(measured[side][i].text, texts[i].text);
            EXPECT_NEAR(measured[side][i].width, texts[i].width, 1e-9);
        }
    }

    // Side 2 is the left one. Hiding its labels must take away exactly one table, the one of that
    // axis, and leave the others in place.
    document["axes"]["left"]["labels"]["visible"] = false;
    const ChartDrawing hidden = seed_with(document);
    for (const LabelWidthTables& tables : hidden.label_widths) EXPECT_FALSE(tables.by_side.contains(2));
    EXPECT_EQ(hidden.label_widths.size() + 1, drawing.label_widths.size());
}

}  // namespace
}  // namespace kg::chart
