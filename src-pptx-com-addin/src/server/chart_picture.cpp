/*
 * Rasterises SVG text with librsvg into Cairo images and encodes such images as PNG bytes in
 * memory. For a chart, render_chart_png checks the size, builds the drawing from the document,
 * works out which part of it to show, writes that as SVG, renders it and encodes the result. The
 * surface travels between these steps as a raw pointer that its holder must destroy. No state is
 * kept between calls.
 */
#include "src-pptx-com-addin/src/server/chart_picture.h"

#include <librsvg/rsvg.h>

#include <cmath>
#include <utility>

#include "base/try.h"
#include "src-pptx-com-addin/engine/drawing/svg_writer.h"
#include "src-pptx-com-addin/src/render/chart_build.h"

namespace kg::addin {

cairo_surface_t* render_svg_surface(std::string_view svg, int width, int height) {
    if (svg.empty() || width <= 0 || height <= 0) return nullptr;
    // GLib wants the error pointer null on entry. A successful load leaves it so, which lets the
    // render below reuse it.
    GError* error = nullptr;
    // No base file: references to other files cannot be resolved.
    RsvgHandle* handle = rsvg_handle_new_from_data(reinterpret_cast<const guint8*>(svg.data()), svg.size(), &error);
    if (!handle) {
        if (error) g_error_free(error);
        return nullptr;
    }
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    cairo_t* cr = cairo_create(surface);
    const RsvgRectangle viewport{0, 0, double(width), double(height)};
    const bool drawn = rsvg_handle_render_document(handle, cr, &viewport, &error);
    if (error) g_error_free(error);
    cairo_destroy(cr);
    g_object_unref(handle);
    // Cairo reports a failed creation through the surface's status, not a null pointer, so this
    // one test also covers an image that could not be allocated.
    if (!drawn || cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(surface);
        return nullptr;
    }
    cairo_surface_flush(surface);
    return surface;
}

std::optional<std::string> surface_png_bytes(cairo_surface_t* surface, std::string* why) {
    std::string png;
    const cairo_status_t status = cairo_surface_write_to_png_stream(
        surface,
        [](void* closure, const unsigned char* data, unsigned int length) {
            static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
            return CAIRO_STATUS_SUCCESS;
        },
        &png);
    // A failure part way leaves the chunks appended so far in png; they are dropped here.
    if (status == CAIRO_STATUS_SUCCESS) return png;
    if (why) *why = cairo_status_to_string(status);
    return std::nullopt;
}

namespace {

bool has_size(const RectPt& r) {
    return std::isfinite(r.left) && std::isfinite(r.top) && std::isfinite(r.width) && std::isfinite(r.height) &&
           r.width > 0 && r.height > 0;
}

// The group's box in the drawing's units: the frame shows the canvas, so
// a point of the slide is (point - frame corner) / (frame size / canvas
// size) in the drawing.
std::optional<chart::SvgView> group_view(const chart::ChartDrawing& drawing, const ChartGroupPlace& place) {
    // Written as !(x > 0) so that a NaN canvas size is refused as well as zero and negative ones.
    if (!has_size(place.group) || !has_size(place.frame) || !(drawing.width > 0) || !(drawing.height > 0))
        return std::nullopt;
    // A canvas of 800 x 400 in a frame of 400 x 200 gives 0.5 for both. A group 460 points wide
    // that starts at the frame's left edge then gives a view from 0, 920 wide: the canvas and 120
    // units beside it.
    const double sx = place.frame.width / drawing.width, sy = place.frame.height / drawing.height;
    return chart::SvgView{(place.group.left - place.frame.left) / sx, (place.group.top - place.frame.top) / sy,
                          place.group.width / sx, place.group.height / sy};
}

}  // namespace

OpResult<std::string> render_chart_png(const Json& document, std::int32_t width, std::int32_t height,
                                       const std::optional<ChartGroupPlace>& place) {
    if (width < 1 || height < 1 || width > kMaxPictureSide || height > kMaxPictureSide)
        return op_error_new("invalid_args", "a picture is 1 to 8192 pixels a side");
    KG_TRY_ASSIGN(auto drawing, build_native_chart_drawing(document));
    const std::optional<chart::SvgView> view = place ? group_view(drawing, *place) : std::nullopt;
    cairo_surface_t* surface = render_svg_surface(chart::drawing_to_svg(drawing, view), width, height);
    if (!surface) return op_error_new("render_failed", "the chart's picture could not be drawn");
    std::string why;
    auto png = surface_png_bytes(surface, &why);
    // Destroyed before the result is tested, so the failure return does not leak the surface.
    cairo_surface_destroy(surface);
    if (!png) return op_error_new("render_failed", "the chart's picture could not be written: " + why);
    return std::move(*png);
}

}  // namespace kg::addin
