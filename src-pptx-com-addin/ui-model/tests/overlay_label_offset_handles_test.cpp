// The label offset handles of a chart: one trial layout per label group,
// the place at a zero offset, labels that do not follow an offset or that a
// zero-offset copy no longer draws left out.
#include <gtest/gtest.h>

#include "src-pptx-com-addin/engine/document/default_documents.h"
#include "src-pptx-com-addin/ui-model/overlay/writes/guarded_writes.h"
#include "src-pptx-com-addin/ui-model/overlay/drags/handle_drag.h"
#include "src-pptx-com-addin/ui-model/overlay/model/label_offset_handles.h"
#include "src-pptx-com-addin/ui-model/platform/platform.h"

namespace kg::addin::overlay {
namespace {

// A default stacked bar chart (two series, three categories), labels shown.
Json offset_labelled_chart() {
    Json doc = *chart::default_document_for_type("stackedBar");
    doc["annotations"]["dataLabels"]["visible"] = Json::array({true, true});
    return doc;
}

std::optional<chart::ChartDrawing> offset_drawing_of(const Json& document) {
    Result<chart::ChartDrawing> drawing = drawing_from_document_value(document);
    if (!drawing.ok()) return std::nullopt;
    return std::move(drawing.value());
}

std::vector<OverlayElement> offset_elements_of(const Json& document) {
    const std::optional<chart::ChartDrawing> drawing = offset_drawing_of(document);
    return drawing ? overlay_elements_of_drawing(*drawing, 100, 50) : std::vector<OverlayElement>{};
}

std::vector<std::string> offset_handle_ids(const LabelOffsetHandles& h) {
    std::vector<std::string> ids;
    for (const LabelOffsetHandle& x : h.handles) ids.push_back(x.label_id);
    return ids;
}

TEST(LabelOffsetHandles, OneProbePerGroupAndTheZeroOffsetPlace) {
    Json doc = offset_labelled_chart();
    // One label moved 20 px right of its place: its zero-offset place lies left of it.
    ASSERT_FALSE(write_label_placement(doc, "bar.series.1.overrides.2.dataLabel.manualPlacement",
                                       Json{{"dx", 20}, {"dy", 0}}));
    const std::vector<OverlayElement> elements = offset_elements_of(doc);
    int layouts = 0;
    const auto counted = [&](const Json& d) {
        ++layouts;
        return offset_drawing_of(d);
    };
    const std::optional<LabelOffsetHandles> got = label_offset_handles_at(doc, elements, 100, 50, 400, 300, counted);
    ASSERT_TRUE(got);
    // Every bar label shares the group "bar.series", the totals theirs:
    // two probes and one zero-offset copy for nine labels.
    EXPECT_EQ(layouts, 3);
    EXPECT_EQ(offset_handle_ids(*got),
              (std::vector<std::string>{"totalLabel-0", "totalLabel-1", "totalLabel-2", "dataLabel-0-0", "dataLabel-0-1",
                                        "dataLabel-1-0", "dataLabel-1-1", "dataLabel-2-0", "dataLabel-2-1"}));
    EXPECT_EQ(got->reference_width, 400);
    EXPECT_EQ(got->reference_height, 300);
    for (const LabelOffsetHandle& h : got->handles) {
        if (h.label_id == "dataLabel-2-1") {
            EXPECT_EQ(h.override_path, "bar.series.1.overrides.2.dataLabel.manualPlacement");
            EXPECT_LT(h.anchor_dx, -5) << "the moved label's place at zero lies left of it";
            EXPECT_NEAR(h.anchor_dy, 0, 0.01);
        } else {
            EXPECT_NEAR(h.anchor_dx, 0, 0.01) << h.label_id;
            EXPECT_NEAR(h.anchor_dy, 0, 0.01) << h.label_id;
        }
    }
}

TEST(LabelOffsetHandles, LabelsThatDoNotFollowOrVanishGetNone) {
    const Json doc = offset_labelled_chart();
    const std::vector<OverlayElement> elements = offset_elements_of(doc);
    // A layout that ignores the written offsets: nothing responds.
    const auto fixed = [&](const Json&) { return offset_drawing_of(doc); };
    EXPECT_FALSE(label_offset_handles_at(doc, elements, 100, 50, 400, 300, fixed));
    // A zero-offset copy that no longer draws the second series' labels.
    int calls = 0;
    const auto hiding = [&](const Json& d) {
        if (++calls == 1) return offset_drawing_of(d);
        Json hidden = d;
        hidden["annotations"]["dataLabels"]["visible"] = Json::array({true, false});
        return offset_drawing_of(hidden);
    };
    const std::optional<LabelOffsetHandles> got = label_offset_handles_at(doc, elements, 100, 50, 400, 300, hiding);
    ASSERT_TRUE(got);
    EXPECT_EQ(offset_handle_ids(*got), (std::vector<std::string>{"totalLabel-0", "totalLabel-1", "totalLabel-2",
                                                                  "dataLabel-0-0", "dataLabel-1-0", "dataLabel-2-0"}));
    // A failing layout counts as not responding; no labels, no handles.
    EXPECT_FALSE(label_offset_handles_at(doc, elements, 100, 50, 400, 300,
                                         [](const Json&) { return std::optional<chart::ChartDrawing>{}; }));
    EXPECT_FALSE(label_offset_handles_at(doc, {}, 100, 50, 400, 300, fixed));
}

TEST(LabelOffsetHandles, SeriesLabelRecordsOnlyForPlainDecimalIds) {
    // A drawing of hand-made elements: the engine draws no element under a
    // plain decimal id, so the series-label records are asked for only
    // when one is there, once, and go after the probed handles.
    const LabelOffsetHandle record{"directLabel-1", "directLabels.overrides.1.manualPlacement", -15, 0};
    int asked = 0;
    const auto records = [&](const Json&) {
        ++asked;
        return std::vector<LabelOffsetHandle>{record};
    };
    const auto no_layout = [](const Json&) { return std::optional<chart::ChartDrawing>{}; };
    struct Case {
        const char* id;
        bool decimal;
    };
    const Case cases[] = {{"0", true},   {"12", true},  {"007", true},          {"", false},
                          {"-1", false}, {"3a", false}, {"directLabel-3", false}, {"1.5", false}};
    for (const Case& c : cases) {
        EXPECT_EQ(is_plain_decimal_id(c.id), c.decimal) << c.id;
        std::vector<OverlayElement> elements(2);
        elements[0].id = "legend";
        elements[1].id = c.id;
        asked = 0;
        const std::optional<LabelOffsetHandles> got =
            label_offset_handles_at(Json::object(), elements, 0, 0, 40, 30, no_layout, records);
        EXPECT_EQ(asked, c.decimal ? 1 : 0) << c.id;
        ASSERT_EQ(got.has_value(), c.decimal) << c.id;
        if (!got) continue;
        EXPECT_EQ(got->handles, std::vector<LabelOffsetHandle>{record});
        EXPECT_EQ(got->reference_width, 40);
        EXPECT_EQ(got->reference_height, 30);
    }

    // With data labels that follow an offset: theirs first, then the records.
    const Json doc = offset_labelled_chart();
    std::vector<OverlayElement> elements = offset_elements_of(doc);
    elements.emplace_back().id = "4";
    const std::optional<LabelOffsetHandles> got =
        label_offset_handles_at(doc, elements, 100, 50, 400, 300, offset_drawing_of, records);
    ASSERT_TRUE(got);
    ASSERT_EQ(got->handles.size(), 10u);
    EXPECT_EQ(got->handles.front().label_id, "totalLabel-0");
    EXPECT_EQ(got->handles.back(), record);
    // Records that come back empty leave the result as the probes make it.
    EXPECT_FALSE(label_offset_handles_at(Json::object(), elements, 0, 0, 40, 30, no_layout,
                                         [](const Json&) { return std::vector<LabelOffsetHandle>{}; }));
}

TEST(LabelOffsetHandles, ElementPositionById) {
    chart::ChartDrawing drawing = chart::ChartDrawing::make("c", "g", 100, 100);
    for (double x : {10.0, 20.0}) {
        chart::DrawElement e;
        e.id = "dataLabel-0-0";
        e.x = x;
        e.y = 5;
        drawing.elements.push_back(e);
    }
    EXPECT_EQ(element_position_by_id(drawing, "dataLabel-0-0"), (std::pair{10.0, 5.0}));  // the first of the id
    EXPECT_FALSE(element_position_by_id(drawing, "dataLabel-0"));
}

TEST(LabelOffsetHandles, ElementShiftBetweenLayoutsTakesTheFirstPointOfTheIdInEach) {
    const std::vector<LabelPoint> first{{"a", 10, 5}, {"b", 1, 1}, {"a", 99, 99}};
    const std::vector<LabelPoint> second{{"b", 4, -2}, {"a", 7, 9}, {"a", 0, 0}};
    EXPECT_EQ(element_shift_between_layouts(first, second, "a", "p.a"), (LabelOffsetHandle{"a", "p.a", -3, 4}));
    EXPECT_EQ(element_shift_between_layouts(first, second, "b", "p.b"), (LabelOffsetHandle{"b", "p.b", 3, -3}));
    // Missing from either list, or only a longer id there: none.
    EXPECT_FALSE(element_shift_between_layouts(first, {{"b", 0, 0}}, "a", ""));
    EXPECT_FALSE(element_shift_between_layouts({{"b", 0, 0}}, second, "a", ""));
    EXPECT_FALSE(element_shift_between_layouts({{"ab", 0, 0}}, {{"ab", 1, 1}}, "a", ""));
}

TEST(LabelOffsetHandles, AModelFindsThemOnceForEveryLabelDrag) {
    auto built = new_overlay_model("c1", offset_labelled_chart().dump(), 100, 50);
    ASSERT_TRUE(built.ok());
    const OverlayModel model = std::move(*built);
    const std::optional<LabelOffsetHandles> first = overlay_label_offset_handles(model);
    ASSERT_TRUE(first);
    EXPECT_EQ(first->handles.size(), 9u);
    ASSERT_TRUE(model.label_offset_cache && model.label_offset_cache->found);
    EXPECT_EQ(overlay_label_offset_handles(model)->handles, first->handles);
}

}  // namespace
}  // namespace kg::addin::overlay
