// The records the pie and donut layout passes between its steps.
//
// Angles are radians measured clockwise from 12 o'clock, canvas y growing
// downwards: the point at angle a and distance r from (cx, cy) is
// (cx + r sin a, cy - r cos a) = (cx + r cos(a - pi/2), cy + r sin(a - pi/2)).
// Lengths are canvas pixels.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "src-pptx-com-addin/engine/pie_stacking/pie_stack_records.h"

namespace kg::chart {

// One drawn slice, in slice order.
struct PieSlice {
    std::string name;
    std::uint32_t index = 0;  // position among the drawn slices; ids, colours and overrides use it
    double value = 0;         // always > 0
    double share = 0;         // value / total x 100 (0 when the total is not positive)
    double start = 0, end = 0;
};

struct PieGeometry {
    double cx = 0, cy = 0;
    double outer_radius = 0;
    double inner_radius = 0;  // 0 for a full pie
};

// The room one outside label needs, for the radius computation.
struct PieLabelExtent {
    double side = 1;  // +1 right half, -1 left half
    double width = 0, height = 0;
    double horizontal_factor = 0.35;  // max(|sin a|, 0.35)
    double vertical_factor = 0;       // |cos a|
};

// One part of a pie label's text.
struct LabelTextPart {
    std::string text;
    bool shortenable = false;  // the name part (a label has at most one), shortened with "..." to fit
    bool value_font = false;   // measured and drawn in the value font; a leading " - " stays primary
    friend bool operator==(const LabelTextPart&, const LabelTextPart&) = default;
};

// The two label fonts of a pie, sizes in pixels.
struct PieLabelFonts {
    double series_size = 15.996;
    std::string series_family = "Arial";
    double data_size = 13.33;
    std::string data_family = "Arial";
};

struct FittedLabelText {
    std::string text;
    double width = 0, height = 0;
};

// Slice index -> the text of its data label, for the labels that do not fit
// inside their slices.
using PieOverflowMap = std::map<std::uint32_t, std::string>;
// Slice index -> the parts of its outside label.
using PiePartMap = std::map<std::uint32_t, std::vector<LabelTextPart>>;

// An outside label at its final place with its leader.
struct PlacedPieLabel {
    std::string text;
    std::vector<PiePoint> leader;  // 2, 3 or 4 points, slice to label
    std::uint32_t slice = 0;
    Rect box;
    double side = 1;
    double gap = 0;
    bool right = true;
    bool manual = false;  // placed at a stored offset
    // Its column had no room left for it inside the label area: the label and
    // its leader are kept out of sight rather than drawn past the canvas.
    bool hidden = false;
};

// One line of the donut's centre label, before fitting.
struct CenterLabelLine {
    std::string text;
    std::string role;   // "headline" or "caption"
    std::string color;
    double font_size = 0;  // points
    bool bold = false;
    bool italic = false;
};

// A fitted centre-label line.
struct PlacedCenterLine {
    std::size_t line = 0;   // index into the fitted list
    double font_size = 0;   // points, after fitting
    double middle = 0;      // px from the pie centre to the line's middle (negative above)
    double width = 0, height = 0;
};

}  // namespace kg::chart
