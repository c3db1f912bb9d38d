// A retained list of paint shapes in float pixels, painted in order. Shapes
// are plain values: a list compares equal to another with the same shapes,
// and painting one twice gives the same pixels.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "toolkit/fonts/font_set.h"
#include "toolkit/fonts/text_layout.h"
#include "toolkit/geometry/geometry.h"
#include "toolkit/image/image.h"

namespace kg::toolkit {

// Where a stroke of a closed outline lies: inside the edge, centred on it,
// or outside it. Open outlines (lines, open paths) always stroke centred.
enum class StrokePosition : std::uint8_t { Inside, Centred, Outside };
enum class LineCap : std::uint8_t { Butt, Round, Square };
enum class LineJoin : std::uint8_t { Miter, Round, Bevel };

struct Stroke {
    Color color;
    double width = 1;
    StrokePosition position = StrokePosition::Centred;
    std::vector<double> dashes;  // on, off, on... lengths in pixels; empty: solid
    double dash_offset = 0;
    LineCap cap = LineCap::Butt;
    LineJoin join = LineJoin::Miter;
    friend bool operator==(const Stroke&, const Stroke&) = default;
};

// A solid stroke of a colour and width, the other fields at their defaults.
inline Stroke solid_stroke(Color color, double width, StrokePosition position = StrokePosition::Centred) {
    Stroke s;
    s.color = color;
    s.width = width;
    s.position = position;
    return s;
}

// A rectangle with a radius per corner (radii larger than half a side are
// reduced so that neighbouring corners meet); fill, then stroke.
struct RectShape {
    Rect rect;
    CornerRadii radii;
    std::optional<Color> fill;
    std::optional<Stroke> stroke;
    friend bool operator==(const RectShape&, const RectShape&) = default;
};

struct CircleShape {
    Point center;
    double radius = 0;
    std::optional<Color> fill;
    std::optional<Stroke> stroke;
    friend bool operator==(const CircleShape&, const CircleShape&) = default;
};

struct LineShape {
    Point from;
    Point to;
    Stroke stroke;
    friend bool operator==(const LineShape&, const LineShape&) = default;
};

// A path of figures: move, line, cubic Bézier and close commands.
struct PathCommand {
    enum class Kind : std::uint8_t { Move, Line, Cubic, Close };
    Kind kind = Kind::Move;
    Point p1;  // Move and Line: the point; Cubic: first control point
    Point p2;  // Cubic: second control point
    Point p3;  // Cubic: end point
    friend bool operator==(const PathCommand&, const PathCommand&) = default;
};

struct PathShape {
    std::vector<PathCommand> commands;
    std::optional<Color> fill;  // even-odd fill of every figure
    std::optional<Stroke> stroke;
    friend bool operator==(const PathShape&, const PathShape&) = default;

    PathShape& move_to(Point p);
    PathShape& line_to(Point p);
    PathShape& cubic_to(Point c1, Point c2, Point end);
    PathShape& close();
    // An open polyline through the points.
    static PathShape polyline(const std::vector<Point>& points, Stroke stroke);
    // Whether every figure of the path ends with Close.
    bool closed() const;
};

// Triangles with a colour per vertex, blended across each triangle.
struct MeshVertex {
    Point at;
    Color color;
    friend bool operator==(const MeshVertex&, const MeshVertex&) = default;
};
struct MeshShape {
    std::vector<MeshVertex> vertices;
    std::vector<std::uint32_t> triangles;  // three vertex indexes per triangle
    friend bool operator==(const MeshShape&, const MeshShape&) = default;
};

// Text laid out at paint time: its layout box's top-left at `origin`, turned
// by `rotation` radians (clockwise on screen) about the origin, and clipped
// to `clip` (in unturned pixels) when given.
struct TextShape {
    std::string text;
    FontRequest font;
    LayoutOptions layout;
    Point origin;
    Color color;
    double rotation = 0;
    std::optional<Rect> clip;
    friend bool operator==(const TextShape&, const TextShape&) = default;
};

// An image stretched into a rectangle with bilinear filtering.
struct TextureShape {
    std::shared_ptr<const Image> image;
    Rect dest;
    float opacity = 1;
    friend bool operator==(const TextureShape&, const TextureShape&) = default;
};

struct PaintList;

// Shapes kept once and painted again by reference: what draws the same
// shapes frame after frame (an icon) keeps them in one immutable list that
// every frame's list shares instead of copying it. The group paints its
// shapes in order as if they stood in its place, each coordinate, width and
// size multiplied by `scale` (what a list's scaling to pixels does to a
// shape); its clips are left out. Two groups are equal when their shapes
// and scale are.
struct ShapeGroup {
    std::shared_ptr<const PaintList> shapes;
    double scale = 1;
    friend bool operator==(const ShapeGroup& a, const ShapeGroup& b);
};

// Pushes a clip rectangle (intersected with the current clip) and pops it.
struct PushClip {
    Rect rect;
    friend bool operator==(const PushClip&, const PushClip&) = default;
};
struct PopClip {
    friend bool operator==(const PopClip&, const PopClip&) = default;
};

using Shape = std::variant<RectShape, CircleShape, LineShape, PathShape, MeshShape, TextShape, TextureShape, PushClip,
                           PopClip, ShapeGroup>;

struct PaintList {
    std::vector<Shape> shapes;

    void add(Shape shape) { shapes.push_back(std::move(shape)); }
    friend bool operator==(const PaintList&, const PaintList&) = default;
};

inline bool operator==(const ShapeGroup& a, const ShapeGroup& b) {
    return a.scale == b.scale && (a.shapes == b.shapes || (a.shapes && b.shapes && *a.shapes == *b.shapes));
}

// A shape with every coordinate, width, radius, dash and font size
// multiplied by `f` (points to pixels); a group's scale is multiplied.
void scale_shape(Shape& shape, double f);

// A shape mirrored about the vertical line x = sum / 2 (each x becomes
// sum - x), as a right-to-left view shows what was laid out left to right:
// rectangles and clips keep their extent (left and right corner radii
// swap), lines, circles, paths and meshes have their points mirrored, and
// text and textures move to their mirrored boxes without being flipped (a
// text's box from its layout in `fonts`; one that does not lay out stays).
// A group takes a mirrored copy of its shapes.
void mirror_horizontally(Shape& shape, double sum, FontSet& fonts);

// A shape moved by `dx` across (clips too; a non-finite move leaves it; a
// group takes a moved copy of its shapes).
void move_horizontally(Shape& shape, double dx);

}  // namespace kg::toolkit
