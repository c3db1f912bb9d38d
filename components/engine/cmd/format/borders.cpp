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
#include "components/engine/workbook/sheet_access.h"

namespace kg::sheet {
namespace {

constexpr std::uint64_t kMaxBorderCells = 2'000'000;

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

struct Edges {
    bool top = false, bottom = false, left = false, right = false;
};

// The lines of one cell for a preset; unknown presets change nothing.
void set_border_lines(Borders& b, std::string_view preset, BorderLine line, Color color, Edges e) {
    const BorderLine thick{BorderStyle::Thick, color};
    const BorderLine dbl{BorderStyle::Double, color};
    if (preset == "bottom") {
        if (e.bottom) b.bottom = line;
    } else if (preset == "top") {
        if (e.top) b.top = line;
    } else if (preset == "left") {
        if (e.left) b.left = line;
    } else if (preset == "right") {
        if (e.right) b.right = line;
    } else if (preset == "none") {
        b = Borders{};
    } else if (preset == "all") {
        b.left = b.right = b.top = b.bottom = line;
    } else if (preset == "outside" || preset == "thickOutside") {
        const BorderLine l = preset == "outside" ? line : thick;
        if (e.top) b.top = l;
        if (e.bottom) b.bottom = l;
        if (e.left) b.left = l;
        if (e.right) b.right = l;
    } else if (preset == "thickBottom") {
        if (e.bottom) b.bottom = thick;
    } else if (preset == "doubleBottom") {
        if (e.bottom) b.bottom = dbl;
    } else if (preset == "topBottom") {
        if (e.top) b.top = line;
        if (e.bottom) b.bottom = line;
    } else if (preset == "topThickBottom") {
        if (e.top) b.top = line;
        if (e.bottom) b.bottom = thick;
    } else if (preset == "topDoubleBottom") {
        if (e.top) b.top = line;
        if (e.bottom) b.bottom = dbl;
    } else if (preset == "insideHorizontal" || preset == "inside") {
        if (!e.top) b.top = line;
        if (!e.bottom) b.bottom = line;
        if (preset == "inside") {
            if (!e.left) b.left = line;
            if (!e.right) b.right = line;
        }
    } else if (preset == "insideVertical") {
        if (!e.left) b.left = line;
        if (!e.right) b.right = line;
    } else if (preset == "diagonalDown") {
        b.diag_down = line;
    } else if (preset == "diagonalUp") {
        b.diag_up = line;
    }
}

// The line of a neighbour that faces the range: its bottom when it lies
// above (row step -1), its top below, its right to the left, else its left.
void clear_facing_line(Borders& b, int drow, int dcol) {
    if (drow == -1) {
        b.bottom = BorderLine{};
    } else if (drow == 1) {
        b.top = BorderLine{};
    } else if (dcol == -1) {
        b.right = BorderLine{};
    } else {
        b.left = BorderLine{};
    }
}

CmdResult apply_borders(Engine& engine, const std::vector<RangeRef>& ranges, std::uint32_t s, Color color,
                        const std::string& preset, BorderStyle line_style) {
    const BorderLine line{line_style, color};
    return run_edit_transaction(engine, [&](EditContext& ctx) -> CmdResult {
        StyleTable& styles = ctx.workbook.styles;
        const bool have_sheet = s < ctx.workbook.sheet_count();
        for (const RangeRef& range : ranges) {
            if (range.row_count() * range.col_count() > kMaxBorderCells)
                return CmdError::invalid_params("home.borders", "selection too large");
            auto writable = sheet_by_index_or_err(ctx.workbook, s);
            if (!writable.ok()) return std::move(writable).error();
            Sheet& sheet = **writable;
            for (std::uint32_t row = range.start.row; row <= range.end.row; ++row) {
                for (std::uint32_t col = range.start.col; col <= range.end.col; ++col) {
                    const Edges e{row == range.start.row, row == range.end.row, col == range.start.col,
                                  col == range.end.col};
                    const std::uint32_t old_id = have_sheet ? effective_style_id(sheet, row, col) : 0;
                    set_cell_style_at(sheet, row, col, styles.derive_style(old_id, [&](Style& st) {
                        set_border_lines(st.borders, preset, line, color, e);
                    }));
                    if (preset != "none") continue;
                    struct Side {
                        bool edge;
                        int drow, dcol;
                    };
                    const Side sides[] = {{e.top, -1, 0}, {e.bottom, 1, 0}, {e.left, 0, -1}, {e.right, 0, 1}};
                    for (const Side& side : sides) {
                        if (!side.edge) continue;
                        const std::int64_t nrow = std::int64_t{row} + side.drow;
                        const std::int64_t ncol = std::int64_t{col} + side.dcol;
                        if (nrow < 0 || nrow > kLastRow || ncol < 0 || ncol > kLastCol) continue;
                        const auto r = static_cast<std::uint32_t>(nrow);
                        const auto c = static_cast<std::uint32_t>(ncol);
                        const std::uint32_t nold = effective_style_id(sheet, r, c);
                        const std::uint32_t nnew = styles.derive_style(
                            nold, [&](Style& st) { clear_facing_line(st.borders, side.drow, side.dcol); });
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
    const std::string preset(arg_str(args, "preset").value_or("bottom"));
    const Color color =
        arg_color_value(args.is_object() && args.contains("color") ? &args["color"] : nullptr).value_or(Color::automatic());
    const BorderStyle line_style = line_style_from_text(arg_str(args, "style").value_or("thin"));
    auto target = format_target(engine, args);
    if (!target.ok()) return std::move(target).error();
    return apply_borders(engine, target->ranges, target->sheet, color, preset, line_style);
}

}  // namespace kg::sheet
