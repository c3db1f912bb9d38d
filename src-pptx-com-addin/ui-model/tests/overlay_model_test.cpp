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

// A chart of `categories` × (`lines` + `bars`) values, every data label
// shown; a combo chart's first `lines` series are lines.
Json labelled_document(std::string_view type, int categories, int lines, int bars, int width = 0, int height = 0) {
    Json doc = *chart::default_document_for_type(type);
    Json rows = Json::array();
    Json header = Json::array({""});
    for (int c = 0; c < categories; ++c) header.push_back("C" + std::to_string(c));
    rows.push_back(header);
    for (int s = 0; s < lines + bars; ++s) {
        Json row = Json::array({"S" + std::to_string(s)});
        for (int c = 0; c < categories; ++c) row.push_back(type == "combo" ? 1 + (3 * s + c) % 9 : 1 + (s + c) % 7);
        rows.push_back(row);
        if (type == "combo") doc["combo"]["seriesTypes"][std::to_string(s)] = s < lines ? "line" : "bar";
    }
    doc["seriesData"] = rows;
    doc["annotations"]["dataLabels"]["visible"] = true;
    if (width > 0) {
        doc["canvas"]["width"] = width;
        doc["canvas"]["height"] = height;
    }
    return doc;
}

// The data-label notice counts what the label cap keeps. The overlay offers
// only the labels the slide shows: those the cap keeps (the engine's, or the
// add-in's when each of the engine's label groups stays under it), less the
// labels the placement left unshown where they would stand on others, which
// neither raise the notice nor count as taken away by the cap.
TEST(OverlayModelBuild, CappedLabelsAreLeftOut) {
    struct Case {
        const char* name;
        Json document;
        bool dense;
        std::uint64_t kept, total;
    };
    const Case cases[] = {
        // Crowded on a small canvas, under the cap.
        {"crowded", labelled_document("stackedBar", 18, 0, 10, 400, 300), false, 180, 180},
        // The engine caps its 300 segment labels at 200; some of those are
        // crowded out too.
        {"capped", labelled_document("stackedBar", 30, 0, 10), true, 200, 300},
        // 150 bar and 100 line labels, each group under the cap: the add-in
        // caps the 249 drawn ones (one crowded out), taking 50 away.
        {"combo", labelled_document("combo", 50, 2, 3), true, 200, 250},
    };
    for (const Case& c : cases) {
        const auto built = new_overlay_model("c", dump_compact(c.document), 0, 0);
        ASSERT_TRUE(built.ok()) << c.name << ": " << built.error().message;
        const OverlayModel& m = built.value();
        std::size_t offered = 0;
        for (const OverlayElement& e : m.elements) offered += e.id.starts_with("dataLabel-");
        EXPECT_EQ(m.dense_labels, c.dense) << c.name;
        EXPECT_EQ(m.flagged_label_count, c.kept) << c.name;
        EXPECT_EQ(m.data_label_count, c.total) << c.name;
        EXPECT_LT(offered, c.kept) << c.name;
        EXPECT_LE(offered, 200u) << c.name;
        EXPECT_GT(offered, 0u) << c.name;
    }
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
