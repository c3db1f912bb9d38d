// Shapes, icons and text boxes: insert.shape, insert.textBox, insert.icons
// and shape.setText. Colours, sizes, modes and kinds that do not read fall
// back to their defaults; they are never errors.
#include <algorithm>
#include <cstdint>
#include <limits>

#include "base/utf8.h"
#include "components/engine/cmd/insert/objects/object_commands.h"
#include "components/engine/cmd/support/drawings/shape_bodies.h"
#include "components/engine/cmd/support/styles/style_args.h"
#include "components/engine/lib/args.h"
#include "components/engine/lib/edit_transaction.h"
#include "components/engine/lib/engine.h"

namespace kg::sheet {
namespace {

constexpr std::string_view kSetTextId = "shape.setText";
constexpr std::size_t kMaxTextBoxChars = 32'767;

// Exact and case-sensitive; anything unknown is a rectangle.
ShapeKind shape_kind_of(std::string_view text) {
    // No text here gives ShapeKind::Icon, so "icon" becomes a rectangle; icons come from
    // cmd_insert_icons.
    if (text == "roundedRectangle") return ShapeKind::RoundedRectangle;
    if (text == "ellipse" || text == "oval") return ShapeKind::Ellipse;
    if (text == "triangle") return ShapeKind::Triangle;
    if (text == "line") return ShapeKind::Line;
    if (text == "arrow") return ShapeKind::Arrow;
    if (text == "textBox") return ShapeKind::TextBox;
    return ShapeKind::Rectangle;
}

std::optional<Color> color_arg(const kg::Json& args, const char* key) {
    if (!args.is_object()) return std::nullopt;
    const auto it = args.find(key);
    // A missing key is passed on as a null pointer, and an empty result lets each caller put in
    // its own default.
    return arg_color_value(it == args.end() ? nullptr : &*it);
}

// The anchor cell of a new drawing: `at`, else the active cell.
kg::Result<CellRef, CmdError> new_object_cell(const Engine& engine, const kg::Json& args) {
    // Callers must have checked that a document is open, because the active cell is read from it
    // without a test. An `at` that fails to read is an error, unlike the other arguments, and does
    // not fall back to the active cell.
    auto at = arg_cell_or_active(engine, args, "at");
    if (!at.ok()) return std::move(at).error();
    return at->value_or(engine.active_document()->selection.active_cell);
}

CmdResult add_shape(Engine& engine, Shape shape) {
    // Also needs an open document. The sheet index is fixed before the transaction starts, and the
    // shape is moved into the body, so the body can use it only once.
    const std::uint32_t sheet = engine.active_document()->workbook->active_sheet;
    return run_edit_transaction(engine, [&](EditContext& ctx) { return add_shape_body(ctx, sheet, std::move(shape)); });
}

}  // namespace

CmdResult cmd_insert_shape(Engine& engine, kg::Json args) {
    const ShapeKind kind = shape_kind_of(arg_str(args, "kind").value_or("rectangle"));
    const OpenWorkbook* doc = engine.active_document();
    if (doc == nullptr) return CmdError::no_workbook();
    Shape shape;
    shape.id = next_drawing_object_id(*doc->workbook);
    auto cell = new_object_cell(engine, args);
    if (!cell.ok()) return std::move(cell).error();
    shape.kind = kind;
    const bool text_box = kind == ShapeKind::TextBox;
    // A given colour wins; the defaults differ because a text box is a white sheet with a grey
    // border, while other shapes take both colours from the theme.
    shape.fill = color_arg(args, "fill").value_or(text_box ? Color::from_rgb(0xFFFFFF) : Color::from_theme(4));
    shape.line = color_arg(args, "line").value_or(text_box ? Color::from_rgb(0x808080) : Color::from_theme(4, -250));
    const auto width = arg_f64(args, "width");
    const auto height = arg_f64(args, "height");
    // A line defaults to height 0, which makes it level: with no sizes given it is 144 by 0, and
    // any other kind is 144 by 96.
    shape.anchor = Anchor{*cell, 0, 0, width ? static_cast<float>(*width) : 144.0f,
                          height ? static_cast<float>(*height) : (kind == ShapeKind::Line ? 0.0f : 96.0f),
                          arg_anchor_mode(args).value_or(AnchorMode::MoveAndSize)};
    shape.text = std::string(arg_str(args, "text").value_or(""));
    return add_shape(engine, std::move(shape));
}

CmdResult cmd_insert_text_box(Engine& engine, kg::Json args) {
    // Arguments that are no object are replaced by an empty one so that the key can be set.
    // Setting `kind` overwrites whatever the caller sent, and everything else follows
    // insert.shape.
    kg::Json copy = args.is_object() ? std::move(args) : kg::Json::object();
    copy["kind"] = "textBox";
    return cmd_insert_shape(engine, std::move(copy));
}

CmdResult cmd_insert_icons(Engine& engine, kg::Json args) {
    const std::string name(arg_str(args, "name").value_or("check"));
    // Clamped to 8 through 1000: 3 becomes 8, 2000 becomes 1000, and a missing size is 48. The one
    // number serves as both width and height.
    const float size = static_cast<float>(std::clamp(arg_f64(args, "size").value_or(48.0), 8.0, 1000.0));
    const OpenWorkbook* doc = engine.active_document();
    if (doc == nullptr) return CmdError::no_workbook();
    Shape icon;
    icon.id = next_drawing_object_id(*doc->workbook);
    auto cell = new_object_cell(engine, args);
    if (!cell.ok()) return std::move(cell).error();
    icon.kind = ShapeKind::Icon;
    icon.fill = color_arg(args, "color").value_or(Color::from_theme(1));
    icon.line = Color::automatic();
    icon.anchor = Anchor{*cell, 4, 4, size, size, arg_anchor_mode(args).value_or(AnchorMode::MoveAndSize)};
    // An icon keeps its name in the text field, so code that reads `text` must look at the kind
    // first. The name is stored as given, without a check against known icons.
    icon.text = name;
    return add_shape(engine, std::move(icon));
}

CmdResult cmd_shape_set_text(Engine& engine, kg::Json args) {
    const kg::Json* id_value = args.is_object() && args.contains("id") ? &args["id"] : nullptr;
    // The range is tested on the 64-bit value before narrowing; otherwise 4294967297 would turn
    // into 1 and change another object's text. Negative, fractional and quoted ids are refused by
    // the type test.
    if (id_value == nullptr || !id_value->is_number_unsigned() ||
        id_value->get<std::uint64_t>() > std::numeric_limits<std::uint32_t>::max())
        return CmdError::invalid_params(kSetTextId, "`id` must be a text box id");
    const auto id = static_cast<std::uint32_t>(id_value->get<std::uint64_t>());
    // This view points into `args`, which therefore has to stay alive and unchanged until the
    // transaction below has copied the text.
    const std::optional<std::string_view> text = arg_str(args, "text");
    if (!text) return CmdError::invalid_params(kSetTextId, "`text` must be a string");
    // Counts characters, not bytes: "é" is two bytes in UTF-8 but counts once. A text of exactly
    // 32,767 passes.
    if (count_scalars(*text) > kMaxTextBoxChars)
        return CmdError::invalid_params(kSetTextId, "`text` is longer than 32,767 characters");
    const OpenWorkbook* doc = engine.active_document();
    if (doc == nullptr) return CmdError::no_workbook();
    const std::uint32_t sheet_index = doc->workbook->active_sheet;
    const Sheet& sheet = doc->workbook->sheet(sheet_index);
    // Searches the active sheet only, so the id of a text box on another sheet is reported as not
    // found.
    const auto it = std::find_if(sheet.shapes.begin(), sheet.shapes.end(), [&](const Shape& s) { return s.id == id; });
    if (it == sheet.shapes.end()) return CmdError::invalid_params(kSetTextId, "no such text box");
    if (it->kind != ShapeKind::TextBox) return CmdError::invalid_params(kSetTextId, "the shape is not a text box");
    if (sheet.protection) return CmdError::msg("The cell or chart you're trying to change is on a protected sheet.");
    // Writing the same text again succeeds without starting a transaction. It comes after the
    // protection test, so a protected sheet refuses even an unchanged text.
    if (it->text == *text) return kg::Json(nullptr);
    return run_edit_transaction(engine, [&](EditContext& ctx) -> CmdResult {
        auto target = sheet_by_index_or_err(ctx.workbook, sheet_index);
        if (!target.ok()) return std::move(target).error();
        // Finds the shape again by id, since `it` points into a const sheet and can't be written
        // through.
        for (Shape& s : (*target)->shapes) {
            if (s.id != id) continue;
            s.text = std::string(*text);
            return kg::Json(nullptr);
        }
        return CmdError::invalid_params(kSetTextId, "no such text box");
    });
}

}  // namespace kg::sheet
