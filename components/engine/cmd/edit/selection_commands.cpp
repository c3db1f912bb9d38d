// The selection commands: set, move (arrows, Ctrl+arrow jumps, extension),
// step inside a selection, whole rows and columns, the current region,
// select all, Go To and Go To Special. They change the document's selection
// in place (no edit transaction, no undo entry).
#include <algorithm>
#include <climits>
#include <cmath>
#include <span>

#include "components/engine/cmd/edit/edit_commands.h"
#include "components/engine/cmd/support/cells/region.h"
#include "components/engine/cmd/support/cells/selection_merges.h"
#include "components/engine/lib/args.h"
#include "components/engine/lib/engine.h"
#include "components/model/workbook/range_cover.h"
#include "components/model/workbook/sheet_access.h"
#include "components/model/workbook/validations_cond_formats.h"

namespace kg::sheet {
namespace {

// Bounds the walk over hidden rows and columns in cmd_selection_move. When the bound is reached
// the move keeps the line it has got to, hidden or not.
constexpr std::uint32_t kMaxHiddenSkips = 100'000;
// The largest box Go To Special will test cell by cell. The comparison is strict, so 2,000 rows by
// 2,000 columns, exactly 4,000,000 cells, still pass.
constexpr std::uint64_t kMaxSpecialCells = 4'000'000;
// Limits how many ranges Go To Special puts in the selection. The count in its reply is taken from
// the matches instead, so it can be larger than what is selected.
constexpr std::size_t kMaxSpecialRanges = 2'000;

// Joins the ranges with commas in their stored order, as in `A1:B2,D4`. An empty list gives an
// empty string.
std::string selection_text(const Selection& sel) {
    std::string out;
    for (const RangeRef& r : sel.ranges) out += (out.empty() ? "" : ",") + range_ref_to_a1(r);
    return out;
}

kg::Json selection_reply(const Selection& sel) {
    return kg::Json{{"selection", selection_text(sel)}, {"active", cell_ref_to_a1(sel.active_cell)}};
}

// The sum is made in 64 bits by the caller and clamped before narrowing, so a step above the first
// row arrives as -1 and becomes 0 instead of wrapping to a huge unsigned row.
std::uint32_t clamp_row(std::int64_t r) { return static_cast<std::uint32_t>(std::clamp<std::int64_t>(r, 0, kLastRow)); }
std::uint32_t clamp_col(std::int64_t c) { return static_cast<std::uint32_t>(std::clamp<std::int64_t>(c, 0, kLastCol)); }

// The map need not have an entry for a line; a row or column without one counts as visible.
bool line_hidden(const LineMap& lines, std::uint32_t index) {
    const auto it = lines.find(index);
    return it != lines.end() && it->second.hidden;
}

// A filled cell is one with a value, so a stored cell that carries just a style ends a run like a
// blank one. The lookup covers spilled values as well as stored cells.
bool jump_filled(const Sheet& sheet, CellRef at) {
    const Value* v = cell_or_spill_at(sheet, at.row, at.col);
    return v != nullptr && !v->is_empty();
}

// Unlike clamp_row and clamp_col, which stop at the edge, this returns nothing once the step
// leaves the grid, so the loops in jump_target can tell that they have arrived. The signed 64-bit
// sums let row 0 less 1 be seen as negative.
std::optional<CellRef> step(CellRef at, int dr, int dc) {
    const std::int64_t r = std::int64_t{at.row} + dr;
    const std::int64_t c = std::int64_t{at.col} + dc;
    if (r < 0 || c < 0 || r > kLastRow || c > kLastCol) return std::nullopt;
    return CellRef{static_cast<std::uint32_t>(r), static_cast<std::uint32_t>(c)};
}

// Ctrl+arrow: to the end of a run of filled cells, or to the next filled
// cell, or to the sheet's edge once past the used range.
CellRef jump_target(const Sheet& sheet, CellRef start, int dr, int dc) {
    // With no direction, step would return the same cell for ever and the loops below would not
    // end.
    if (dr == 0 && dc == 0) return start;
    std::optional<CellRef> next = step(start, dr, dc);
    if (!next) return start;
    CellRef at = *next;
    // Both the start and its neighbour must be filled to follow a run: with A1:A4 filled, down
    // from A1 ends on A4. From A4, with A5 and A6 blank and A7 filled, this test fails and the
    // second loop goes on to A7.
    if (jump_filled(sheet, start) && jump_filled(sheet, at)) {
        while (auto further = step(at, dr, dc)) {
            if (!jump_filled(sheet, *further)) break;
            at = *further;
        }
        return at;
    }
    // The used range saves walking the blank rest of the sheet: once the cell is past it in the
    // direction of travel, the answer is the edge. A sheet with no used range goes to the edge at
    // once.
    const std::optional<RangeRef> used = sheet_used_range(sheet);
    while (true) {
        // Each side is compared just for the direction being travelled. With B2:D9 used, going
        // down from D9 reaches row 10, which is past; going right from A3 is not past, since
        // column B is still ahead.
        const bool past = !used || (dr > 0 && at.row > used->end.row) || (dr < 0 && at.row < used->start.row) ||
                          (dc > 0 && at.col > used->end.col) || (dc < 0 && at.col < used->start.col);
        if (past) {
            if (dr > 0) return CellRef{kLastRow, at.col};
            if (dr < 0) return CellRef{0, at.col};
            if (dc > 0) return CellRef{at.row, kLastCol};
            return CellRef{at.row, 0};
        }
        // This comes before the next step so that a filled neighbour of a blank start is itself
        // the answer.
        if (jump_filled(sheet, at)) return at;
        std::optional<CellRef> further = step(at, dr, dc);
        // The used range can reach the edge of the grid, and then the walk ends on the last cell
        // although it is blank.
        if (!further) return at;
        at = *further;
    }
}

int sign(std::int64_t x) { return x > 0 ? 1 : (x < 0 ? -1 : 0); }

// An integer argument; fractional numbers and those beyond 64 bits count as 0.
std::int64_t arg_step(const kg::Json& args, std::string_view key) {
    if (!args.is_object()) return 0;
    const auto it = args.find(std::string(key));
    if (it == args.end()) return 0;
    // The JSON library's is_number_integer is also true for unsigned numbers, so those are left to
    // the next branch, which checks that they fit.
    if (it->is_number_integer() && !it->is_number_unsigned()) return it->get<std::int64_t>();
    if (it->is_number_unsigned()) {
        const std::uint64_t u = it->get<std::uint64_t>();
        // A value above INT64_MAX would turn negative in the cast and reverse the move, so it
        // counts as no step.
        return u > static_cast<std::uint64_t>(INT64_MAX) ? 0 : static_cast<std::int64_t>(u);
    }
    if (it->is_number_float()) {
        const double x = it->get<double>();
        // 2.0 gives 2 and 2.5 gives 0. The bound lies just under 2^63, about 9.22e18, which keeps
        // the cast defined; infinity equals its own truncation and is stopped by the bound, while
        // NaN fails the first comparison.
        if (x == std::trunc(x) && std::fabs(x) < 9.2e18) return static_cast<std::int64_t>(x);
    }
    return 0;
}

// A null document and an active index past the last sheet give the same error, so callers may use
// `doc` freely once the result is ok. The pointer refers into the document's workbook and owns
// nothing.
kg::Result<const Sheet*, CmdError> active_sheet_of(const OpenWorkbook* doc) {
    if (doc == nullptr) return CmdError::no_workbook();
    if (doc->workbook->active_sheet >= doc->workbook->sheet_count()) return CmdError::no_workbook();
    return &doc->workbook->sheet(doc->workbook->active_sheet);
}

}  // namespace

CmdResult cmd_selection_set(Engine& engine, kg::Json args) {
    OpenWorkbook* doc = engine.active_document();
    if (doc == nullptr) return CmdError::no_workbook();
    const bool names_sheet = args.is_object() && args.contains("sheet");
    // `range` wins over `cell` when both are given. The text is read here just to see whether it
    // names a sheet; the ranges themselves are parsed by arg_ranges below.
    std::optional<std::string_view> text = arg_str(args, "range");
    if (!text) text = arg_str(args, "cell");
    // The sheet is switched before the selection is built, because the merge expansion further
    // down reads whichever sheet is active by then. A sheet may come from the `sheet` argument or
    // from a qualifier in the text, such as `Two!B3`.
    if (names_sheet || (text && split_sheet_qualified_ref(*text).first)) {
        auto sheet = arg_sheet_index(engine, args);
        if (!sheet.ok()) return std::move(sheet).error();
        doc->set_active_sheet(*sheet);
    }
    auto ranges = arg_ranges(engine, args);
    if (!ranges.ok()) return std::move(ranges).error();
    auto active = arg_cell_or_active(engine, args, "active");
    if (!active.ok()) return std::move(active).error();
    Selection sel;
    sel.ranges = std::move(*ranges);
    // Without an `active` argument the last range decides: `A1:B2,D4:E5` makes D4 the active cell.
    // With no ranges at all it is A1.
    sel.active_cell = active->value_or(sel.ranges.empty() ? CellRef{0, 0} : sel.ranges.back().start);
    // The anchor follows the last range and not the `active` argument: `D4:E5` with active E5
    // keeps D4 as the anchor, so a later extension grows from D4.
    sel.anchor = sel.ranges.empty() ? sel.active_cell : sel.ranges.back().start;
    if (doc->workbook->active_sheet < doc->workbook->sheet_count())
        expand_selection_to_merges(sel, doc->workbook->sheet(doc->workbook->active_sheet));
    // The selection is replaced as a whole after every argument has been read, so a range or
    // active cell that is refused leaves the old ranges in place.
    doc->selection = std::move(sel);
    return selection_reply(doc->selection);
}

// Works out a target cell by a jump or a plain step, then either stretches the last range to it or
// makes it the new selection. A move that is not an extension drops every other range.
CmdResult cmd_selection_move(Engine& engine, kg::Json args) {
    OpenWorkbook* doc = engine.active_document();
    auto sheet_read = active_sheet_of(doc);
    if (!sheet_read.ok()) return std::move(sheet_read).error();
    const Sheet& sheet = **sheet_read;
    const std::int64_t dr = arg_step(args, "dr");
    const std::int64_t dc = arg_step(args, "dc");
    const bool extend = arg_bool(args, "extend").value_or(false);
    const bool jump = arg_bool(args, "jump").value_or(false);
    Selection& sel = doc->selection;
    CellRef start = sel.active_cell;
    if (extend) {
        // The corner that moves is the one opposite the anchor, chosen for rows and columns
        // separately. For B2:D5 anchored at B2 it is D5; anchored at D5 it is B2, so the range can
        // shrink as well as grow.
        const RangeRef p = primary_range(sel);
        start.row = p.start.row == sel.anchor.row ? p.end.row : p.start.row;
        start.col = p.start.col == sel.anchor.col ? p.end.col : p.start.col;
    }
    CellRef target;
    // A jump uses just the signs of dr and dc, so a step of 5 jumps like a step of 1. It looks at
    // cell contents and not at hidden lines.
    if (jump) {
        target = jump_target(sheet, start, sign(dr), sign(dc));
    } else {
        target = CellRef{clamp_row(std::int64_t{start.row} + dr), clamp_col(std::int64_t{start.col} + dc)};
        // Goes on in the same direction while the target is hidden: with rows 3 and 4 hidden, one
        // step down from row 2 ends on row 5.
        for (std::uint32_t extra = 0;
             extra < kMaxHiddenSkips && (line_hidden(sheet.rows, target.row) || line_hidden(sheet.cols, target.col));
             ++extra) {
            const CellRef next{clamp_row(std::int64_t{target.row} + sign(dr)), clamp_col(std::int64_t{target.col} + sign(dc))};
            // The clamp returns the same cell at the edge of the sheet, and that ends the walk
            // even if the edge is hidden.
            if (next == target) break;
            target = next;
        }
    }
    if (extend) {
        // The target may lie on either side of the anchor, hence the minimum and maximum. Anchor
        // C3 with target A5 gives A3:C5.
        const RangeRef spanned{{std::min(sel.anchor.row, target.row), std::min(sel.anchor.col, target.col)},
                               {std::max(sel.anchor.row, target.row), std::max(sel.anchor.col, target.col)}};
        // Just the last range follows the extension; ranges added before it stay as they are.
        if (sel.ranges.empty()) sel.ranges.push_back(spanned);
        else sel.ranges.back() = spanned;
        expand_selection_to_merges(sel, sheet);
        return selection_reply(sel);
    }
    if (!jump) {
        // Leaving a merged area downwards or to the right counts from its far edge. With B2:C4
        // merged and B2 active, one step down must give B5; B3 is still inside the merge, and the
        // lookup below would select the same merge again. Up and left need no such care from the
        // merge's first cell.
        if (const std::optional<RangeRef> merge = find_merge_at(sheet, sel.active_cell.row, sel.active_cell.col)) {
            if (dr > 0) target = CellRef{clamp_row(std::int64_t{merge->end.row} + dr), sel.active_cell.col};
            else if (dc > 0) target = CellRef{sel.active_cell.row, clamp_col(std::int64_t{merge->end.col} + dc)};
        }
    }
    Selection next = Selection::one_cell(target);
    // Landing anywhere in a merged area selects all of it, with its first cell both active and
    // anchor.
    if (const std::optional<RangeRef> merge = find_merge_at(sheet, target.row, target.col)) {
        next = Selection{{*merge}, merge->start, merge->start};
    }
    sel = std::move(next);
    return selection_reply(sel);
}

// Moves the active cell through the primary range and leaves the ranges and the anchor alone. When
// a single cell is selected there is nowhere to step, and the reply names the same cell.
CmdResult cmd_selection_next(Engine& engine, kg::Json args) {
    OpenWorkbook* doc = engine.active_document();
    if (doc == nullptr) return CmdError::no_workbook();
    Selection& sel = doc->selection;
    const bool forward = arg_bool(args, "forward").value_or(true);
    const bool by_row = arg_bool(args, "byRow").value_or(false);
    const bool one_cell = sel.ranges.size() == 1 && sel.ranges[0].start == sel.ranges[0].end;
    if (!one_cell) {
        const RangeRef p = primary_range(sel);
        const std::int64_t s = forward ? 1 : -1;
        // Signed 64-bit copies let a step back from row or column 0 become -1, which the tests
        // below need to see.
        std::int64_t r = sel.active_cell.row;
        std::int64_t c = sel.active_cell.col;
        // Along the primary axis, wrapping into the next line and around the range.
        std::int64_t& along = by_row ? c : r;
        // `along` and `across` are references to r and c, so the wrapping below changes the
        // coordinates directly. By default the step goes down the columns; byRow makes it go
        // across the rows.
        std::int64_t& across = by_row ? r : c;
        const std::int64_t lo = by_row ? p.start.col : p.start.row;
        const std::int64_t hi = by_row ? p.end.col : p.end.row;
        const std::int64_t across_lo = by_row ? p.start.row : p.start.col;
        const std::int64_t across_hi = by_row ? p.end.row : p.end.col;
        along += s;
        // In A1:B3 by columns, forward from A3 passes the last row and goes to the top of the next
        // column, B1. From B3 the column passes the end too, and the wrap of `across` brings it
        // round to A1.
        if (along > hi) {
            along = lo;
            ++across;
        } else if (along < lo) {
            along = hi;
            --across;
        }
        if (across > across_hi) across = across_lo;
        else if (across < across_lo) across = across_hi;
        sel.active_cell = CellRef{clamp_row(r), clamp_col(c)};
    }
    return kg::Json{{"active", cell_ref_to_a1(sel.active_cell)}};
}

// Widens the primary range to whole rows and drops all other ranges: C3:D5 becomes rows 3 to 5
// with the anchor at A3. The active cell is not touched.
CmdResult cmd_selection_row(Engine& engine, kg::Json) {
    OpenWorkbook* doc = engine.active_document();
    if (doc == nullptr) return CmdError::no_workbook();
    const RangeRef p = primary_range(doc->selection);
    doc->selection.ranges = {RangeRef::whole_rows(std::min(p.start.row, p.end.row), std::max(p.start.row, p.end.row))};
    doc->selection.anchor = CellRef{p.start.row, 0};
    return kg::Json{{"selection", selection_text(doc->selection)}};
}

// The column counterpart of cmd_selection_row: C3:D5 becomes columns C to D, with the anchor at C1
// and the active cell as it was.
CmdResult cmd_selection_column(Engine& engine, kg::Json) {
    OpenWorkbook* doc = engine.active_document();
    if (doc == nullptr) return CmdError::no_workbook();
    const RangeRef p = primary_range(doc->selection);
    doc->selection.ranges = {RangeRef::whole_columns(std::min(p.start.col, p.end.col), std::max(p.start.col, p.end.col))};
    doc->selection.anchor = CellRef{0, p.start.col};
    return kg::Json{{"selection", selection_text(doc->selection)}};
}

// The region is found from the active cell, not from the selected ranges. Its first cell becomes
// the anchor, while the active cell stays where it was.
CmdResult cmd_selection_current_region(Engine& engine, kg::Json) {
    OpenWorkbook* doc = engine.active_document();
    auto sheet = active_sheet_of(doc);
    if (!sheet.ok()) return std::move(sheet).error();
    const RangeRef region = current_region(**sheet, doc->selection.active_cell.row, doc->selection.active_cell.col);
    doc->selection.ranges = {region};
    doc->selection.anchor = region.start;
    return kg::Json{{"selection", selection_text(doc->selection)}};
}

CmdResult cmd_edit_select_all(Engine& engine, kg::Json) {
    OpenWorkbook* doc = engine.active_document();
    auto sheet = active_sheet_of(doc);
    if (!sheet.ok()) return std::move(sheet).error();
    RangeRef region = current_region(**sheet, doc->selection.active_cell.row, doc->selection.active_cell.col);
    // The first call selects the region around the active cell. When that region is already the
    // primary range, or is one lone cell, the whole sheet is taken, so a second call on A1:C9 goes
    // from the region to everything.
    if (region.start == region.end || primary_range(doc->selection) == region) region = RangeRef{{0, 0}, {kLastRow, kLastCol}};
    doc->selection.ranges = {region};
    doc->selection.anchor = region.start;
    return kg::Json{{"selection", selection_text(doc->selection)}};
}

CmdResult cmd_edit_go_to(Engine& engine, kg::Json args) {
    OpenWorkbook* doc = engine.active_document();
    if (doc == nullptr) return CmdError::no_workbook();
    std::optional<std::string_view> reference = arg_str(args, "reference");
    if (!reference) reference = arg_str(args, "range");
    if (!reference) return CmdError::invalid_params("edit.goTo", "missing `reference`");
    const Workbook& wb = *doc->workbook;
    std::string resolved;
    // The order settles clashes: text that reads as a cell reference is taken as one before names
    // and tables are tried. Just the part after a sheet qualifier is tested, but the full text is
    // kept so that cmd_selection_set can switch sheets.
    if (parse_range_ref(split_sheet_qualified_ref(*reference).second)) {
        resolved = std::string(*reference);
    } else if (const DefinedName* name = find_defined_name(wb, *reference, wb.active_sheet)) {
        resolved = name->formula;
        // A name's formula may be stored with its equals sign; `=Sheet1!$A$1:$B$2` has to reach
        // cmd_selection_set as `Sheet1!A1:B2`.
        if (!resolved.empty() && resolved.front() == '=') resolved.erase(0, 1);
    } else if (auto table_at = find_table_by_name(wb, *reference)) {
        const Sheet& sheet = wb.sheet(table_at->first);
        const Table& table = sheet.tables[table_at->second];
        RangeRef data = table.range;
        // A table name stands for its data rows: A1:C10 with a header and a totals row gives
        // A2:C9.
        if (table.header_row) ++data.start.row;
        if (table.totals_row && data.end.row > 0) --data.end.row;
        // A table with no data rows would leave the start below the end, so the whole table is
        // selected instead.
        if (data.start.row > data.end.row) data = table.range;
        std::string quoted;
        // Apostrophes inside a quoted sheet name are doubled, so Year's End becomes 'Year''s End'
        // and the quote does not end early.
        for (const char c : sheet.name) quoted += c == '\'' ? std::string("''") : std::string(1, c);
        resolved = "'" + quoted + "'!" + range_ref_to_a1(data);
    } else {
        return CmdError::msg("Reference isn't valid.");
    }
    std::erase(resolved, '$');
    return cmd_selection_set(engine, kg::Json{{"range", resolved}});
}

// Chooses an area, tests each of its cells against one kind, and turns the matches into a
// selection of vertical runs. An error on the way leaves the existing selection as it was.
CmdResult cmd_edit_go_to_special(Engine& engine, kg::Json args) {
    OpenWorkbook* doc = engine.active_document();
    auto sheet_read = active_sheet_of(doc);
    if (!sheet_read.ok()) return std::move(sheet_read).error();
    const Sheet& sheet = **sheet_read;
    const std::string kind(arg_str(args, "kind").value_or("blanks"));
    const std::optional<RangeRef> used = sheet_used_range(sheet);
    // These two kinds do not test an area, so they are answered before the size limit applies. For
    // lastCell an empty sheet gives A1.
    if (kind == "currentRegion") return cmd_selection_current_region(engine, kg::Json::object());
    if (kind == "lastCell") {
        return cmd_selection_set(engine, kg::Json{{"cell", cell_ref_to_a1(used ? used->end : CellRef{0, 0})}});
    }
    const Selection& sel = doc->selection;
    RangeRef area;
    // A single selected cell means the whole used range is searched; a larger selection limits the
    // search to itself.
    if (sel.ranges.size() == 1 && sel.ranges[0].start == sel.ranges[0].end) {
        area = used.value_or(RangeRef::cell(sel.active_cell));
    } else if (sel.ranges.empty()) {
        area = RangeRef::cell(sel.active_cell);
    } else {
        // Several ranges are reduced to the box around them: A1:B2 and D4 give A1:D4, and it is
        // those 16 cells that are measured and tested.
        area = sel.ranges.front();
        for (const RangeRef& r : sel.ranges) {
            area = RangeRef{{std::min(area.start.row, r.start.row), std::min(area.start.col, r.start.col)},
                            {std::max(area.end.row, r.end.row), std::max(area.end.col, r.end.col)}};
        }
    }
    if (area.row_count() * area.col_count() > kMaxSpecialCells)
        return CmdError::invalid_params("edit.goToSpecial", "range too large");
    static constexpr std::string_view kKinds[] = {"blanks", "constants", "formulas",  "numbers",           "text",
                                                  "errors", "comments",  "notes",     "visible",           "conditionalFormats",
                                                  "dataValidation"};
    // An unknown kind must be refused here, because the last line of `matches` treats whatever is
    // left over as dataValidation. A new kind needs an entry in the list and its own test in
    // `matches`.
    if (std::find(std::begin(kKinds), std::end(kKinds), kind) == std::end(kKinds))
        return CmdError::invalid_params("edit.goToSpecial", "unknown kind `" + kind + "`");
    // Each rule's cells found quickly: the area may be large and a rule
    // hold many ranges.
    std::vector<RangeCover> format_covers;
    // The covers are built just for the kind that needs them; for other kinds this list stays
    // empty, and the validation cover gets an empty span.
    if (kind == "conditionalFormats")
        for (const CondFormat& rule : sheet.cond_formats) format_covers.emplace_back(rule.ranges);
    const ValidationCover validations(kind == "dataValidation" ? std::span<const Validation>(sheet.validations)
                                                                : std::span<const Validation>());
    // Constants and formulas are told apart by the stored cell, which is null where nothing is
    // stored. Numbers, text and errors look at the value alone, so a formula that gives 5 is a
    // match for numbers and not for constants.
    auto matches = [&](CellRef at) {
        const Cell* cell = sheet.cells.get(at.row, at.col);
        const Value value = cell_value_at(sheet, at.row, at.col);
        if (kind == "blanks") return value.is_empty();
        if (kind == "constants") return cell != nullptr && !cell->formula && !cell->value.is_empty();
        if (kind == "formulas") return cell != nullptr && cell->formula != nullptr;
        if (kind == "numbers") return value.is_number();
        if (kind == "text") return value.is_text();
        if (kind == "errors") return value.is_error();
        if (kind == "comments" || kind == "notes") return sheet.comments.contains(at);
        if (kind == "visible") return !line_hidden(sheet.rows, at.row) && !line_hidden(sheet.cols, at.col);
        if (kind == "conditionalFormats") {
            return std::any_of(format_covers.begin(), format_covers.end(),
                               [&](const RangeCover& cover) { return cover.contains(at.row, at.col); });
        }
        return validations.rule_at(at) != nullptr;
    };
    std::vector<CellRef> found;
    // The end is tested after the body, so the last row and column are included and the counters
    // do not run past them. Matches are collected row by row.
    for (std::uint32_t r = area.start.row;; ++r) {
        for (std::uint32_t c = area.start.col;; ++c) {
            if (matches(CellRef{r, c})) found.push_back(CellRef{r, c});
            if (c == area.end.col) break;
        }
        if (r == area.end.row) break;
    }
    if (found.empty()) return CmdError::msg("No cells were found.");
    // Runs of vertically adjacent cells of one column become one range.
    std::vector<CellRef> by_column = found;
    // The sort works on a copy, because `found` must keep its row order for the active cell. A1,
    // B1, A2 become A1, A2, B1, which puts the cells of a vertical run next to each other and
    // gives A1:A2 and B1.
    std::sort(by_column.begin(), by_column.end(),
              [](CellRef a, CellRef b) { return std::pair(a.col, a.row) < std::pair(b.col, b.row); });
    std::vector<RangeRef> ranges;
    for (const CellRef at : by_column) {
        if (!ranges.empty() && ranges.back().end.col == at.col && ranges.back().end.row + 1 == at.row) {
            ranges.back().end.row = at.row;
        } else {
            // The limit is tested when a new range is about to start, so the last allowed run is
            // still completed before the loop ends.
            if (ranges.size() == kMaxSpecialRanges) break;
            ranges.push_back(RangeRef::cell(at));
        }
    }
    // The active cell is the first match in row order, which need not be in the first range: for
    // B1 and A2 the ranges run A2, B1 but B1 is active.
    doc->selection = Selection{std::move(ranges), found.front(), found.front()};
    return kg::Json{{"count", found.size()}, {"selection", selection_text(doc->selection)}};
}

}  // namespace kg::sheet
