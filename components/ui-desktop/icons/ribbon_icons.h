// The line icons of the data sheet's compact ribbon: 39 kinds drawn from
// code on a 24-unit design grid with a pen that snaps every stroke to the
// physical pixel grid, so thin lines stay crisp at any interface scale.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "toolkit/core/ui.h"

namespace kg::sheet::ui {

// Kinds 0 to 35 are the ribbon buttons' (Transpose ... Find), 36 and 37 the
// folded "Font" and "Cells" groups', 38 the drop-down chevron.
inline constexpr int kRibbonIconCount = 39;

// Maps design units onto a square of the screen, in points.
struct IconPen {
    double origin_x = 0, origin_y = 0;  // the square's corner, on whole physical pixels
    double unit = 0;                    // points per design unit
    double pixels_per_point = 1;
    int stroke_pixels = 1;              // at least one pixel
    toolkit::Color color;

    // The pen for the centred square of `rect`'s smaller side.
    static IconPen for_rect(toolkit::Rect rect, double pixels_per_point, toolkit::Color color);

    // A design point on screen: on a pixel's centre when the stroke is an
    // odd number of pixels wide, on a pixel edge otherwise.
    toolkit::Point map(double x, double y) const;
    double stroke_width() const { return stroke_pixels / pixels_per_point; }
};

// The points of an arc from `start` to `end` degrees (90 points straight
// down), one segment every 10 degrees or less, two at least.
std::vector<toolkit::Point> icon_pen_arc_points(double cx, double cy, double radius, double start, double end);

// Paints ribbon icon `kind` into the centred square of `rect`. `panel` fills
// the front sheets of Paste and Copy (the palette's icon paper).
void paint_ribbon_icon(const toolkit::Painter& painter, toolkit::Rect rect, int kind, toolkit::Color color,
                       toolkit::Color panel);

// The same with the window's pixels per point and palette.
void paint_data_sheet_button_icon(const toolkit::Painter& painter, toolkit::Rect rect, int kind,
                                  toolkit::Color color);

}  // namespace kg::sheet::ui
