// Fill down, right, up and left, autofill (the fill handle) and the Series
// dialog's fill. One engine, auto_fill_range, lays the target positions out
// line by line beyond the source, copies each source cell (formulas with
// their relative references moved) and writes series members where the
// source of a line forms a series. A line's source cells are read before
// any of its targets is written, and lines are apart, so every source cell
// is read as it was while the cells are written as they are made (a fill
// at its bound holds no second copy of what it writes).
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "base/numbers.h"
#include "base/stop_request.h"
#include "components/engine/cmd/edit/edit_commands.h"
#include "components/engine/cmd/edit/fill_series.h"
#include "components/engine/lib/args.h"
#include "components/engine/lib/edit_transaction.h"
#include "components/engine/lib/engine.h"
#include "components/model/rewrite/reference_rewrites.h"
#include "components/model/workbook/sheet_access.h"

namespace kg::sheet {
namespace {

constexpr std::uint64_t kMaxFillRangeCells = 5'000'000;
// A fill looks at the program's stop request before its first cell written
// and then every this many: a program asked to stop fills no further, and
// the transaction keeps none of what was written.
constexpr std::uint64_t kFilledCellsPerStopPoint = 1024;
bool fill_stopped_at(std::uint64_t cells_written) {
    return cells_written % kFilledCellsPerStopPoint == 0 && stop_at_budget_point(BudgetPoint::Fill);
}

enum class FillMode : std::uint8_t { Series, Alternate, Copy, Formats, Values };

std::uint64_t cell_count(const RangeRef& r) { return std::uint64_t{r.row_count()} * r.col_count(); }

const std::string& style_format_code(const Workbook& wb, const std::optional<Cell>& cell) {
    return wb.styles.get(cell ? cell->style : 0).number_format();
}

// The smallest rectangle holding every stored cell, spilled value and
// in-cell picture; none on an empty sheet.
std::optional<RangeRef> stored_extent(const Sheet& sheet) {
    std::optional<RangeRef> used = sheet_used_range(sheet);
    for (const auto& entry : sheet.cell_pictures) {
        const CellRef& at = entry.first;
        if (!used) used = RangeRef{at, at};
        used->start = CellRef{std::min(used->start.row, at.row), std::min(used->start.col, at.col)};
        used->end = CellRef{std::max(used->end.row, at.row), std::max(used->end.col, at.col)};
    }
    return used;
}

CmdResult auto_fill_range(EditContext& ctx, std::uint32_t sheet_index, const RangeRef& src, const RangeRef& tgt,
                          FillMode mode) {
    if (sheet_index >= ctx.workbook.sheet_count()) return kg::Json(nullptr);
    const std::vector<std::vector<std::string>> custom_lists = ctx.workbook.custom_lists;
    const DateSystem dates = ctx.workbook.date_system;
    const Sheet& sheet = ctx.workbook.sheet(sheet_index);
    const bool horizontal = tgt.row_count() == src.row_count() && tgt.col_count() != src.col_count();
    // Along the fill (a) and across it (b).
    const std::uint32_t s_a1 = horizontal ? src.start.col : src.start.row;
    const std::uint32_t s_a2 = horizontal ? src.end.col : src.end.row;
    const std::uint32_t t_a1 = horizontal ? tgt.start.col : tgt.start.row;
    const std::uint32_t t_a2 = horizontal ? tgt.end.col : tgt.end.row;
    const std::uint32_t b1 = horizontal ? src.start.row : src.start.col;
    const std::uint32_t b2 = horizontal ? src.end.row : src.end.col;
    const std::uint32_t m = s_a2 - s_a1 + 1;
    const bool forward = t_a2 > s_a2 || t_a1 == s_a1;
    std::vector<std::uint32_t> positions;
    if (forward) {
        for (std::uint64_t a = std::uint64_t{s_a2} + 1; a <= t_a2; ++a) positions.push_back(static_cast<std::uint32_t>(a));
    } else {
        for (std::int64_t a = std::int64_t{s_a1} - 1; a >= std::int64_t{t_a1}; --a) positions.push_back(static_cast<std::uint32_t>(a));
    }
    // A target inside the source changes nothing: its lines are not read.
    if (positions.empty()) return kg::Json(nullptr);
    auto at = [&](std::uint32_t along, std::uint32_t across) {
        return horizontal ? CellRef{across, along} : CellRef{along, across};
    };
    // The lines holding stored cells or in-cell pictures are filled cell by
    // cell; none on a sheet without any.
    const std::optional<RangeRef> used = stored_extent(sheet);
    std::uint32_t first_line = 1;
    std::uint32_t last_line = 0;
    // A source running past the stored cells along the fill holds an empty
    // position in every line, so no line is a series: only the source cells
    // the target positions copy are read (the nearest ones, when the target
    // reaches less far than the source is long).
    bool gapped = true;
    if (used) {
        first_line = std::max(b1, horizontal ? used->start.row : used->start.col);
        last_line = std::min(b2, horizontal ? used->end.row : used->end.col);
        gapped = s_a1 < (horizontal ? used->start.col : used->start.row) ||
                 s_a2 > (horizontal ? used->end.col : used->end.row);
    }
    const std::uint32_t window = gapped ? static_cast<std::uint32_t>(std::min<std::uint64_t>(m, positions.size())) : m;
    const std::uint32_t w0 = forward ? 0 : m - window;
    const auto source_position = [&](std::size_t k) {
        return forward ? static_cast<std::uint32_t>(k % m) : m - 1 - static_cast<std::uint32_t>(k % m);
    };
    // A line outside them copies empty positions over empty ones, which
    // changes nothing, except where a formatted row or column crosses it: a
    // blank source showing no format leaves a target there plain, as it does
    // in a line with stored cells. Its source and targets show only the
    // formats of the lines along the fill (a row's wins over a column's), so
    // which targets those are is the same in every such line that has no
    // format of its own; the others are not visited (a source of whole
    // columns or rows fills the used lines and these only).
    const auto along_style = [&](std::uint32_t a) {
        const auto& lines = horizontal ? sheet.cols : sheet.rows;
        const auto it = lines.find(a);
        return it != lines.end() && it->second.style && *it->second.style != 0;
    };
    const auto across_style = [&](std::uint32_t line) {
        const auto& lines = horizontal ? sheet.rows : sheet.cols;
        const auto it = lines.find(line);
        return it != lines.end() && it->second.style && *it->second.style != 0;
    };
    std::vector<std::size_t> plain_targets;  // the positions kept plain in an empty line
    if (mode != FillMode::Values)
        for (std::size_t k = 0; k < positions.size(); ++k)
            if (along_style(positions[k]) && !along_style(s_a1 + source_position(k))) plain_targets.push_back(k);
    std::vector<std::uint32_t> empty_lines;
    if (!plain_targets.empty())
        for (std::uint64_t line = b1; line <= b2; ++line) {
            if (first_line <= last_line && line == first_line) {
                line = last_line;  // the stored lines are filled cell by cell
                continue;
            }
            if (!across_style(static_cast<std::uint32_t>(line))) empty_lines.push_back(static_cast<std::uint32_t>(line));
        }
    // A target wholly beyond the source is filled from the source onwards,
    // so the cells written are bounded here as well as the target's (a
    // directional fill writes inside its range, which is bounded already).
    const std::uint64_t writes = (first_line <= last_line ? std::uint64_t{last_line - first_line + 1} * positions.size() : 0) +
                                 std::uint64_t{empty_lines.size()} * plain_targets.size();
    if (writes > kMaxFillRangeCells) return CmdError::invalid_params("edit.autoFill", "range too large");

    // The sheet is copied for writing at the first write (none when the fill
    // changes nothing); reads then go to the copy, whose lines not yet
    // written are the sheet's as it was.
    const Sheet* read = &sheet;
    Sheet* written = nullptr;
    if (first_line <= last_line)
        ctx.changed_cells.reserve(ctx.changed_cells.size() + std::size_t{last_line - first_line + 1} * positions.size());
    std::uint64_t cells_written = 0;
    auto write = [&](const CellRef& to, std::optional<Cell> cell,
                     const std::shared_ptr<const CellPicture>* picture) -> std::optional<CmdError> {
        if (fill_stopped_at(cells_written++)) return edit_stopped();
        if (written == nullptr) {
            auto writable = sheet_by_index_or_err(ctx.workbook, sheet_index);
            if (!writable.ok()) return std::move(writable).error();
            written = *writable;
            read = written;
        }
        if (!cell) remove_cell_and_picture(*written, to.row, to.col);
        else if (mode == FillMode::Formats) written->cells.set(to.row, to.col, std::move(*cell));
        else set_cell_at(*written, to.row, to.col, std::move(*cell));
        if (picture != nullptr) written->cell_pictures[to] = *picture;
        ctx.changed_cells.push_back(ChangedCell{sheet_index, to.row, to.col});
        return std::nullopt;
    };
    for (std::uint32_t line = first_line; line <= last_line; ++line) {
        std::vector<std::optional<Cell>> cells;  // source cells w0 .. w0 + window - 1
        cells.reserve(window);
        for (FillLineCell& source : fill_line_cells(*read, horizontal, line, 0, s_a1 + w0, s_a1 + w0 + window - 1))
            cells.push_back(std::move(source.cell));
        std::optional<FillSeries> series;
        std::vector<std::optional<FillSeries>> per_cell;
        // Each source formula's tree as the copies of it follow it, made at
        // its first copy.
        std::vector<SharedFirstTree> firsts(cells.size());
        if (mode == FillMode::Series || mode == FillMode::Alternate) {
            if (!gapped) series = fill_series_values(cells, custom_lists, dates, style_format_code(ctx.workbook, cells[0]));
            if (mode == FillMode::Alternate) {
                const bool lone_number = m == 1 && !series && cells[0] && !cells[0]->formula && cells[0]->value.is_number();
                series.reset();
                if (lone_number) series = LinearSeries{cells[0]->value.as_number(), cells[0]->value.as_number(), 1.0};
            } else if (!series && m >= 2) {
                per_cell = fill_values_per_cell(cells, ctx.workbook.styles, custom_lists, dates);
            }
        }
        for (std::size_t k = 0; k < positions.size(); ++k) {
            const std::uint32_t n = source_position(k);
            const CellRef from = at(s_a1 + n, line);
            const CellRef to = at(positions[k], line);
            Cell cell = cells[n - w0].value_or(Cell{});
            const Cell* there = read->cells.get(to.row, to.col);
            // A blank source that shows no format (kept plain, or with no
            // line format over it) leaves a target in a formatted row or
            // column plain as well, rather than removed to take that line's
            // format; a blank source showing its own line's format still
            // leaves the target to its line.
            const bool plain_source = cell.style == kPlainStyle || (cell.style == 0 && line_style_id(*read, from.row, from.col) == 0);
            const auto keep_plain = [&](Cell& made) {
                if (plain_source) keep_plain_in_styled_line(*read, to.row, to.col, made);
            };
            if (mode == FillMode::Values) cell.style = there ? there->style : 0;
            if (mode == FillMode::Formats) {
                cell.value = there ? there->value : Value();
                cell.formula = there ? there->formula : nullptr;
                keep_plain(cell);
                if (auto failed = write(to, std::move(cell), nullptr)) return std::move(*failed);
                continue;
            }
            if (cell.formula) {
                const std::int64_t dr = std::int64_t{to.row} - from.row;
                const std::int64_t dc = std::int64_t{to.col} - from.col;
                if (SharedFormula copy = follower_copy(*cell.formula, firsts[n - w0], dr, dc)) {
                    cell.formula = std::move(copy);
                    cell.value = Value();
                } else if (std::shared_ptr<const Expr> tree = cell.formula->ast_shared()) {
                    // A formula read from a file may hold only its text: parsed here.
                    Formula moved = formula_from_expr(offset_relative_refs(Expr(*tree), dr, dc));
                    moved.array.reset();
                    cell.formula = make_formula(std::move(moved));
                    cell.value = Value();
                }
            } else {
                std::optional<Value> v;
                const auto step = static_cast<std::int64_t>(k);
                if (!per_cell.empty()) {
                    if (per_cell[n - w0]) v = series_value_at(*per_cell[n - w0], step / m + 1, forward, dates);
                } else if (series) {
                    v = series_value_at(*series, step + 1, forward, dates);
                }
                if (v) cell.value = std::move(*v);
            }
            const auto pic = read->cell_pictures.find(from);
            // The picture is the source's, which this line never writes.
            const std::shared_ptr<const CellPicture> picture = pic != read->cell_pictures.end() ? pic->second : nullptr;
            if (mode != FillMode::Values) keep_plain(cell);
            const bool blank = cell.value.is_empty() && !cell.formula && cell.style == 0;
            std::optional<Cell> kept = blank ? std::nullopt : std::optional<Cell>(std::move(cell));
            if (auto failed = write(to, std::move(kept), picture ? &picture : nullptr)) return std::move(*failed);
        }
    }
    for (const std::uint32_t line : empty_lines)
        for (const std::size_t k : plain_targets) {
            const CellRef to = at(positions[k], line);
            Cell cell;
            keep_plain_in_styled_line(*read, to.row, to.col, cell);
            if (auto failed = write(to, std::move(cell), nullptr)) return std::move(*failed);
        }
    return kg::Json(nullptr);
}

// A fill of whole rows or columns reaches past the used cells, where it
// writes no cell: there the look its source shows becomes the own format
// of the lines the targets lie in, so a cell far below a column filled
// down shows the source's format as a filled cell does.
struct LineLookCarry {
    bool columns = false;                // the lines given the look: columns, else rows
    std::uint32_t first = 1, last = 0;   // their indexes (none when first > last)
    // The look comes from the source cell at `source` along each line (a
    // column filled down from its row 0), or, with `from_source_line`, from
    // the format of the source line `source` itself, of the same kind (a
    // row filled down from the row above, past the used columns).
    bool from_source_line = false;
    std::uint32_t source = 0;
};

// The lines whose format a carry changes, each with its new format (0:
// none), in line order.
struct CarriedLooks {
    bool columns = false;
    std::vector<std::pair<std::uint32_t, std::uint32_t>> changes;
};

// What a carry changes; none when the program is asked to stop. Each line
// looked at counts toward the fill's budget points (`lines_passed`): a
// carry over a million rows ends at a stop as a fill of cells does. A
// source line without a format takes the format off the lines that have
// one, so only the lines stored are looked at (a fill down over empty
// whole rows walks none of them).
std::optional<CarriedLooks> carried_looks(const Sheet& sheet, const LineLookCarry& carry, std::uint64_t& lines_passed) {
    CarriedLooks out;
    out.columns = carry.columns;
    const LineMap& lines = carry.columns ? sheet.cols : sheet.rows;
    const auto style_of = [&lines](std::uint32_t at) {
        const auto it = lines.find(at);
        return it != lines.end() ? it->second.style.value_or(0) : 0;
    };
    const auto shown = [](std::uint32_t look) { return look == kPlainStyle ? 0 : look; };
    if (carry.from_source_line && shown(style_of(carry.source)) == 0) {
        if (carry.first > carry.last) return out;
        for (auto it = lines.lower_bound(carry.first); it != lines.end() && it->first <= carry.last; ++it) {
            if (fill_stopped_at(lines_passed++)) return std::nullopt;
            if (it->second.style.value_or(0) != 0) out.changes.emplace_back(it->first, 0);
        }
        return out;
    }
    for (std::uint64_t i = carry.first; i <= carry.last; ++i) {
        if (fill_stopped_at(lines_passed++)) return std::nullopt;
        const auto line = static_cast<std::uint32_t>(i);
        std::uint32_t look = 0;
        if (carry.from_source_line) look = style_of(carry.source);
        else look = carry.columns ? effective_style_id(sheet, carry.source, line) : effective_style_id(sheet, line, carry.source);
        look = shown(look);
        if (look != style_of(line)) out.changes.emplace_back(line, look);
    }
    return out;
}

std::optional<CmdError> apply_carried_looks(EditContext& ctx, std::uint32_t sheet_index, const CarriedLooks& looks,
                                            std::uint64_t& lines_passed) {
    if (sheet_index >= ctx.workbook.sheet_count() || looks.changes.empty()) return std::nullopt;
    auto writable = sheet_by_index_or_err(ctx.workbook, sheet_index);
    if (!writable.ok()) return std::move(writable).error();
    LineMap& lines = looks.columns ? (*writable)->cols : (*writable)->rows;
    for (const auto& [line, look] : looks.changes) {
        if (fill_stopped_at(lines_passed++)) return edit_stopped();
        LineInfo& info = lines[line];
        info.style = look != 0 ? std::optional<std::uint32_t>(look) : std::nullopt;
        if (info == LineInfo{}) lines.erase(line);
    }
    return std::nullopt;
}

// Fill down, right, up and left: the source edge copied over the range
// (when `cells` is set), then the source's look carried past the used
// cells. The looks are worked out from the sheet before the fill: the fill
// writes neither the source cells they come from nor any line's format.
CmdResult edit_txn_fill_directional(Engine& engine, std::uint32_t sheet, bool cells, const RangeRef& source,
                                    const RangeRef& target, const std::vector<CarriedLooks>& looks,
                                    std::uint64_t lines_passed) {
    return run_edit_transaction(engine, [&](EditContext& ctx) -> CmdResult {
        if (cells) {
            CmdResult filled = auto_fill_range(ctx, sheet, source, target, FillMode::Copy);
            if (!filled.ok()) return filled;
        }
        std::uint64_t passed = lines_passed;
        for (const CarriedLooks& carried : looks)
            if (auto failed = apply_carried_looks(ctx, sheet, carried, passed)) return std::move(*failed);
        return kg::Json(nullptr);
    });
}

// Autofill from the source over the target in the given mode.
CmdResult edit_txn_auto_fill(Engine& engine, std::uint32_t sheet, const RangeRef& source, const RangeRef& target,
                             FillMode mode) {
    return run_edit_transaction(engine, [&](EditContext& ctx) { return auto_fill_range(ctx, sheet, source, target, mode); });
}

CmdResult run_directional_fill(Engine& engine, const kg::Json& args, int row_step, int col_step) {
    auto sheet = arg_sheet_index(engine, args);
    if (!sheet.ok()) return std::move(sheet).error();
    auto range = arg_single_range(engine, args);
    if (!range.ok()) return std::move(range).error();
    RangeRef r = *range;
    const bool whole_cols = r.start.row == 0 && r.end.row == kLastRow;
    const bool whole_rows = r.start.col == 0 && r.end.col == kLastCol;
    const bool vertical = row_step != 0;
    // Along the fill and across it: the range spans the sheet that way.
    const bool whole_along = vertical ? whole_cols : whole_rows;
    const bool whole_across = vertical ? whole_rows : whole_cols;
    bool meets = true;  // the range holds used cells to fill one by one
    if (whole_cols || whole_rows) {
        const std::optional<RangeRef> used = sheet_used_range(engine.active_document()->workbook->sheet(*sheet));
        if (used) {
            const RangeRef cut{{std::max(r.start.row, used->start.row), std::max(r.start.col, used->start.col)},
                               {std::min(r.end.row, used->end.row), std::min(r.end.col, used->end.col)}};
            meets = cut.start.row <= cut.end.row && cut.start.col <= cut.end.col;
            if (meets) r = cut;
        } else {
            meets = false;
        }
    }
    if (meets && cell_count(r) > kMaxFillRangeCells) return CmdError::invalid_params("edit.fill", "range too large");
    RangeRef src = r;
    if (row_step == 1) {
        if (r.row_count() == 1 && r.start.row != 0) r.start.row -= 1;
        src = RangeRef{r.start, {r.start.row, r.end.col}};
    } else if (col_step == 1) {
        if (r.col_count() == 1 && r.start.col != 0) r.start.col -= 1;
        src = RangeRef{r.start, {r.end.row, r.start.col}};
    } else if (row_step == -1) {
        src = RangeRef{{r.end.row, r.start.col}, r.end};
    } else {
        src = RangeRef{{r.start.row, r.end.col}, r.end};
    }

    // Past the used cells the fill writes no cell. Along it (a column filled
    // down beyond the last used row), each filled line takes its source
    // cell's look, when the cut left the source at the sheet's edge where
    // the whole line's fill starts; across it (a row filled down, in the
    // columns past the used ones), each target line takes the source line's
    // format.
    std::vector<LineLookCarry> carries;
    const std::uint32_t along_last = vertical ? kLastRow : kLastCol;
    const std::uint32_t s_along = vertical ? src.start.row : src.start.col;  // one row or column
    const bool forward = row_step + col_step > 0;
    const std::uint32_t r_along1 = vertical ? r.start.row : r.start.col;
    const std::uint32_t r_along2 = vertical ? r.end.row : r.end.col;
    if (whole_along && meets && (forward ? s_along == 0 && r_along2 < along_last : s_along == along_last && r_along1 > 0)) {
        LineLookCarry along;
        along.columns = vertical;
        along.first = vertical ? r.start.col : r.start.row;
        along.last = vertical ? r.end.col : r.end.row;
        along.source = s_along;
        carries.push_back(along);
    }
    // A range whole both ways carries across only over the rows or columns
    // the cut kept, so that no fill gives a million lines a format.
    if (whole_across && (meets || !whole_along)) {
        LineLookCarry across;
        across.columns = !vertical;
        across.from_source_line = true;
        across.source = s_along;
        if (r_along1 < r_along2) {  // the source line is one edge of the range, the targets the rest
            across.first = forward ? r_along1 + 1 : r_along1;
            across.last = forward ? r_along2 : r_along2 - 1;
            carries.push_back(across);
        }
    }
    // The lines the looks are carried to are walked once, here.
    const Sheet& shown = engine.active_document()->workbook->sheet(*sheet);
    std::uint64_t lines_passed = 0;
    std::vector<CarriedLooks> looks;
    bool changes = false;
    for (const LineLookCarry& carry : carries) {
        auto carried = carried_looks(shown, carry, lines_passed);
        if (!carried) return edit_stopped();
        changes = changes || !carried->changes.empty();
        looks.push_back(std::move(*carried));
    }
    // No cell to fill: a fill that carries no look changes nothing.
    if (!meets && !changes) return kg::Json(nullptr);
    return edit_txn_fill_directional(engine, *sheet, meets, src, r, looks, lines_passed);
}

// `key` of autofill's arguments: none when absent; a value that is no range
// (a row past the sheet, a number) is refused, never read as the selection.
kg::Result<std::optional<RangeRef>, CmdError> parsed_range_arg(const kg::Json& args, std::string_view key) {
    const auto found = args.is_object() ? args.find(key) : args.end();
    if (found == args.end() || found->is_null()) return std::optional<RangeRef>();
    const kg::Json* value = &*found;
    const std::optional<RangeRef> range =
        value->is_string() ? parse_range_ref(split_sheet_qualified_ref(value->get_ref<const std::string&>()).second)
                           : std::nullopt;
    if (!range) {
        return CmdError::invalid_params_owned(
            "edit.autoFill", "not a range: `" + (value->is_string() ? value->get<std::string>() : kg::dump_compact(*value)) +
                                 "` for `" + std::string(key) + "`");
    }
    return range;
}

// Members of a fill series line: the start value, then each member in turn.
struct SeriesRule {
    std::string type;
    std::string unit;
    double step = 1;
    std::optional<double> stop;
};

kg::Result<double, CmdError> next_series_member(const SeriesRule& rule, DateSystem dates, double o, double u,
                                                std::int64_t i) {
    if (rule.type == "growth") return u * rule.step;
    if (rule.type != "date") return u + rule.step;
    const DateParts d = date_parts_from_serial(dates, u);
    if (!d.valid) return u + rule.step;
    const std::int64_t t = saturating_cast<std::int64_t>(rule.step);
    if (rule.unit == "year" || rule.unit == "month") {
        std::int64_t months = 0;
        if (__builtin_mul_overflow(i, t, &months)) return u;
        if (rule.unit == "year" && __builtin_mul_overflow(months, std::int64_t{12}, &months)) return u;
        return add_months_to_serial(dates, o, months).value_or(u);
    }
    if (rule.unit == "weekday") {
        std::int64_t w = saturating_cast<std::int64_t>(std::fabs(rule.step));
        const double dir = rule.step < 0 ? -1.0 : 1.0;
        double v = u;
        while (w > 0) {
            v += dir;
            const DateParts p = date_parts_from_serial(dates, v);
            if (!p.valid) return CmdError::msg("The weekday series runs past the supported date range.");
            if (p.weekday >= 1 && p.weekday <= 5) --w;
        }
        return v;
    }
    return u + rule.step;
}

CmdResult fill_series_range(EditContext& ctx, std::uint32_t sheet_index, const RangeRef& range, bool by_rows,
                            const SeriesRule& rule) {
    if (sheet_index >= ctx.workbook.sheet_count()) return kg::Json(nullptr);
    const DateSystem dates = ctx.workbook.date_system;
    // Each line starts from its first cell, which no line writes: the
    // members are written as they are made (a failure drops the copy the
    // body works on), reads going to the sheet's copy once it is made.
    const Sheet* read = &ctx.workbook.sheet(sheet_index);
    Sheet* written = nullptr;
    const std::uint32_t lines = by_rows ? range.row_count() : range.col_count();
    const std::uint32_t length = by_rows ? range.col_count() : range.row_count();
    std::uint64_t cells_written = 0;
    for (std::uint32_t line = 0; line < lines; ++line) {
        const CellRef start = by_rows ? CellRef{range.start.row + line, range.start.col}
                                      : CellRef{range.start.row, range.start.col + line};
        const Value first = cell_value_at(*read, start.row, start.col);
        if (!first.is_number() || length < 2) continue;
        const std::uint32_t style = effective_style_id(*read, start.row, start.col);
        const double o = first.as_number();
        double u = o;
        for (std::uint32_t i = 1; i < length; ++i) {
            auto v = next_series_member(rule, dates, o, u, i);
            if (!v.ok()) return std::move(v).error();
            if (rule.stop && ((*v >= u && *v > *rule.stop) || (*v < u && *v < *rule.stop))) break;
            const CellRef to = by_rows ? CellRef{start.row, start.col + i} : CellRef{start.row + i, start.col};
            if (fill_stopped_at(cells_written++)) return edit_stopped();
            if (written == nullptr) {
                auto writable = sheet_by_index_or_err(ctx.workbook, sheet_index);
                if (!writable.ok()) return std::move(writable).error();
                written = *writable;
                read = written;
            }
            set_cell_at(*written, to.row, to.col, Cell{fill_number_value(*v), nullptr, style});
            ctx.changed_cells.push_back(ChangedCell{sheet_index, to.row, to.col});
            u = *v;
        }
    }
    return kg::Json(nullptr);
}

// Fill Series over the range by the dialog's rule.
CmdResult edit_txn_fill_series(Engine& engine, std::uint32_t sheet, const RangeRef& range, bool by_rows,
                               const SeriesRule& rule) {
    return run_edit_transaction(engine, [&](EditContext& ctx) { return fill_series_range(ctx, sheet, range, by_rows, rule); });
}

}  // namespace

CmdResult cmd_edit_fill_down(Engine& engine, kg::Json args) { return run_directional_fill(engine, args, 1, 0); }
CmdResult cmd_edit_fill_right(Engine& engine, kg::Json args) { return run_directional_fill(engine, args, 0, 1); }
CmdResult cmd_edit_fill_up(Engine& engine, kg::Json args) { return run_directional_fill(engine, args, -1, 0); }
CmdResult cmd_edit_fill_left(Engine& engine, kg::Json args) { return run_directional_fill(engine, args, 0, -1); }

CmdResult cmd_edit_auto_fill(Engine& engine, kg::Json args) {
    auto sheet = arg_sheet_index(engine, args);
    if (!sheet.ok()) return std::move(sheet).error();
    auto source_arg = parsed_range_arg(args, "source");
    if (!source_arg.ok()) return std::move(source_arg).error();
    std::optional<RangeRef> source = *source_arg;
    if (!source) {
        auto range = arg_single_range(engine, args);
        if (!range.ok()) return std::move(range).error();
        source = *range;
    }
    auto target_arg = parsed_range_arg(args, "target");
    if (!target_arg.ok()) return std::move(target_arg).error();
    const std::optional<RangeRef> target = *target_arg;
    if (!target) return CmdError::invalid_params("edit.autoFill", "missing `target`");
    const std::string_view mode_text = arg_str(args, "mode").value_or("series");
    FillMode mode = FillMode::Series;
    if (mode_text == "copy") mode = FillMode::Copy;
    else if (mode_text == "values") mode = FillMode::Values;
    else if (mode_text == "formats") mode = FillMode::Formats;
    else if (mode_text == "alternate") mode = FillMode::Alternate;
    if (cell_count(*target) > kMaxFillRangeCells || cell_count(*source) > kMaxFillRangeCells)
        return CmdError::invalid_params("edit.autoFill", "range too large");
    return edit_txn_auto_fill(engine, *sheet, *source, *target, mode);
}

CmdResult cmd_edit_fill_series(Engine& engine, kg::Json args) {
    auto sheet = arg_sheet_index(engine, args);
    if (!sheet.ok()) return std::move(sheet).error();
    auto range = arg_single_range(engine, args);
    if (!range.ok()) return std::move(range).error();
    const RangeRef r = *range;
    const std::optional<std::string_view> direction = arg_str(args, "direction");
    const bool by_rows = direction ? *direction == "rows" : r.col_count() > r.row_count();
    SeriesRule rule;
    rule.type = std::string(arg_str(args, "type").value_or("linear"));
    rule.unit = std::string(arg_str(args, "dateUnit").value_or("day"));
    rule.step = arg_f64(args, "step").value_or(1.0);
    rule.stop = arg_f64(args, "stop");
    if (cell_count(r) > kMaxFillRangeCells) return CmdError::invalid_params("edit.fillSeries", "range too large");
    return edit_txn_fill_series(engine, *sheet, r, by_rows, rule);
}

}  // namespace kg::sheet
