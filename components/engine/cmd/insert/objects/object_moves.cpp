// One drawing object of the active sheet, named by its kind and id:
// object.move (anchor cell, offset, size), object.delete and
// object.setAnchorMode. The kind picks the sheet's list: "chart", "image",
// "shape" and, for moving and deleting, "slicer".
#include <algorithm>

#include "components/engine/cmd/insert/objects/object_commands.h"
#include "components/engine/cmd/support/edits/object_lists.h"
#include "components/engine/lib/args.h"
#include "components/engine/lib/edit_transaction.h"
#include "components/engine/lib/engine.h"
#include "components/model/workbook/charts.h"
#include "components/model/workbook/drawings.h"

namespace kg::sheet {
namespace {

constexpr float kMaxObjectSide = 10'000.0f;

// The anchor of the first object of the kind's list with the id; null for
// another kind or no such object.
Anchor* find_anchor(Sheet& sheet, std::string_view kind, std::uint32_t id, bool with_slicers) {
    auto first = [id](auto& list) -> Anchor* {
        for (auto& object : list)
            if (object.id == id) return &object.anchor;
        return nullptr;
    };
    if (kind == "chart") return first(sheet.charts);
    if (kind == "image") return first(sheet.images);
    if (kind == "shape") return first(sheet.shapes);
    if (kind == "slicer" && with_slicers) return first(sheet.slicers);
    return nullptr;
}

std::string_view mode_name(AnchorMode mode) {
    switch (mode) {
        case AnchorMode::MoveAndSize: return "moveAndSize";
        case AnchorMode::MoveOnly: return "moveOnly";
        case AnchorMode::Absolute: return "absolute";
    }
    return "moveAndSize";
}

}  // namespace

CmdResult cmd_object_move(Engine& engine, kg::Json args) {
    constexpr std::string_view kId = "object.move";
    const std::optional<std::uint32_t> id = arg_u32(args, "id");
    if (!id) return CmdError::invalid_params(kId, "missing `id`");
    const std::string kind(arg_str(args, "kind").value_or(""));
    if (engine.active_document() == nullptr) return CmdError::no_workbook();
    auto at = arg_cell_or_active(engine, args, "at");
    if (!at.ok()) return std::move(at).error();
    const std::optional<double> dx = arg_f64(args, "dx"), dy = arg_f64(args, "dy");
    const std::optional<double> width = arg_f64(args, "width"), height = arg_f64(args, "height");
    const std::uint32_t sheet_index = engine.active_document()->workbook->active_sheet;
    return run_edit_transaction(engine, [&](EditContext& ctx) -> CmdResult {
        auto sheet = sheet_by_index_or_err(ctx.workbook, sheet_index);
        if (!sheet.ok()) return std::move(sheet).error();
        Anchor* anchor = find_anchor(**sheet, kind, *id, true);
        if (anchor == nullptr) return CmdError::invalid_params(kId, "no such object");
        // Offsets are set, not added: a move to the same place twice is one move.
        if (*at) anchor->cell = **at;
        if (dx) anchor->dx = static_cast<float>(*dx);
        if (dy) anchor->dy = static_cast<float>(*dy);
        if (width) anchor->width = static_cast<float>(std::clamp(*width, 1.0, double{kMaxObjectSide}));
        if (height) anchor->height = static_cast<float>(std::clamp(*height, 0.0, double{kMaxObjectSide}));
        return kg::Json(nullptr);
    });
}

CmdResult cmd_object_delete(Engine& engine, kg::Json args) {
    const std::optional<std::uint32_t> id = arg_u32(args, "id");
    if (!id) return CmdError::invalid_params("object.delete", "missing `id`");
    const std::string kind(arg_str(args, "kind").value_or(""));
    if (engine.active_document() == nullptr) return CmdError::no_workbook();
    const std::uint32_t sheet_index = engine.active_document()->workbook->active_sheet;
    return run_edit_transaction(engine, [&](EditContext& ctx) -> CmdResult {
        auto sheet = sheet_by_index_or_err(ctx.workbook, sheet_index);
        if (!sheet.ok()) return std::move(sheet).error();
        auto remove = [&](auto& list) { remove_drawing_object_by_id(list, *id); };
        // Every other kind text, a misspelt one included, means the shapes.
        if (kind == "chart") remove((*sheet)->charts);
        else if (kind == "image") remove((*sheet)->images);
        else if (kind == "slicer") remove((*sheet)->slicers);
        else remove((*sheet)->shapes);
        // Its place in the stacking order goes too: a new object given the id later belongs on top.
        if (kind != "slicer") forget_stacking_place(**sheet, {drawing_kind_named(kind), *id});
        return kg::Json(nullptr);
    });
}

CmdResult cmd_object_set_anchor_mode(Engine& engine, kg::Json args) {
    constexpr std::string_view kId = "object.setAnchorMode";
    const std::optional<std::uint32_t> id = arg_u32(args, "id");
    if (!id) return CmdError::invalid_params(kId, "missing `id`");
    const std::string kind(arg_str(args, "kind").value_or(""));
    if (kind != "chart" && kind != "image" && kind != "shape")
        return CmdError::invalid_params(kId, "kind must be chart, image or shape");
    const std::optional<AnchorMode> mode = arg_anchor_mode(args);
    if (!mode) return CmdError::invalid_params(kId, "mode must be moveAndSize, moveOnly or absolute");
    if (engine.active_document() == nullptr) return CmdError::no_workbook();
    const std::uint32_t sheet_index = engine.active_document()->workbook->active_sheet;
    return run_edit_transaction(engine, [&](EditContext& ctx) -> CmdResult {
        auto sheet = sheet_by_index_or_err(ctx.workbook, sheet_index);
        if (!sheet.ok()) return std::move(sheet).error();
        Anchor* anchor = find_anchor(**sheet, kind, *id, false);
        if (anchor == nullptr) return CmdError::invalid_params(kId, "no such object");
        anchor->mode = *mode;
        return kg::Json{{"mode", std::string(mode_name(*mode))}};
    });
}

}  // namespace kg::sheet
