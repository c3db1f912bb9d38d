// A native chart's PNG picture through ExportChartPng, the stand-in's
// Export drawing it with render_chart_png: the size asked for, and the
// pixels of the engine's SVG picture of the stored document drawn directly
// with librsvg.
#include <gtest/gtest.h>
#include <librsvg/rsvg.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "src-pptx-com-addin/engine/drawing/svg_writer.h"
#include "src-pptx-com-addin/src/native/native_tags.h"
#include "src-pptx-com-addin/src/render/chart_build.h"
#include "src-pptx-com-addin/src/server/chart_picture.h"
#include "src-pptx-com-addin/src/tests/automation_fixture.h"

namespace kg::addin::testing {
namespace {

using ChartPicture = AutomationDeck;

// Pixels lie row by row with no padding, so pixel (x, y) is at index y * width + x, one 32-bit
// value each with alpha in the top byte. A surface that could not be made or read leaves 0 by 0
// and an empty vector, which the test's size checks then catch.
struct Pixels {
    int width = 0, height = 0;
    std::vector<std::uint32_t> argb;
};

Pixels pixels_of(cairo_surface_t* surface) {
    Pixels p;
    if (!surface || cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) return p;
    // Cairo may still hold drawing back, so it has to be flushed before the pixel memory is read
    // directly.
    cairo_surface_flush(surface);
    p.width = cairo_image_surface_get_width(surface);
    p.height = cairo_image_surface_get_height(surface);
    // The stride counts bytes and may exceed width * 4, so the row offset is added to the byte
    // pointer before the cast to 32-bit pixels.
    const int stride = cairo_image_surface_get_stride(surface);
    const unsigned char* data = cairo_image_surface_get_data(surface);
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x)
            p.argb.push_back(reinterpret_cast<const std::uint32_t*>(data + std::ptrdiff_t(y) * stride)[x]);
    return p;
}

Pixels read_png_file(const std::string& path) {
    // On a missing or bad file cairo returns a surface in an error state, not null; pixels_of
    // turns that into an empty result, and the surface is still destroyed.
    cairo_surface_t* s = cairo_image_surface_create_from_png(path.c_str());
    Pixels p = pixels_of(s);
    cairo_surface_destroy(s);
    return p;
}

// The SVG drawn by librsvg itself, scaled to the picture's size.
Pixels svg_pixels(const std::string& svg, int width, int height) {
    RsvgHandle* handle = rsvg_handle_new_from_data(reinterpret_cast<const guint8*>(svg.data()), svg.size(), nullptr);
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    cairo_t* cr = cairo_create(s);
    const RsvgRectangle viewport{0, 0, double(width), double(height)};
    // The new surface starts fully transparent and stays so when the SVG does not parse, so a
    // failed drawing shows up later as differing pixels.
    if (handle) rsvg_handle_render_document(handle, cr, &viewport, nullptr);
    cairo_destroy(cr);
    if (handle) g_object_unref(handle);
    Pixels p = pixels_of(s);
    cairo_surface_destroy(s);
    return p;
}

TEST_F(ChartPicture, ExportedPngMatchesTheChartsSvg) {
    // The picture is drawn from the document in the shape's tag, so what CreateChart stored is
    // under test, not the local JSON.
    app->shape_picture = [](const sim::ppt::Shape& shape, std::int32_t w, std::int32_t h) -> Result<std::string> {
        auto doc = parse_stored_document(shape.tags.get("KGNATIVEDOC"));
        if (!doc) return Error{"bad", doc.error().message};
        auto png = render_chart_png(*doc, w, h);
        if (!png) return Error{png.error().code, png.error().message};
        return std::move(*png);
    };
    const Json document = Json::parse(
        R"({"chartType":"stackedBar","canvas":{"width":480,"height":300},)"
        R"("seriesData":[["","Q1","Q2","Q3"],["North",10,20,15],["South",15,10,25]]})");
    Json made = call("CreateChart", Json{{"document", document}});
    ASSERT_EQ(made["ok"], true) << made.dump();
    std::filesystem::create_directories(dir_);
    const std::string file = (dir_ / "chart.png").string();
    Json done = call("ExportChartPng", Json{{"chart_ref", made["chart_ref"]}, {"path", file}, {"scale_factor", 1.5}});
    ASSERT_EQ(done["ok"], true) << done.dump();
    // The canvas times the scale factor: 480 * 1.5 = 720 and 300 * 1.5 = 450.
    EXPECT_EQ(std::pair(done["width"].get<int>(), done["height"].get<int>()), std::pair(720, 450));
    EXPECT_EQ(done["bytes"], std::filesystem::file_size(file));

    const Pixels picture = read_png_file(file);
    ASSERT_EQ(std::pair(picture.width, picture.height), std::pair(720, 450));
    auto stored = parse_stored_document(slide1->shapes.back()->tags.get("KGNATIVEDOC"));
    ASSERT_TRUE(stored);
    auto drawing = build_native_chart_drawing(*stored);
    ASSERT_TRUE(drawing);
    const Pixels expected = svg_pixels(chart::drawing_to_svg(*drawing), 720, 450);
    // The loop indexes both vectors by the same i, so unequal sizes must stop the test here.
    ASSERT_EQ(expected.argb.size(), picture.argb.size());
    std::size_t differ = 0, coloured = 0;
    for (std::size_t i = 0; i < picture.argb.size(); ++i) {
        const std::uint32_t a = picture.argb[i], b = expected.argb[i];
        int worst = 0;
        // The largest gap over the four channels decides: 0xFF102030 against 0xFF10202A gives 6
        // and passes, against 0xFF10203A it gives 10 and counts as different.
        for (int shift : {0, 8, 16, 24}) worst = std::max(worst, std::abs(int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF)));
        if (worst > 8) ++differ;
        // Only opaque pixels other than pure white count, so neither a transparent nor a white
        // picture can pass.
        if ((a & 0xFFFFFF) != 0xFFFFFF && (a >> 24) == 0xFF) ++coloured;
    }
    // Of 324000 pixels, fewer than 1620 may differ and more than 64800 must be coloured.
    EXPECT_LT(differ, picture.argb.size() / 200);        // within anti-aliasing
    EXPECT_GT(coloured, picture.argb.size() / 5);        // bars, not a blank picture
    EXPECT_FALSE(render_chart_png(document, 8193, 10));  // beyond the largest side
}

}  // namespace
}  // namespace kg::addin::testing
