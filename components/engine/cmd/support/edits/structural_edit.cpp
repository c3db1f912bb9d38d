#include "components/engine/cmd/support/edits/object_lists.h"
#include "components/engine/cmd/support/edits/structural_edit.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "components/core/value.h"
#include "components/engine/cmd/support/cells/cell_object_moves.h"
#include "components/engine/cmd/support/cells/validation_cells.h"
#include "components/engine/io/formula_rewrites.h"
#include "components/engine/io/xlsx/kept_controls.h"
#include "components/model/formula/parser.h"
#include "components/model/formula/printer.h"
#include "components/model/rewrite/edit_shift.h"
#include "components/model/rewrite/map_expr_refs.h"
#include "components/model/workbook/charts.h"
#include "components/model/workbook/drawings.h"
#include "components/model/workbook/pivots.h"
#include "components/model/workbook/sheet_access.h"
#include "components/model/workbook/sheet_geometry.h"
#include "components/model/workbook/validations_cond_formats.h"

namespace kg::sheet {
namespace {

std::uint32_t structural_axis_limit(EditAxis axis) { return axis == EditAxis::Rows ? kSheetRows : kSheetCols; }

StructuralEdit structural_line_edit(EditAxis axis, std::uint32_t start, std::uint32_t count, bool insert) {
    if (insert) return InsertLines{start, count, axis};
    return DeleteLines{start, count, axis};
}

// A line number after the edit, like a line record; none when deleted or
// pushed past the last line.
std::optional<std::uint32_t> structural_moved_line(std::uint32_t line, std::uint32_t start, std::uint32_t count, bool insert,
                                        std::uint32_t limit) {
    if (line < start) return line;
    if (insert) {
        const std::uint64_t to = std::uint64_t{line} + count;
        if (to >= limit) return std::nullopt;
        return static_cast<std::uint32_t>(to);
    }
    if (std::uint64_t{line} < std::uint64_t{start} + count) return std::nullopt;
    return line - count;
}

// A filter's criteria name their columns by the distance from the filtered
// range's first column: columns inserted or deleted inside the range move
// them, and a deleted column takes its criterion with it.
void move_filter_columns(std::vector<FilterColumn>& columns, std::uint32_t old_first, std::uint32_t new_first,
                         std::uint32_t start, std::uint32_t count, bool insert) {
    std::vector<FilterColumn> kept;
    kept.reserve(columns.size());
    for (FilterColumn& column : columns) {
        const std::uint64_t col = std::uint64_t{old_first} + column.first;
        if (col > kLastCol) continue;
        const auto to = structural_moved_line(static_cast<std::uint32_t>(col), start, count, insert, kSheetCols);
        if (!to || *to < new_first) continue;
        column.first = *to - new_first;
        kept.push_back(std::move(column));
    }
    columns = std::move(kept);
}

void rebuild_line_records(LineMap& lines, std::uint32_t start, std::uint32_t count, bool insert, std::uint32_t limit) {
    LineMap moved;
    for (auto& [line, info] : lines) {
        if (auto to = structural_moved_line(line, start, count, insert, limit)) moved.emplace(*to, std::move(info));
    }
    lines = std::move(moved);
}

// Maps every range of the list; deleted ranges are dropped.
void map_range_list(std::vector<RangeRef>& ranges, const StructuralEdit& edit) {
    std::vector<RangeRef> kept;
    kept.reserve(ranges.size());
    for (const RangeRef& r : ranges) {
        if (auto to = map_range_through_edit(r, edit)) kept.push_back(*to);
    }
    ranges = std::move(kept);
}

template <class Item>
void map_item_ranges(std::vector<Item>& items, const StructuralEdit& edit) {
    for (Item& item : items) map_range_list(item.ranges, edit);
}

// The cell holding a drawing's bottom-right corner and the offset into it,
// on one axis, in the geometry before the edit.
struct DrawingAnchorEnd {
    std::uint32_t line = 0;
    double offset = 0;
};

double line_start_offset(const Sheet& sheet, EditAxis axis, std::uint32_t line) {
    return axis == EditAxis::Rows ? row_top_offset(sheet, line) : column_left_offset(sheet, line);
}

DrawingAnchorEnd drawing_anchor_end(const Sheet& sheet, EditAxis axis, const Anchor& anchor) {
    const AnchorEnd end = anchor_end_cell(sheet, anchor);
    return axis == EditAxis::Rows ? DrawingAnchorEnd{end.row, end.offset_y} : DrawingAnchorEnd{end.column, end.offset_x};
}

std::uint32_t anchor_line_after(std::uint32_t line, std::uint32_t start, std::uint32_t count, bool insert,
                                std::uint32_t limit) {
    if (auto to = structural_moved_line(line, start, count, insert, limit)) return *to;
    // Deleted lines take the block's start; a line pushed off stays on the last.
    return insert ? limit - 1 : std::min(start, limit - 1);
}

template <class Object>
void object_end_cells(const Sheet& sheet, EditAxis axis, const std::vector<Object>& objects,
                      std::vector<DrawingAnchorEnd>& ends) {
    for (const Object& o : objects) ends.push_back(drawing_anchor_end(sheet, axis, o.anchor));
}

// `offset(line)`: where the line starts in the geometry after the edit.
template <class Object, class Offset>
void shift_object_anchors(EditAxis axis, std::uint32_t start, std::uint32_t count, bool insert,
                          std::vector<Object>& objects, std::vector<DrawingAnchorEnd>::const_iterator& end_it,
                          Offset&& offset) {
    const bool rows = axis == EditAxis::Rows;
    const std::uint32_t limit = structural_axis_limit(axis);
    for (Object& o : objects) {
        const DrawingAnchorEnd end = *end_it++;
        Anchor& a = o.anchor;
        if (a.mode == AnchorMode::Absolute) continue;
        std::uint32_t& line = rows ? a.cell.row : a.cell.col;
        line = anchor_line_after(line, start, count, insert, limit);
        if (a.mode != AnchorMode::MoveAndSize) continue;
        DrawingAnchorEnd new_end = end;
        if (auto to = structural_moved_line(end.line, start, count, insert, limit)) {
            new_end.line = *to;
        } else {
            // A deleted last line: the object ends where the deleted lines
            // were (no size left when its first line went too).
            new_end.line = anchor_line_after(end.line, start, count, insert, limit);
            new_end.offset = 0;
        }
        const double far = offset(new_end.line) + new_end.offset;
        const double near = offset(line) + (rows ? a.dy : a.dx);
        const float size = static_cast<float>(std::max(0.0, far - near));
        (rows ? a.height : a.width) = size;
    }
}

// A kept control or embedded object (io/xlsx/kept_controls.h) as the
// drawing objects' anchor rules take it. A sheet may keep thousands over as
// many lines of their own sizes: their lines' offsets come from an index.
struct KeptObject {
    Anchor anchor;
};

LineOffsets axis_offsets(const Sheet& sheet, EditAxis axis) {
    return axis == EditAxis::Rows ? LineOffsets::build(sheet.rows, sheet.default_row_height, kSheetRows)
                                  : LineOffsets::build(sheet.cols, sheet.default_col_width, kSheetCols);
}

// The sheet's lines before the edit, which the kept anchors are read in.
struct KeptGeometry {
    LineOffsets cols, rows;
};

// The drawings' rule for the kept anchors: their end cells found in the
// geometry before the edit, their sizes in the one after it.
void shift_kept_anchors(const Sheet& sheet, EditAxis axis, std::uint32_t start, std::uint32_t count, bool insert,
                        const LineOffsets& before, std::vector<Anchor>& anchors) {
    const bool rows = axis == EditAxis::Rows;
    std::vector<KeptObject> objects;
    std::vector<DrawingAnchorEnd> ends;
    objects.reserve(anchors.size());
    ends.reserve(anchors.size());
    for (const Anchor& a : anchors) {
        const double corner = before.offset_of(rows ? a.cell.row : a.cell.col) + (rows ? a.dy : a.dx) +
                              std::max(0.0f, rows ? a.height : a.width);
        const std::uint32_t line = before.index_at(corner);
        ends.push_back({line, corner - before.offset_of(line)});
        objects.push_back({a});
    }
    const LineOffsets after = axis_offsets(sheet, axis);
    auto it = ends.cbegin();
    shift_object_anchors(axis, start, count, insert, objects, it,
                         [&](std::uint32_t line) { return after.offset_of(line); });
    for (std::size_t i = 0; i < anchors.size(); ++i) anchors[i] = objects[i].anchor;
}

void shift_sheet_anchors(Sheet& sheet, EditAxis axis, std::uint32_t start, std::uint32_t count, bool insert,
                         const std::vector<DrawingAnchorEnd>& ends, const std::optional<KeptGeometry>& kept) {
    auto it = ends.cbegin();
    auto offset = [&](std::uint32_t line) { return line_start_offset(sheet, axis, line); };
    shift_object_anchors(axis, start, count, insert, sheet.charts, it, offset);
    shift_object_anchors(axis, start, count, insert, sheet.images, it, offset);
    shift_object_anchors(axis, start, count, insert, sheet.shapes, it, offset);
    if (!kept) return;
    const LineOffsets& before = axis == EditAxis::Rows ? kept->rows : kept->cols;
    SharedPackageParts moved = io::kept_parts_with_moved_anchors(
        sheet, kept->cols, kept->rows, axis,
        [&](std::vector<Anchor>& anchors) { shift_kept_anchors(sheet, axis, start, count, insert, before, anchors); });
    if (moved) sheet.package_parts = std::move(moved);
}

bool is_column_name_taken(const Table& table, std::uint64_t n) {
    const std::string name = "Column" + std::to_string(n);
    return std::any_of(table.columns.begin(), table.columns.end(),
                       [&](const TableColumn& c) { return ascii_iequals(c.name, name); });
}

// Columns inserted inside a table show their new names in its header row,
// so the header refresh after the edit keeps them.
void write_new_header_cells(Sheet& sheet, const Table& table, std::uint32_t start, std::uint32_t count) {
    const std::uint32_t row = table.range.start.row;
    const std::uint64_t end = std::min<std::uint64_t>(std::uint64_t{start} + count, std::uint64_t{table.range.end.col} + 1);
    for (std::uint64_t col = start; col < end; ++col) {
        const std::size_t k = static_cast<std::size_t>(col - table.range.start.col);
        if (k >= table.columns.size()) break;
        const auto c = static_cast<std::uint32_t>(col);
        if (const Cell* cell = sheet.cells.get(row, c); cell != nullptr && !cell->value.is_empty()) continue;
        set_value_keep_style(sheet, row, c, Value::text(table.columns[k].name));
    }
}

bool is_edited_sheet(std::string_view host, std::string_view edited) { return ascii_iequals(host, edited); }

}  // namespace

std::optional<RangeRef> map_range_through_edit(const RangeRef& range, const StructuralEdit& edit) {
    const Reference ref{SheetLocal{}, AreaRange{CellAddr{range.start.row, range.start.col, false, false},
                                                CellAddr{range.end.row, range.end.col, false, false}}};
    const std::optional<Reference> moved = shift_reference_area(ref, edit);
    if (!moved) return std::nullopt;
    return reference_rect(*moved);
}

void move_kept_objects_with_columns(Sheet& sheet, std::uint32_t from, std::uint32_t count, std::uint32_t to) {
    if (SharedPackageParts moved = io::kept_parts_with_columns_moved(sheet, from, count, to))
        sheet.package_parts = std::move(moved);
}

namespace {

bool table_holds_columns(const Table& t, std::uint32_t first, std::uint32_t count) {
    return t.range.start.col <= first && std::uint64_t{first} + count - 1 <= t.range.end.col &&
           std::uint64_t{first} + count - t.range.start.col <= t.columns.size();
}

bool table_holds_column_move(const Table& t, std::uint32_t from, std::uint32_t count, std::uint32_t to) {
    return count > 0 && table_holds_columns(t, from, count) && table_holds_columns(t, to, count);
}

}  // namespace

bool tables_hold_column_move(const Sheet& sheet, std::uint32_t from, std::uint32_t count, std::uint32_t to) {
    return std::any_of(sheet.tables.begin(), sheet.tables.end(),
                       [&](const Table& t) { return table_holds_column_move(t, from, count, to); });
}

void carry_table_columns(Sheet& sheet, std::uint32_t from, std::uint32_t count, std::uint32_t to) {
    for (Table& table : sheet.tables) {
        if (!table_holds_column_move(table, from, count, to)) continue;
        const std::uint32_t c1 = table.range.start.col;
        for (std::uint32_t i = 0; i < count; ++i) std::swap(table.columns[to - c1 + i], table.columns[from - c1 + i]);
    }
}

void adjust_table_columns(Table& table, std::uint32_t start, std::uint32_t count, bool insert) {
    const std::uint32_t c1 = table.range.start.col;
    const std::uint32_t c2 = table.range.end.col;
    if (!insert) {
        const std::uint64_t from = std::max(start, c1);
        const std::uint64_t to = std::min<std::uint64_t>(std::uint64_t{c2} + 1, std::uint64_t{start} + count);
        if (from >= to) return;
        const std::uint64_t first = from - c1;
        const std::uint64_t last = to - c1;
        if (table.columns.size() < last) return;
        table.columns.erase(table.columns.begin() + static_cast<std::ptrdiff_t>(first),
                            table.columns.begin() + static_cast<std::ptrdiff_t>(last));
        return;
    }
    if (!(c1 < start && start <= c2)) return;
    // A table never holds more columns than the sheet has.
    const std::uint32_t added = std::min(count, kSheetCols);
    for (std::uint32_t i = 0; i < added; ++i) {
        std::uint64_t n = table.columns.size() + 1;
        while (is_column_name_taken(table, n)) ++n;
        TableColumn column;
        column.name = "Column" + std::to_string(n);
        const std::size_t at = std::min<std::size_t>(std::size_t{start - c1} + i, table.columns.size());
        table.columns.insert(table.columns.begin() + static_cast<std::ptrdiff_t>(at), std::move(column));
    }
}

namespace {

// A table losing rows `first`..`last` (whole rows, or the cells of all its
// columns), `before` its range before the edit: a deleted totals row is no
// longer the table's.
void drop_deleted_totals_row(Table& table, const RangeRef& before, std::uint32_t first, std::uint32_t last) {
    if (table.totals_row && before.end.row >= first && before.end.row <= last) table.totals_row = false;
}

// The tables marked in `shrunk` that lost rows and are left without a data
// row keep one, as the other program keeps it (`give_table_a_data_row`).
void give_data_rows(Sheet& sheet, const std::vector<bool>& shrunk) {
    std::vector<std::size_t> kept;
    for (std::size_t i = 0; i < sheet.tables.size(); ++i)
        if (shrunk[i] && !table_is_gone(sheet.tables[i])) kept.push_back(i);
    give_tables_data_rows(sheet, kept);
}

void rebase_cond_formats_for_deleted_lines(std::vector<CondFormat>& rules, const RangeRef& deleted) {
    for (CondFormat& cf : rules) {
        const std::optional<CellRef> kept = anchor_after_deleted_lines(cf.ranges, deleted);
        if (!kept) continue;
        rebase_rule_formulas(cf, cf.ranges.front().start, *kept);
    }
}

// Where a boundary before line `edge` (the lines from `edge` on lie past
// it) comes to after the edit: lines inserted before it push it on, lines
// inserted at it fall past it, deleted lines before it pull it back (a
// boundary inside them comes to the first line after them). Kept on the
// sheet's last line at most.
std::uint32_t moved_line_edge(std::uint32_t edge, std::uint32_t start, std::uint32_t count, bool insert,
                              std::uint32_t limit) {
    if (edge <= start) return edge;
    if (insert) return static_cast<std::uint32_t>(std::min<std::uint64_t>(std::uint64_t{edge} + count, limit - 1));
    return edge - static_cast<std::uint32_t>(std::min<std::uint64_t>(std::uint64_t{start} + count, edge) - start);
}

// The frozen panes hold the same lines after the edit: the split, where the
// frozen strips start and the scrolling pane's first line move with the
// lines before them. Lines inserted inside the frozen part join it; a frozen
// axis whose every shown line is deleted is frozen no more. The scroll of an
// axis that is not frozen stays as the window left it.
void shift_freeze_for_lines(Sheet& sheet, EditAxis axis, std::uint32_t start, std::uint32_t count, bool insert,
                            std::uint32_t limit) {
    if (!sheet.freeze || count == 0) return;
    const bool rows = axis == EditAxis::Rows;
    std::uint32_t& split = rows ? sheet.freeze->first : sheet.freeze->second;
    if (split == 0) return;
    std::uint32_t& strips = rows ? sheet.freeze_top_left.row : sheet.freeze_top_left.col;
    std::uint32_t& pane = rows ? sheet.view_top_left.row : sheet.view_top_left.col;
    split = moved_line_edge(split, start, count, insert, limit);
    strips = moved_line_edge(strips, start, count, insert, limit);
    pane = moved_line_edge(pane, start, count, insert, limit);
    if (split <= strips && insert) {
        // Pushed against the last line, the split meets the strips' start:
        // the strips keep one line.
        strips = split - 1;
    } else if (split <= strips) {
        split = 0;
        strips = 0;
    }
    if (sheet.freeze->first == 0 && sheet.freeze->second == 0) {
        sheet.freeze.reset();
        sheet.freeze_top_left = {};
    }
}

}  // namespace

void shift_sheet_for_lines(Sheet& sheet, EditAxis axis, std::uint32_t start, std::uint32_t count, bool insert) {
    const StructuralEdit edit = structural_line_edit(axis, start, count, insert);
    const std::uint32_t limit = structural_axis_limit(axis);

    std::vector<DrawingAnchorEnd> ends;
    object_end_cells(sheet, axis, sheet.charts, ends);
    object_end_cells(sheet, axis, sheet.images, ends);
    object_end_cells(sheet, axis, sheet.shapes, ends);
    std::optional<KeptGeometry> kept;
    if (sheet.package_parts) kept = KeptGeometry{axis_offsets(sheet, EditAxis::Cols), axis_offsets(sheet, EditAxis::Rows)};

    rebuild_line_records(axis == EditAxis::Rows ? sheet.rows : sheet.cols, start, count, insert, limit);
    shift_freeze_for_lines(sheet, axis, start, count, insert, limit);

    std::vector<RangeRef> merges;
    for (const RangeRef& m : sheet.merges) {
        auto to = map_range_through_edit(m, edit);
        if (to && to->start != to->end) merges.push_back(*to);
    }
    sheet.merges = std::move(merges);

    if (!insert && count > 0) {
        // Rule formulas are relative to their rule's top-left cell: a rule
        // losing that cell is re-based to the next one first.
        const std::uint32_t last = static_cast<std::uint32_t>(std::min<std::uint64_t>(std::uint64_t{start} + count - 1, limit - 1));
        const RangeRef deleted = axis == EditAxis::Rows ? RangeRef::whole_rows(start, last) : RangeRef::whole_columns(start, last);
        rebase_validations_for_deleted_lines(sheet.validations, deleted);
        rebase_cond_formats_for_deleted_lines(sheet.cond_formats, deleted);
    }
    map_item_ranges(sheet.cond_formats, edit);
    map_item_ranges(sheet.edit_ranges, edit);
    map_item_ranges(sheet.validations, edit);
    retain_cond_formats_with_ranges(sheet.cond_formats);
    retain_edit_ranges_with_ranges(sheet.edit_ranges);
    retain_validations_with_ranges(sheet.validations);

    std::vector<bool> shrunk(sheet.tables.size(), false);
    for (std::size_t t = 0; t < sheet.tables.size(); ++t) {
        Table& table = sheet.tables[t];
        const std::optional<RangeRef> to = map_range_through_edit(table.range, edit);
        if (!to) {
            table.range = RangeRef{};
            table.columns.clear();
            continue;
        }
        const std::size_t before = table.columns.size();
        const RangeRef old_range = table.range;
        if (axis == EditAxis::Cols) {
            adjust_table_columns(table, start, count, insert);
            move_filter_columns(table.filter, table.range.start.col, to->start.col, start, count, insert);
        }
        table.range = *to;
        if (table.header_row && table.columns.size() > before) write_new_header_cells(sheet, table, start, count);
        if (axis == EditAxis::Rows && !insert && count > 0) {
            drop_deleted_totals_row(table, old_range, start,
                                    static_cast<std::uint32_t>(std::min<std::uint64_t>(std::uint64_t{start} + count - 1, kLastRow)));
            shrunk[t] = true;
        }
    }
    give_data_rows(sheet, shrunk);
    retain_tables_with_range(sheet.tables);

    if (sheet.autofilter) {
        if (auto to = map_range_through_edit(sheet.autofilter->range, edit)) {
            if (axis == EditAxis::Cols)
                move_filter_columns(sheet.autofilter->criteria, sheet.autofilter->range.start.col, to->start.col, start,
                                    count, insert);
            sheet.autofilter->range = *to;
        } else {
            sheet.autofilter.reset();
        }
    }

    relocate_cell_objects_by_lines(sheet, LineShift{axis, insert, start, count});
    // A comment or link pushed past the last line would have no cell to sit
    // on; it goes like a picture would.
    auto off_sheet = [](const auto& entry) { return entry.first.row > kLastRow || entry.first.col > kLastCol; };
    std::erase_if(sheet.comments, off_sheet);
    std::erase_if(sheet.hyperlinks, off_sheet);

    shift_sheet_anchors(sheet, axis, start, count, insert, ends, kept);

    for (Sparkline& s : sheet.sparklines) {
        std::uint32_t& line = axis == EditAxis::Rows ? s.cell.row : s.cell.col;
        if (auto to = structural_moved_line(line, start, count, insert, limit)) line = *to;
    }

    if (sheet.print.print_area) {
        sheet.print.print_area = map_range_through_edit(*sheet.print.print_area, edit);
    }
}

void shift_sheet_for_cells(Sheet& sheet, const StructuralEdit& edit) {
    std::vector<RangeRef> merges;
    for (const RangeRef& m : sheet.merges) {
        auto to = map_range_through_edit(m, edit);
        if (to && to->start != to->end) merges.push_back(*to);
    }
    sheet.merges = std::move(merges);

    if (const auto* del = std::get_if<DeleteCells>(&edit)) {
        // As for deleted lines: a rule losing its top-left cell is re-based
        // to the next cell that stays, so its formulas keep their meaning.
        rebase_validations_for_deleted_lines(sheet.validations, del->range);
        rebase_cond_formats_for_deleted_lines(sheet.cond_formats, del->range);
    }

    map_item_ranges(sheet.cond_formats, edit);
    map_item_ranges(sheet.edit_ranges, edit);
    map_item_ranges(sheet.validations, edit);
    retain_cond_formats_with_ranges(sheet.cond_formats);
    retain_edit_ranges_with_ranges(sheet.edit_ranges);
    retain_validations_with_ranges(sheet.validations);

    // A sideways shift through every row of a table inserts or deletes
    // table columns, as a column edit would.
    std::optional<std::pair<RangeRef, bool>> sideways;
    if (const auto* ins = std::get_if<InsertCells>(&edit); ins != nullptr && ins->axis == EditAxis::Cols) {
        sideways.emplace(ins->range, true);
    } else if (const auto* del = std::get_if<DeleteCells>(&edit); del != nullptr && del->axis == EditAxis::Cols) {
        sideways.emplace(del->range, false);
    }
    // Whether the shift runs through every row of `range`.
    const auto through_rows = [&](const RangeRef& range) {
        return sideways && range.start.row >= sideways->first.start.row && range.end.row <= sideways->first.end.row;
    };
    const std::uint32_t shifted_cols = sideways ? sideways->first.end.col - sideways->first.start.col + 1 : 0;
    const auto* up = std::get_if<DeleteCells>(&edit);
    if (up != nullptr && up->axis != EditAxis::Rows) up = nullptr;
    std::vector<bool> shrunk(sheet.tables.size(), false);
    for (std::size_t t = 0; t < sheet.tables.size(); ++t) {
        Table& table = sheet.tables[t];
        const bool through = through_rows(table.range);
        if (through) adjust_table_columns(table, sideways->first.start.col, shifted_cols, sideways->second);
        const std::optional<RangeRef> to = map_range_through_edit(table.range, edit);
        if (through && to)
            move_filter_columns(table.filter, table.range.start.col, to->start.col, sideways->first.start.col,
                                shifted_cols, sideways->second);
        const RangeRef old_range = table.range;
        table.range = to.value_or(RangeRef{});
        // Cells deleted up through every column of the table take its rows
        // as deleted rows do.
        if (to && up != nullptr && up->range.start.col <= old_range.start.col && old_range.end.col <= up->range.end.col) {
            drop_deleted_totals_row(table, old_range, up->range.start.row, up->range.end.row);
            shrunk[t] = true;
        }
    }
    give_data_rows(sheet, shrunk);
    retain_tables_with_range(sheet.tables);

    if (sheet.autofilter) {
        if (auto to = map_range_through_edit(sheet.autofilter->range, edit)) {
            // Through every row of the filter, a sideways shift moves its
            // columns as a column edit would.
            const RangeRef& range = sheet.autofilter->range;
            if (through_rows(range))
                move_filter_columns(sheet.autofilter->criteria, range.start.col, to->start.col, sideways->first.start.col,
                                    shifted_cols, sideways->second);
            sheet.autofilter->range = *to;
        } else {
            sheet.autofilter.reset();
        }
    }

    relocate_cell_objects_by_shift(sheet, edit);

    for (Sparkline& s : sheet.sparklines) {
        if (auto to = map_range_through_edit(RangeRef::cell(s.cell), edit)) s.cell = to->start;
    }
    if (sheet.print.print_area) {
        sheet.print.print_area = map_range_through_edit(*sheet.print.print_area, edit);
    }
}

void rewrite_workbook_references(Workbook& workbook, std::string_view edited_sheet, const StructuralEdit& edit) {
    const std::string edited(edited_sheet);
    const bool maps_arrays = !std::holds_alternative<MoveRange>(edit) && !std::holds_alternative<MoveRangeToSheet>(edit);
    // Lines inserted or deleted move a filled column's formulas onto each
    // other: a moved formula's shifted tree is often the one the cell this
    // far along the axis holds already, and then that cell's record is
    // shared instead of copying and shifting the tree.
    std::int64_t along_rows = 0;
    std::int64_t along_cols = 0;
    if (const auto* ins = std::get_if<InsertLines>(&edit)) {
        (ins->axis == EditAxis::Rows ? along_rows : along_cols) = ins->count;
    } else if (const auto* del = std::get_if<DeleteLines>(&edit)) {
        (del->axis == EditAxis::Rows ? along_rows : along_cols) = -std::int64_t{del->count};
    }
    for (std::size_t s = 0; s < workbook.sheet_count(); ++s) {
        const Sheet& sheet = workbook.sheet(s);
        const std::string host = sheet.name;
        const bool on_edited = is_edited_sheet(host, edited);
        const SheetEditShift shift(host, edited, edit);
        // In the store's order, so that they are written band by band.
        std::vector<CellStore::IndexedPlace> places;  // with each place's index in its row, as walked
        std::vector<SharedFormula> formulas;
        SharedFormulaFollowers followers;
        CellStore::OrderedReader nearby(sheet.cells);
        std::uint32_t index = 0;
        auto place = [&](std::uint32_t row, std::uint32_t col, SharedFormula next) {
            places.push_back(CellStore::IndexedPlace{CellRef{row, col}, index});
            formulas.push_back(std::move(next));
        };
        auto replace = [&](std::uint32_t row, std::uint32_t col, Formula next) {
            place(row, col, make_formula(std::move(next)));
        };
        sheet.cells.for_each_formula([&](std::uint32_t row, std::uint32_t col, std::uint32_t at, const Cell& cell) {
            index = at;
            const Formula& old = *cell.formula;
            std::optional<RangeRef> array = old.array;
            if (array && on_edited && maps_arrays) array = map_range_through_edit(*array, edit);
            // A cell following a shared formula is looked at through the
            // tree it makes; it keeps referring to the shared one unless the
            // edit moves what it reads.
            const std::shared_ptr<const Expr> own = old.follows_shared() ? old.ast_shared() : old.ast;
            if (own) {
                // Most formulas of a large sheet read nothing the edit moves:
                // they are looked at, not copied. The neighbour a moved
                // formula may land on is compared in the same walk.
                const Cell* near = nullptr;
                const SharedFormula* near_follower = nullptr;
                const std::int64_t near_row = std::int64_t{row} + along_rows;
                const std::int64_t near_col = std::int64_t{col} + along_cols;
                if (!array && (along_rows != 0 || along_cols != 0) && near_row >= 0 && near_row <= kLastRow &&
                    near_col >= 0 && near_col <= kLastCol) {
                    // A filled column's neighbour a line down or up lies at
                    // the cell's own index in its row.
                    near = nearby.get(static_cast<std::uint32_t>(near_row), static_cast<std::uint32_t>(near_col),
                                      along_rows != 0 ? at : UINT32_MAX);
                    if (near != nullptr && near->formula && near->formula->follows_shared()) near_follower = &near->formula;
                    if (near != nullptr && !(near->formula && !near->formula->array && near->formula->ast)) near = nullptr;
                }
                const SheetEditShift::Move move = shift.moved(*own, near != nullptr ? near->formula->ast.get() : nullptr);
                if (!move.moves) {
                    if (array == old.array) return;
                    Formula kept = old;
                    kept.array = array;
                    replace(row, col, std::move(kept));
                    return;
                }
                if (move.onto) {
                    place(row, col, near->formula);
                    return;
                }
                // Printed when first read: most of the moved formulas' texts
                // are never read before the next edit moves them again. The
                // tree is copied into its own record and shifted there.
                auto tree = std::make_shared<Expr>(*own);
                shift.shift(*tree);
                // A follower of a shared formula whose references move as
                // the cell itself does (a filled column below inserted rows)
                // stays a follower, moved as far as the cell.
                if (on_edited && old.follows_shared() && !array) {
                    if (const auto to = map_range_through_edit(RangeRef::cell(CellRef{row, col}), edit)) {
                        if (SharedFormula follower = followers.make_moved(old, std::int64_t{to->start.row} - row,
                                                                          std::int64_t{to->start.col} - col, *tree,
                                                                          near_follower)) {
                            place(row, col, std::move(follower));
                            return;
                        }
                    }
                }
                place(row, col, shared_formula_printed_on_demand(std::move(tree), array));
                return;
            }
            std::optional<Expr> tree = old.ast_copy();
            if (!tree) {
                if (array == old.array) return;
                Formula kept = old;
                kept.array = array;
                replace(row, col, std::move(kept));
                return;
            }
            Expr rewritten = std::move(*tree);
            shift.shift(rewritten);
            const std::string text = expr_to_formula_text(rewritten);
            if (text == old.text() && array == old.array) return;
            Formula next = formula_from_expr(std::move(rewritten));
            next.array = array;
            replace(row, col, std::move(next));
        });
        if (places.empty()) continue;
        workbook.sheet_mut(s)->cells.modify_sorted(
            std::span<const CellStore::IndexedPlace>(places),
            [&](std::size_t i, Cell& cell) { cell.formula = std::move(formulas[i]); });
    }

    for (DefinedName& name : workbook.names.edit()) {
        name.formula = rewrite_formula_text(
            name.formula, [&](Expr tree) { return shift_refs_for_edit(std::move(tree), "", edited, edit); });
    }

    for (std::size_t s = 0; s < workbook.sheet_count(); ++s) {
        const Sheet& sheet = workbook.sheet(s);
        if (!io::has_object_formulas(sheet)) continue;
        const std::string host = sheet.name;
        io::rewrite_object_formulas(*workbook.sheet_mut(s),
                                    [&](Expr tree) { return shift_refs_for_edit(std::move(tree), host, edited, edit); });
    }

    // The cells the kept controls link to, as the file writes them.
    for (std::size_t s = 0; s < workbook.sheet_count(); ++s) {
        const Sheet& sheet = workbook.sheet(s);
        if (!sheet.package_parts) continue;
        const std::string host = sheet.name;
        // A link the edit does not move keeps its text as the file wrote it.
        SharedPackageParts linked = io::kept_parts_with_links(sheet, [&](const std::string& text) {
            auto tree = parse_formula(text, false);
            if (!tree.ok() || !edit_moves_refs(*tree, host, edited, edit)) return text;
            const std::string moved = expr_to_formula_text(shift_refs_for_edit(std::move(*tree), host, edited, edit));
            return text.starts_with('=') ? "=" + moved : moved;
        });
        if (linked) workbook.sheet_mut(s)->package_parts = std::move(linked);
    }

}

}  // namespace kg::sheet
