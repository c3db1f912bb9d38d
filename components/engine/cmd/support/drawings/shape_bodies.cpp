#include "components/engine/cmd/support/drawings/shape_bodies.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>
#include <vector>

#include "components/engine/io/sheet_object_names.h"
#include "components/engine/lib/args.h"

namespace kg::sheet {
namespace {

struct Point {
    float x = 0;
    float y = 0;
};

std::optional<float> parse_float(std::string_view text) {
    while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
    float value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

// "x,y;x,y;...": points that do not read as two numbers are skipped.
std::vector<Point> stroke_points(std::string_view text) {
    std::vector<Point> points;
    while (!text.empty()) {
        const std::size_t semicolon = text.find(';');
        const std::string_view point_text = text.substr(0, semicolon);
        const std::size_t comma = point_text.find(',');
        if (comma != std::string_view::npos) {
            const auto x = parse_float(point_text.substr(0, comma));
            const auto y = parse_float(point_text.substr(comma + 1));
            if (x && y) points.push_back({*x, *y});
        }
        if (semicolon == std::string_view::npos) break;
        text.remove_prefix(semicolon + 1);
    }
    return points;
}

ShapeKind closed_stroke_kind(const std::vector<Point>& points, float w, float h) {
    const float r = 0.15f * std::max(std::min(w, h), 8.0f);
    auto hit = [&](float x, float y) {
        return std::any_of(points.begin(), points.end(),
                           [&](const Point& p) { return std::hypot(p.x - x, p.y - y) < r; });
    };
    const bool bottom_left = hit(0, h);
    const bool bottom_right = hit(w, h);
    const int corners = int{hit(0, 0)} + int{hit(w, 0)} + int{bottom_left} + int{bottom_right};
    if (corners >= 3) return ShapeKind::Rectangle;
    if (!hit(w / 2, 0)) return ShapeKind::Ellipse;
    return bottom_left && bottom_right ? ShapeKind::Triangle : ShapeKind::Ellipse;
}

}  // namespace

std::string_view shape_kind_name(ShapeKind kind) { return io::enum_name(io::kShapeKindNames, kind); }

CmdResult add_shape_body(EditContext& ctx, std::uint32_t sheet, Shape shape) {
    auto target = sheet_by_index_or_err(ctx.workbook, sheet);
    if (!target.ok()) return std::move(target).error();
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
        const auto it = std::find_if(shapes.begin(), shapes.end(),
                                     [&](const Shape& s) { return s.id == *id && s.kind == ShapeKind::Ink; });
        if (it != shapes.end()) stroke = &*it;
    } else {
        const auto it = std::find_if(shapes.rbegin(), shapes.rend(),
                                     [](const Shape& s) { return s.kind == ShapeKind::Ink; });
        if (it != shapes.rend()) stroke = &*it;
    }
    if (stroke == nullptr) return CmdError::invalid_params("draw.inkToShape", "no ink stroke to convert");

    const std::vector<Point> points = stroke_points(stroke->text);
    const float w = std::max(stroke->anchor.width, 1.0f);
    const float h = std::max(stroke->anchor.height, 1.0f);
    const bool open = points.empty() || std::hypot(points.back().x - points.front().x,
                                                   points.back().y - points.front().y) >= 0.25f * std::max(w, h);
    if (open) {
        stroke->kind = ShapeKind::Line;
        stroke->fill = stroke->line;
    } else {
        stroke->kind = closed_stroke_kind(points, w, h);
        stroke->fill = Color::automatic();
    }
    stroke->text.clear();
    return kg::Json{{"kind", std::string(shape_kind_name(stroke->kind))}};
}

}  // namespace kg::sheet
