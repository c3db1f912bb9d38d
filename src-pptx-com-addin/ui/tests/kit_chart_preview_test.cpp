// Charts painted by the overlay itself, through the kit painter: the
// full-colour preview and the accent blueprint of a stacked bar, a pie, a
// line and a stacked area chart side by side, compared with a golden picture up to anti-aliasing
// (KG_KIT_GOLDEN_UPDATE=1 writes it anew; look at it first).
#include <gtest/gtest.h>

#include <cstdlib>

#include "base/file_replace.h"
#include "src-pptx-com-addin/engine/document/default_documents.h"
#include "src-pptx-com-addin/ui-model/overlay/blueprint/blueprint_shapes.h"
#include "src-pptx-com-addin/ui-model/overlay/blueprint/chart_blueprint.h"
#include "src-pptx-com-addin/ui-model/overlay/blueprint/chart_preview.h"
#include "src-pptx-com-addin/ui/kit/kit_painter.h"
#include "src-pptx-com-addin/ui/kit/overlay_items.h"
#include "toolkit/image/image_files.h"
#include "toolkit/paint/renderer.h"
#include "toolkit/tests/golden_pictures.h"

namespace kg::addin::kit {
namespace {

namespace tk = toolkit;

constexpr double kPreviewPictureScale = 0.75;

// Returns null after recording a failure, because googletest's ASSERT macros cannot be used in a
// function that returns a value; the caller must stop on null.
std::shared_ptr<const chart::ChartDrawing> preview_picture_drawing(const char* type) {
    auto loaded = overlay::load_chart_document(*chart::default_document_for_type(type));
    EXPECT_TRUE(loaded.ok()) << type;
    return loaded.ok() ? loaded->drawing : nullptr;
}

// Both axis maps are the identity, so place and size come from the corner and the scaled width and
// height alone. The probes below rely on this when they turn chart coordinates into pixels.
overlay::BlueprintContext preview_picture_context(const chart::ChartDrawing& d, double left, double top) {
    overlay::BlueprintContext c;
    c.map_x = [](double x) { return x; };
    c.map_y = [](double y) { return y; };
    c.chart_left = left;
    c.chart_top = top;
    c.chart_width = d.width * kPreviewPictureScale;
    c.chart_height = d.height * kPreviewPictureScale;
    return c;
}

// Stacks the four charts from top to bottom, the preview on the left and the blueprint on the
// right, renders them as one picture, checks two pixels by rule and then compares the whole with
// the golden file.
TEST(KitChartPreview, PreviewAndBlueprintOfFourCharts) {
    std::vector<overlay::PaintItem> items;
    double width = 0, height = 10;
    std::vector<std::pair<const chart::DrawElement*, overlay::BlueprintContext>> probes;
    // The probes hold plain pointers into a drawing's elements, so the drawings must live until
    // the pixels have been read, past the loop turn that loaded them.
    std::vector<std::shared_ptr<const chart::ChartDrawing>> kept;
    for (const char* type : {"stackedBar", "pie", "line", "stackedArea"}) {
        auto drawing = preview_picture_drawing(type);
        ASSERT_TRUE(drawing);
        kept.push_back(drawing);
        // Margins and the gap between the pair are 10 px. A drawing 400 units wide takes 300 px:
        // the preview spans 10 to 310, the blueprint 320 to 620, and the picture must be 630 wide.
        const overlay::BlueprintContext preview = preview_picture_context(*drawing, 10, height);
        const overlay::BlueprintContext blueprint =
            preview_picture_context(*drawing, 20 + drawing->width * kPreviewPictureScale, height);
        for (overlay::PaintItem& item : overlay::build_chart_preview(*drawing, preview)) items.push_back(std::move(item));
        for (overlay::PaintItem& item : overlay::build_chart_blueprint(*drawing, blueprint))
            items.push_back(std::move(item));
        // Takes one bar segment over all the charts, the first that is a plain rectangle and more
        // than 8 units each way. Its centre then lies inside the shape and clear of its
        // anti-aliased edges. The same element is probed in both pictures.
        for (const chart::DrawElement& e : drawing->elements)
            if (probes.empty() && e.kind == chart::ElementKind::Segment && !e.path && e.width > 8 && e.height > 8) {
                probes.emplace_back(&e, preview);
                probes.emplace_back(&e, blueprint);
                break;
            }
        width = std::max(width, 30 + 2 * drawing->width * kPreviewPictureScale);
        height += drawing->height * kPreviewPictureScale + 10;
    }
    auto fonts = *tk::FontSet::create(tk::installed_font_families());
    tk::Renderer renderer(fonts);
    auto image = renderer.render(to_paint_list(kit_shapes_of_paint_items(items), *fonts), int(width), int(height),
                                 tk::Color::rgb(0xEEF0F3));
    ASSERT_TRUE(image.ok());

    // The bar's middle: its own colour in the preview, the accent's light
    // fill over white in the blueprint (blue strongest, red weakest).
    ASSERT_EQ(probes.size(), 2u);
    // The same mapping as in the contexts: the chart's corner plus the element's centre times the
    // scale, cut to a whole pixel.
    const auto centre = [&](std::size_t i) {
        const chart::DrawElement& e = *probes[i].first;
        const overlay::BlueprintContext& c = probes[i].second;
        return image->at(int(c.chart_left + (e.x + e.width / 2) * kPreviewPictureScale),
                         int(c.chart_top + (e.y + e.height / 2) * kPreviewPictureScale));
    };
    const std::optional<overlay::PaintColour> fill =
        overlay::colour_from_hex_text(probes[0].first->fill->color, 1);
    const std::uint32_t in_preview = centre(0), in_blueprint = centre(1);
    // Red sits in bits 16 to 23 and blue in the lowest eight. The tolerance of 2 allows for
    // rounding on the way from hex text to pixels.
    EXPECT_NEAR(double((in_preview >> 16) & 255), fill->r * 255, 2) << std::hex << in_preview;
    EXPECT_NEAR(double(in_preview & 255), fill->b * 255, 2) << std::hex << in_preview;
    EXPECT_GT(in_blueprint & 255, (in_blueprint >> 16) & 255) << std::hex << in_blueprint;

    auto png = tk::write_png(*image);
    ASSERT_TRUE(png.ok());
    // Written before the comparison, so a mismatch leaves the actual picture to look at.
    ASSERT_TRUE(replace_file("kit_chart_preview.png", *png).ok());  // beside the test binary
    const std::string path = std::string(KG_TEST_DATA_DIR) + "/golden/kit_chart_preview.png";
    // An update run returns here without comparing anything, so its pass says nothing about the
    // picture's look beyond the two probes.
    if (std::getenv("KG_KIT_GOLDEN_UPDATE")) {
        ASSERT_TRUE(replace_file(path, *png).ok());
        return;
    }
    const tk::Image expected = tk::read_golden(path);
    ASSERT_GT(expected.width, 0) << "missing golden picture " << path;
    EXPECT_EQ(tk::mismatch(*image, expected), "");
}

}  // namespace
}  // namespace kg::addin::kit
