// Paints a paint list into an ARGB32 premultiplied image with Cairo (the
// image backend, no window system), text through the font set's faces.
// Painting is deterministic: the same list over the same pixels gives the
// same bytes.
//
// The renderer keeps what makes the next frame cheaper: text layouts by
// (text, font, layout options) with the box of their glyphs' ink, Cairo's
// scaled fonts (with their glyph images) per face and size, and for
// `render_frame` the last frame's list and pixels, so that a frame paints
// again only where its list differs from the last one. A text clip that
// holds all of the text's ink is left out (it would change no pixel). It
// belongs to one thread.
#pragma once

#include <cstddef>
#include <memory>

#include "base/result.h"
#include "toolkit/fonts/font_set.h"
#include "toolkit/geometry/geometry.h"
#include "toolkit/image/image.h"
#include "toolkit/paint/paint_list.h"

namespace kg::toolkit {

class Renderer {
public:
    explicit Renderer(std::shared_ptr<FontSet> fonts);
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // Paints the list over the image's pixels (source-over). Shapes with a
    // number that is not finite, a negative size or width, a mesh index out
    // of range or a text that does not lay out are skipped.
    // Errors: "paint_failed" with Cairo's text.
    Result<void> paint(const PaintList& list, Image& target);
    // A new width x height image cleared to `background`, with the list painted.
    // Errors: "paint_failed"; "image_too_large" beyond 16384 px a side.
    Result<Image> render(const PaintList& list, int width, int height, Color background = {0, 0, 0, 0});

    // The picture of a window's frame: the last frame's pixels with the
    // area where this list differs from the last one painted again (all of
    // it when the size or background changed, or the clip stack changed
    // shape). The same bytes as `render` up to anti-aliasing at the area's
    // edge. The image stays valid until the next call.
    // Errors: as `render`.
    Result<const Image*> render_frame(const PaintList& list, int width, int height, Color background = {0, 0, 0, 0});

    // The picture `render_frame` paints into, made at this size beforehand
    // (its memory touched), so that a window's first frame does not wait
    // for it; and that picture handed to another renderer (the window's
    // fonts changed), which paints its next frame whole into it.
    void prepare_frame(int width, int height);
    Image take_frame_image();
    void reuse_frame_image(Image image);

    // How the frames of `render_frame` were painted.
    struct FrameStats {
        std::size_t full = 0;       // painted whole
        std::size_t partial = 0;    // painted where the list changed
        std::size_t unchanged = 0;  // the same list: nothing painted
    };
    FrameStats frame_stats() const;

    // The text layout of a text shape, from the cache (laid out now on a miss).
    Result<const TextLayout*> layout(const TextShape& text);

    FontSet& fonts() { return *fonts_; }
    std::size_t cached_layouts_for_tests() const;

    struct Impl;  // Cairo's objects, kept in the source file

private:
    std::shared_ptr<FontSet> fonts_;
    std::unique_ptr<Impl> impl_;
};

}  // namespace kg::toolkit
