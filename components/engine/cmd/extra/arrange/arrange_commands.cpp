// Arranging the drawing objects of the active sheet. Every change runs in an
// edit transaction that changes no cell (no recalculation follows); an
// unknown id, or fewer than two objects to align, change nothing and are no
// error.
#include "components/engine/cmd/extra/arrange/arrange_commands.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "base/geometry.h"
#include "components/engine/cmd/extra/arrange/stacking.h"
#include "components/engine/cmd/support/drawings/shape_bodies.h"
#include "components/engine/cmd/support/edits/object_lists.h"
#include "components/engine/cmd/support/styles/style_args.h"
#include "components/engine/io/command_json.h"
#include "components/engine/lib/args.h"
#include "components/engine/lib/edit_transaction.h"
#include "components/engine/lib/engine.h"
#include "components/model/workbook/sheet_geometry.h"

namespace kg::sheet {
namespace {

// Gives each mode the spelling used for `anchorMode` in the selection pane's answer. A case added
// to AnchorMode needs its own line here, or it is reported as "moveAndSize".
std::string_view anchor_mode_arg_name(AnchorMode mode) {
    switch (mode) {
        case AnchorMode::MoveAndSize: return "moveAndSize";
        case AnchorMode::MoveOnly: return "moveOnly";
        case AnchorMode::Absolute: return "absolute";
    }
    // Reached when `mode` matches no case above; without it the function could end with no value
    // returned.
    return "moveAndSize";
}

// Shared by both stacking commands, which differ only in `forward`. It lists the sheet's whole
// order, finds the object by kind and id, and stores the rearranged list. With the order [A, B, C,
// D] and B chosen, one step forward gives [A, C, B, D], one step back [B, A, C, D], and all the
// way forward [A, C, D, B].
CmdResult restack(Engine& engine, const kg::Json& args, bool forward) {
    const std::optional<std::uint32_t> id = arg_u32(args, "id");
    if (!id) return CmdError::invalid_params("arrange", "missing `id`");
    const std::string kind(arg_str(args, "kind").value_or("shape"));
    // Both commands read both keys, toFront first: either one means all the way.
    std::optional<bool> all = arg_bool(args, "toFront");
    // `toBack` is read only when `toFront` yields no value, so a `toFront` of false already
    // settles for a single place. With neither, the move is one place too.
    if (!all) all = arg_bool(args, "toBack");
    const OpenWorkbook* doc = engine.active_document();
    if (doc == nullptr) return CmdError::no_workbook();
    const std::uint32_t sheet_index = doc->workbook->active_sheet;
    const DrawingRef target{drawing_kind_named(kind), *id};
    // Found on the document's own sheet first, so that an unknown id leaves it unshared.
    const Sheet& current = doc->workbook->sheet(sheet_index);
    // The complete order is collected, not just the object's neighbours, because `stacking` is
    // assigned as a whole below.
    std::vector<DrawingRef> order;
    for (const DrawingSlot slot : drawing_stack(current)) order.push_back(drawing_ref(current, slot));
    // On a miss std::find returns the end, so `at` equals order.size() and the next line leaves
    // before a transaction starts. An object already at the end it moves toward passes this test:
    // its order comes out the same, but the transaction still runs.
    const auto at = static_cast<std::size_t>(std::find(order.begin(), order.end(), target) - order.begin());
    if (at >= order.size()) return kg::Json(nullptr);
    return run_edit_transaction(engine, [&](EditContext& ctx) -> CmdResult {
        auto sheet = sheet_by_index_or_err(ctx.workbook, sheet_index);
        if (!sheet.ok()) return std::move(sheet).error();
        (*sheet)->stacking = move_in_z_order(order, at, forward, all.value_or(false));
        return kg::Json(nullptr);
    });
}

// The object's box in sheet coordinates: the anchor holds an offset within its cell, so the cell's
// own left and top are added. A cell starting 128 from the left with a `dx` of 10 gives x = 138.
Rect object_rect(const Sheet& sheet, const Anchor& anchor) {
    return Rect{column_left_offset(sheet, anchor.cell.col) + anchor.dx, row_top_offset(sheet, anchor.cell.row) + anchor.dy,
                anchor.width, anchor.height};
}

// The anchor cell and offset of a new top-left corner.
void place_corner(const Sheet& sheet, Anchor& anchor, double left, double top) {
    // The inverse of object_rect: find the row and column that hold the point, then keep what is
    // left over as the offset inside that cell. Width, height and anchor mode stay as they are.
    const std::uint32_t row = line_at_offset(top, sheet.default_row_height, sheet.rows, kSheetRows);
    const std::uint32_t col = line_at_offset(left, sheet.default_col_width, sheet.cols, kSheetCols);
    anchor.cell = CellRef{row, col};
    // Measured from the column just found, not the old one; `cell` and `dx` have to change
    // together or the object would land elsewhere.
    anchor.dx = static_cast<float>(left - column_left_offset(sheet, col));
    anchor.dy = static_cast<float>(top - row_top_offset(sheet, row));
}

// A missing or malformed `ids` gives an empty list, which cmd_arrange_align then treats as nothing
// to align, not as an error.
std::vector<std::uint32_t> ids_arg(const kg::Json& args) {
    std::vector<std::uint32_t> ids;
    if (!args.is_object() || !args.contains("ids") || !args["ids"].is_array()) return ids;
    for (const kg::Json& v : args["ids"]) {
        if (!v.is_number_unsigned()) continue;  // negative, fractional and other values are dropped
        // Clamped before the cast, which would otherwise wrap: 4294967301 becomes 4294967295 and
        // not 5, the id of some other object.
        ids.push_back(static_cast<std::uint32_t>(std::min<std::uint64_t>(v.get<std::uint64_t>(),
                                                                         std::numeric_limits<std::uint32_t>::max())));
    }
    return ids;
}

}  // namespace

CmdResult cmd_arrange_bring_forward(Engine& engine, kg::Json args) { return restack(engine, args, true); }

CmdResult cmd_arrange_send_backward(Engine& engine, kg::Json args) { return restack(engine, args, false); }

// Only reads the document, so no transaction is opened. Entries come in stacking order, the
// back-most first.
CmdResult cmd_arrange_selection_pane(Engine& engine, kg::Json) {
    const OpenWorkbook* doc = engine.active_document();
    if (doc == nullptr) return CmdError::no_workbook();
    const Sheet& sheet = doc->workbook->sheet(doc->workbook->active_sheet);
    kg::Json out = kg::Json::array();
    auto entry = [](std::string_view kind, std::uint32_t id, std::string name, const Anchor& anchor) {
        return kg::Json{{"kind", std::string(kind)}, {"id", id}, {"name", std::move(name)},
                        {"at", cell_ref_to_a1(anchor.cell)}, {"anchorMode", std::string(anchor_mode_arg_name(anchor.mode))}};
    };
    // A slot's `index` counts within the list of its own kind, so each case must look in the
    // matching vector.
    for (const DrawingSlot slot : drawing_stack(sheet)) {
        switch (slot.kind) {
            case DrawingKind::Shape: {
                const Shape& s = sheet.shapes[slot.index];
                out.push_back(entry("shape", s.id, std::string(shape_kind_name(s.kind)) + " " + std::to_string(s.id), s.anchor));
                break;
            }
            case DrawingKind::Image: {
                const Image& i = sheet.images[slot.index];
                out.push_back(entry("image", i.id, "Picture " + std::to_string(i.id), i.anchor));
                break;
            }
            case DrawingKind::Chart: {
                const Chart& c = sheet.charts[slot.index];
                // Built apart from the push because charts carry a `title` key that shapes and
                // pictures lack.
                kg::Json e = entry("chart", c.id, "Chart " + std::to_string(c.id), c.anchor);
                e["title"] = io::json_from_opt_string(c.title);
                out.push_back(std::move(e));
                break;
            }
        }
    }
    return out;
}

// Moves the chosen objects to a common line of the box that encloses them all. Only one axis
// changes for a given `align`, and sizes never do. Fewer than two matches end the command before
// any transaction.
CmdResult cmd_arrange_align(Engine& engine, kg::Json args) {
    const std::string kind(arg_str(args, "kind").value_or("shape"));
    const std::vector<std::uint32_t> ids = ids_arg(args);
    const std::string align(arg_str(args, "align").value_or("left"));
    const OpenWorkbook* doc = engine.active_document();
    if (doc == nullptr) return CmdError::no_workbook();
    const std::uint32_t sheet_index = doc->workbook->active_sheet;
    // A membership test, so the order of `ids` has no effect and a repeated id counts once: [4, 4]
    // finds one object and nothing is moved.
    auto chosen = [&](std::uint32_t id) { return std::find(ids.begin(), ids.end(), id) != ids.end(); };
    // Returns pointers into the sheet passed in, so it must be called on the transaction's
    // writable sheet. They stay good through the loop below because nothing there adds or removes
    // objects.
    auto selected = [&](Sheet& sheet) {
        std::vector<Anchor*> out;
        for (const auto& [id, anchor] : drawing_objects_of_kind(sheet, kind))
            if (chosen(id)) out.push_back(anchor);
        return out;
    };
    // Counted on the document's own sheet first, so that a no-op leaves it unshared.
    const Sheet& current = doc->workbook->sheet(sheet_index);
    auto count = [&](const auto& list) { return std::count_if(list.begin(), list.end(), [&](const auto& o) { return chosen(o.id); }); };
    // The fallback to shapes has to match drawing_objects_of_kind; otherwise the objects counted
    // here would not be the ones moved below.
    const auto found = kind == "chart" ? count(current.charts) : kind == "image" ? count(current.images) : count(current.shapes);
    if (found < 2) return kg::Json(nullptr);
    return run_edit_transaction(engine, [&](EditContext& ctx) -> CmdResult {
        auto target = sheet_by_index_or_err(ctx.workbook, sheet_index);
        if (!target.ok()) return std::move(target).error();
        Sheet& sheet = **target;
        const std::vector<Anchor*> objects = selected(sheet);
        std::vector<Rect> rects;
        for (const Anchor* a : objects) rects.push_back(object_rect(sheet, *a));
        // Infinities let the first rectangle set every bound. At least two objects were counted
        // above, so the bounds do not stay infinite.
        double left = INFINITY, right = -INFINITY, top = INFINITY, bottom = -INFINITY;
        for (const Rect& r : rects) {
            left = std::fmin(left, r.x);
            right = std::fmax(right, r.x + r.width);
            top = std::fmin(top, r.y);
            bottom = std::fmax(bottom, r.y + r.height);
        }
        for (std::size_t i = 0; i < objects.size(); ++i) {
            // Worked case: boxes at x = 10, width 20, and x = 50, width 40, give left = 10 and
            // right = 90. "left" puts both at 10, "right" puts them at 70 and 50, and "center"
            // puts them at 40 and 30, with both middles on 50.
            double x = rects[i].x, y = rects[i].y;
            if (align == "left") x = left;
            else if (align == "center") x = (left + right) / 2 - rects[i].width / 2;
            else if (align == "right") x = right - rects[i].width;
            else if (align == "top") y = top;
            else if (align == "bottom") y = bottom - rects[i].height;
            else y = (top + bottom) / 2 - rects[i].height / 2;  // "middle" and any other text
            place_corner(sheet, *objects[i], x, y);
        }
        return kg::Json(nullptr);
    });
}

// Since this runs the alignment, `kind` and `ids` mean the same here, and fewer than two matching
// objects again change nothing.
CmdResult cmd_arrange_group(Engine& engine, kg::Json args) {
    // Grouping lines the objects up on their left edges; nothing records the group.
    kg::Json copy = json_deep_merge(std::move(args), kg::Json{{"align", "left"}});
    return cmd_arrange_align(engine, std::move(copy));
}

// Turns the shape with the given id, or without an id the last one in the sheet's shape list,
// which need not be the front-most in the stacking order.
CmdResult cmd_arrange_rotate(Engine& engine, kg::Json args) {
    const std::optional<std::uint32_t> id = arg_u32(args, "id");
    const OpenWorkbook* doc = engine.active_document();
    if (doc == nullptr) return CmdError::no_workbook();
    const std::uint32_t sheet_index = doc->workbook->active_sheet;
    // Generic over constness: it serves the document's read-only list for the check and the
    // transaction's writable list for the change, giving a null pointer when nothing fits.
    auto find = [&](auto& shapes) -> decltype(&shapes.back()) {
        if (!id) return shapes.empty() ? nullptr : &shapes.back();
        const auto it = std::find_if(shapes.begin(), shapes.end(), [&](const Shape& s) { return s.id == *id; });
        return it == shapes.end() ? nullptr : &*it;
    };
    // Unlike restacking, an id that matches nothing is an error here, as is a sheet without
    // shapes. This check is also what lets the transaction dereference the second lookup directly.
    if (find(doc->workbook->sheet(sheet_index).shapes) == nullptr) return CmdError::invalid_params("shape", "no such shape");
    return run_edit_transaction(engine, [&](EditContext& ctx) -> CmdResult {
        auto sheet = sheet_by_index_or_err(ctx.workbook, sheet_index);
        if (!sheet.ok()) return std::move(sheet).error();
        // A quarter turn of the bounding box: `kind` and `flip` change nothing.
        Anchor& anchor = find((*sheet)->shapes)->anchor;
        // The anchor cell and offsets stay, so the top-left corner is fixed and the centre moves:
        // 120 by 40 becomes 40 by 120 from the same corner. A second call restores the first size.
        std::swap(anchor.width, anchor.height);
        return kg::Json(nullptr);
    });
}

}  // namespace kg::sheet
