// The render plan of a native chart: one shape description (ShapeSpec) per
// drawing element that becomes a shape on the slide, in the drawing's order
// (back to front). The native-chart code creates shapes from a plan or
// compares it with the plan of the shapes already there (plan_diff.h).
// Lengths are slide points, angles degrees.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "src-pptx-com-addin/engine/drawing/chart_drawing.h"

namespace kg::addin::plan {

// A colour as the host's RGB property holds it: red in bits 0-7, green 8-15,
// blue 16-23. A theme index other than 0 is written as a theme colour
// instead; plans built from drawings always carry 0.
struct ShapeColor {
    std::uint32_t rgb = 0;
    std::uint32_t theme = 0;
    friend bool operator==(const ShapeColor&, const ShapeColor&) = default;
};

// One path step: 0 move to (x, y), 1 line to (x, y), 2 curve through the
// control point (x, y) to (x2, y2), 3 close. Unused coordinates are 0.
struct PathSegment {
    std::uint64_t kind = 0;
    double x = 0, y = 0, x2 = 0, y2 = 0;
    friend bool operator==(const PathSegment&, const PathSegment&) = default;
};
inline constexpr std::uint64_t kPathMove = 0, kPathLine = 1, kPathCurve = 2, kPathClose = 3;

// The segments with the points their kind uses moved by (dx, dy): a move's
// or line's (x, y), a curve's two points, nothing of a close.
std::vector<PathSegment> offset_path_segments(const std::vector<PathSegment>& segments, double dx, double dy);

enum class ShapeKind : std::uint8_t {
    Rectangle = 0,             // auto shape 1
    SideRoundedRectangle = 1,  // auto shape 152, turned by the rounding angle
    Line = 2,                  // (x, y) to (x + w, y + h)
    TextBox = 3,
    Freeform = 4,
    RoundedRectangle = 5,      // auto shape 5
};

struct ShapeText {
    std::string text;
    std::string font;    // "Arial" when the element names none
    double size = 12;    // points
    ShapeColor color;
    double rotation = 0;  // [0, 360)
    std::array<double, 4> margins{};  // left, top, right, bottom
    std::uint32_t align = 1;           // 1 left, 2 centre, 3 right
    bool bold = false, italic = false, underline = false, word_wrap = false;
    friend bool operator==(const ShapeText&, const ShapeText&) = default;
};

struct ShapeSpec {
    bool line_present = false;
    ShapeColor line_color;
    double line_weight = 0;
    bool rounding_present = false;
    double rounding_angle = 0;
    double rounding_ratio = 0;  // corner adjustment, at most 0.5
    // The element id and its look suffixes ("#g…", "#o…", "#<path hash>"):
    // a changed look gives a new id, so the shape is replaced, not edited.
    std::string id;
    std::optional<ShapeText> text;
    std::optional<std::vector<PathSegment>> path;
    double x = 0, y = 0, w = 0, h = 0;
    double opacity = 1;
    bool fill_present = false;
    ShapeColor fill_color;
    bool gradient_present = false;
    ShapeColor gradient_from, gradient_to;
    std::uint32_t dash = 1;  // 1 solid, 2 square dots, 3 round dots, 4 dashes, 5 dash-dot
    ShapeKind kind = ShapeKind::Rectangle;
    friend bool operator==(const ShapeSpec&, const ShapeSpec&) = default;
};

using RenderPlan = std::vector<ShapeSpec>;

// "#RRGGBB" (exactly 7 bytes) as RR + GG·256 + BB·65536; nothing otherwise.
std::optional<std::uint32_t> parse_shape_color(std::string_view text);

// FNV-1a (32 bits) over the dash style and the path's coordinates in
// hundredths: the same outline anywhere on the slide hashes alike.
std::uint32_t path_geometry_hash(const std::vector<PathSegment>& segments, std::uint32_t dash);

// The rules a plan is built by. The defaults are the plan's own; the native
// charts on slides were drawn by older rules that stored decks hold and that
// code finding shapes by element id relies on (`stored_deck_plan_options`).
// Read once per build.
struct RenderPlanOptions {
    // Ids carry look suffixes ("#g…", "#o…", "#<path hash>"), so a changed
    // look replaces the shape. Off: the bare element id, the name shapes on
    // slides carry and lookups, tags and drags find them by.
    bool look_suffixes = true;
    // Off: a path is one freeform in its element's box. On: each outline (a
    // move after the first step starts another; one of fewer than two steps
    // is dropped) is a freeform of its own, the element id and then
    // "<id>~2", "<id>~3", …, framed by its nodes as the host frames it.
    bool freeform_per_outline = false;
    // Off: the plan's kind rules. On: the engine's `element_shape` decides
    // path, line, text box or rectangle, and a rectangle is rounded (a
    // rounded end first, then its corners) only by a positive radius on a
    // box of positive sides, its corner radius capped at half the shorter side.
    bool engine_shapes = false;
    // Off: a text box loses its fill unless its corners are rounded, and is
    // framed turned at exact quarter turns. On: it keeps its fill with square
    // corners, and a text within a degree of a quarter turn is framed
    // unturned (as the text fitting measures it).
    bool filled_text_boxes = false;
    // Off: five dash styles (`dash_style_of`). On: two, by the first dash:
    // up to 1 round dots, longer dashes.
    bool two_dash_styles = false;
    // The clean-up passes run (plan_passes.h).
    bool pair_label_backgrounds = true;
    bool widen_centered_data_labels = true;
    bool merge_segment_rectangles = true;
};

// The rules of the native charts on slides: bare ids, a freeform per
// outline, the engine's shapes, filled text boxes, two dash styles, and no
// clean-up pass that would restyle or regroup stored shapes.
RenderPlanOptions stored_deck_plan_options();

// The element's shape, its box moved by (dx, dy); nothing for an element
// that is not drawn as a shape (hidden, or of kind 0, 4 or 11). A path is
// one freeform here; the plan splits it by outline when asked to.
std::optional<ShapeSpec> shape_spec_from_element(const chart::DrawElement& element, double dx, double dy,
                                                 const RenderPlanOptions& options = {});

// One shape description per drawn element, in element order (with
// `freeform_per_outline`, one per outline of a path).
RenderPlan build_render_plan(const chart::ChartDrawing& drawing, double dx, double dy,
                             const RenderPlanOptions& options = {});

ShapeSpec clone_shape_spec(const ShapeSpec& spec);

// The element id without its look suffixes: everything before the first
// "#". Shapes stored on slides are named by this bare id.
std::string_view base_element_id(std::string_view id);

// The PowerPoint dash style of a drawing's dash array.
std::uint32_t dash_style_of(const std::optional<std::vector<double>>& dash);
// The two-style rule of `RenderPlanOptions::two_dash_styles`.
std::uint32_t two_dash_style_of(const std::optional<std::vector<double>>& dash);

}  // namespace kg::addin::plan
