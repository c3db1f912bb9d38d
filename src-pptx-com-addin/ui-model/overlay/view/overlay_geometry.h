// Small geometric steps the overlay draws its outlines, hit areas, break
// marks and category bands from. Each returns a new list in input order.
//
// Layout pixels become overlay units (points) by × 0.75; a position also
// gets the chart's origin added.
#pragma once

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

#include "base/geometry.h"
#include "src-pptx-com-addin/engine/drawing/chart_drawing.h"
#include "src-pptx-com-addin/engine/geometry/rect.h"
#include "src-pptx-com-addin/ui-model/overlay/view/element_shapes.h"

namespace kg::addin::overlay {

// Where every sub-path after the first begins in the flattened point list
// (a move or line is one point, a quadratic curve eight, a close none).
std::vector<std::size_t> subpath_start_indices(const std::vector<chart::PathCommand>& path);

using BandRect = kg::BoxF;
// One band per category index in [first, end): centred on
// (i + 0.5) × step + plot.left, `width` wide, spanning the plot's height.
// The plot's right edge is not used.
std::vector<BandRect> category_bands(std::size_t first, std::size_t end, const BandRect& plot, float step, float width);

// The wavy line of an axis break: points 0 ..= n along `length` from
// `start`, swinging about `centre` with a period of 14 units, first to the
// negative side.
std::vector<OverlayPoint> break_wave_points(std::size_t n, double start, double length, double centre,
                                            double amplitude);

using GlyphPoint = kg::PointF;
// A glyph's points grown by 1.3 and `scale`, then moved to `origin`; a
// glyph that is not upright is turned a quarter.
std::vector<GlyphPoint> place_glyph_points(const std::vector<GlyphPoint>& points, bool upright, float scale,
                                           GlyphPoint origin);

// A candidate box in layout pixels and its code; 255 as the current code
// means no candidate is current.
struct CandidateBox {
    chart::Rect box;
    std::uint8_t code = 0;
};
inline constexpr std::uint8_t kNoCurrentCandidate = 255;
// Each box in overlay units, marked when its code is the current one.
std::vector<std::pair<chart::Rect, bool>> candidate_boxes_to_overlay(const std::vector<CandidateBox>& candidates,
                                                                     OverlayPoint origin, std::uint8_t current);

}  // namespace kg::addin::overlay
