// The selection overlay of a stacked bar chart painted with the window
// toolkit's painter: the grey hover outline of every element, the blue
// outline of one selected series and the frame's resize grips over boxes
// standing for the chart. With KG_OVERLAY_PNG set the picture is written
// there to look at.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include "src-pptx-com-addin/engine/document/default_documents.h"
#include "src-pptx-com-addin/handles/frame_handles.h"
#include "src-pptx-com-addin/ui-model/overlay/paint_list/element_outline_paint.h"
#include "toolkit/image/image_files.h"
#include "toolkit/paint/renderer.h"

namespace kg::addin::overlay {
namespace {

toolkit::Color kit_colour(const PaintColour& c) { return {c.r, c.g, c.b, c.a}; }

// Puts all the paths into one shape as separate subpaths, so a single stroke covers them together.
// Empty paths are skipped because the first point is read unconditionally, and closed applies to
// every subpath.
toolkit::PathShape kit_path(const std::vector<PaintPath>& paths, bool closed) {
    toolkit::PathShape shape;
    for (const PaintPath& p : paths) {
        if (p.empty()) continue;
        shape.move_to({p[0].x, p[0].y});
        for (std::size_t i = 1; i < p.size(); ++i) shape.line_to({p[i].x, p[i].y});
        if (closed) shape.close();
    }
    return shape;
}

toolkit::Stroke kit_stroke(const PaintColour& c, double width, toolkit::StrokePosition at) {
    toolkit::Stroke s;
    s.color = kit_colour(c);
    s.width = width;
    s.position = at;
    s.cap = toolkit::LineCap::Round;
    s.join = toolkit::LineJoin::Round;
    return s;
}

// PaintRect stores edges while the toolkit wants a size: left 10, top 20, right 40, bottom 60
// becomes 10, 20, 30, 40.
toolkit::Rect kit_rect(const PaintRect& r) { return {r.left, r.top, r.right - r.left, r.bottom - r.top}; }

// The outline items as the overlay window's painter draws them.
void add_to_kit_list(const PaintItem& item, toolkit::PaintList& out) {
    // An item holds one alternative at a time, so at most one branch runs. A kind without a branch
    // here adds nothing to the list, so a new item type needs its own case to show up in the
    // picture.
    if (const auto* r = std::get_if<RectItem>(&item)) {
        // The outline is unconditional here, while the fill is passed only when the item asks for
        // it.
        out.add(toolkit::RectShape{kit_rect(r->rect), {}, r->fill ? std::optional(kit_colour(r->fill_colour)) : std::nullopt,
                                   kit_stroke(r->stroke_colour, r->stroke_width, toolkit::StrokePosition::Centred)});
    } else if (const auto* rr = std::get_if<RoundRectItem>(&item)) {
        // Both fill and stroke are optional for rounded boxes. The stroke lies inside the edge, so
        // the drawn box does not grow beyond its rectangle.
        out.add(toolkit::RectShape{kit_rect(rr->rect), toolkit::CornerRadii::all(rr->radius),
                                   rr->fill ? std::optional(kit_colour(rr->fill_colour)) : std::nullopt,
                                   rr->stroke ? std::optional(kit_stroke(rr->stroke_colour, rr->stroke_width,
                                                                         toolkit::StrokePosition::Inside))
                                              : std::nullopt});
    } else if (const auto* line = std::get_if<PolylineItem>(&item)) {
        if (line->glow) {
            PaintColour faint = line->glow_colour;
            faint.a /= 5;
            // The soft glow is built from five centred strokes, each with a fifth of the glow's
            // alpha. They overlap most at the line itself, so the colour fades outwards. With a
            // stroke width of 1 and a spread of 2 the widths are 9, 7.4, 5.8, 4.2 and 2.6.
            for (float k : {4.0f, 3.2f, 2.4f, 1.6f, 0.8f}) {
                // The path is rebuilt on each pass because the finished shape is moved into the
                // list.
                toolkit::PathShape glow = kit_path(line->paths, line->closed);
                glow.stroke = kit_stroke(faint, line->stroke_width + k * line->glow_spread, toolkit::StrokePosition::Centred);
                out.add(std::move(glow));
            }
        }
        // Added after the glow so that the line itself is painted over it.
        toolkit::PathShape main = kit_path(line->paths, line->closed);
        main.stroke = kit_stroke(line->stroke_colour, line->stroke_width, toolkit::StrokePosition::Centred);
        out.add(std::move(main));
    } else if (const auto* inset = std::get_if<InsetPolygonItem>(&item)) {
        // Polygons are closed whatever the item says, since an inside stroke needs an interior.
        // The glow goes in first and the narrower edge follows on top of it.
        toolkit::PathShape glow = kit_path(inset->polygons, true);
        glow.stroke = kit_stroke(inset->glow_colour, inset->glow_width, toolkit::StrokePosition::Inside);
        out.add(std::move(glow));
        toolkit::PathShape edge = kit_path(inset->polygons, true);
        edge.stroke = kit_stroke(inset->stroke_colour, inset->stroke_width, toolkit::StrokePosition::Inside);
        out.add(std::move(edge));
    }
}

TEST(OverlayRender, SelectedSeriesOfAStackedBarChart) {
    Json doc = *chart::default_document_for_type("stackedBar");
    Result<OverlayModel> built = new_overlay_model("c1", dump_compact(doc), 0, 0);
    ASSERT_TRUE(built.ok());
    const OverlayModel& model = built.value();
    // The chart is drawn at 1.5 px per unit with a 20 px margin. The literal 1.5 and 40 (twice the
    // margin) used below repeat these values and have to change together with them.
    const OverlayView view{20, 20, 1.5, 1.5, 96, true};
    const std::optional<chart::Rect> frame = selected_chart_frame(model);
    ASSERT_TRUE(frame);
    const int width = static_cast<int>(frame->width * 1.5) + 40, height = static_cast<int>(frame->height * 1.5) + 40;

    toolkit::PaintList list;
    // The chart underneath: its element boxes, bars in colour.
    for (const OverlayElement& e : model.elements) {
        // to_px converts a point only, so the width and height are scaled by hand.
        const OverlayPoint a = view.to_px({e.x, e.y});
        const toolkit::Rect r{a.x, a.y, e.width * 1.5, e.height * 1.5};
        if (e.kind == 1) {
            static const std::uint32_t kSeries[] = {0x4472C4, 0xED7D31, 0xA5A5A5, 0xFFC000};
            // Elements without a series index, such as totals, share the first colour, and the
            // palette wraps, so series 4 looks like series 0.
            const std::uint32_t rgb = kSeries[e.series_index.value_or(0) % 4];
            // Splits 0xRRGGBB into channels from 0 to 1: 0x4472C4 gives 68, 114 and 196, each
            // divided by 255.
            list.add(toolkit::RectShape{r, {}, toolkit::Color{((rgb >> 16) & 0xFF) / 255.0f,
                                                                       ((rgb >> 8) & 0xFF) / 255.0f, (rgb & 0xFF) / 255.0f, 1},
                                                     std::nullopt});
        } else if (e.id != "frame") {
            list.add(toolkit::RectShape{r, {}, toolkit::Color{0.93f, 0.93f, 0.93f, 1}, std::nullopt});
        }
    }
    // Hover outlines of everything, then the selected series 1 in blue.
    DirtyRect dirty;
    std::vector<PaintItem> items;
    // The context ties the outline painter to the two collectors: each call appends to items and
    // extends dirty. Nothing reaches the toolkit list until the items are converted further down.
    const OutlinePaintContext context{model, view, dirty, items};
    // Hover outlines come first because later items are painted over earlier ones. A selected
    // element therefore gets both outlines, with the blue one on top.
    for (const OverlayElement& e : model.elements)
        if (e.id != "frame") paint_element_outline(context, e, false);
    const std::vector<std::string> selected = selected_overlay_elements(ElementSelection::of_series(1), model.elements);
    // The pixel check below reads selected.front(), which needs at least one id.
    ASSERT_FALSE(selected.empty());
    for (const OverlayElement& e : model.elements)
        if (std::find(selected.begin(), selected.end(), e.id) != selected.end()) paint_element_outline(context, e, true);
    for (const PaintItem& item : items) add_to_kit_list(item, list);
    // The frame's eight grips.
    const OverlayPoint a = view.to_px({frame->x, frame->y});
    const OverlayPoint b = view.to_px({frame->right(), frame->bottom()});
    // Each index from 0 to 7 gives one grip as its own polyline, computed from the frame's corners
    // already in pixels. The grips are added last and so lie over the outlines.
    for (std::uint8_t g = 0; g < 8; ++g) {
        std::vector<toolkit::Point> points;
        for (const handles::PixelPoint& p : handles::frame_handle_polyline({a.x, a.y, b.x, b.y}, g, 13, 16))
            points.push_back({p.x, p.y});
        list.add(toolkit::PathShape::polyline(points, kit_stroke(paint_colour(kSelectionBlue), 3,
                                                                 toolkit::StrokePosition::Centred)));
    }

    // The renderer is constructed from a font set even though this list contains only rectangles
    // and paths.
    auto fonts = toolkit::FontSet::create(toolkit::installed_font_families());
    ASSERT_TRUE(fonts.ok());
    toolkit::Renderer renderer(*fonts);
    Result<toolkit::Image> image = renderer.render(list, width, height, {1, 1, 1, 1});
    ASSERT_TRUE(image.ok());

    // The selected bar's inner edge is blue, a bar of another series keeps its colour inside.
    const OverlayElement* bar = nullptr;
    // The pointer refers into the model's own element vector, which stays unchanged for the rest
    // of the test.
    for (const OverlayElement& e : model.elements)
        if (e.id == selected.front()) bar = &e;
    ASSERT_TRUE(bar);
    const OverlayPoint edge = view.to_px({bar->x + bar->width / 2, bar->y});
    // Samples the middle of the bar's top edge, one pixel down, where a stroke drawn along the
    // inside of the bar must show.
    const std::uint32_t px = image->at(static_cast<int>(edge.x), static_cast<int>(edge.y) + 1);
    // The low byte of the pixel is blue and bits 16 to 23 are red. The bar's own fill, 0xED7D31,
    // has red 0xED and blue 0x31 and would fail both checks, so only the selection outline can
    // satisfy them.
    EXPECT_GT(px & 0xFF, 0xC0u) << std::hex << px;          // blue
    EXPECT_LT((px >> 16) & 0xFF, 0x60u) << std::hex << px;  // little red
    // Painting outlines must also have reported the area they touched.
    EXPECT_FALSE(dirty.empty());

    if (const char* path = std::getenv("KG_OVERLAY_PNG")) {
        Result<std::string> png = toolkit::write_png(*image);
        ASSERT_TRUE(png.ok());
        // Binary mode keeps the PNG bytes from being altered by newline translation on Windows.
        std::ofstream(path, std::ios::binary) << png.value();
    }
}

}  // namespace
}  // namespace kg::addin::overlay
