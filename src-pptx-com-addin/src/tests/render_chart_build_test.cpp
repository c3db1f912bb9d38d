#include <gtest/gtest.h>

#include <algorithm>

#include "src-pptx-com-addin/engine/build/chart_build.h"
#include "src-pptx-com-addin/engine/document/default_documents.h"
#include "src-pptx-com-addin/engine/text/default_oracle.h"
#include "src-pptx-com-addin/engine/text/fake_text_measurer.h"
#include "src-pptx-com-addin/engine/util/feature_switches.h"
#include "src-pptx-com-addin/host/tests/log_fixture.h"
#include "src-pptx-com-addin/src/render/chart_build.h"
#include "src-pptx-com-addin/src/render/drawing_shapes.h"

namespace kg::addin {
namespace {

// Restores the stand-in however a test ends.
struct MeasuringReset {
    ~MeasuringReset() { set_drawing_measuring(nullptr); }
};

TEST(DrawingMeasuring, StandInGivesTheEnginesOwnWidths) {
    // The engine measuring alone (recorded widths, then its estimate) and the
    // stand-in behind the measurer interface draw the same chart.
    for (const char* type : {"stackedBar", "line", "pie", "scatter"}) {
        const Json doc = *chart::default_document_for_type(type);
        const auto recorded = chart::text::load_oracle_measurements();
        auto own = chart::build_chart_without_measurer(doc, recorded);
        auto through = build_chart_drawing(doc);
        ASSERT_TRUE(own.ok() && through.ok()) << type;
        // The same elements in the same places; widths read back through the
        // points conversion may differ in the last bits.
        ASSERT_EQ(through->elements.size(), own->elements.size()) << type;
        for (std::size_t i = 0; i < own->elements.size(); ++i) {
            const auto &a = own->elements[i], &b = through->elements[i];
            EXPECT_EQ(b.id, a.id) << type;
            for (auto [u, v] : {std::pair{a.x, b.x}, std::pair{a.y, b.y}, std::pair{a.width, b.width},
                                std::pair{a.height, b.height}})
                EXPECT_NEAR(v, u, 1e-9) << type << " " << a.id;
        }
    }
}

TEST(DrawingMeasuring, AnInstalledMeasurerIsAskedAndNullRestoresTheStandIn) {
    MeasuringReset reset;
    chart::text::FakeTextMeasurer wide;
    wide.advance_em = 2.0;  // far wider than any estimate
    set_drawing_measuring([&] { return DrawingMeasuring{.measurements = nullptr, .measurer = &wide, .take_font_substitutions = {}}; });
    Json doc = *chart::default_document_for_type("stackedBar");
    auto with_host = build_chart_drawing(doc);
    ASSERT_TRUE(with_host.ok()) << with_host.error();
    EXPECT_FALSE(wide.requests.empty());
    set_drawing_measuring(nullptr);
    const std::size_t asked = wide.requests.size();
    auto stand_in = build_chart_drawing(doc);
    ASSERT_TRUE(stand_in.ok());
    EXPECT_EQ(wide.requests.size(), asked);
    EXPECT_NE(*with_host, *stand_in);
}

// A document drawn again with the same measuring is not measured again and
// gets the same drawing; anything that could change the drawing (the
// document, the kind or bits of one of its numbers, the source, the fonts,
// a feature switch) draws it anew.
TEST(KeptDrawings, ADocumentDrawnAgainIsMeasuredOnceUntilSomethingChanges) {
    MeasuringReset reset;
    chart::text::FakeTextMeasurer fake;
    std::uint64_t fonts = 0;
    std::vector<bool> looked;
    const auto install = [&] {
        set_drawing_measuring([&] {
            return DrawingMeasuring{.measurements = nullptr,
                                    .measurer = &fake,
                                    .take_font_substitutions = {},
                                    .fonts_version = [&](bool look) {
                                        looked.push_back(look);
                                        return fonts;
                                    }};
        });
    };
    install();
    Json doc = *chart::default_document_for_type("stackedBar");
    doc["canvas"] = Json{{"width", 600}, {"height", 400}};
    // Each step: the document drawn, whether it is measured anew.
    const auto drawn = [&](const Json& d) {
        const std::size_t before = fake.requests.size();
        auto built = build_chart_drawing(d);
        EXPECT_TRUE(built.ok()) << built.error();
        return std::pair{built.ok() ? *built : chart::ChartDrawing{}, fake.requests.size() > before};
    };
    const auto [first, first_measured] = drawn(doc);
    EXPECT_TRUE(first_measured);
    looked.clear();
    const auto [again, again_measured] = drawn(Json(doc));
    EXPECT_FALSE(again_measured);
    EXPECT_EQ(again, first);
    EXPECT_EQ(looked, std::vector<bool>{true});  // new fonts looked for before the kept one is used

    Json wider = doc;
    wider["canvas"]["width"] = 601;
    const auto [edited, edited_measured] = drawn(wider);
    EXPECT_TRUE(edited_measured);
    EXPECT_NE(edited.width, first.width);
    EXPECT_FALSE(drawn(doc).second);  // both kept

    Json as_float = doc;
    as_float["canvas"]["width"] = 600.0;
    EXPECT_TRUE(drawn(as_float).second);  // 600.0 is not 600

    fonts = 1;  // the measurer found new fonts
    EXPECT_TRUE(drawn(doc).second);
    EXPECT_FALSE(drawn(doc).second);

    install();
    EXPECT_TRUE(drawn(doc).second);

    std::uint8_t& lanes = chart::engine_tls_slot();
    const std::uint8_t lanes_before = lanes;
    lanes = chart::arrow_lanes_enabled() ? 0 : 1;
    EXPECT_TRUE(drawn(doc).second);
    lanes = lanes_before;
    EXPECT_FALSE(drawn(doc).second);

    // The returned drawing is a copy: changing it changes no later one.
    auto changed = build_chart_drawing(doc);
    ASSERT_TRUE(changed.ok());
    changed->elements.clear();
    EXPECT_EQ(drawn(doc).first, first);
}

// Drawings are kept by their size as well as their count: crowded charts
// drawn in turn keep what fits in about 32 MB, the latest always, so that
// selecting even the largest draws it once.
TEST(KeptDrawings, CrowdedDrawingsAreKeptWithinTheirBytes) {
    MeasuringReset reset;
    chart::text::FakeTextMeasurer fake;
    set_drawing_measuring([&] { return DrawingMeasuring{.measurements = nullptr, .measurer = &fake, .take_font_substitutions = {}}; });
    // Over 10 MB a drawing, within what a chart may hold: 1,000 categories
    // of two labelled bars, 1,000 level lines, CAGR and difference arrows.
    const auto crowded = [](int k) {
        Json lines = Json::object();
        for (int i = 0; i < 1000; ++i) lines["l" + std::to_string(i)] = Json{{"value", (i % 90) + 0.5}};
        Json arrows = Json::object();
        for (int i = 0; i < 1000; ++i) arrows["g" + std::to_string(i)] = Json{{"start", i % 9}, {"end", i % 9 + 1}};
        Json header = Json::array({""}), a = Json::array({"A"}), b = Json::array({"B"});
        for (int c = 0; c < 1000; ++c) {
            header.push_back("C" + std::to_string(c));
            a.push_back(c % 10 + 1);
            b.push_back(10 - c % 10 + k);
        }
        return Json{{"chartType", "clusteredBar"},
                    {"seriesData", Json::array({header, a, b})},
                    {"annotations",
                     {{"levelLines", lines},
                      {"cagrs", arrows},
                      {"differenceArrows", arrows},
                      {"dataLabels", {{"visible", true}}}}},
                    {"canvas", {{"width", 960}, {"height", 540}}}};
    };
    const auto measured = [&](const Json& d) {
        const std::size_t before = fake.requests.size();
        auto built = build_chart_drawing(d);
        EXPECT_TRUE(built.ok()) << built.error();
        if (built.ok()) {
            EXPECT_GT(built->elements.size() * sizeof(chart::DrawElement), std::size_t{10} << 20);
        }
        return fake.requests.size() > before;
    };
    for (int k = 0; k < 3; ++k) EXPECT_TRUE(measured(crowded(k))) << k;
    EXPECT_FALSE(measured(crowded(2)));  // the latest is kept
    EXPECT_FALSE(measured(crowded(1)));  // as is the one before it, which fits beside it
    EXPECT_TRUE(measured(crowded(0)));   // the first went for its bytes, not for the count
}

class DrawingLog : public testing::LogHome {
protected:
    void TearDown() override {
        set_drawing_measuring(nullptr);
        LogHome::TearDown();
    }
};

// What the measuring noticed while a chart was drawn goes to the log.
TEST_F(DrawingLog, SlowMeasurerSubstitutedFontsAndUnmeasurableTexts) {
    chart::text::FakeTextMeasurer fake;
    fake.failing_texts = {"Sales"};
    for (double ready_ms : {20.0, 20.5}) {
        set_drawing_measuring([&] {
            clock_.advance_ms(ready_ms);
            return DrawingMeasuring{.measurements = nullptr,
                                    .measurer = &fake,
                                    .take_font_substitutions = [] {
                                        return std::vector<std::pair<std::string, std::string>>{{"Segoe UI", "Calibri"}};
                                    }};
        });
        Json doc = *chart::default_document_for_type("stackedBar");
        doc["title"]["visible"] = true;
        doc["title"]["text"] = "Sales";
        ASSERT_TRUE(build_native_chart_drawing(doc).ok());
    }
    const std::vector<std::string> lines = log_lines();
    const std::vector<std::string> want = {
        "WARN text kept the engine's size, not measurable: Sales",
        "INFO text measurer ready in 21 ms",  // 20 ms logs nothing
    };
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "INFO font Segoe UI is not installed; measured as Calibri, the face "
                                                     "PowerPoint draws instead"),
              1);  // once per run, however many charts are drawn
    EXPECT_EQ(std::count(lines.begin(), lines.end(), want[0]), 2);
    EXPECT_EQ(std::count(lines.begin(), lines.end(), want[1]), 1);
}

// A kept drawing logs what its build logged: the unmeasurable texts again.
TEST_F(DrawingLog, AKeptDrawingLogsItsUnmeasurableTextsAgain) {
    chart::text::FakeTextMeasurer fake;
    fake.failing_texts = {"Sales"};
    set_drawing_measuring([&] { return DrawingMeasuring{.measurements = nullptr, .measurer = &fake, .take_font_substitutions = {}}; });
    Json doc = *chart::default_document_for_type("stackedBar");
    doc["title"]["visible"] = true;
    doc["title"]["text"] = "Sales";
    ASSERT_TRUE(build_native_chart_drawing(doc).ok());
    const std::size_t asked = fake.requests.size();
    ASSERT_TRUE(build_native_chart_drawing(doc).ok());
    EXPECT_EQ(fake.requests.size(), asked);
    const std::vector<std::string> lines = log_lines();
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "WARN text kept the engine's size, not measurable: Sales"), 2);
}

TEST_F(DrawingLog, DataLabelsOverTheCapAreLogged) {
    // 240 labels, 40 of them unshown: by the engine's cap, logged from the
    // drawing; by the placement (crowded out), which is no cap.
    for (bool over_cap : {true, false}) {
        chart::ChartDrawing d = chart::ChartDrawing::make("c", "t", 200, 100);
        for (std::size_t i = 0; i < 240; ++i) {
            chart::DrawElement label;
            label.id = "dataLabel-" + std::to_string(i) + "-0";
            label.kind = chart::ElementKind::DataLabel;
            label.visible = i < 200 ? 1 : 0;
            label.over_cap = over_cap && i >= 200;
            d.elements.push_back(label);
        }
        capped_render_plan(d, 0, 0);
    }
    // A drawing whose 300 text labels are all shown is capped here: whole
    // groups kept, each dropped label with its lead line. A label the
    // placement left unshown counts among those the cap kept.
    for (bool crowded : {false, true}) {
        chart::ChartDrawing d = chart::ChartDrawing::make("c", "t", 200, 100);
        for (std::size_t g = 0; g < 3; ++g)
            for (std::size_t i = 0; i < 100; ++i) {
                const std::string key = std::to_string(g) + "-" + std::to_string(i);
                chart::DrawElement label;
                label.id = "dataLabel-" + key;
                label.kind = chart::ElementKind::DataLabel;
                label.text = chart::TextStyle{};
                label.text->text = "x";
                chart::DrawElement lead;
                lead.id = "leadline-" + key;
                lead.kind = chart::ElementKind::Other;
                lead.stroke = chart::PaletteColor{"#808080", 0, 0};
                lead.width = 5;
                d.elements.push_back(lead);
                d.elements.push_back(label);
            }
        if (crowded) {
            chart::DrawElement label;
            label.id = "dataLabel-3-0";
            label.kind = chart::ElementKind::DataLabel;
            label.text = chart::TextStyle{};
            label.visible = 0;
            d.elements.push_back(label);
        }
        EXPECT_EQ(capped_render_plan(d, 0, 0).size(), 400u);
    }
    EXPECT_EQ(log_lines(), (std::vector<std::string>{"INFO data labels capped: 200 of 240 drawn",
                                                     "INFO data labels capped: 200 of 300 drawn",
                                                     "INFO data labels capped: 201 of 301 drawn"}));
}

// Every character is 0.5 em wide: "abcd" at 10 pt measures 20 pt.
TEST(FitTextBoxes, BoxesTakeTheMeasuredWidthByTheirAnchor) {
    struct Case {
        const char* id;
        const char* align;
        double rotation;
        std::optional<double> wrap;
        chart::ElementKind kind;
        chart::Rect want;  // from a 50 x 30 box at (100, 200)
    };
    using K = chart::ElementKind;
    const Case cases[] = {
        {"title", "left", 0, std::nullopt, K::Title, {100, 200, 20, 30}},
        {"footnote", "right", 0, std::nullopt, K::Footnote, {130, 200, 20, 30}},
        {"subtitle", "center", 0, std::nullopt, K::Subtitle, {115, 200, 20, 30}},
        {"textBox-n1", "center", 0, std::nullopt, K::TextBox, {100, 200, 50, 30}},  // the user's width: kept
        {"axisTitle", "left", 0, std::nullopt, K::AxisTitle, {100, 200, 50, 30}},   // no side: no chart text
        {"axisTitle-left", "left", -270, std::nullopt, K::AxisTitle, {100, 200, 50, 20}},   // turned 90
        {"axisTitle-right", "left", -90, std::nullopt, K::AxisTitle, {100, 210, 50, 20}},   // turned 270: mirrored
        {"subtitle", "left", 0, 15.0, K::Subtitle, {100, 200, 50, 30}},                   // wraps: kept
        {"title", "left", 0, std::nullopt, K::TotalLabel, {100, 200, 50, 30}},            // not a chart text
        {"axisLabel-left-0", "left", 0, std::nullopt, K::AxisLabel, {100, 200, 50, 30}},  // not a chart text
    };
    chart::text::FakeTextMeasurer measurer;
    for (const Case& c : cases) {
        chart::ChartDrawing drawing;
        chart::DrawElement e;
        e.id = c.id;
        e.kind = c.kind;
        e.x = 100, e.y = 200, e.width = 50, e.height = 30;
        e.text = chart::TextStyle{};
        e.text->text = "abcd\nab";  // the widest line counts
        e.text->font_size = 10;
        e.text->align = c.align;
        if (c.rotation != 0) e.text->rotation = c.rotation;
        e.text->wrap_width = c.wrap;
        drawing.elements.push_back(e);
        fit_text_boxes_to_text(drawing, measurer);
        const auto& f = drawing.elements[0];
        EXPECT_EQ((chart::Rect{f.x, f.y, f.width, f.height}), c.want) << c.id << " " << c.align;
    }
}

}  // namespace
}  // namespace kg::addin
