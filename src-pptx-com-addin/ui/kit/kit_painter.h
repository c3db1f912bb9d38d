// The kit's draw lists painted through the window toolkit: each kit shape
// becomes toolkit shapes (texts laid out with the painter's fonts), and
// the kit's text measurer answers with the same fonts.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "base/result.h"
#include "src-pptx-com-addin/ui/kit/draw_list.h"
#include "toolkit/fonts/font_set.h"
#include "toolkit/image/image.h"
#include "toolkit/paint/paint_list.h"
#include "toolkit/paint/renderer.h"

namespace kg::addin::kit {

// Widths of one line through the font set (the set's first family).
MeasureText measure_with(toolkit::FontSet& fonts);

// The toolkit paint list of a draw list, in the same pixels: the one place
// a kit shape becomes toolkit shapes (the overlay's paint items come here
// too, through `overlay_items.h`). Without fonts every shape is still
// listed, texts in the family they name and measured as 0.
toolkit::PaintList to_paint_list(const DrawList& list, toolkit::FontSet& fonts);
toolkit::PaintList to_paint_list(const DrawList& list, toolkit::FontSet* fonts);

// A window's painter: the installed fonts and a renderer, painting a draw
// list into a frame of premultiplied pixels (0xAARRGGBB, rows top-down,
// transparent where nothing is drawn) for a layered window.
class KitPainter {
public:
    // Error "no_fonts" with the font set's reason when none can be loaded.
    static Result<std::unique_ptr<KitPainter>> create();
    ~KitPainter();
    // Errors: the renderer's ("paint_failed", "image_too_large").
    Result<std::vector<std::uint32_t>> paint(const DrawList& list, int width, int height);
    // For a repaint of a region: the list with the painter's fonts.
    toolkit::PaintList paint_list(const DrawList& list);
    // The renderer the painter paints with (a frame cache paints through it).
    toolkit::Renderer& renderer();
    // Text widths with the painter's fonts (valid while the painter lives).
    MeasureText measure() const;

private:
    struct Impl;
    explicit KitPainter(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
};

}  // namespace kg::addin::kit
