#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "src-pptx-com-addin/engine/geometry/rect.h"
#include "src-pptx-com-addin/engine/text/fake_text_measurer.h"
#include "src-pptx-com-addin/src/render/drawing_shapes.h"
#include "src-pptx-com-addin/src/render/text_shape_fit.h"

namespace kg::addin {
namespace {

// Every character is 0.5 em wide (5 pt at 10 pt) and every line 12 pt high.
struct TextShapeFitMeasurer final : chart::text::FakeTextMeasurer {
    Result<chart::text::TextSize> measure_size(std::string_view text, const chart::text::FontSpec& font) override {
        auto size = TextMeasurer::measure_size(text, font);
        if (size) size->height = 12.0 * double(size->lines);
        return size;
    }
};

struct TextShapeFitCase {
    const char* id;
    const char* text;
    const char* align;
    std::optional<double> measured_width;  // the title's fitted width
    double rotation;
    chart::Rect box;   // the element's box
    chart::Rect want;  // the text shape's frame after the fit
    bool wrap;
    std::array<double, 4> margins;
};

TEST(FitNativeTextShapes, FramesFollowTheMeasuredText) {
    const TextShapeFitCase cases[] = {
        // A label's frame hugs its text, placed by its alignment and centred
        // down (the frame's text is centred in it).
        {"dataLabel-0-0", "abcd", "center", std::nullopt, 0, {100, 200, 50, 30}, {115, 209, 20, 12}, false, {}},
        {"axisLabel-left-0", "abcd", "right", std::nullopt, 0, {100, 200, 50, 30}, {130, 209, 20, 12}, false, {}},
        {"legendText-1", "abcd", "left", std::nullopt, 0, {100, 200, 10, 6}, {100, 197, 20, 12}, false, {}},
        // A title fitted at 20 pt whose text needs three rows there grows to
        // three line heights about its middle and wraps; it never shrinks.
        {"title", "abcdefghijkl", "left", 20.0, 0, {100, 200, 20, 12}, {100, 188, 20, 36}, true, {}},
        {"subtitle", "ab", "left", 10.0, 0, {100, 200, 10, 30}, {100, 200, 10, 30}, true, {}},
        // A free text box grows to hold its text; margins keep the text in place.
        {"textBox-a", "abcd", "center", std::nullopt, 0, {100, 200, 10, 30}, {95, 200, 20, 30}, false, {0, 9, 0, 9}},
        // A turned label turns about its frame's centre: it keeps its frame.
        {"dataLabel-1-0", "abcd", "left", std::nullopt, 45, {100, 200, 50, 30}, {100, 200, 50, 30}, false, {}},
        // A label the engine wraps at its wrap width keeps its frame and wraps.
        {"axisLabel-bottom-0", "ab cd", "center", std::nullopt, 0, {100, 200, 50, 30}, {100, 200, 50, 30}, true, {}},
    };
    for (const TextShapeFitCase& c : cases) {
        chart::ChartDrawing drawing = chart::ChartDrawing::make("c", "t", 400, 300);
        chart::DrawElement e;
        e.id = c.id;
        e.kind = chart::ElementKind::DataLabel;
        e.x = c.box.x, e.y = c.box.y, e.width = c.box.width, e.height = c.box.height;
        e.text = chart::TextStyle{};
        e.text->text = c.text;
        e.text->font_size = 10;
        e.text->font_family = "Arial";
        e.text->align = c.align;
        e.text->measured_width = c.measured_width;
        if (c.rotation != 0) e.text->rotation = c.rotation;
        if (c.wrap && !c.measured_width) e.text->wrap_width = 20.0;
        drawing.elements.push_back(e);
        std::vector<ShapeSpec> specs = capped_render_plan(drawing, 0, 0);
        TextShapeFitMeasurer measurer;
        const TextShapeFit fit = fit_native_text_shapes(drawing, specs, measurer);
        ASSERT_EQ(specs.size(), 1u);
        const ShapeSpec& s = specs[0];
        EXPECT_EQ(fit.measured, c.wrap && !c.measured_width ? 0u : 1u) << c.id;
        EXPECT_TRUE(fit.errors.empty()) << c.id;
        EXPECT_EQ((chart::Rect{s.x, s.y, s.w, s.h}), c.want) << c.id;
        EXPECT_EQ(s.text->word_wrap, c.wrap) << c.id;
        EXPECT_EQ(s.text->margins, c.margins) << c.id;
    }
}

TEST(FitNativeTextShapes, FacesAndFailures) {
    chart::ChartDrawing drawing = chart::ChartDrawing::make("c", "t", 400, 300);
    chart::DrawElement e;
    e.id = "dataLabel-0-0";
    e.kind = chart::ElementKind::DataLabel;
    e.x = 10, e.y = 20, e.width = 50, e.height = 30;
    e.text = chart::TextStyle{};
    e.text->text = "abcd";
    e.text->font_family = "+mn-lt";  // a theme face
    drawing.elements.push_back(e);
    e.id = "dataLabel-1-0";
    e.text->text = "refused";
    e.text->font_family = "Verdana";  // a face the measurer lacks
    drawing.elements.push_back(e);

    std::vector<ShapeSpec> specs = capped_render_plan(drawing, 0, 0);
    ShapeSpec lost = specs[0];
    lost.id = "dataLabel-9-0";  // no element of that id
    lost.text->font = "Calibri";
    lost.text->word_wrap = true;
    specs.push_back(lost);
    ASSERT_EQ(specs.size(), 3u);
    TextShapeFitMeasurer measurer;
    measurer.failing_texts = {"refused"};
    const TextShapeFit fit = fit_native_text_shapes(drawing, specs, measurer);

    EXPECT_EQ(fit.measured, 2u);
    EXPECT_EQ(fit.errors, std::vector<std::string>{"dataLabel-1-0 (Failed)"});
    // Measured in the face the slide draws: Arial for a theme face, a face
    // the host lacks and a text of no element; none of them wraps (the copy
    // of no element came in wrapping).
    for (const ShapeSpec& s : specs) {
        EXPECT_EQ(s.text->font, "Arial") << s.id;
        EXPECT_FALSE(s.text->word_wrap) << s.id;
    }
    ASSERT_EQ(measurer.requests.size(), 3u);
    EXPECT_EQ(measurer.requests[0].second.family, "Arial");
    // The text that failed keeps its frame.
    EXPECT_EQ((chart::Rect{specs[1].x, specs[1].y, specs[1].w, specs[1].h}), (chart::Rect{10, 20, 50, 30}));
}

TEST(TextMeasurerSize, EachBreakStartsALineAndTheWidestLineCounts) {
    chart::text::FakeTextMeasurer measurer;
    const chart::text::FontSpec font{"Arial", 10, 0, 0};
    const auto one = measurer.measure_size("abc", font);
    ASSERT_TRUE(one.ok());
    EXPECT_EQ(one->lines, 1u);
    EXPECT_EQ(one->width, 15);
    const auto several = measurer.measure_size("ab\r\nabcd\vx", font);
    ASSERT_TRUE(several.ok());
    EXPECT_EQ(several->lines, 4u);  // CR LF ends two lines
    EXPECT_EQ(several->width, 20);
    EXPECT_DOUBLE_EQ(several->height, 4 * one->height);
    measurer.failing_texts = {"x"};
    EXPECT_FALSE(measurer.measure_size("ab\nx", font).ok());
}

}  // namespace
}  // namespace kg::addin
