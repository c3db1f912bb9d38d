// References following inserted and deleted lines and cells and moved ranges.
#include <algorithm>
#include <limits>

#include "components/core/value.h"
#include "components/engine/rewrite/edit_shift.h"
#include "components/engine/rewrite/reference_rewrites.h"

namespace kg::sheet {

// Takes the inclusive interval lo..hi, with lo <= hi, through an edit of `count` lines at `at`,
// and gives the new interval or none when nothing of it is left. `limit` is the number of lines on
// the axis and counts for inserts only. Inserting 2 lines at 5 turns 3..7 into 3..9 and 5..7 into
// 7..9.
std::optional<std::pair<std::uint32_t, std::uint32_t>> shift_interval(std::uint32_t lo, std::uint32_t hi,
                                                                      std::uint32_t at, std::uint32_t count,
                                                                      bool insert, std::uint32_t limit) {
    if (insert) {
        // The sums are made in 64 bits so that a large count cannot wrap round to a small line
        // number.
        const std::uint64_t lo2 = lo < at ? lo : std::uint64_t{lo} + count;
        std::uint64_t hi2 = hi < at ? hi : std::uint64_t{hi} + count;
        // Only the end is clipped to the last line. With limit 10, inserting 3 at 2 turns 4..8
        // into 7..11 and then 7..9, while 8..9 becomes 11..9, which is empty and so gives none.
        hi2 = std::min<std::uint64_t>(hi2, limit == 0 ? 0 : limit - 1);
        if (hi2 < lo2) return std::nullopt;  // pushed off the sheet whole
        return std::pair{static_cast<std::uint32_t>(lo2), static_cast<std::uint32_t>(hi2)};
    }
    // `end` is the first line after the deleted block, so the block is at..end-1.
    const std::uint64_t end = std::min<std::uint64_t>(std::uint64_t{at} + count, std::numeric_limits<std::uint32_t>::max());
    if (lo >= at && hi < end) return std::nullopt;  // every line deleted
    // An end inside the deleted block snaps to the nearest surviving side: the start to the line
    // that takes the place of `at`, the end to the line before it. Deleting 3 lines at 4 (end 7)
    // turns 5..9 into 4..6 and 2..5 into 2..3.
    const std::uint64_t lo2 = lo < at ? lo : lo < end ? at : lo - count;
    const std::uint64_t hi2 = hi < at ? hi : hi < end ? (at == 0 ? 0 : at - 1) : hi - count;
    return std::pair{static_cast<std::uint32_t>(lo2), static_cast<std::uint32_t>(std::max(hi2, lo2))};
}

namespace {

// This is a count of lines, one past the last valid index, which is why a position equal to it is
// already off the sheet.
std::uint32_t axis_limit(EditAxis axis) { return axis == EditAxis::Rows ? kSheetRows : kSheetCols; }

// Moves a reference's area through inserted or deleted lines in place;
// false when the edit deletes it or pushes it off the sheet (the area is
// then not to be used).
bool shift_area_lines(RefArea& area, std::uint32_t at, std::uint32_t count, EditAxis axis, bool insert) {
    const std::uint32_t limit = axis_limit(axis);
    const bool rows = axis == EditAxis::Rows;
    // A single cell cannot shrink as a range does: it stays, moves whole or is lost. Inserting 2
    // rows at 5 leaves row 4 alone and takes row 5 to 7.
    if (auto* c = std::get_if<CellAddr>(&area)) {
        std::uint32_t& v = rows ? c->row : c->col;
        if (v < at) return true;
        if (insert) {
            const std::uint64_t moved = std::uint64_t{v} + count;
            if (moved >= limit) return false;
            v = static_cast<std::uint32_t>(moved);
        } else {
            // A position inside the deleted block is gone. Past this test v is at least at +
            // count, so the subtraction cannot go below `at`.
            if (std::uint64_t{v} < std::uint64_t{at} + count) return false;
            v -= count;
        }
        return true;
    }
    // The two ends may come in either order, while shift_interval needs the smaller first. The
    // result is written back smaller end first, and the ends are left untouched when the interval
    // is lost.
    auto whole = [&](std::uint32_t& first, std::uint32_t& last) {
        const auto moved = shift_interval(std::min(first, last), std::max(first, last), at, count, insert, limit);
        if (!moved) return false;
        first = moved->first;
        last = moved->second;
        return true;
    };
    if (auto* r = std::get_if<AreaRange>(&area)) return rows ? whole(r->start.row, r->end.row) : whole(r->start.col, r->end.col);
    // Whole rows have no column bounds to move, so a column edit leaves them as they are and still
    // counts as success. The same holds for whole columns under a row edit.
    if (auto* r = std::get_if<AreaRows>(&area)) return rows ? whole(r->first, r->last) : true;
    if (auto* c = std::get_if<AreaCols>(&area)) return rows ? true : whole(c->first, c->last);
    return true;
}

// Works on a copy, so the caller's reference survives even when the answer is none, which means
// that the edit destroyed it.
std::optional<Reference> shift_lines(const Reference& ref, std::uint32_t at, std::uint32_t count, EditAxis axis,
                                     bool insert) {
    Reference out = ref;
    if (!shift_area_lines(out.area, at, count, axis, insert)) return std::nullopt;
    return out;
}

// Writes v only when the new position is on the sheet. The signed 64-bit sum lets a move up or
// left show as negative: 2 with delta -3 gives -1 and is refused.
bool move_coord(std::uint32_t& v, std::int64_t delta, std::uint32_t limit) {
    const std::int64_t moved = std::int64_t{v} + delta;
    if (moved < 0 || moved >= limit) return false;
    v = static_cast<std::uint32_t>(moved);
    return true;
}

// A reference follows the move only when it lies wholly inside the source; one that merely
// overlaps it is returned unchanged. Moving B2:C4 to E10 gives offsets of 8 rows and 3 columns, so
// B3 becomes E11. None means that a moved end would leave the sheet.
std::optional<Reference> move_range(const Reference& ref, const RangeRef& source, CellRef dest) {
    if (!RangeRef::contains_range(source, reference_rect(ref))) return ref;
    const std::int64_t dr = std::int64_t{dest.row} - source.start.row;
    const std::int64_t dc = std::int64_t{dest.col} - source.start.col;
    Reference out = ref;
    bool ok = true;
    // `ok` carries over from one corner to the next, so a failure stops further moves. The
    // half-moved copy is then dropped by the test on `ok` below.
    auto cell = [&](CellAddr& c) { ok = ok && move_coord(c.row, dr, kSheetRows) && move_coord(c.col, dc, kSheetCols); };
    if (auto* c = std::get_if<CellAddr>(&out.area)) cell(*c);
    else if (auto* r = std::get_if<AreaRange>(&out.area)) { cell(r->start); cell(r->end); }
    else if (auto* r = std::get_if<AreaRows>(&out.area))
        ok = move_coord(r->first, dr, kSheetRows) && move_coord(r->last, dr, kSheetRows);
    else if (auto* c = std::get_if<AreaCols>(&out.area))
        ok = move_coord(c->first, dc, kSheetCols) && move_coord(c->last, dc, kSheetCols);
    if (!ok) return std::nullopt;
    return out;
}

// Shifting cells acts like inserting or deleting lines, but only within the band that the range
// spans across the axis. A reference reaching outside that band stays as it is, since just part of
// it would move. Inserting over B2:C4 along columns takes D3 to F3, and leaves D3:D6 alone because
// row 6 is outside rows 2 to 4.
std::optional<Reference> shift_cells(const Reference& ref, const RangeRef& range, EditAxis axis, bool insert) {
    const RangeRef rect = reference_rect(ref);
    if (axis == EditAxis::Cols) {
        if (!(range.start.row <= rect.start.row && rect.end.row <= range.end.row)) return ref;
        return shift_lines(ref, range.start.col, range.end.col - range.start.col + 1, EditAxis::Cols, insert);
    }
    if (!(range.start.col <= rect.start.col && rect.end.col <= range.end.col)) return ref;
    return shift_lines(ref, range.start.row, range.end.row - range.start.row + 1, EditAxis::Rows, insert);
}

}  // namespace

// Works out where one reference lands under any kind of edit, with none for a reference that is
// lost. It does not check that the reference points into the edited sheet; EditShifter does so
// before calling.
std::optional<Reference> shift_reference_area(const Reference& ref, const StructuralEdit& edit) {
    struct Visitor {
        const Reference& ref;
        std::optional<Reference> operator()(const InsertLines& e) const { return shift_lines(ref, e.at, e.count, e.axis, true); }
        std::optional<Reference> operator()(const DeleteLines& e) const { return shift_lines(ref, e.at, e.count, e.axis, false); }
        std::optional<Reference> operator()(const MoveRange& e) const { return move_range(ref, e.source, e.dest); }
        std::optional<Reference> operator()(const InsertCells& e) const { return shift_cells(ref, e.range, e.axis, true); }
        std::optional<Reference> operator()(const DeleteCells& e) const { return shift_cells(ref, e.range, e.axis, false); }
        std::optional<Reference> operator()(const MoveRangeToSheet& e) const {
            // The containment test is repeated here because move_range also returns a reference
            // outside the source, unchanged, and that one must not be given the new sheet.
            if (!RangeRef::contains_range(e.source, reference_rect(ref))) return ref;
            auto moved = move_range(ref, e.source, e.dest);
            // The sheet is written out even for a reference that had none, because the cells now
            // live on the destination sheet.
            if (moved) moved->sheet = SheetSingle{e.sheet};
            return moved;
        }
    };
    return std::visit(Visitor{ref}, edit);
}

namespace {

// A reference without a sheet belongs to the sheet of its formula, so the host decides. A named
// sheet is compared without regard to ASCII case. Every other sheet form answers false, and such
// references are left alone by the edit.
bool refers_into_edited(const Reference& ref, bool host_is_edited, std::string_view edited_sheet) {
    if (std::holds_alternative<SheetLocal>(ref.sheet)) return host_is_edited;
    return std::holds_alternative<SheetSingle>(ref.sheet) &&
           ascii_iequals(std::get<SheetSingle>(ref.sheet).name, edited_sheet);
}

// Calls fn on every child node of `e` (array elements, operands, arguments,
// a call's callee); stops and answers true once fn does.
template <class Node, class Fn>
bool any_child(Node& e, Fn&& fn) {
    // Node is deduced as const or mutable, so the same walk serves the read-only check in `moves`
    // and the rewriting in `shift`.
    switch (e.kind()) {
        case ExprKind::ArrayConst:
            for (auto& row : e.template as<ExprArray>().rows) {
                for (auto& x : row) {
                    if (fn(x)) return true;
                }
            }
            return false;
        case ExprKind::Unary: return fn(*e.template as<ExprUnary>().operand);
        case ExprKind::Paren: return fn(*e.template as<ExprParen>().inner);
        case ExprKind::Binary: return fn(*e.template as<ExprBinary>().left) || fn(*e.template as<ExprBinary>().right);
        case ExprKind::Func:
            for (auto& a : e.template as<ExprFunc>().args) {
                if (fn(a)) return true;
            }
            return false;
        case ExprKind::Call:
            if (fn(*e.template as<ExprCall>().callee)) return true;
            for (auto& a : e.template as<ExprCall>().args) {
                if (fn(a)) return true;
            }
            return false;
        default: return false;
    }
}

// Applies one edit to a whole expression tree in three ways: `moves` asks whether anything would
// change, `shift` makes the change, and `shifts_to` compares against a tree already changed. The
// three must agree on which references are touched and on a lost one becoming a Ref error. The
// edit and the sheet name are borrowed and must outlive the object.
struct EditShifter {
    bool host_is_edited;
    std::string_view edited_sheet;
    // Must stay declared before the two pointers below, whose initializers read it.
    const StructuralEdit& edit;
    // Inserted or deleted lines move a reference's area alone: it is moved
    // in place, the sheet part not copied.
    const InsertLines* inserted = std::get_if<InsertLines>(&edit);
    // The edit holds one alternative at a time, so at most one of the two pointers is set; both
    // are null for moves and cell shifts.
    const DeleteLines* deleted = std::get_if<DeleteLines>(&edit);

    // Call only when one of the pointers is set: without `inserted`, `deleted` is dereferenced
    // unchecked.
    bool shift_lines_area(RefArea& area) const {
        return inserted != nullptr ? shift_area_lines(area, inserted->at, inserted->count, inserted->axis, true)
                                   : shift_area_lines(area, deleted->at, deleted->count, deleted->axis, false);
    }

    // Recursion depth follows the tree depth, which the parser bounds.
    bool moves(const Expr& e) const {
        if (const auto* ref = e.get_if<Reference>()) {
            if (!refers_into_edited(*ref, host_is_edited, edited_sheet)) return false;
            if (inserted != nullptr || deleted != nullptr) {
                // The shift works in place, so it gets a copy of the area. A lost reference counts
                // as moved too, since it will turn into an error.
                RefArea area = ref->area;
                return !shift_lines_area(area) || !(area == ref->area);
            }
            const std::optional<Reference> moved = shift_reference_area(*ref, edit);
            return !moved || !(*moved == *ref);
        }
        return any_child(e, [&](const Expr& child) { return moves(child); });
    }

    // Tells whether shifting `e` would give exactly `to`, walking both trees side by side so that
    // no shifted tree has to be built.
    bool shifts_to(const Expr& e, const Expr& to) const {
        if (const auto* ref = e.get_if<Reference>()) {
            if (!refers_into_edited(*ref, host_is_edited, edited_sheet)) return e == to;
            if (inserted != nullptr || deleted != nullptr) {
                RefArea area = ref->area;
                if (!shift_lines_area(area)) return to == Expr::error(CellError::Ref);
                const auto* other = to.get_if<Reference>();
                // A line edit never alters the sheet part, so that must match as it stands.
                return other != nullptr && other->area == area && other->sheet == ref->sheet;
            }
            const std::optional<Reference> moved = shift_reference_area(*ref, edit);
            if (!moved) return to == Expr::error(CellError::Ref);
            const auto* other = to.get_if<Reference>();
            return other != nullptr && *other == *moved;
        }
        // The kinds are compared only after the reference case, because a lost reference rightly
        // pairs with a node of another kind, the error.
        if (e.kind() != to.kind()) return false;
        switch (e.kind()) {
            case ExprKind::ArrayConst: {
                const auto& a = e.as<ExprArray>().rows;
                const auto& b = to.as<ExprArray>().rows;
                if (a.size() != b.size()) return false;
                for (std::size_t r = 0; r < a.size(); ++r) {
                    // Rows may differ in length, so each pair is checked before it is indexed
                    // together.
                    if (a[r].size() != b[r].size()) return false;
                    for (std::size_t c = 0; c < a[r].size(); ++c) {
                        if (!shifts_to(a[r][c], b[r][c])) return false;
                    }
                }
                return true;
            }
            case ExprKind::Unary:
                return e.as<ExprUnary>().op == to.as<ExprUnary>().op &&
                       shifts_to(*e.as<ExprUnary>().operand, *to.as<ExprUnary>().operand);
            case ExprKind::Paren: return shifts_to(*e.as<ExprParen>().inner, *to.as<ExprParen>().inner);
            case ExprKind::Binary: {
                const ExprBinary& a = e.as<ExprBinary>();
                const ExprBinary& b = to.as<ExprBinary>();
                return a.op == b.op && shifts_to(*a.left, *b.left) && shifts_to(*a.right, *b.right);
            }
            case ExprKind::Func: {
                const ExprFunc& a = e.as<ExprFunc>();
                const ExprFunc& b = to.as<ExprFunc>();
                if (a.name != b.name || a.args.size() != b.args.size()) return false;
                for (std::size_t i = 0; i < a.args.size(); ++i) {
                    if (!shifts_to(a.args[i], b.args[i])) return false;
                }
                return true;
            }
            case ExprKind::Call: {
                const ExprCall& a = e.as<ExprCall>();
                const ExprCall& b = to.as<ExprCall>();
                if (a.args.size() != b.args.size() || !shifts_to(*a.callee, *b.callee)) return false;
                for (std::size_t i = 0; i < a.args.size(); ++i) {
                    if (!shifts_to(a.args[i], b.args[i])) return false;
                }
                return true;
            }
            default: return e == to;  // no children, no references
        }
    }

    // Rewrites the tree in place, touching only references into the edited sheet; all other nodes
    // keep their content.
    void shift(Expr& e) const {
        if (auto* ref = std::get_if<Reference>(&e.node)) {
            if (!refers_into_edited(*ref, host_is_edited, edited_sheet)) return;
            if (inserted != nullptr || deleted != nullptr) {
                // Assigning to `e` destroys the Reference that `ref` points to, so `ref` must not
                // be used after this.
                if (!shift_lines_area(ref->area)) e = Expr::error(CellError::Ref);
                return;
            }
            std::optional<Reference> moved = shift_reference_area(*ref, edit);
            if (moved) *ref = std::move(*moved);
            else e = Expr::error(CellError::Ref);
            return;
        }
        // The callback answers false each time, so the walk does not stop early and every child is
        // shifted.
        any_child(e, [&](Expr& child) {
            shift(child);
            return false;
        });
    }
};

}  // namespace

bool edit_moves_refs(const Expr& expr, std::string_view host_sheet, std::string_view edited_sheet,
                     const StructuralEdit& edit) {
    return SheetEditShift(host_sheet, edited_sheet, edit).moves(expr);
}

// Takes the tree by value: a caller that still needs the old one passes a copy, others can move
// theirs in.
Expr shift_refs_for_edit(Expr expr, std::string_view host_sheet, std::string_view edited_sheet,
                         const StructuralEdit& edit) {
    SheetEditShift(host_sheet, edited_sheet, edit).shift(expr);
    return expr;
}

// The host sheet is compared with the edited one once, here, so one object can serve many formulas
// of the same host sheet.
SheetEditShift::SheetEditShift(std::string_view host_sheet, std::string_view edited_sheet, const StructuralEdit& edit)
    : host_is_edited_(ascii_iequals(host_sheet, edited_sheet)), edited_sheet_(edited_sheet), edit_(edit) {}

bool SheetEditShift::moves(const Expr& expr) const { return EditShifter{host_is_edited_, edited_sheet_, edit_}.moves(expr); }

void SheetEditShift::shift(Expr& expr) const { EditShifter{host_is_edited_, edited_sheet_, edit_}.shift(expr); }

bool SheetEditShift::shifts_to(const Expr& expr, const Expr& shifted) const {
    return EditShifter{host_is_edited_, edited_sheet_, edit_}.shifts_to(expr, shifted);
}

}  // namespace kg::sheet
