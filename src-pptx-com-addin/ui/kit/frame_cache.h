// The last frame a layered window presented, and the next frame painted
// from it: an unchanged paint list paints nothing; a changed one repaints,
// over the kept pixels, only the region its changed shapes cover (the
// shapes that appeared or went; with more than 96 shapes in either list,
// the union of all their bounds, which is cheaper to find than the
// pairwise comparison). A new window rectangle, a hidden window or a failed
// presentation makes the next paint a whole one. The times of the last
// paint's steps and the pixels it repainted are kept for diagnostics.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "base/geometry.h"
#include "base/result.h"
#include "src-pptx-com-addin/ui/kit/paint_regions.h"
#include "toolkit/image/image.h"
#include "toolkit/paint/paint_list.h"
#include "toolkit/paint/renderer.h"

namespace kg::addin {

// Above this many shapes in either list the region is the union of all
// bounds rather than the shapes that changed.
inline constexpr std::size_t kPaintDiffLimit = 96;

// The last paint: its steps' times in milliseconds (shapes and bounds,
// finding the region, drawing, presenting) and the pixels it repainted.
struct PaintStats {
    double prepare_ms = 0, diff_ms = 0, draw_ms = 0, present_ms = 0;
    std::uint64_t pixels = 0;
    friend bool operator==(const PaintStats&, const PaintStats&) = default;
};

// A shape's bounds in a width x height frame (x0, y0, x1, y1): a stroke's
// width and a pixel of antialiasing around its figure, a text's laid-out
// box; a turned text, a clip and anything unmeasurable the whole frame.
std::array<float, 4> paint_shape_bounds(toolkit::Renderer& renderer, const toolkit::Shape& shape, int width, int height);

// The region to repaint between two frames' shapes (window pixels): those
// that appeared or went, or above the limit the union of all.
RepaintRegion paint_region(const std::vector<PaintItem>& previous, const std::vector<PaintItem>& current,
                           const kg::BoxI& window);

class LayeredFrameCache {
public:
    // A frame to present: the window's whole picture and the region of it
    // that this paint drew (the whole frame for a whole paint).
    struct Frame {
        const toolkit::Image* image = nullptr;
        RepaintRegion region;
        bool whole = true;
        // The part of the picture the window is to take again: none for a
        // whole paint, else the region painted.
        std::optional<kg::BoxI> dirty() const {
            if (whole) return std::nullopt;
            return kg::BoxI{std::int32_t(region.x0), std::int32_t(region.y0), std::int32_t(region.x1), std::int32_t(region.y1)};
        }
    };
    // Paints `list` for the window `window` at `rect` (screen pixels); none
    // when the picture is the one presented (nothing to draw or present).
    // `visible` false: the window shows nothing now, the paint is whole.
    Result<std::optional<Frame>> paint(toolkit::Renderer& renderer, const toolkit::PaintList& list, std::uintptr_t window,
                                       const kg::BoxI& rect, bool visible);
    // After presenting the painted frame: kept as the window's picture when
    // it was presented, else dropped (the next paint is whole).
    void presented(bool ok, double present_ms);
    // Forgets the presented picture.
    void drop();
    RepaintRegion last_region_for_tests() const { return last_region_; }
    const PaintStats& stats() const { return stats_; }

private:
    struct Shown {
        std::uintptr_t window = 0;
        kg::BoxI rect;
        std::vector<PaintItem> items;
        toolkit::Image frame;
    };
    std::optional<Shown> shown_, pending_;
    RepaintRegion last_region_;
    PaintStats stats_;
};

}  // namespace kg::addin
