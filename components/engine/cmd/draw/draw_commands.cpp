/*
 * Keeps the chosen ink tool, colour and width on the engine and records strokes as ink shapes on
 * the active sheet. The pen command stores the colour and width that a later stroke falls back on
 * when its own arguments give none. A stroke is checked, measured and built as a complete shape
 * before its edit transaction starts, so a refused one changes nothing. Converting a stroke leaves
 * the choice of shape to classify_ink_stroke, run in a transaction of its own.
 */
#include "components/engine/cmd/draw/draw_commands.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "components/engine/cmd/support/drawings/shape_bodies.h"
#include "components/engine/cmd/support/geometry/print_geometry.h"
#include "components/engine/io/command_json.h"
#include "components/engine/lib/args.h"
#include "components/engine/lib/edit_transaction.h"
#include "components/engine/lib/engine.h"
#include "components/model/workbook/drawings.h"
#include "components/model/workbook/sheet_geometry.h"
#include "components/model/workbook/style.h"

namespace kg::sheet {
namespace {

// The same blue twice, to be changed together: the text stands in for a colour nobody gave, the
// number for one that does not parse.
constexpr const char* kDefaultInkColor = "#1F5FC9";
constexpr std::uint32_t kDefaultInkRgb = 0x1F5FC9;
constexpr float kDefaultInkWidth = 2.0f;

// Only the JSON booleans count.
std::optional<bool> arg_flag(const kg::Json& args, std::string_view key) {
    if (!args.is_object()) return std::nullopt;
    const auto it = args.find(std::string(key));
    if (it == args.end() || !it->is_boolean()) return std::nullopt;
    return it->get<bool>();
}

// As strict as arg_flag: a number in quotes counts as absent.
std::optional<double> arg_number(const kg::Json& args, std::string_view key) {
    if (!args.is_object()) return std::nullopt;
    const auto it = args.find(std::string(key));
    if (it == args.end() || !it->is_number()) return std::nullopt;
    return it->get<double>();
}

// The tool after a switch command: `on` sets it, its absence toggles it.
std::string switch_tool(const std::string& current, std::string_view tool, std::optional<bool> on) {
    // Without `on`, pen while the eraser is chosen gives pen, and pen while pen is chosen gives no
    // tool. An `on` of false clears whichever tool is set.
    const bool turn_on = on.has_value() ? *on : current != tool;
    return turn_on ? std::string(tool) : std::string();
}


std::vector<InkPoint> stroke_points(const kg::Json& args) {
    std::vector<InkPoint> points;
    if (!args.is_object() || !args.contains("points") || !args["points"].is_array()) return points;
    const kg::Json& list = args["points"];
    // The cap counts list entries, so malformed ones skipped below use it up too.
    const std::size_t n = std::min(list.size(), kMaxStrokePoints);
    for (std::size_t i = 0; i < n; ++i) {
        const kg::Json& p = list[i];
        // A bad entry is dropped and the rest kept; members past the second are ignored, so [100,
        // 50, 9] reads as (100, 50).
        if (!p.is_array() || p.size() < 2 || !p[0].is_number() || !p[1].is_number()) continue;
        const double x = p[0].get<double>(), y = p[1].get<double>();
        if (std::isfinite(x) && std::isfinite(y)) points.push_back(InkPoint{x, y});
    }
    return points;
}

}  // namespace

CmdResult cmd_draw_pen(Engine& engine, kg::Json args) {
    engine.ink_tool = switch_tool(engine.ink_tool, "pen", arg_flag(args, "on"));
    // Stored as given, even if it is no colour: it is parsed only when a stroke is drawn. A call
    // meant just to set colour or width still toggles the tool unless it passes `on`.
    if (const auto color = arg_str(args, "color")) engine.ink_color = std::string(*color);
    if (const auto width = arg_number(args, "width")) engine.ink_width = static_cast<float>(std::clamp(*width, 0.5, 40.0));
    return kg::Json{{"color", engine.ink_color}, {"tool", engine.ink_tool}, {"width", io::json_from_f32(engine.ink_width)}};
}

CmdResult cmd_draw_eraser(Engine& engine, kg::Json args) {
    engine.ink_tool = switch_tool(engine.ink_tool, "eraser", arg_flag(args, "on"));
    return kg::Json{{"tool", engine.ink_tool}};
}

// An empty ink_tool means no ink tool is chosen, so there is nothing to toggle and no argument to
// read.
CmdResult cmd_draw_lasso(Engine& engine, kg::Json) {
    engine.ink_tool.clear();
    return kg::Json(nullptr);
}

CmdResult cmd_draw_stroke(Engine& engine, kg::Json args) {
    const OpenWorkbook* doc = engine.active_document();
    if (doc == nullptr || doc->workbook->active_sheet >= doc->workbook->sheet_count()) return CmdError::no_workbook();
    const std::vector<InkPoint> points = stroke_points(args);
    // Counted after malformed points are dropped; the box below also relies on points[0] existing.
    if (points.size() < 2) return CmdError::invalid_params("draw.stroke", "a stroke needs at least two points");

    double min_x = points[0].x, min_y = points[0].y, max_x = points[0].x, max_y = points[0].y;
    for (const InkPoint& p : points) {
        min_x = std::min(min_x, p.x);
        min_y = std::min(min_y, p.y);
        max_x = std::max(max_x, p.x);
        max_y = std::max(max_y, p.y);
    }
    // Only the box's corner is held to the sheet, the points are not moved: for x from -4 to 6 the
    // box starts at 0 and the first point is written as -4.
    min_x = std::max(min_x, 0.0);
    min_y = std::max(min_y, 0.0);

    std::string color_text = kDefaultInkColor;
    if (const auto color = arg_str(args, "color")) color_text = std::string(*color);
    else if (!engine.ink_color.empty()) color_text = engine.ink_color;
    // The call's own colour wins, then the engine's, then the default.
    const std::uint32_t rgb = parse_hex_color(color_text).value_or(kDefaultInkRgb);

    double width = kDefaultInkWidth;
    if (const auto given = arg_number(args, "width")) width = *given;
    else if (engine.ink_width > 0) width = engine.ink_width;
    // The argument is clamped here too, as it never passed through draw.pen. Whole pixels result:
    // 0.5 becomes 1, 2.5 becomes 3, and the top of 40 fits in one byte.
    const auto pen = static_cast<std::uint32_t>(std::round(std::clamp(width, 0.5, 40.0)));

    const Sheet& sheet = doc->workbook->sheet(doc->workbook->active_sheet);
    Shape shape;
    shape.id = next_drawing_object_id(*doc->workbook);
    shape.kind = ShapeKind::Ink;
    // The anchor is the cell under the box's corner plus the offset into it: with columns 64 wide,
    // x = 100 gives the second column and dx 36.
    const std::uint32_t row = line_at_offset(min_y, sheet.default_row_height, sheet.rows, kSheetRows);
    const std::uint32_t col = line_at_offset(min_x, sheet.default_col_width, sheet.cols, kSheetCols);
    shape.anchor.cell = CellRef{row, col};
    shape.anchor.dx = static_cast<float>(min_x - column_left_offset(sheet, col));
    shape.anchor.dy = static_cast<float>(min_y - row_top_offset(sheet, row));
    // At least 1, for a straight horizontal or vertical stroke, and for one wholly left of or
    // above the sheet, where the difference turns negative.
    shape.anchor.width = static_cast<float>(std::max(max_x - min_x, 1.0));
    shape.anchor.height = static_cast<float>(std::max(max_y - min_y, 1.0));
    shape.anchor.mode = AnchorMode::Absolute;
    // An ink shape carries its pen width in the red byte of the fill, so 3 is stored as 0x030000;
    // the ink's colour goes in the line.
    shape.fill = Color::from_rgb(pen << 16);
    shape.line = Color::from_rgb(rgb);
    std::vector<std::pair<double, double>> relative;
    relative.reserve(points.size());
    for (const InkPoint& p : points) relative.emplace_back(p.x, p.y);
    // The points become the shape's text, relative to the box and parted by semicolons, such as
    // 0.0,0.0;12.5,3.0.
    for (const std::string& text : stroke_point_texts(relative, min_x, min_y)) {
        if (!shape.text.empty()) shape.text += ';';
        shape.text += text;
    }
    const std::uint32_t sheet_index = doc->workbook->active_sheet;
    return run_edit_transaction(engine, [&](EditContext& ctx) { return add_shape_body(ctx, sheet_index, shape); });
}

CmdResult cmd_draw_ink_to_shape(Engine& engine, kg::Json args) {
    const OpenWorkbook* doc = engine.active_document();
    if (doc == nullptr || doc->workbook->active_sheet >= doc->workbook->sheet_count()) return CmdError::no_workbook();
    // Stays empty when no id is given, which selects the last ink stroke.
    const std::optional<std::uint32_t> id = arg_u32(args, "id");
    const std::uint32_t sheet_index = doc->workbook->active_sheet;
    return run_edit_transaction(engine, [&](EditContext& ctx) { return classify_ink_stroke(ctx, sheet_index, id); });
}

}  // namespace kg::sheet
