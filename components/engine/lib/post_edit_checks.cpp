/*
 * Compares a workbook before and after an edit and acts on the difference. Two checks refuse an
 * edit, one for locked cells and one for parts of an array, and a third step carries typed table
 * headers into column names and the formulas that use them. The rest looks after row heights:
 * collectors append the rows whose fit may have changed to `ctx.rows_to_fit`, and
 * `autofit_row_height` works out and stores the height of a single row. The collectors and the fit
 * share one view of merged ranges, `MergedLineWalk`, and one text measure set for the whole
 * process. Functions that come in pairs, a snapshot and a comparison, need the snapshot taken
 * before the change it is to detect.
 */
#include "components/engine/lib/post_edit_checks.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <functional>
#include <iterator>
#include <limits>
#include <map>
#include <memory>
#include <queue>
#include <set>
#include <tuple>

#include "base/line_breaks.h"
#include "base/unicode_text.h"
#include "components/core/value.h"
#include "components/model/display/cell_text.h"
#include "components/model/formula/expr.h"
#include "components/engine/io/xlsx/text_runs.h"
#include "components/engine/lib/cell_text_measure.h"
#include "components/engine/lib/edit_transaction.h"
#include "components/engine/lib/table_header_scan.h"
#include "components/model/rewrite/map_expr_refs.h"
#include "components/model/workbook/sheet_access.h"
#include "components/model/workbook/sheet_geometry.h"

namespace kg::sheet {
namespace {

// Caps what one cell can ask of its row, not the row itself: the fit starts from the sheet's
// default height, so a default above this still stands.
constexpr float kMaxFittedRowHeight = 546.0f;

// A formula makes a cell non-blank even while its value is empty, and a cell that carries only a
// style is as blank as one that is not stored.
bool cell_is_blank(const Cell* c) { return c == nullptr || (c->value.is_empty() && !c->formula); }

// Lines of a cell text: each ends at a line feed (a carriage return before
// it dropped); a final line feed starts no further line.
std::vector<std::string_view> cell_text_lines(std::string_view text) {
    // "a\r\nb\n" gives "a" and "b", "\n" gives one empty line, and an empty text gives none, so
    // callers that need at least one line raise the count themselves. The views point into `text`
    // and live no longer than it does.
    std::vector<std::string_view> out;
    while (!text.empty()) {
        const std::size_t lf = text.find('\n');
        std::string_view line = text.substr(0, lf);
        if (lf != std::string_view::npos && !line.empty() && line.back() == '\r') line.remove_suffix(1);
        out.push_back(line);
        if (lf == std::string_view::npos) break;
        text.remove_prefix(lf + 1);
    }
    return out;
}

// ---- table headers

struct TableNames {
    std::map<std::string, std::size_t> in_use;        // lowercased name -> column position
    // Keyed by the base as typed, while `in_use` is keyed in lower case. "Total" and "total"
    // therefore count separately, and it is the lookup in `in_use` that keeps the final names
    // distinct.
    std::map<std::string, std::uint64_t> next_suffix; // base -> next number
};

}  // namespace

// Handles one node of a formula's tree; `sheet`, `row` and `col` say where that formula stands.
// `changed` is only ever set, never cleared, so one flag can gather the answer over a whole tree.
Expr rename_structured_ref_columns(const std::vector<TableColumnRename>& renames, std::uint32_t sheet, std::uint32_t row,
                                   std::uint32_t col, bool& changed, Expr node) {
    StructuredRef* ref = node.get_if<StructuredRef>();
    if (ref == nullptr) return node;
    // The entries apply in turn to the same reference, so a name set by one is tested against the
    // next. That works because `sync_table_headers` picks a name no other column of the table
    // holds at that moment: with A renamed to X and then B to A, a reference to A ends as X and
    // one to B as A.
    for (const TableColumnRename& r : renames) {
        // A reference without a table name means the table its formula stands in, so it is matched
        // by position instead of by name.
        const bool applies = ref->table.empty() ? (sheet == r.sheet && r.range.contains(CellRef{row, col}))
                                                : kg::ascii_iequals(ref->table, r.table);
        if (!applies) continue;
        if (ref->first_column && kg::ascii_iequals(*ref->first_column, r.old_name)) {
            ref->first_column = r.new_name;
            changed = true;
        }
        if (ref->last_column && kg::ascii_iequals(*ref->last_column, r.old_name)) {
            ref->last_column = r.new_name;
            changed = true;
        }
    }
    return node;
}

// Decides whether an edit touched a cell's content. A missing cell equals one that has only a
// style, so formatting an empty cell is no change of content.
bool cells_equal_ignoring_style(const Cell* a, const Cell* b) {
    if (a == nullptr || b == nullptr) return cell_is_blank(a) && cell_is_blank(b);
    if (static_cast<bool>(a->formula) != static_cast<bool>(b->formula)) return false;
    // The results of two formulas are left out of the comparison: a formula that merely calculated
    // to something else has not been edited.
    if (a->formula) return a->formula->text() == b->formula->text() && a->formula->array == b->formula->array;
    return values_equal(a->value, b->value);
}

// No message means the cell may be changed. One range without a password, or one already unlocked,
// is enough, even when another range over the same cell is still locked. Whether the sheet is
// protected and the cell locked is for the caller to test first, as `check_locked_cell_edits`
// does.
std::optional<std::string> protected_cell_message(const Sheet& sheet, std::uint32_t row, std::uint32_t col,
                                                  const UnlockedRanges& unlocked) {
    const std::string* first_locked_title = nullptr;
    for (const EditRange& range : sheet.edit_ranges) {
        if (!ranges_contain_cell(range, row, col)) continue;
        if (!range.password) return std::nullopt;
        for (const auto& [sheet_name, title] : unlocked) {
            if (sheet_name == sheet.name && title == range.title) return std::nullopt;
        }
        // Only remembered, not returned at once, because a later range may still open the cell.
        // When none does, the first locked range is the one named.
        if (first_locked_title == nullptr) first_locked_title = &range.title;
    }
    if (first_locked_title != nullptr) {
        return "The range \"" + *first_locked_title +
               "\" needs its password before it can be changed (Review \xE2\x80\xBA Allow Edit Ranges).";
    }
    return std::string("The cell or chart you're trying to change is on a protected sheet.");
}

kg::Result<void, CmdError> check_locked_cell_edits(const Workbook& old_wb, const Workbook& new_wb,
                                                    const UnlockedRanges& unlocked) {
    for (std::size_t s = 0; s < old_wb.sheet_count(); ++s) {
        const Sheet& old_sheet = old_wb.sheet(s);
        if (!old_sheet.protection) continue;
        // Sheets are paired by name since an edit may shift their positions. Two equal pointers
        // mean both workbooks share the sheet, so it has no changes to look for.
        const auto n = sheet_index_by_name(new_wb, old_sheet.name);
        if (!n || new_wb.sheets[*n] == old_wb.sheets[s]) continue;
        const Sheet& new_sheet = new_wb.sheet(*n);
        // Cells are checked only when the sheet is protected on both sides of the edit, so a step
        // that takes protection off or puts it on is not refused for the cells it changes.
        if (!new_sheet.protection) continue;
        for (const CellRef& at : CellStore::changed_cells(old_sheet.cells, new_sheet.cells)) {
            if (cells_equal_ignoring_style(old_sheet.cells.get(at.row, at.col), new_sheet.cells.get(at.row, at.col)))
                continue;
            // The lock is read from the old sheet and the old styles. The state before the edit
            // decides, whatever style the edit gives the cell.
            const Style& style = old_wb.styles.get(effective_style_id(old_sheet, at.row, at.col));
            if (!style.protection.locked) continue;
            if (auto text = protected_cell_message(old_sheet, at.row, at.col, unlocked))
                return CmdError::msg(std::move(*text));
        }
    }
    return {};
}

// Refuses a value or formula written into a cell that an array formula fills. With an array over
// A1:A3, writing 5 into A2 is refused; when the same edit also clears A1, nothing owns A2 any more
// and the write passes.
kg::Result<void, CmdError> check_array_part_edits(const Workbook& old_wb, const Workbook& new_wb) {
    for (std::size_t s = 0; s < old_wb.sheet_count(); ++s) {
        const Sheet& old_sheet = old_wb.sheet(s);
        if (old_sheet.spilled.empty()) continue;
        const auto n = sheet_index_by_name(new_wb, old_sheet.name);
        if (!n || new_wb.sheets[*n] == old_wb.sheets[s]) continue;
        const Sheet& new_sheet = new_wb.sheet(*n);
        for (const CellRef& at : CellStore::changed_cells(old_sheet.cells, new_sheet.cells)) {
            const Cell* now = new_sheet.cells.get(at.row, at.col);
            // Clearing such a cell passes, as the test is only for new content standing in the
            // array's way.
            if (cell_is_blank(now) || !old_sheet.spilled.contains(at)) continue;
            if (cells_equal_ignoring_style(old_sheet.cells.get(at.row, at.col), now)) continue;
            for (const auto& [anchor, extent] : old_sheet.spill_anchors) {
                (void)extent;
                if (anchor == at) continue;
                // The owner is looked up in the new sheet, at the anchor known from the old one.
                // An array that the edit removed, replaced by an ordinary formula or gave another
                // start no longer claims its former cells.
                const Cell* owner = new_sheet.cells.get(anchor.row, anchor.col);
                if (owner == nullptr || !owner->formula || !owner->formula->array) continue;
                const RangeRef& array = *owner->formula->array;
                if (array.start == anchor && array.contains(at)) return CmdError::msg("You can't change part of an array.");
            }
        }
    }
    return {};
}

// Works in two passes. The first gives each edited header cell's column a unique, non-empty name,
// writes that name back where the cell shows something else, and notes the renames. The second
// rewrites the structured references in the formulas of every sheet.
void sync_table_headers(const Workbook& old_wb, EditContext& ctx) {
    Workbook& wb = ctx.workbook;
    bool any_table = false;
    for (const SharedSheet& s : wb.sheets) any_table = any_table || !s->tables.empty();
    if (!any_table) return;

    // Only the header cells the edit wrote, and of those only the ones whose
    // content changed: a header moved by an inserted row, or restyled, or
    // shown in a number format, keeps its column's name whatever it shows,
    // so structured references keep their meaning. Edits that move cells
    // list the cells they write at their new places.
    std::vector<std::pair<std::uint32_t, RangeRef>> headers;
    for (const HeaderRow& h : table_header_ranges(wb)) headers.emplace_back(h.sheet, RangeRef{{h.row, h.first_col}, {h.row, h.last_col}});
    // A set, so a cell the edit wrote twice is handled once, and the numbers given to duplicate
    // names do not depend on the order of writing.
    std::set<ChangedCell> cells;
    for (const ChangedCell& at : ctx.changed_cells) {
        if (at.sheet >= wb.sheet_count() || !cell_in_sheet_ranges(at.sheet, at.row, at.col, headers)) continue;
        const Sheet& now = wb.sheet(at.sheet);
        // A sheet with no namesake in the old workbook has nothing to compare with, so all its
        // written header cells go on to the naming step.
        if (const auto before = sheet_index_by_name(old_wb, now.name)) {
            const Sheet& was = old_wb.sheet(*before);
            if (cells_equal_ignoring_style(was.cells.get(at.row, at.col), now.cells.get(at.row, at.col))) continue;
        }
        cells.insert(at);
    }

    std::map<std::pair<std::uint32_t, std::size_t>, TableNames> names;
    std::vector<TableColumnRename> renames;
    for (const ChangedCell& at : cells) {
        if (at.sheet >= wb.sheet_count()) continue;
        const Sheet& sheet = wb.sheet(at.sheet);
        std::size_t ti = 0;
        for (; ti < sheet.tables.size(); ++ti) {
            const Table& t = sheet.tables[ti];
            if (t.header_row && t.range.start.row == at.row && t.range.start.col <= at.col && at.col <= t.range.end.col)
                break;
        }
        if (ti == sheet.tables.size()) continue;
        const Table& table = sheet.tables[ti];
        const std::size_t k = at.col - table.range.start.col;
        if (k >= table.columns.size()) continue;
        // Copied, because the column's name is overwritten below and the old one is still needed
        // for the list of renames.
        const std::string old_name = table.columns[k].name;

        const Cell* cell = sheet.cells.get(at.row, at.col);
        const bool is_text = cell != nullptr && cell->value.is_text();
        const bool plain_text = is_text && !cell->formula;
        // A number or a date names its column by the text it shows in its format, not by the value
        // behind it.
        const std::string candidate = is_text ? cell->value.as_text() : cell_display_text(wb, at.sheet, at.row, at.col);
        // A formula that happens to give the current name is not skipped, since a header must end
        // up as plain text.
        if (candidate == old_name && plain_text) continue;

        TableNames& used = names[{at.sheet, ti}];
        // Filled at the first renamed column of a table and then kept in step by hand, so that
        // several headers pasted together are checked against each other's new names.
        if (used.in_use.empty()) {
            for (const auto& [name, i] : table_column_index_map(table.columns)) used.in_use.emplace(kg::ascii_lower(name), i);
        }
        // The column first gives up its own name, so that changing "Total" to "total" does not
        // collide with itself and become "total2". The position is compared because the entry may
        // belong to another column whose name is equal but for case.
        if (auto it = used.in_use.find(kg::ascii_lower(old_name)); it != used.in_use.end() && it->second == k)
            used.in_use.erase(it);

        std::string base = candidate;
        // A blank header is named after its place in the table: the third column becomes
        // "Column3", or "Column32" if that name is taken, because the number is appended to the
        // whole base.
        if (kg::trim_unicode_space(base).empty()) base = "Column" + std::to_string(k + 1);
        std::string final_name = base;
        // Typing "Qty" over "Price" in a table that already has a "Qty" gives "Qty2", and "Qty3"
        // if "Qty2" is in use too. The counter outlives the column, so the next duplicate of the
        // same base goes on from there instead of trying the used numbers again.
        while (used.in_use.contains(kg::ascii_lower(final_name))) {
            std::uint64_t& next = used.next_suffix.try_emplace(base, 2).first->second;
            final_name = base + std::to_string(next++);
        }
        used.in_use.emplace(kg::ascii_lower(final_name), k);

        Sheet* writable = wb.sheet_mut(at.sheet);
        const std::string table_name = writable->tables[ti].name;
        const RangeRef table_range = writable->tables[ti].range;
        writable->tables[ti].columns[k].name = final_name;
        // The cell is replaced when it shows another text than the final name or holds something
        // other than plain text, so cell and column name agree afterwards. It keeps the style it
        // had, including one that came from its row or column.
        if (candidate != final_name || !plain_text) {
            Cell header;
            header.value = Value::text(final_name);
            header.style = effective_style_id(*writable, at.row, at.col);
            set_cell_at(*writable, at.row, at.col, std::move(header));
            // A header written here is no longer a mere move of cells.
            ctx.line_moves.clear();
        }
        // A change of case alone is stored as the column's name but needs no rewriting, because
        // references match column names without regard to case.
        if (!kg::ascii_iequals(old_name, final_name))
            renames.push_back(TableColumnRename{table_name, at.sheet, table_range, old_name, final_name});
    }
    if (renames.empty()) return;

    for (std::uint32_t s = 0; s < wb.sheet_count(); ++s) {
        // Gathered first and written after the walk, so that the sheet is not modified while its
        // formulas are being stepped through.
        std::vector<std::pair<CellRef, Formula>> rewritten;
        const Sheet& sheet = wb.sheet(s);
        for (auto f = next_formula_cell(sheet, std::nullopt); f; f = next_formula_cell(sheet, f->at)) {
            std::shared_ptr<const Expr> tree = f->formula->ast_shared();
            if (!tree) continue;
            bool changed = false;
            Expr next = map_expr_refs(*tree, [&](Expr node) {
                return rename_structured_ref_columns(renames, s, f->at.row, f->at.col, changed, std::move(node));
            });
            if (!changed) continue;
            Formula formula = formula_from_expr(std::move(next));
            // The new formula is built from the expression alone, which does not carry the array's
            // range; without this line an array formula would turn into an ordinary one.
            formula.array = f->formula->array;
            rewritten.emplace_back(f->at, std::move(formula));
        }
        if (rewritten.empty()) continue;
        Sheet* writable = wb.sheet_mut(s);
        for (auto& [at, formula] : rewritten) {
            Cell* cell = writable->cells.get_mut(at.row, at.col);
            cell->formula = make_formula(std::move(formula));
        }
    }
    ctx.full_recalc = true;
    ctx.line_moves.clear();
}

// Adds up a rough width per character in units of the font size and turns points into pixels. "Wi"
// at size 12 is (0.85 + 0.28) * 12 * 96 / 72, about 18 pixels. Every character outside ASCII
// counts as one full unit.
float estimate_cell_text_width(std::string_view text, float font_size, bool bold) {
    float units = 0.0f;
    for (std::size_t i = 0; i < text.size();) {
        const char32_t cp = kg::next_scalar(text, i);
        if (cp >= 0x80) {
            units += 1.0f;
            continue;
        }
        const char c = static_cast<char>(cp);
        // The order of the tests matters: "I", "M" and "W" must meet their own widths before the
        // general one for capitals.
        if (std::string_view("!',.:;ijl|").find(c) != std::string_view::npos) units += 0.28f;
        else if (std::string_view(" ()-Ifrt").find(c) != std::string_view::npos) units += 0.38f;
        else if (std::string_view("MWmw").find(c) != std::string_view::npos) units += 0.85f;
        else if (c >= 'A' && c <= 'Z') units += 0.65f;
        else if (c >= '0' && c <= '9') units += 0.56f;
        else units += 0.52f;
    }
    return units * font_size * (bold ? 1.07f : 1.0f) * 96.0f / 72.0f;
}

namespace {

// Atomic, so the measure can be replaced while other threads read it. A reader holds its own
// shared pointer, which keeps a replaced measure alive until that reader is done.
std::atomic<std::shared_ptr<const CellTextMeasure>>& window_text_measure() {
    static std::atomic<std::shared_ptr<const CellTextMeasure>> measure;
    return measure;
}

}  // namespace

void set_cell_text_measure(std::shared_ptr<const CellTextMeasure> measure) { window_text_measure().store(std::move(measure)); }

std::shared_ptr<const CellTextMeasure> cell_text_measure() { return window_text_measure().load(); }

float cell_line_width(const CellTextMeasure* measure, std::string_view line, float font_size, bool bold) {
    if (measure == nullptr) return estimate_cell_text_width(line, font_size, bold);
    return measure->line_width(line, font_size, bold);
}

float cell_line_width(const CellTextMeasure* measure, std::string_view face, std::string_view line, float font_size,
                      bool bold, bool italic) {
    // The estimate takes neither the face nor italics into account; those two count only when a
    // measure is set.
    if (measure == nullptr) return estimate_cell_text_width(line, font_size, bold);
    return measure->face_line_width(face, line, font_size, bold, italic);
}

std::uint64_t wrapped_line_count(std::string_view text, float font_size, bool bold, float column_width,
                                 std::string_view face, bool italic) {
    const std::shared_ptr<const CellTextMeasure> measure = cell_text_measure();
    // Keeps the division below defined for a hidden column or one narrower than its insets, whose
    // width may be zero or negative.
    const float w = std::max(column_width, 1.0f);
    std::uint64_t count = 0;
    for (std::string_view line : cell_text_lines(text)) {
        // Broken at words as the grid draws it when the window measures;
        // lines of words need more room than their width over the column's.
        if (const std::uint64_t lines = measure ? measure->face_wrapped_lines(face, line, font_size, bold, italic, w) : 0) {
            count += lines;
            continue;
        }
        const double need =
            std::ceil(static_cast<double>(cell_line_width(measure.get(), face, line, font_size, bold, italic)) / w);
        count += need >= 1.0 ? static_cast<std::uint64_t>(std::min(need, 1e9)) : 1;
    }
    return count;
}

// Looks at the cells stored in the range and at their own styles, not at those of their rows or
// columns. `hit` may be overwritten for each cell because the walk ends at the first locked one.
bool any_locked_cell(const Sheet& sheet, const StyleTable& styles, const RangeRef& rect) {
    bool hit = false;
    sheet.cells.for_each_in_range(rect, [&](std::uint32_t, std::uint32_t, const Cell& cell) {
        hit = styles.get(cell.style).protection.locked;
        return !hit;
    });
    return hit;
}

// A cheap test that spares most rows the measuring: only a size above 11, wrapping or a line feed
// can matter here. An empty cell with a large font counts as well. Texts formatted in parts are
// not seen here and have `runs_may_change_height`.
bool cell_affects_row_height(const Cell& cell, const StyleTable& styles) {
    const Style& st = styles.get(cell.style);
    return st.font.size > 11.0f || text_wraps(st.align) ||
           (cell.value.is_text() && cell.value.as_text().find('\n') != std::string::npos);
}

MergedLineWalk::MergedLineWalk(const std::vector<RangeRef>& merges, Along along) : along_(along) {
    // A range of a single cell merges nothing, and its text still counts in the fit of its row.
    for (const RangeRef& m : merges)
        if (m.start != m.end) by_first_line_.push_back(m);
    std::sort(by_first_line_.begin(), by_first_line_.end(),
              [&](const RangeRef& a, const RangeRef& b) { return along_of(a).first < along_of(b).first; });
}

MergedLineWalk::Span MergedLineWalk::along_of(const RangeRef& m) const {
    return along_ == Along::Rows ? Span{m.start.row, m.end.row} : Span{m.start.col, m.end.col};
}

MergedLineWalk::Span MergedLineWalk::across_of(const RangeRef& m) const {
    return along_ == Along::Rows ? Span{m.start.col, m.end.col} : Span{m.start.row, m.end.row};
}

// Brings the set of ranges that cross the current line up to date. Moving forward only adds the
// ranges that start and drops those that have ended, so a walk in ascending order passes the
// sorted list once; a step back starts again from the beginning.
void MergedLineWalk::move_to(std::uint32_t line) {
    bool changed = false;
    if (line < line_) {
        next_ = 0;
        // The joined spans still describe the old line, so they must be rebuilt even when no range
        // crosses the new one.
        changed = !active_.empty();
        active_.clear();
    }
    line_ = line;
    // `soonest_end_` tells whether any active range can have ended, so most steps need no look
    // through the list.
    if (!active_.empty() && soonest_end_ < line) {
        std::erase_if(active_, [&](const RangeRef& m) { return along_of(m).second < line; });
        changed = true;
    }
    while (next_ < by_first_line_.size() && along_of(by_first_line_[next_]).first <= line) {
        const RangeRef& m = by_first_line_[next_++];
        // A jump over several lines can pass a range entirely; it is stepped over for good, since
        // later lines cannot meet it either.
        if (along_of(m).second < line) continue;
        active_.push_back(m);
        changed = true;
    }
    if (!changed) return;
    soonest_end_ = std::numeric_limits<std::uint32_t>::max();
    for (const RangeRef& m : active_) soonest_end_ = std::min(soonest_end_, along_of(m).second);
    join_spans();
}

// Makes the spans sorted and disjoint, joining those that overlap or touch: 0-1, 2-4 and 6-7
// become 0-4 and 6-7. `covers` relies on this, as it looks at a single span: with 0-9 and 2-3 left
// apart it would miss 5.
void MergedLineWalk::join_spans() {
    spans_.clear();
    for (const RangeRef& m : active_) spans_.push_back(across_of(m));
    std::sort(spans_.begin(), spans_.end());
    std::size_t kept = 0;
    for (const Span& span : spans_) {
        // Compared in 64 bits, so adding 1 to the largest line number does not wrap to zero.
        if (kept > 0 && std::uint64_t{span.first} <= std::uint64_t{spans_[kept - 1].second} + 1)
            spans_[kept - 1].second = std::max(spans_[kept - 1].second, span.second);
        else
            spans_[kept++] = span;
    }
    spans_.resize(kept);
}

// Answers for the line last given to `move_to`. With spans 0-4 and 6-7, asking for 5 finds 0-4 as
// the last one starting early enough, and as that ends at 4 the answer is no.
bool MergedLineWalk::covers(std::uint32_t across) const {
    // The last span starting at or before the line across.
    auto it = std::upper_bound(spans_.begin(), spans_.end(), across,
                               [](std::uint32_t x, const Span& span) { return x < span.first; });
    return it != spans_.begin() && std::prev(it)->second >= across;
}

namespace {

// Whether a cell of the current row counts in the row's fit: its column is
// shown (a hidden or zero-wide column shows none of its text) and no merged
// range covers it.
bool counts_in_row_fit(const Sheet& sheet, const MergedLineWalk& merged, std::uint32_t col) {
    return column_width(sheet, col) > 0.0f && !merged.covers(col);
}

// Whether a cell holds a text that wraps (wrap on or justified), whose
// lines follow its column's width.
bool holds_wrapped_text(const Cell& cell, const StyleTable& styles) {
    return text_wraps(styles.get(cell.style).align) && (!cell.value.is_empty() || cell.formula);
}

bool any_cell_to_fit(const Sheet& sheet, const StyleTable& styles, std::uint32_t row, const MergedLineWalk& merged) {
    bool hit = false;
    sheet.cells.for_each_in_row(row, 0, kLastCol, [&](std::uint32_t col, const Cell& cell) {
        hit = cell_affects_row_height(cell, styles) && counts_in_row_fit(sheet, merged, col);
        return !hit;
    });
    return hit;
}

}  // namespace

namespace {

// Looks at the whole style table whether or not a cell uses a style, so true means only that a
// wrapped cell may exist, while false rules it out.
bool any_style_wraps(const StyleTable& styles) {
    if (styles.empty()) return text_wraps(styles.get(0).align);
    for (std::uint32_t id = 0; id < styles.size(); ++id)
        if (text_wraps(styles.get(id).align)) return true;
    return false;
}

}  // namespace

// Compares the column widths of each sheet before and after the edit and queues the rows whose fit
// depends on a changed column. Sheets are paired by position and name; when their number differs,
// positions no longer pair up and nothing is queued.
void fit_rows_of_resized_columns(const Workbook& old_wb, EditContext& ctx) {
    const Workbook& wb = ctx.workbook;
    if (old_wb.sheet_count() != wb.sheet_count()) return;
    for (std::uint32_t s = 0; s < wb.sheet_count(); ++s) {
        const Sheet& before = old_wb.sheet(s);
        const Sheet& after = wb.sheet(s);
        if (&before == &after || before.name != after.name) continue;
        if (before.cols == after.cols && before.default_col_width == after.default_col_width) continue;
        // Columns that moved with their cells keep every cell's width.
        if (std::find(ctx.moved_column_sheets.begin(), ctx.moved_column_sheets.end(), s) !=
            ctx.moved_column_sheets.end())
            continue;
        enum Change : std::uint8_t { None, Width, Shown };
        std::vector<Change> changed(std::size_t{kLastCol} + 1, None);
        std::optional<std::uint32_t> first;
        std::uint32_t last = 0;
        const auto compare = [&](std::uint32_t col) {
            const float was = column_width(before, col);
            const float is = column_width(after, col);
            if (was == is) return;
            // Going from 64 to 0 or back is `Shown`, as the column's cells leave or join the fit;
            // going from 64 to 80 is `Width`.
            changed[col] = (was > 0.0f) != (is > 0.0f) ? Shown : Width;
            first = std::min(first.value_or(col), col);
            last = std::max(last, col);
        };
        if (before.default_col_width != after.default_col_width) {
            for (std::uint32_t col = 0; col <= kLastCol; ++col) compare(col);
        } else {
            // Both maps are needed, because a column may have an entry on one side only. With the
            // default width unchanged, a column in neither map cannot have changed.
            for (const LineMap* lines : {&before.cols, &after.cols})
                for (const auto& [col, info] : *lines)
                    if (col <= kLastCol && changed[col] == None) compare(col);
        }
        if (!first) continue;
        // A column shown or hidden changes the fit of every row with a cell
        // there; a new width only the lines of its wrapped texts, so with no
        // style that wraps there is no cell to look at.
        if (!std::any_of(changed.begin() + *first, changed.begin() + last + 1, [](Change c) { return c == Shown; }) &&
            !any_style_wraps(wb.styles))
            continue;
        std::vector<RowToFit> rows;
        after.cells.for_each_in_range(RangeRef{{0, *first}, {kLastRow, last}},
                                      [&](std::uint32_t row, std::uint32_t col, const Cell& cell) {
            // Relies on the cells coming row by row: a row once queued is the last in the list,
            // and its remaining cells are passed over.
            if (!rows.empty() && rows.back().row == row) return true;
            const bool refit = changed[col] == Shown || (changed[col] == Width && holds_wrapped_text(cell, wb.styles));
            if (refit) rows.push_back(RowToFit{s, row});
            return rows.size() <= kMaxAutoFitCells;
        });
        // All or nothing: when more rows than the limit need a fit, the walk has stopped early and
        // the partial list is dropped, so those rows keep their heights. The other collectors
        // below follow the same rule.
        if (rows.size() <= kMaxAutoFitCells) ctx.rows_to_fit.insert(ctx.rows_to_fit.end(), rows.begin(), rows.end());
    }
}

// Without a walk from the caller it builds one from the ranges crossing this row. A caller that
// goes through many rows should pass its own, which also stays positioned at `row` for what
// follows.
bool any_cell_needs_fit(const Sheet& sheet, const StyleTable& styles, std::uint32_t row, MergedLineWalk* merged) {
    std::optional<MergedLineWalk> own;
    if (merged == nullptr) merged = &own.emplace(merges_overlapping(sheet.merges, RangeRef::whole_rows(row, row)));
    merged->move_to(row);
    return any_cell_to_fit(sheet, styles, row, *merged);
}

namespace {

// The runs of a cell's text when the workbook keeps it formatted in parts.
std::optional<std::vector<io::TextRun>> cell_text_runs(const Workbook& wb, const Cell& cell) {
    // The parts are found by the cell's text, not by its place, so cells with the same text share
    // them.
    if (!wb.formatted_texts || !cell.value.is_text()) return std::nullopt;
    const auto found = wb.formatted_texts->find(cell.value.as_text());
    if (found == wb.formatted_texts->end()) return std::nullopt;
    return io::read_text_runs(found->second, found->first);
}

// The font size each line of a text formatted in parts is as tall as: its
// largest run there (a superscript or subscript at its font's full size,
// the room the line keeps for it). Lines wrap to `width` when it is given,
// each run measured in its own font.
std::vector<float> run_line_sizes(const std::vector<io::TextRun>& runs, const Font& cell_font,
                                  std::optional<float> width) {
    struct Piece {
        std::string text;
        Font font;
    };
    std::vector<Piece> pieces;
    std::string text;
    for (const io::TextRun& run : runs) {
        pieces.push_back({run.text, io::text_run_font(cell_font, run)});
        text += run.text;
    }
    const std::shared_ptr<const CellTextMeasure> measure = cell_text_measure();
    // Positions count in the joined text of all runs, so a line may span several runs and its
    // width is the sum of the pieces, each in its own font.
    const auto measured = [&](std::size_t begin, std::size_t end) {
        double w = 0;
        for (const Piece& part : pieces_within(pieces, begin, end))
            w += cell_line_width(measure.get(), part.font.name, part.text, part.font.size, part.font.bold,
                                 part.font.italic);
        return w;
    };
    // Enough lines for the tallest row the fit gives at the smallest size.
    constexpr std::size_t kMostLines = 1000;
    std::vector<LineRange> lines =
        wrap_line_ranges(text, width ? std::max(*width, 1.0f) : std::numeric_limits<double>::infinity(), measured,
                         kMostLines);
    // A final line feed starts no further line.
    if (lines.size() > 1 && !text.empty() && text.back() == '\n' && lines.back().begin == lines.back().end)
        lines.pop_back();
    std::vector<float> sizes;
    for (const LineRange& line : lines) {
        float size = 0;
        for (const Piece& part : pieces_within(pieces, line.begin, line.end)) size = std::max(size, part.font.size);
        // An empty line keeps the size of the run it stands in.
        if (size == 0) {
            // Asks for the one character at the line's start, normally its line feed, to learn
            // which run it belongs to. Past the end of the text there is none, and the cell's own
            // font decides.
            const std::vector<Piece> at = pieces_within(pieces, line.begin, line.begin + 1);
            size = at.empty() ? cell_font.size : at.front().font.size;
        }
        sizes.push_back(size);
    }
    return sizes;
}

// Whether a cell's text formatted in parts may need another height than
// its style's: any of its runs sets a size.
bool runs_may_change_height(const Workbook& wb, const Cell& cell) {
    const auto runs = cell_text_runs(wb, cell);
    return runs && std::any_of(runs->begin(), runs->end(), [](const io::TextRun& run) { return run.size.has_value(); });
}

// The width a wrapped cell's text breaks into lines in, in sheet pixels: its
// column's less the room kept from each side and its indent (9 pixels a
// step), as the grid and the printed page wrap it.
float wrap_width(const Sheet& sheet, std::uint32_t col, const Alignment& align) {
    // May fall below zero in a narrow column or with a deep indent; the functions that wrap to it
    // raise it to 1.
    return std::max(column_width(sheet, col), 1.0f) - static_cast<float>(2 * kCellTextInset) -
           9.0f * static_cast<float>(align.indent);
}

// The size a fit gives row r of sheet s: none when no cell of the row needs
// fitting or the fitted height is the sheet's default. `merged` is moved to
// the row.
std::optional<float> fitted_row_size(const Workbook& wb, std::uint32_t s, std::uint32_t r, MergedLineWalk& merged) {
    const Sheet& sheet = wb.sheet(s);
    // This call must come first even though it only tests the row: it moves `merged` to `r`, which
    // every `counts_in_row_fit` below depends on.
    bool any = any_cell_needs_fit(sheet, wb.styles, r, &merged);
    if (!any && wb.formatted_texts && !wb.formatted_texts->empty())
        sheet.cells.for_each_in_row(r, 0, kLastCol, [&](std::uint32_t col, const Cell& cell) {
            any = runs_may_change_height(wb, cell) && counts_in_row_fit(sheet, merged, col);
            return !any;
        });
    if (!any) return std::nullopt;

    const double h0 = sheet.default_row_height;
    // Starts at the default, so a fit can raise a row above the default height but never put it
    // below.
    double h = h0;
    sheet.cells.for_each_in_row(r, 0, kLastCol, [&](std::uint32_t col, const Cell& cell) {
        if (!counts_in_row_fit(sheet, merged, col)) return;
        const Style& st = wb.styles.get(cell.style);
        const double f = st.font.size;
        const double e = f * h0 / 11.0;
        const double g = std::round(f * 1.8);
        // The height for one line. At size 20 with a default height of 20 it is the larger of 36
        // and 36.4; at size 11 the second term is just the default height.
        double cell_h = std::max(g, e);
        if (!cell.value.is_empty() || cell.formula) {
            const std::string text = cell_display_text(wb, s, r, col);
            // The runs describe the stored text, so they are used only when the cell shows exactly
            // that, not when a number format or the display of formulas puts another text in its
            // place.
            const auto runs = !sheet.show_formulas && cell.value.is_text() && text == cell.value.as_text()
                                  ? cell_text_runs(wb, cell)
                                  : std::nullopt;
            if (runs) {
                // Each line as tall as its largest run.
                std::optional<float> width;
                if (text_wraps(st.align)) width = wrap_width(sheet, col, st.align);
                const std::vector<float> sizes = run_line_sizes(*runs, st.font, width);
                if (sizes.size() == 1) {
                    const double big = sizes.front();
                    cell_h = std::max(std::round(big * 1.8), big * h0 / 11.0);
                } else {
                    double total = 0;
                    for (const float size : sizes) total += size * 96.0 / 72.0 * 1.22;
                    cell_h = std::ceil(total + 5.0);
                }
                h = std::max(h, std::min(cell_h, static_cast<double>(kMaxFittedRowHeight)));
                return;
            }
            std::uint64_t lines = 0;
            if (text_wraps(st.align)) {
                const float width = wrap_width(sheet, col, st.align);
                lines = std::max<std::uint64_t>(
                    1, wrapped_line_count(text, st.font.size, st.font.bold, width, st.font.name, st.font.italic));
            } else {
                lines = std::max<std::size_t>(1, cell_text_lines(text).size());
            }
            // Three lines at size 11 give 3 * 11 * 96 / 72 * 1.22 + 5 = 58.7, rounded up to 59. A
            // single line keeps the height worked out above.
            if (lines > 1) cell_h = std::ceil(static_cast<double>(lines) * f * 96.0 / 72.0 * 1.22 + 5.0);
        } else if (!(f > 11.0)) {
            return;
        }
        h = std::max(h, std::min(cell_h, static_cast<double>(kMaxFittedRowHeight)));
    });
    // A difference of less than half a unit counts as the default, so the row gets no size of its
    // own.
    if (std::fabs(h - h0) < 0.5) return std::nullopt;
    return static_cast<float>(h);
}

}  // namespace

void autofit_row_height(Workbook& wb, std::uint32_t s, std::uint32_t r, MergedLineWalk* walk) {
    if (s >= wb.sheet_count()) return;
    const Sheet& sheet = wb.sheet(s);
    const auto info = sheet.rows.find(r);
    // A custom height stays as it is, whatever the row holds.
    if (info != sheet.rows.end() && info->second.custom) return;

    std::optional<MergedLineWalk> own;
    if (walk == nullptr) walk = &own.emplace(merges_overlapping(sheet.merges, RangeRef::whole_rows(r, r)));
    const std::optional<float> size = fitted_row_size(wb, s, r, *walk);
    auto is_bare = [](const LineInfo& li) {
        return !li.hidden && li.outline == 0 && !li.collapsed && !li.style && !li.custom;
    };
    const bool set = size.has_value();
    // Leaves before asking for a writable sheet when the stored size is already right, so a fit
    // without effect does not touch the workbook.
    if (info == sheet.rows.end() ? !set : info->second.size == size) return;
    Sheet* w = wb.sheet_mut(s);
    LineInfo& li = w->rows[r];
    li.size = size;
    // An entry with no size and no other property says nothing about its row and is removed, so
    // later comparisons of the rows see no difference. `li` must not be used after this.
    if (!set && is_bare(li)) w->rows.erase(r);
}

// The snapshot half of a pair: it records the fitted size of each row crossed by a merged range in
// `area`, for `fit_rows_of_reshaped_merges` to compare once the merges have changed. Rows with a
// custom height are left out, as the fit does not alter them.
std::vector<MergedRowFit> fits_of_merged_rows(const Workbook& wb, std::uint32_t s, const RangeRef& area) {
    if (s >= wb.sheet_count()) return {};
    const Sheet& sheet = wb.sheet(s);
    std::vector<std::pair<std::uint32_t, std::uint32_t>> spans;
    for (const RangeRef& m : merges_overlapping(sheet.merges, area))
        if (m.start != m.end) spans.emplace_back(m.start.row, m.end.row);
    if (spans.empty()) return {};
    std::sort(spans.begin(), spans.end());
    std::vector<std::uint32_t> rows;
    std::uint64_t next = 0;  // the first row not listed yet
    for (const auto& [first, last] : spans) {
        // Ranges over rows 0-3 and 2-5 list rows 0 to 5 once each. `next` has 64 bits so that one
        // past the last row cannot wrap.
        for (std::uint64_t row = std::max<std::uint64_t>(first, next); row <= last; ++row) {
            if (rows.size() == kMaxAutoFitCells) return {};
            rows.push_back(static_cast<std::uint32_t>(row));
        }
        next = std::max<std::uint64_t>(next, std::uint64_t{last} + 1);
    }
    std::vector<MergedRowFit> fits;
    // Built from all merged ranges of the sheet, not only those in `area`: another range may cover
    // cells of the same rows and so keep them out of the fit.
    MergedLineWalk merged(sheet.merges);
    for (const std::uint32_t row : rows) {
        const auto info = sheet.rows.find(row);
        if (info != sheet.rows.end() && info->second.custom) continue;
        fits.push_back(MergedRowFit{s, row, fitted_row_size(wb, s, row, merged)});
    }
    return fits;
}

// Works out each recorded row again with the merges as they are now and queues only those whose
// size differs. The row numbers must still mean the same rows, and entries of one sheet should
// stand together, because the walk is rebuilt whenever the sheet changes.
void fit_rows_of_reshaped_merges(const std::vector<MergedRowFit>& before, EditContext& ctx) {
    const Workbook& wb = ctx.workbook;
    std::optional<MergedLineWalk> merged;
    for (std::size_t i = 0; i < before.size(); ++i) {
        const MergedRowFit& fit = before[i];
        if (fit.sheet >= wb.sheet_count()) continue;
        if (i == 0 || before[i - 1].sheet != fit.sheet) merged.emplace(wb.sheet(fit.sheet).merges);
        if (fitted_row_size(wb, fit.sheet, fit.row, *merged) != fit.size)
            ctx.rows_to_fit.push_back(RowToFit{fit.sheet, fit.row});
    }
}

void fit_rows_of_cells_moved_sideways(const Sheet& sheet, std::uint32_t sheet_index, const RangeRef& moved,
                                      std::int64_t offset, EditContext& ctx) {
    std::vector<RowToFit> rows;
    MergedLineWalk merged(merges_overlapping(sheet.merges, moved));
    sheet.cells.for_each_in_range(moved, [&](std::uint32_t row, std::uint32_t col, const Cell& cell) {
        if (!rows.empty() && rows.back().row == row) return true;
        // `moved` is where the cells stand now and `offset` how far they came: a cell now in
        // column 5 with an offset of 3 was in column 2. A source off the sheet has no width to
        // compare.
        const std::int64_t from = std::int64_t{col} - offset;
        if (from < 0 || from > kLastCol) return true;
        const float was = column_width(sheet, static_cast<std::uint32_t>(from));
        const float is = column_width(sheet, col);
        if (was == is) return true;
        // A merged range's text is laid out over the range, not its column.
        merged.move_to(row);
        if (merged.covers(col)) return true;
        const bool follows = cell_affects_row_height(cell, ctx.workbook.styles) || runs_may_change_height(ctx.workbook, cell);
        const bool wrapped = holds_wrapped_text(cell, ctx.workbook.styles);
        // Moving between a shown and a hidden column matters for any cell that can drive the
        // height; between two shown columns of different width only wrapped text breaks into other
        // lines.
        if (((was > 0.0f) != (is > 0.0f) && follows) || wrapped) rows.push_back(RowToFit{sheet_index, row});
        return rows.size() <= kMaxAutoFitCells;
    });
    if (rows.size() <= kMaxAutoFitCells) ctx.rows_to_fit.insert(ctx.rows_to_fit.end(), rows.begin(), rows.end());
}

void fit_rows_of_cells_moved_vertically(const Sheet& before, const Sheet& after, std::uint32_t sheet_index,
                                        std::uint32_t first_col, std::uint32_t last_col, std::uint32_t first_row,
                                        EditContext& ctx) {
    // Columns keep their widths: only whether a column shows matters.
    std::vector<RowToFit> rows;
    const RangeRef area{{first_row, first_col}, {kLastRow, last_col}};
    // Both states are searched, since the row a tall cell left may shrink and the row it reached
    // may have to grow.
    for (const Sheet* sheet : {&before, &after}) {
        // Each sheet's merged ranges where its cells stand: a merged range's
        // text drives no row's height, before the move or after it.
        MergedLineWalk merged(merges_overlapping(sheet->merges, area));
        sheet->cells.for_each_in_range(area, [&](std::uint32_t row, std::uint32_t col, const Cell& cell) {
            if (!rows.empty() && rows.back().row == row) return true;
            merged.move_to(row);
            if (counts_in_row_fit(*sheet, merged, col) &&
                (cell_affects_row_height(cell, ctx.workbook.styles) || runs_may_change_height(ctx.workbook, cell)))
                rows.push_back(RowToFit{sheet_index, row});
            // Twice the limit, because a row can be listed once from each sheet. The limit itself
            // is applied after the duplicates are removed.
            return rows.size() <= 2 * kMaxAutoFitCells;
        });
    }
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    if (rows.size() <= kMaxAutoFitCells) ctx.rows_to_fit.insert(ctx.rows_to_fit.end(), rows.begin(), rows.end());
}

// `sheet` must still hold the cells of `block`, so the rows have to be gathered from the state
// before the loss.
void fit_rows_losing_cells(const Sheet& sheet, std::uint32_t sheet_index, const RangeRef& block, EditContext& ctx) {
    std::vector<RowToFit> rows;
    // The cells the row's own fit follows: a merged range's are not among
    // them, so losing one leaves the row's height as it is.
    MergedLineWalk merged(merges_overlapping(sheet.merges, block));
    sheet.cells.for_each_in_range(block, [&](std::uint32_t row, std::uint32_t col, const Cell& cell) {
        if (!rows.empty() && rows.back().row == row) return true;
        merged.move_to(row);
        if (counts_in_row_fit(sheet, merged, col) &&
            (cell_affects_row_height(cell, ctx.workbook.styles) || runs_may_change_height(ctx.workbook, cell)))
            rows.push_back(RowToFit{sheet_index, row});
        return rows.size() <= kMaxAutoFitCells;
    });
    if (rows.size() <= kMaxAutoFitCells) ctx.rows_to_fit.insert(ctx.rows_to_fit.end(), rows.begin(), rows.end());
}

namespace {

std::size_t shown_text_hash(const Workbook& wb, std::uint32_t sheet, std::uint32_t row, std::uint32_t col) {
    // A hash is enough to tell whether the text changed, and saves keeping the text of every
    // formula in between.
    return std::hash<std::string>{}(cell_display_text(wb, sheet, row, col));
}

}  // namespace

// Records what the moved formulas show, for `fit_rows_of_changed_shown_texts` to compare later, so
// it has to run before their results are updated. Only formulas that can affect their row's height
// are kept; beyond the limit the list comes back empty and no row is queued from it.
std::vector<ShownFormulaText> shown_texts_of_moved_formulas(const EditContext& ctx) {
    const Workbook& wb = ctx.workbook;
    std::vector<ShownFormulaText> shown;
    for (const Area& area : ctx.moved_cell_areas) {
        if (area.sheet >= wb.sheet_count()) continue;
        const auto s = static_cast<std::uint32_t>(area.sheet);
        const Sheet& sheet = wb.sheet(s);
        MergedLineWalk merged(merges_overlapping(sheet.merges, area.rect()));
        bool within = true;
        sheet.cells.for_each_in_range(area.rect(), [&](std::uint32_t row, std::uint32_t col, const Cell& cell) {
            if (!cell.formula || !cell_affects_row_height(cell, wb.styles)) return true;
            merged.move_to(row);
            if (!counts_in_row_fit(sheet, merged, col)) return true;
            shown.push_back(ShownFormulaText{s, row, col, shown_text_hash(wb, s, row, col)});
            within = shown.size() <= kMaxAutoFitCells;
            return within;
        });
        if (!within) return {};
    }
    // The sorting serves two ends: `unique` removes only neighbours, and the comparison later
    // relies on the cells of a row standing together.
    std::sort(shown.begin(), shown.end(), [](const ShownFormulaText& a, const ShownFormulaText& b) {
        return std::tie(a.sheet, a.row, a.col) < std::tie(b.sheet, b.row, b.col);
    });
    // Areas that overlap list a cell more than once.
    shown.erase(std::unique(shown.begin(), shown.end(),
                            [](const ShownFormulaText& a, const ShownFormulaText& b) {
                                return a.sheet == b.sheet && a.row == b.row && a.col == b.col;
                            }),
                shown.end());
    if (shown.size() > kMaxAutoFitCells) return {};
    return shown;
}

void fit_rows_of_changed_shown_texts(const std::vector<ShownFormulaText>& before, EditContext& ctx) {
    for (const ShownFormulaText& cell : before) {
        // Once a row is queued, its other cells need not be formatted and hashed. Only the last
        // entry is looked at, which suffices while `before` is sorted by sheet and row.
        if (!ctx.rows_to_fit.empty() && ctx.rows_to_fit.back() == RowToFit{cell.sheet, cell.row}) continue;
        if (shown_text_hash(ctx.workbook, cell.sheet, cell.row, cell.col) != cell.text_hash)
            ctx.rows_to_fit.push_back(RowToFit{cell.sheet, cell.row});
    }
}

}  // namespace kg::sheet
