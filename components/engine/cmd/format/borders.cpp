// home.borders: lines drawn by a named preset, each cell's lines chosen by
// where it lies in its range (an "outside" border reaches only the edge
// cells). Every cell of a range is stored with its derived style; "none"
// also clears the facing lines of the cells just outside the range.
#include <string_view>

#include "components/engine/cmd/format/format_commands.h"
#include "components/engine/cmd/format/style_application.h"
#include "components/engine/cmd/support/styles/style_args.h"
#include "components/engine/lib/args.h"
#include "components/engine/lib/edit_transaction.h"
#include "components/engine/lib/engine.h"
#include "components/model/workbook/sheet_access.h"
#include "components/model/workbook/style_derivations.h"

namespace kg::sheet {
namespace {

// Draws or clears cell borders over the target ranges of a sheet. The command reads the preset,
// color and line style, finds the target, and hands them to one edit that covers all the ranges.
// For each cell the edit works out which edges of its own range it touches, and derives a new
// style from the cell's current one. Clearing goes one cell further, because a line between two
// cells can be stored on either of them.
constexpr std::uint64_t kMaxBorderCells = 2'000'000;

// The names match exactly, including capitals, and an unknown one falls back to a thin line
// instead of raising an error.
BorderStyle line_style_from_text(std::string_view text) {
    struct Named {
        std::string_view name;
        BorderStyle style;
    };
    static constexpr Named kNames[] = {
        {"thin", BorderStyle::Thin},         {"medium", BorderStyle::Medium},
        {"thick", BorderStyle::Thick},       {"dashed", BorderStyle::Dashed},
        {"dotted", BorderStyle::Dotted},     {"double", BorderStyle::Double},
        {"hair", BorderStyle::Hair},         {"mediumDashed", BorderStyle::MediumDashed},
        {"dashDot", BorderStyle::DashDot},   {"mediumDashDot", BorderStyle::MediumDashDot},
        {"dashDotDot", BorderStyle::DashDotDot}, {"slantDashDot", BorderStyle::SlantDashDot},
        {"none", BorderStyle::None},
    };
    for (const Named& n : kNames) {
        if (n.name == text) return n.style;
    }
    return BorderStyle::Thin;
}

CmdResult edit_txn_borders(Engine& engine, const std::vector<RangeRef>& ranges, std::uint32_t s, Color color,
                        const std::string& preset, BorderStyle line_style) {
    const BorderLine line{line_style, color};
    return run_edit_transaction(engine, [&](EditContext& ctx) -> CmdResult {
        StyleTable& styles = ctx.workbook.styles;
        const bool have_sheet = s < ctx.workbook.sheet_count();
        for (const RangeRef& range : ranges) {
            // The limit applies to each range by itself, not to their total.
            if (range.row_count() * range.col_count() > kMaxBorderCells)
                return CmdError::invalid_params("home.borders", "selection too large");
            auto writable = sheet_by_index_or_err(ctx.workbook, s);
            if (!writable.ok()) return std::move(writable).error();
            Sheet& sheet = **writable;
            for (std::uint32_t row = range.start.row; row <= range.end.row; ++row) {
                for (std::uint32_t col = range.start.col; col <= range.end.col; ++col) {
                    // A cell can touch several edges: a corner touches two, and the only cell of a
                    // one-cell range touches all four.
                    const CellEdges e{row == range.start.row, row == range.end.row, col == range.start.col,
                                  col == range.end.col};
                    // Starting from the style in effect keeps the cell's other formatting under
                    // the new borders.
                    const std::uint32_t old_id = have_sheet ? effective_style_id(sheet, row, col) : 0;
                    set_cell_style_at(sheet, row, col, derive_style_borders(styles, old_id, preset, line, e));
                    if (preset != "none") continue;
                    struct Side {
                        bool edge;
                        int drow, dcol;
                    };
                    // Each edge is paired with the step to the neighbour across it. When B2:C3 is
                    // cleared, B2 leads up to B1 and left to A2, and the side of each that faces
                    // B2 is cleared.
                    const Side sides[] = {{e.top, -1, 0}, {e.bottom, 1, 0}, {e.left, 0, -1}, {e.right, 0, 1}};
                    for (const Side& side : sides) {
                        if (!side.edge) continue;
                        // Signed 64-bit arithmetic makes the row above row 0 come out as -1, which
                        // the bounds test rejects. Unsigned arithmetic would wrap to a huge
                        // number.
                        const std::int64_t nrow = std::int64_t{row} + side.drow;
                        const std::int64_t ncol = std::int64_t{col} + side.dcol;
                        if (nrow < 0 || nrow > kLastRow || ncol < 0 || ncol > kLastCol) continue;
                        const auto r = static_cast<std::uint32_t>(nrow);
                        const auto c = static_cast<std::uint32_t>(ncol);
                        const std::uint32_t nold = effective_style_id(sheet, r, c);
                        const std::uint32_t nnew = derive_style_border_line(styles, nold, side.drow, side.dcol);
                        // Outside cells are written only when their style really changes, so
                        // clearing a range doesn't fill its surroundings with stored cells.
                        if (nnew != nold) set_cell_style_at(sheet, r, c, nnew);
                    }
                }
            }
        }
        return kg::Json();
    });
}

}  // namespace

CmdResult cmd_home_borders(Engine& engine, kg::Json args) {
    // With no arguments the result is a thin line of automatic color using the "bottom" preset.
    const std::string preset(arg_str(args, "preset").value_or("bottom"));
    const Color color =
        arg_color_value(args.is_object() && args.contains("color") ? &args["color"] : nullptr).value_or(Color::automatic());
    const BorderStyle line_style = line_style_from_text(arg_str(args, "style").value_or("thin"));
    auto target = format_target(engine, args);
    if (!target.ok()) return std::move(target).error();
    return edit_txn_borders(engine, target->ranges, target->sheet, color, preset, line_style);
}

}  // namespace kg::sheet
