/*
 * Turns a pen stroke into a plain shape by testing how near its points come to the corners of its
 * box, and appends new shapes to a sheet. classify_ink_stroke picks the stroke, parses the points
 * out of its text, lets ink_outline_kind choose a kind through points_near, then changes that
 * shape in place. Both edit bodies look the sheet up first and return the lookup's error before
 * changing anything.
 */
#include "components/engine/cmd/support/drawings/shape_bodies.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "components/engine/cmd/support/cells/cell_tests.h"
#include "components/engine/io/sheet_object_names.h"
#include "components/engine/lib/args.h"

namespace kg::sheet {
namespace {

// "x,y;x,y;...": points that do not read as two numbers are skipped.
std::vector<InkPoint> stroke_points(std::string_view text) {
    std::vector<InkPoint> points;
    while (!text.empty()) {
        const std::size_t semicolon = text.find(';');
        if (const auto pair = parse_float_pair(text.substr(0, semicolon))) points.push_back({pair->first, pair->second});
        // Without a semicolon this was the last point. Going on would compute npos + 1, which
        // wraps to 0, and the loop would never end.
        if (semicolon == std::string_view::npos) break;
        text.remove_prefix(semicolon + 1);
    }
    return points;
}

}  // namespace

bool points_near(std::span<const InkPoint> points, double x, double y, double width, double height) {
    // A 100 by 40 box gives 0.15 x 40 = 6. The floor of 8 leaves a reach of 1.2 for a stroke so
    // flat that its shorter side is near zero.
    const double reach = 0.15 * std::max(std::min(width, height), 8.0);
    return std::any_of(points.begin(), points.end(),
                       [&](const InkPoint& p) { return std::hypot(p.x - x, p.y - y) < reach; });
}

ShapeKind ink_outline_kind(std::span<const InkPoint> points, double width, double height) {
    if (points.empty()) return ShapeKind::Line;
    const double gap = std::hypot(points.back().x - points.front().x, points.back().y - points.front().y);
    // In a 100 by 40 box the limit is 25: ends 25 apart make a Line, ends 24 apart count as closed
    // and go on to the corner tests.
    if (gap >= 0.25 * std::max(width, height)) return ShapeKind::Line;
    const auto near = [&](double x, double y) { return points_near(points, x, y, width, height); };
    const bool bottom_left = near(0, height), bottom_right = near(width, height);
    const int corners = int{near(0, 0)} + int{near(width, 0)} + int{bottom_left} + int{bottom_right};
    // Tested before the triangle, so a stroke near three corners and the top middle is a
    // Rectangle.
    if (corners >= 3) return ShapeKind::Rectangle;
    if (near(width / 2, 0) && bottom_left && bottom_right) return ShapeKind::Triangle;
    return ShapeKind::Ellipse;
}

std::string_view shape_kind_name(ShapeKind kind) { return io::enum_name(io::kShapeKindNames, kind); }

CmdResult add_shape_body(EditContext& ctx, std::uint32_t sheet, Shape shape) {
    auto target = sheet_by_index_or_err(ctx.workbook, sheet);
    if (!target.ok()) return std::move(target).error();
    // Read before the shape is moved into the list.
    const std::uint32_t id = shape.id;
    (*target)->shapes.push_back(std::move(shape));
    return kg::Json{{"shape", id}};
}

CmdResult classify_ink_stroke(EditContext& ctx, std::uint32_t sheet, std::optional<std::uint32_t> id) {
    auto target = sheet_by_index_or_err(ctx.workbook, sheet);
    if (!target.ok()) return std::move(target).error();
    std::vector<Shape>& shapes = (*target)->shapes;
    Shape* stroke = nullptr;
    if (id) {
        // An id that belongs to a shape of another kind finds nothing and ends in the error below;
        // it does not fall back to the last stroke.
        const auto it = std::find_if(shapes.begin(), shapes.end(),
                                     [&](const Shape& s) { return s.id == *id && s.kind == ShapeKind::Ink; });
        if (it != shapes.end()) stroke = &*it;
    } else {
        const auto it = std::find_if(shapes.rbegin(), shapes.rend(),
                                     [](const Shape& s) { return s.kind == ShapeKind::Ink; });
        if (it != shapes.rend()) stroke = &*it;
    }
    if (stroke == nullptr) return CmdError::invalid_params("draw.inkToShape", "no ink stroke to convert");

    // The points live in the shape's text, so they are read before the text is cleared below.
    const std::vector<InkPoint> points = stroke_points(stroke->text);
    // With a zero-size box the gap test would read 0 >= 0 and call a dot a Line; with sides of at
    // least 1 it reads 0 >= 0.25.
    const double w = std::max(stroke->anchor.width, 1.0f);
    const double h = std::max(stroke->anchor.height, 1.0f);
    stroke->kind = ink_outline_kind(points, w, h);
    stroke->fill = stroke->kind == ShapeKind::Line ? stroke->line : Color::automatic();
    stroke->text.clear();
    return kg::Json{{"kind", std::string(shape_kind_name(stroke->kind))}};
}

}  // namespace kg::sheet
