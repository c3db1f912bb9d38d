// References, names and table references become areas; areas become values.
//
//   Ref        one Area per sheet of its sheet part (3-D spans in tab order)
//   Name       scope variable, then a defined name (rebased to the formula
//              cell when relative), then a table's data rows
//   StructRef  rows by item specifiers, columns by name
#include <algorithm>

#include "components/calc/eval/eval_internal.h"
#include "components/calc/eval/evaluator.h"
#include "components/model/formula/parser.h"
#include "components/model/rewrite/reference_rewrites.h"
#include "components/model/workbook/sheet_access.h"
#include "components/model/workbook/workbook.h"

namespace kg::sheet {

// Resolution and reading are kept apart: the resolvers turn formula nodes into rectangles without
// reading local cells, and cells are read only when a result is dereferenced or trimmed. The
// formula's sheet, row and column in the shared context decide what an unqualified reference, a
// relative name or a table reference without a table name points at. Reads of more than one cell
// spend the context's step budget when dereferenced, and large ones go through the host's store of
// kept arrays. Failures come back as error values inside the result.
bool sheet_exists(const EvalContext& context, std::uint64_t sheet) {
    return sheet < context.host.workbook().sheet_count();
}

namespace {

// A linked workbook's cells as its cache holds them: one value, or an array
// for a range (cells the cache lacks are empty); #REF! when the book or sheet
// is not known, the file kept no values of the sheet, or the range is too
// large to copy.
EvalResult external_values(const Workbook& wb, const ExternalSheetName& name, const RangeRef& rect) {
    const ExternalSheetCache* sheet = find_external_sheet(wb.external_books, name);
    if (sheet == nullptr || !sheet->cached) return EvalResult::error(CellError::Ref);
    // Widened to 64 bits before the subtraction and the + 1, so the counts and their product below
    // cannot wrap at 32 bits.
    const std::uint64_t rows = std::uint64_t{rect.end.row} - rect.start.row + 1;
    const std::uint64_t cols = std::uint64_t{rect.end.col} - rect.start.col + 1;
    auto at = [&](std::uint32_t r, std::uint32_t c) {
        auto it = sheet->cells.find({r, c});
        return it == sheet->cells.end() ? Value() : it->second;
    };
    if (rows == 1 && cols == 1) return EvalResult(at(rect.start.row, rect.start.col));
    // The limit counts the rectangle, not the cells the cache holds: 1000 x 1000 is still copied,
    // 1000 x 1001 is refused even if nearly all of it is empty.
    if (rows * cols > 1000000) return EvalResult::error(CellError::Ref);
    Array array;
    array.rows = rows;
    array.cols = cols;
    // Every element starts as an empty value, so the walk below only writes the cells that the
    // cache holds.
    array.data.resize(rows * cols);
    // The keys are ordered by row, then column, so the walk starts at the first cached cell of the
    // first row and stops at the first one past the last row. It passes whole rows, hence the
    // column test. With start row 1, start column 1 and two columns, cell (2, 1) lands at (2 - 1)
    // * 2 + 0 = 2.
    auto first = sheet->cells.lower_bound({rect.start.row, 0});
    for (auto it = first; it != sheet->cells.end() && it->first.first <= rect.end.row; ++it)
        if (it->first.second >= rect.start.col && it->first.second <= rect.end.col)
            array.data[(it->first.first - rect.start.row) * cols + (it->first.second - rect.start.col)] = it->second;
    return EvalResult(Value::array(std::move(array)));
}

}  // namespace

// A local sheet or sheet span yields areas that stay references; a linked workbook yields values
// at once, because an Area can only name a sheet of this workbook by its index.
EvalResult resolve_reference(EvalContext& context, const Reference& ref) {
    const RangeRef rect = reference_rect(ref);
    const Workbook& wb = context.host.workbook();
    if (ref.sheet.is<SheetLocal>()) return EvalResult::reference(Area::of(context.sheet, rect));
    if (const SheetSingle* one = ref.sheet.get_if<SheetSingle>()) {
        if (const auto external = split_external_sheet_name(one->name)) return external_values(wb, *external, rect);
        const std::optional<std::size_t> index = sheet_index_by_name(wb, one->name);
        if (!index) return EvalResult::error(CellError::Ref);
        return EvalResult::reference(Area::of(*index, rect));
    }
    const SheetSpan& span = ref.sheet.as<SheetSpan>();
    const std::optional<std::size_t> a = sheet_index_by_name(wb, span.first);
    const std::optional<std::size_t> b = sheet_index_by_name(wb, span.last);
    if (!a || !b) return EvalResult::error(CellError::Ref);
    AreaList areas;
    // The ends may be given in either tab order: indexes 4 and 2 give the areas of sheets 2, 3 and
    // 4. Both ends are included, so a span from a sheet to itself is one area.
    for (std::size_t s = std::min(*a, *b); s <= std::max(*a, *b); ++s) areas.push_back(Area::of(s, rect));
    return areas;
}

// The first kind of name that matches wins, so a LET variable hides a defined name, and a defined
// name hides a table spelled the same.
EvalResult eval_name(EvalContext& context, std::string_view name) {
    // The innermost binding is last, so walking backwards lets an inner variable shadow an outer
    // one of the same name. The comparison ignores ASCII case.
    for (auto it = context.scope.rbegin(); it != context.scope.rend(); ++it) {
        if (ascii_iequals(it->name, name)) return it->result;
    }
    const Workbook& wb = context.host.workbook();
    std::uint64_t lookup_sheet = context.sheet;
    // A sheet prefix only chooses where the defined name is looked up. An unknown sheet gives
    // #NAME? here, while resolve_reference answers #REF! for one.
    if (const std::size_t bang = name.find('!'); bang != std::string_view::npos) {
        std::string_view sheet_name = name.substr(0, bang);
        while (!sheet_name.empty() && sheet_name.front() == '\'') sheet_name.remove_prefix(1);
        while (!sheet_name.empty() && sheet_name.back() == '\'') sheet_name.remove_suffix(1);
        const std::optional<std::size_t> index = sheet_index_by_name(wb, sheet_name);
        if (!index) return EvalResult::error(CellError::Name);
        lookup_sheet = *index;
        name = name.substr(bang + 1);
    }
    // Clamped rather than just cast: an index of 2^32 would otherwise become 0 and find the names
    // of the first sheet.
    const std::uint32_t scope_sheet = static_cast<std::uint32_t>(std::min<std::uint64_t>(lookup_sheet, UINT32_MAX));
    if (const DefinedName* defined = find_defined_name(wb, name, scope_sheet)) {
        // A name holding a LAMBDA is the same function at every call of this
        // evaluation: made once, so that a recursion through the name costs
        // what the same recursion through LET costs.
        for (const auto& [known, lambda] : context.name_lambdas)
            if (known == defined) return lambda;
        ParseResult<Expr> parsed = parse_formula(defined->formula, false);
        Expr* parsed_tree = (parsed.ok() ? &parsed.value() : nullptr);
        if (parsed_tree == nullptr) return EvalResult::error(CellError::Name);
        Expr tree = std::move(*parsed_tree);
        // Relative references in a name are held as if written at row 0, column 0. Used from row
        // 4, column 2, a relative reference to row 1, column 0 becomes row 5, column 2.
        if (has_relative_refs(tree)) {
            tree = offset_relative_refs_wrapping(std::move(tree), static_cast<std::int32_t>(context.row),
                                                 static_cast<std::int32_t>(context.col));
        }
        // The name's formula sees no LET variable or parameter of the
        // formula that uses it.
        std::vector<Binding> caller_scope = std::move(context.scope);
        // A moved-from vector has no guaranteed contents, so it is emptied explicitly before the
        // name's formula runs.
        context.scope.clear();
        const std::uint64_t saved = context.sheet;
        // Unqualified references in a sheet-scoped name belong to that sheet, not to the sheet of
        // the formula using it. The sheet and the scope must both be put back before returning,
        // since the caller goes on evaluating with this same context.
        if (defined->scope) context.sheet = *defined->scope;
        EvalResult result = eval_expr(context, tree);
        context.sheet = saved;
        context.scope = std::move(caller_scope);
        // Only lambdas are remembered; a name with any other result is parsed and evaluated again
        // at each use.
        if (result.is_lambda()) context.name_lambdas.emplace_back(defined, result.lambda());
        return result;
    }
    if (const auto table = find_table_by_name(wb, name)) {
        const Table& t = wb.sheet(table->first).tables[table->second];
        const std::uint32_t first = t.range.start.row + (t.header_row ? 1 : 0);
        // Signed, so that a totals row at row 0 gives -1 instead of wrapping. Rows 0 to 9 with a
        // header and a totals row leave 1 to 8; a table with no data rows fails the test below.
        const std::int64_t last = std::int64_t{t.range.end.row} - (t.totals_row ? 1 : 0);
        if (first > last) return EvalResult::error(CellError::Name);
        return EvalResult::reference(Area{table->first, first, t.range.start.col, static_cast<std::uint32_t>(last),
                                          t.range.end.col});
    }
    return EvalResult::error(CellError::Name);
}

// Rows and columns are worked out independently and joined into one area at the end, so the result
// is always a single rectangle.
EvalResult eval_struct_ref(EvalContext& context, const StructuredRef& ref) {
    const Workbook& wb = context.host.workbook();
    const Table* table = nullptr;
    std::uint64_t sheet = context.sheet;
    if (!ref.table.empty()) {
        if (const auto found = find_table_by_name(wb, ref.table)) {
            sheet = found->first;
            table = &wb.sheet(found->first).tables[found->second];
        }
    } else if (sheet_exists(context, sheet)) {
        // Without a table name the reference means the table around the formula cell; outside any
        // table it ends as #REF!.
        table = find_table_at(wb.sheet(sheet), context.row, context.col);
    }
    if (table == nullptr) return EvalResult::error(CellError::Ref);
    const std::int64_t f = table->range.start.row, l = table->range.end.row;
    const std::int64_t d1 = f + (table->header_row ? 1 : 0), d2 = l - (table->totals_row ? 1 : 0);
    const bool has_data = d1 <= d2;
    auto has = [&](TableItem item) { return std::find(ref.items.begin(), ref.items.end(), item) != ref.items.end(); };
    std::int64_t r1 = 0, r2 = 0;
    if (ref.items.empty() || (ref.items.size() == 1 && ref.items[0] == TableItem::Data)) {
        if (!has_data) return EvalResult::error(CellError::Ref);
        r1 = d1, r2 = d2;
    } else if (has(TableItem::ThisRow)) {
        // Checked against the table's full height, header and totals rows included. This item
        // takes precedence over any others listed with it.
        if (context.row < f || context.row > l) return EvalResult::error(CellError::Value);
        r1 = r2 = context.row;
    } else if (has(TableItem::All)) {
        r1 = f, r2 = l;
    } else {
        // The bounds start inverted, so the first add sets both and later ones widen them. With
        // the header at row 2 and data in rows 3 to 8, Headers with Data gives 2 to 8.
        std::int64_t lo = INT64_MAX, hi = INT64_MIN;
        auto add = [&](std::int64_t a, std::int64_t b) { lo = std::min(lo, a), hi = std::max(hi, b); };
        if (has(TableItem::Headers)) {
            if (!table->header_row) return EvalResult::error(CellError::Ref);
            add(f, f);
        }
        // Missing data rows are not an error when another item supplies rows: Headers with Data on
        // such a table gives the header row alone. If nothing was added, lo stays above hi and the
        // test below answers #REF!.
        if (has(TableItem::Data) && has_data) add(d1, d2);
        if (has(TableItem::Totals)) {
            if (!table->totals_row) return EvalResult::error(CellError::Ref);
            add(l, l);
        }
        if (lo > hi) return EvalResult::error(CellError::Ref);
        r1 = lo, r2 = hi;
    }
    std::uint32_t c1 = table->range.start.col, c2 = table->range.end.col;
    if (ref.first_column) {
        const std::optional<std::size_t> a = table->column_index_by_name(*ref.first_column);
        if (!a) return EvalResult::error(CellError::Ref);
        std::size_t b = *a;
        if (ref.last_column) {
            const std::optional<std::size_t> last = table->column_index_by_name(*ref.last_column);
            if (!last) return EvalResult::error(CellError::Ref);
            b = *last;
        }
        const std::uint32_t start = table->range.start.col;
        // Column indexes count from the table's left edge and may come in either order: indexes 3
        // and 1 in a table starting at sheet column 5 give columns 6 to 8.
        c1 = start + static_cast<std::uint32_t>(std::min(*a, b));
        c2 = start + static_cast<std::uint32_t>(std::max(*a, b));
    }
    return EvalResult::reference(
        Area{sheet, static_cast<std::uint32_t>(r1), c1, static_cast<std::uint32_t>(r2), c2});
}

// ---- dereferencing ---------------------------------------------------------------------

Area clip_to_used_extent(EvalContext& context, const Area& area) {
    // Only the bottom and right edges move; the top-left corner stays, so offsets counted from it
    // hold for the cut area too.
    if (!sheet_exists(context, area.sheet)) return area;
    Area out = area;
    if (const std::optional<RangeRef> used = context.host.used_extent(area.sheet)) {
        // The clamp keeps at least one row and one column. With used cells ending at row 99, rows
        // 0 to 5000 become 0 to 99, while an area starting at row 200 shrinks to row 200 alone.
        out.row2 = std::clamp(used->end.row, area.row1, area.row2);
        out.col2 = std::clamp(used->end.col, area.col1, area.col2);
    } else {
        out.row2 = area.row1;
        out.col2 = area.col1;
    }
    return out;
}

// Uses the same threshold as read_area_value, so the count matches what that read leaves out.
// 100,000 cells of one column from row 0, with used cells ending at row 39, give 99,960.
std::uint64_t cells_cut_from_area(EvalContext& context, const Area& area) {
    if (area.is_cell() || area.cells() <= kAreaReadThreshold) return 0;
    return area.cells() - clip_to_used_extent(context, area).cells();
}

Value read_area_value(EvalContext& context, const Area& area, KeptCharge kept_charge) {
    if (area.is_cell()) return context.host.cell_value(area.sheet, area.row1, area.col1);
    const Area cut = area.cells() > kAreaReadThreshold ? clip_to_used_extent(context, area) : area;
    // Tested after the cut, so a reference to whole columns is accepted as long as the used part
    // is small enough.
    if (cut.cells() > kMaxAreaCells) return Value::error(CellError::Num);
    const bool keepable = cut.cells() >= kKeptAreaCells;
    if (keepable)
        if (std::optional<Value> kept = context.host.kept_area(area.sheet, area.rect())) {
            // A kept array costs nothing to hand over: the walk of it is the
            // work, charged by the call it is an argument of once it has run.
            if (kept_charge == KeptCharge::ByCall && kept->is_array()) {
                context.kept_reads.emplace_back(&kept->as_array(), cut.cells());
                return std::move(*kept);
            }
            // Reached when the caller does not defer the charge, or when the kept value is no
            // array: the cells are then paid for as if they had been read.
            if (!charge_steps(context, cut.cells())) return Value::error(CellError::Calc);
            return std::move(*kept);
        }
    // Charged before the host is asked, so an evaluation that is out of budget does not start the
    // read.
    if (!charge_steps(context, cut.cells())) return Value::error(CellError::Calc);
    std::vector<Value> values = context.host.read_area(cut.sheet, cut.rect());
    // The array takes its shape from the cut area, so a host answer of another length could not be
    // laid out in rows and columns.
    if (values.size() != cut.cells()) return Value::error(CellError::Value);
    Array out{cut.rows(), cut.cols(), std::move(values)};
    // The cells cut off are empty: the array keeps the area's size, so that
    // operators and the arguments of one call line it up with areas of the
    // same size whose sheets' cells end elsewhere.
    if (cut.cells() != area.cells()) out.tail = ArrayTail{area.rows(), area.cols(), Value()};
    Value read = Value::array(std::move(out));
    // Kept under the uncut area, the same key the lookup above uses, and with the tail already
    // set, so a later read gets the full size as well.
    if (keepable) context.host.keep_area(area.sheet, area.rect(), read);
    return read;
}

Value deref_result(EvalContext& context, const EvalResult& result) {
    if (result.is_value()) return result.value();
    if (result.is_lambda()) return Value::error(CellError::Calc);
    // Several areas, as from a sheet span, have no single value and give #VALUE!.
    if (result.areas().size() != 1) {
        // An array of references read as one value is its first element's.
        if (result.is_reference_array()) return read_area_value(context, result.areas()[0]);
        return Value::error(CellError::Value);
    }
    return read_area_value(context, result.areas()[0]);
}

// ---- trimming ----------------------------------------------------------------------------

namespace {

// Zero-based offsets inside the grid, both ends included; they are not sheet positions until
// trim_result adds the area's corner.
struct Bounds {
    std::uint64_t r1, c1, r2, c2;
};

// The non-empty span of a rows x cols grid under the flags; none when every
// value is Empty.
std::optional<Bounds> trimmed_bounds(const std::vector<Value>& values, std::uint64_t rows, std::uint64_t cols,
                                     TrimFlags flags) {
    std::uint64_t r1 = UINT64_MAX, c1 = UINT64_MAX, r2 = 0, c2 = 0;
    for (std::uint64_t r = 0; r < rows; ++r) {
        for (std::uint64_t c = 0; c < cols; ++c) {
            const std::uint64_t i = r * cols + c;
            // Positions beyond the stored values count as empty, so a grid with fewer values than
            // rows x cols is never read out of bounds.
            if (i >= values.size() || values[i].is_empty()) continue;
            r1 = std::min(r1, r), c1 = std::min(c1, c), r2 = std::max(r2, r), c2 = std::max(c2, c);
        }
    }
    // All four bounds are set together, so testing one is enough to know that nothing was found.
    if (r1 == UINT64_MAX) return std::nullopt;
    // An edge whose flag is off stays at the grid's own edge. In a 5 x 4 grid with values at (1,
    // 2) and (3, 2), trimming rows only gives rows 1 to 3 and columns 0 to 3.
    return Bounds{flags.rows_leading ? r1 : 0, flags.cols_leading ? c1 : 0, flags.rows_trailing ? r2 : rows - 1,
                  flags.cols_trailing ? c2 : cols - 1};
}

}  // namespace

// A reference is trimmed to a smaller reference, so functions that need one still accept it; an
// array is copied into a smaller array. When the flags ask for trimming and nothing but empty
// values is found, the answer is #CALC!.
EvalResult trim_result(EvalContext& context, const EvalResult& result, TrimFlags flags) {
    const bool any = flags.rows_leading || flags.rows_trailing || flags.cols_leading || flags.cols_trailing;
    if (result.is_lambda()) return EvalResult::error(CellError::Value);
    if (result.is_reference()) {
        if (result.areas().size() != 1) return EvalResult::error(CellError::Value);
        if (!any) return result;
        // Cut whatever its size, since cells beyond the used extent are empty and cannot move the
        // trimmed bounds.
        const Area cut = clip_to_used_extent(context, result.areas()[0]);
        if (cut.cells() > kMaxAreaCells) return EvalResult::error(CellError::Num);
        const std::vector<Value> values = context.host.read_area(cut.sheet, cut.rect());
        const std::optional<Bounds> b = trimmed_bounds(values, cut.rows(), cut.cols(), flags);
        if (!b) return EvalResult::error(CellError::Calc);
        // Offsets become sheet positions here: bounds of rows 2 to 5 in an area starting at row 10
        // give rows 12 to 15.
        return EvalResult::reference(Area{cut.sheet, static_cast<std::uint32_t>(cut.row1 + b->r1),
                                          static_cast<std::uint32_t>(cut.col1 + b->c1),
                                          static_cast<std::uint32_t>(cut.row1 + b->r2),
                                          static_cast<std::uint32_t>(cut.col1 + b->c2)});
    }
    const Value& v = result.value();
    if (v.is_error()) return result;
    if (v.is_empty()) return any ? EvalResult::error(CellError::Calc) : result;
    // A single non-empty value has no empty edge to remove, so it passes unchanged like an
    // untrimmed array.
    if (!v.is_array() || !any) return result;
    const Array& a = v.as_array();
    const std::optional<Bounds> b = trimmed_bounds(a.data, a.rows, a.cols, flags);
    if (!b) return EvalResult::error(CellError::Calc);
    // Both bounds are inclusive, hence the + 1. The loops below must append row by row to fill
    // exactly this shape.
    Array out{b->r2 - b->r1 + 1, b->c2 - b->c1 + 1, {}};
    for (std::uint64_t r = b->r1; r <= b->r2; ++r) {
        for (std::uint64_t c = b->c1; c <= b->c2; ++c) out.data.push_back(array_get_broadcast(a, r, c));
    }
    return Value::array(std::move(out));
}

}  // namespace kg::sheet
