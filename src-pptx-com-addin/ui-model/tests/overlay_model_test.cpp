#include <gtest/gtest.h>

#include "src-pptx-com-addin/engine/document/default_documents.h"
#include "src-pptx-com-addin/ui-model/overlay/elements/element_groups.h"
#include "src-pptx-com-addin/ui-model/overlay/model/overlay_model.h"

namespace kg::addin::overlay {
namespace {

std::string default_text(std::string_view type) {
    auto doc = chart::default_document_for_type(type);
    EXPECT_TRUE(doc);
    return doc ? dump_compact(*doc) : std::string("{}");
}

TEST(OverlayModelBuild, DocumentErrors) {
    const std::string bar = default_text("clusteredBar");
    struct Case { std::string text; const char* code; };
    const Case cases[] = {
        {bar + ",", "damaged_document"},
        {bar + " x", "damaged_document"},
        {"", "damaged_document"},
        {R"({"chartType": "radar"})", "unsupported_chart"},
        {"[]", "unsupported_chart"},
    };
    for (const Case& c : cases) {
        const auto model = new_overlay_model("c1", c.text, 0, 0);
        ASSERT_FALSE(model.ok()) << c.text.substr(0, 40);
        EXPECT_EQ(model.error().code, c.code);
    }
    // Trailing spaces and line breaks are accepted.
    EXPECT_TRUE(new_overlay_model("c1", bar + " \r\n\t", 0, 0).ok());
}

TEST(OverlayModelBuild, LaidOutBarChart) {
    Json doc = *chart::default_document_for_type("clusteredBar");
    doc["bar"]["padding"] = 1;
    doc["canvas"] = {{"width", 400}, {"height", 300}};
    const auto built = new_overlay_model("chart-7", dump_compact(doc), 10, 20);
    ASSERT_TRUE(built.ok());
    const OverlayModel& m = built.value();
    EXPECT_EQ(m.chart_id, "chart-7");
    EXPECT_EQ(m.document_text, dump_compact(doc));
    EXPECT_DOUBLE_EQ(m.bar_padding, 1.0);
    ASSERT_TRUE(m.has_layout);
    ASSERT_TRUE(m.layout && m.layout->frames);
    EXPECT_EQ(m.plot_frame, m.layout->plot_frame());
    EXPECT_GT(m.plot_frame.width, 0);
    EXPECT_EQ(m.series_on_secondary.size(), m.layout->context.model.series_count());
    EXPECT_EQ(overlay_chart_rect(m), (chart::Rect{10, 20, 300, 225}));
    // The frame covers the canvas, moved by the chart's position.
    const auto frame = selected_chart_frame(m);
    ASSERT_TRUE(frame);
    EXPECT_DOUBLE_EQ(frame->x, 10);
    EXPECT_DOUBLE_EQ(frame->y, 20);
    // The plot insets (points) put the plot inside the frame where the
    // layout has it (canvas pixels, 0.75 point each).
    ASSERT_TRUE(m.has_plot_insets);
    EXPECT_NEAR(m.plot_inset_origin[0], m.plot_frame.x * 0.75, 1e-9);
    EXPECT_NEAR(m.plot_inset_origin[1], m.plot_frame.y * 0.75, 1e-9);
    EXPECT_NEAR(frame->width - m.plot_inset_origin[0] - m.plot_inset_far[0], m.plot_frame.width * 0.75, 1e-9);
    EXPECT_NEAR(frame->height - m.plot_inset_origin[1] - m.plot_inset_far[1], m.plot_frame.height * 0.75, 1e-9);
}

TEST(OverlayModelBuild, ReadsAndBoxes) {
    Json doc = *chart::default_document_for_type("clusteredBar");
    struct Padding { Json value; double want; };
    const Padding paddings[] = {{Json("1"), 0}, {Json(-2), -2}, {Json(0.25), 0.25}, {Json(nullptr), 0}};
    for (const Padding& p : paddings) {
        doc["bar"]["padding"] = p.value;
        const auto m = new_overlay_model("c", dump_compact(doc), 0, 0);
        ASSERT_TRUE(m.ok());
        EXPECT_DOUBLE_EQ(m.value().bar_padding, p.want) << dump_compact(p.value);
    }
    OverlayModel m;
    m.left_pt = 10;
    m.top_pt = 20;
    const Json canvases[] = {Json::parse(R"({"width": 0, "height": 300})"), Json::parse(R"({"width": "400", "height": 300})"),
                             Json::parse(R"({"width": 400})")};
    for (const Json& c : canvases) {
        m.document = {{"canvas", c}};
        EXPECT_FALSE(overlay_chart_rect(m)) << dump_compact(c);
    }
    // The first of two frames; none without one.
    EXPECT_FALSE(selected_chart_frame(m));
    OverlayElement a, b;
    a.id = b.id = "frame";
    a.x = 1;
    b.x = 2;
    m.elements = {a, b};
    EXPECT_EQ(selected_chart_frame(m)->x, 1);
}

TEST(OverlayModelBuild, DenseLabelCountRule) {
    struct Case { std::uint64_t labels, flagged; bool want; };
    const Case cases[] = {{200, 0, false}, {201, 201, false}, {201, 200, true}, {0, 0, false}};
    for (const Case& c : cases) EXPECT_EQ(dense_label_notice(c.labels, c.flagged), c.want) << c.labels << "/" << c.flagged;
}

// A chart with more data labels than the slide shows: the overlay offers
// only the labels the cap keeps (the chart's shapes keep the same ones) and
// counts them for its notice.
TEST(OverlayModelBuild, CappedLabelsAreLeftOut) {
    auto doc = chart::default_document_for_type("stackedBar");
    ASSERT_TRUE(doc);
    Json rows = Json::array();
    Json header = Json::array({nullptr});
    for (int c = 0; c < 30; ++c) header.push_back("C" + std::to_string(c));
    rows.push_back(header);
    for (int s = 0; s < 10; ++s) {
        Json row = Json::array({"S" + std::to_string(s)});
        for (int c = 0; c < 30; ++c) row.push_back(1 + (s + c) % 7);
        rows.push_back(row);
    }
    (*doc)["seriesData"] = rows;
    (*doc)["annotations"]["dataLabels"]["visible"] = true;
    const auto built = new_overlay_model("c", dump_compact(*doc), 0, 0);
    ASSERT_TRUE(built.ok()) << built.error().message;
    const OverlayModel& m = built.value();
    std::size_t labels = 0;
    for (const OverlayElement& e : m.elements) labels += e.id.starts_with("dataLabel-");
    EXPECT_TRUE(m.dense_labels);
    EXPECT_EQ(m.data_label_count, 300u);
    EXPECT_EQ(m.flagged_label_count, labels);
    EXPECT_LE(labels, 200u);
    EXPECT_GT(labels, 0u);
}

TEST(OverlayModelBuild, AnnotationPiecesLinkToTheirAnnotation) {
    Json doc = *chart::default_document_for_type("clusteredBar");
    doc["annotations"]["cagrs"]["g"] = Json{{"start", 0}, {"end", 2}};
    doc["annotations"]["differenceArrows"]["d"] = Json{{"start", 0}, {"end", 1}};
    const auto built = new_overlay_model("c", dump_compact(doc), 0, 0);
    ASSERT_TRUE(built.ok());
    const OverlayModel& m = built.value();
    for (const char* key : {"g", "d"}) {
        const std::string prefix = std::string("annotation-") + key + "-";
        std::vector<std::string> parts;
        for (const OverlayElement& e : m.elements)
            if (e.id.starts_with(prefix)) parts.push_back(e.id);
        ASSERT_GE(parts.size(), 2u) << key;
        // Hovering any piece outlines every piece of that annotation.
        for (const std::string& id : parts) {
            ASSERT_TRUE(m.linked_ids.contains(id)) << id;
            EXPECT_EQ(m.linked_ids.at(id), key) << id;
            EXPECT_EQ(related_element_ids(m.linked_ids, m.elements, id).size(), parts.size()) << id;
        }
    }
    // Bars and labels belong to nothing.
    EXPECT_FALSE(m.linked_ids.contains("segment-0-0"));
}

TEST(OverlayModelBuild, PieHasElementsWithoutHandles) {
    const auto built = new_overlay_model("p", default_text("pie"), 0, 0);
    ASSERT_TRUE(built.ok());
    EXPECT_FALSE(built.value().elements.empty());
    EXPECT_LE(built.value().flagged_label_count, built.value().data_label_count);
    EXPECT_FALSE(built.value().dense_labels);
    if (!built.value().has_layout) {
        EXPECT_EQ(built.value().layout, nullptr);
        EXPECT_TRUE(built.value().series_on_secondary.empty());
    }
}

}  // namespace
}  // namespace kg::addin::overlay
