// References following inserted and deleted lines and cells and moved ranges.
#include <algorithm>
#include <limits>
#include <optional>

#include "components/core/value.h"
#include "components/model/rewrite/edit_shift.h"
#include "components/model/rewrite/reference_rewrites.h"

namespace kg::sheet {

std::optional<std::pair<std::uint32_t, std::uint32_t>> shift_interval(std::uint32_t lo, std::uint32_t hi,
                                                                      std::uint32_t at, std::uint32_t count,
                                                                      bool insert, std::uint32_t limit) {
    if (insert) {
        const std::uint64_t lo2 = lo < at ? lo : std::uint64_t{lo} + count;
        std::uint64_t hi2 = hi < at ? hi : std::uint64_t{hi} + count;
        hi2 = std::min<std::uint64_t>(hi2, limit == 0 ? 0 : limit - 1);
        if (hi2 < lo2) return std::nullopt;  // pushed off the sheet whole
        return std::pair{static_cast<std::uint32_t>(lo2), static_cast<std::uint32_t>(hi2)};
    }
    const std::uint64_t end = std::min<std::uint64_t>(std::uint64_t{at} + count, std::numeric_limits<std::uint32_t>::max());
    if (lo >= at && hi < end) return std::nullopt;  // every line deleted
    const std::uint64_t lo2 = lo < at ? lo : lo < end ? at : lo - count;
    const std::uint64_t hi2 = hi < at ? hi : hi < end ? (at == 0 ? 0 : at - 1) : hi - count;
    return std::pair{static_cast<std::uint32_t>(lo2), static_cast<std::uint32_t>(std::max(hi2, lo2))};
}

namespace {

std::uint32_t axis_limit(EditAxis axis) { return axis == EditAxis::Rows ? kSheetRows : kSheetCols; }

// Moves a reference's area through inserted or deleted lines in place;
// false when the edit deletes it or pushes it off the sheet (the area is
// then not to be used).
bool shift_area_lines(RefArea& area, std::uint32_t at, std::uint32_t count, EditAxis axis, bool insert) {
    const std::uint32_t limit = axis_limit(axis);
    const bool rows = axis == EditAxis::Rows;
    if (auto* c = std::get_if<CellAddr>(&area)) {
        std::uint32_t& v = rows ? c->row : c->col;
        if (v < at) return true;
        if (insert) {
            const std::uint64_t moved = std::uint64_t{v} + count;
            if (moved >= limit) return false;
            v = static_cast<std::uint32_t>(moved);
        } else {
            if (std::uint64_t{v} < std::uint64_t{at} + count) return false;
            v -= count;
        }
        return true;
    }
    auto whole = [&](std::uint32_t& first, std::uint32_t& last) {
        const auto moved = shift_interval(std::min(first, last), std::max(first, last), at, count, insert, limit);
        if (!moved) return false;
        first = moved->first;
        last = moved->second;
        return true;
    };
    if (auto* r = std::get_if<AreaRange>(&area)) return rows ? whole(r->start.row, r->end.row) : whole(r->start.col, r->end.col);
    if (auto* r = std::get_if<AreaRows>(&area)) return rows ? whole(r->first, r->last) : true;
    if (auto* c = std::get_if<AreaCols>(&area)) return rows ? true : whole(c->first, c->last);
    return true;
}

std::optional<Reference> shift_lines(const Reference& ref, std::uint32_t at, std::uint32_t count, EditAxis axis,
                                     bool insert) {
    Reference out = ref;
    if (!shift_area_lines(out.area, at, count, axis, insert)) return std::nullopt;
    return out;
}

bool move_coord(std::uint32_t& v, std::int64_t delta, std::uint32_t limit) {
    const std::int64_t moved = std::int64_t{v} + delta;
    if (moved < 0 || moved >= limit) return false;
    v = static_cast<std::uint32_t>(moved);
    return true;
}

std::optional<Reference> move_range(const Reference& ref, const RangeRef& source, CellRef dest) {
    if (!RangeRef::contains_range(source, reference_rect(ref))) return ref;
    const std::int64_t dr = std::int64_t{dest.row} - source.start.row;
    const std::int64_t dc = std::int64_t{dest.col} - source.start.col;
    Reference out = ref;
    bool ok = true;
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

std::optional<Reference> shift_reference_area(const Reference& ref, const StructuralEdit& edit) {
    struct Visitor {
        const Reference& ref;
        std::optional<Reference> operator()(const InsertLines& e) const { return shift_lines(ref, e.at, e.count, e.axis, true); }
        std::optional<Reference> operator()(const DeleteLines& e) const { return shift_lines(ref, e.at, e.count, e.axis, false); }
        std::optional<Reference> operator()(const MoveRange& e) const { return move_range(ref, e.source, e.dest); }
        std::optional<Reference> operator()(const InsertCells& e) const { return shift_cells(ref, e.range, e.axis, true); }
        std::optional<Reference> operator()(const DeleteCells& e) const { return shift_cells(ref, e.range, e.axis, false); }
        std::optional<Reference> operator()(const MoveRangeToSheet& e) const {
            if (!RangeRef::contains_range(e.source, reference_rect(ref))) return ref;
            auto moved = move_range(ref, e.source, e.dest);
            if (moved) moved->sheet = SheetSingle{e.sheet};
            return moved;
        }
    };
    return std::visit(Visitor{ref}, edit);
}

namespace {

bool refers_into_edited(const Reference& ref, bool host_is_edited, std::string_view edited_sheet) {
    if (ref.sheet.is<SheetLocal>()) return host_is_edited;
    const SheetSingle* one = ref.sheet.get_if<SheetSingle>();
    return one != nullptr && ascii_iequals(one->name, edited_sheet);
}

// Two areas equal; two single cells compared directly.
bool same_area(const RefArea& a, const RefArea& b) {
    const auto* x = std::get_if<CellAddr>(&a);
    const auto* y = std::get_if<CellAddr>(&b);
    if (x != nullptr && y != nullptr) return *x == *y;
    return a == b;
}

// Two childless nodes equal; numbers (the common leaf) compared directly.
bool same_leaf(const Expr& a, const Expr& b) {
    const double* x = a.get_if<double>();
    const double* y = b.get_if<double>();
    if (x != nullptr && y != nullptr) return *x == *y;
    return a == b;
}

// Walks the children of `e` (array elements, operands, arguments, a call's
// callee) in order, calling fn(child, pair) on each; `pair` is the matching
// child of `to`, or null when no second tree is given. With a second tree,
// its node must be of e's kind, and a node that differs from e's in its own
// parts (an operator, a name, a count of children) answers false at once.
// Stops and answers false once fn does. The one walk shift, moves and
// moved share, so the three cannot disagree on which children a node has.
template <class Node, class Fn>
bool all_children(Node& e, const Expr* to, Fn&& fn) {
    switch (e.kind()) {
        case ExprKind::ArrayConst: {
            auto& rows = e.template as<ExprArray>().rows;
            const auto* other = to != nullptr ? &to->as<ExprArray>().rows : nullptr;
            if (other != nullptr && other->size() != rows.size()) return false;
            for (std::size_t r = 0; r < rows.size(); ++r) {
                if (other != nullptr && (*other)[r].size() != rows[r].size()) return false;
                for (std::size_t c = 0; c < rows[r].size(); ++c) {
                    if (!fn(rows[r][c], other != nullptr ? &(*other)[r][c] : nullptr)) return false;
                }
            }
            return true;
        }
        case ExprKind::Unary: {
            auto& u = e.template as<ExprUnary>();
            const ExprUnary* b = to != nullptr ? &to->as<ExprUnary>() : nullptr;
            if (b != nullptr && b->op != u.op) return false;
            return fn(*u.operand, b != nullptr ? b->operand.get() : nullptr);
        }
        case ExprKind::Paren: {
            const ExprParen* b = to != nullptr ? &to->as<ExprParen>() : nullptr;
            return fn(*e.template as<ExprParen>().inner, b != nullptr ? b->inner.get() : nullptr);
        }
        case ExprKind::Binary: {
            auto& a = e.template as<ExprBinary>();
            const ExprBinary* b = to != nullptr ? &to->as<ExprBinary>() : nullptr;
            if (b != nullptr && b->op != a.op) return false;
            return fn(*a.left, b != nullptr ? b->left.get() : nullptr) &&
                   fn(*a.right, b != nullptr ? b->right.get() : nullptr);
        }
        case ExprKind::Func: {
            auto& a = e.template as<ExprFunc>();
            const ExprFunc* b = to != nullptr ? &to->as<ExprFunc>() : nullptr;
            if (b != nullptr && (b->name != a.name || b->args.size() != a.args.size())) return false;
            for (std::size_t i = 0; i < a.args.size(); ++i) {
                if (!fn(a.args[i], b != nullptr ? &b->args[i] : nullptr)) return false;
            }
            return true;
        }
        case ExprKind::Call: {
            auto& a = e.template as<ExprCall>();
            const ExprCall* b = to != nullptr ? &to->as<ExprCall>() : nullptr;
            if (b != nullptr && b->args.size() != a.args.size()) return false;
            if (!fn(*a.callee, b != nullptr ? b->callee.get() : nullptr)) return false;
            for (std::size_t i = 0; i < a.args.size(); ++i) {
                if (!fn(a.args[i], b != nullptr ? &b->args[i] : nullptr)) return false;
            }
            return true;
        }
        default: return to == nullptr || same_leaf(e, *to);  // no children, no references
    }
}

// What the edit does to one reference.
enum class RefFate : std::uint8_t { Kept, Moved, Gone };

struct EditShifter {
    bool host_is_edited;
    std::string_view edited_sheet;
    const StructuralEdit& edit;
    // Inserted or deleted lines move a reference's area alone: it is moved
    // in place, the sheet part not copied.
    const InsertLines* inserted = std::get_if<InsertLines>(&edit);
    const DeleteLines* deleted = std::get_if<DeleteLines>(&edit);

    // The one reference rule. For lines inserted or deleted the moved area
    // is left in `area` (the sheet part stays); for other edits the whole
    // moved reference in `whole`.
    // The fate of a reference the edit keeps because it reads another
    // sheet, or of a single cell (the most common reference) under inserted
    // or deleted lines, worked out without copying and comparing the area
    // as a whole: the moved cell is left in `moved`. None for the others.
    std::optional<RefFate> quick_fate(const Reference& ref, CellAddr& moved) const {
        if (!refers_into_edited(ref, host_is_edited, edited_sheet)) return RefFate::Kept;
        if (inserted == nullptr && deleted == nullptr) return std::nullopt;
        const auto* c = std::get_if<CellAddr>(&ref.area);
        if (c == nullptr) return std::nullopt;
        const std::uint32_t at = inserted != nullptr ? inserted->at : deleted->at;
        const std::uint32_t count = inserted != nullptr ? inserted->count : deleted->count;
        const EditAxis axis = inserted != nullptr ? inserted->axis : deleted->axis;
        const std::uint32_t v = axis == EditAxis::Rows ? c->row : c->col;
        if (v < at) return RefFate::Kept;
        if (count == 0) return std::nullopt;
        std::uint64_t to = 0;
        if (inserted != nullptr) {
            to = std::uint64_t{v} + count;
            if (to >= axis_limit(axis)) return RefFate::Gone;
        } else {
            if (std::uint64_t{v} < std::uint64_t{at} + count) return RefFate::Gone;
            to = v - count;
        }
        moved = *c;
        (axis == EditAxis::Rows ? moved.row : moved.col) = static_cast<std::uint32_t>(to);
        return RefFate::Moved;
    }

    RefFate fate(const Reference& ref, RefArea& area, std::optional<Reference>& whole) const {
        CellAddr moved;
        if (const std::optional<RefFate> quick = quick_fate(ref, moved)) {
            if (*quick == RefFate::Moved) area = moved;
            return *quick;
        }
        if (inserted != nullptr || deleted != nullptr) {
            area = ref.area;
            const bool kept = inserted != nullptr
                                  ? shift_area_lines(area, inserted->at, inserted->count, inserted->axis, true)
                                  : shift_area_lines(area, deleted->at, deleted->count, deleted->axis, false);
            if (!kept) return RefFate::Gone;
            return area == ref.area ? RefFate::Kept : RefFate::Moved;
        }
        whole = shift_reference_area(ref, edit);
        if (!whole) return RefFate::Gone;
        return *whole == ref ? RefFate::Kept : RefFate::Moved;
    }

    // Recursion depth follows the tree depth, which the parser bounds.
    bool moves(const Expr& e) const {
        if (const auto* ref = e.get_if<Reference>()) {
            RefArea area;
            std::optional<Reference> whole;
            return fate(*ref, area, whole) != RefFate::Kept;
        }
        return !all_children(e, nullptr, [&](const Expr& child, const Expr*) { return !moves(child); });
    }

    // moves() and whether `e` shifts to `to` in one walk of `e`, the second tree followed
    // while it still matches. Answers false once both are settled (the tree
    // moves and does not shift to `to`).
    bool judge(const Expr& e, const Expr* to, SheetEditShift::Move& m) const {
        if (const auto* ref = e.get_if<Reference>()) {
            // A single cell is judged without a moved area or reference to
            // fill and compare.
            CellAddr moved;
            if (const std::optional<RefFate> quick = quick_fate(*ref, moved)) {
                if (*quick != RefFate::Kept) m.moves = true;
                if (to != nullptr) {
                    if (*quick == RefFate::Kept) m.onto = e == *to;
                    else if (*quick == RefFate::Gone) m.onto = *to == Expr::error(CellError::Ref);
                    else if (const auto* other = to->get_if<Reference>()) {
                        const auto* cell = std::get_if<CellAddr>(&other->area);
                        m.onto = cell != nullptr && *cell == moved && other->sheet == ref->sheet;
                    } else {
                        m.onto = false;
                    }
                }
                return !(m.moves && !m.onto);
            }
            RefArea area;
            std::optional<Reference> whole;
            const RefFate f = fate(*ref, area, whole);
            if (f != RefFate::Kept) m.moves = true;
            if (to != nullptr) {
                if (f == RefFate::Kept) m.onto = e == *to;
                else if (f == RefFate::Gone) m.onto = *to == Expr::error(CellError::Ref);
                else if (const auto* other = to->get_if<Reference>()) {
                    m.onto = whole ? *other == *whole : same_area(other->area, area) && other->sheet == ref->sheet;
                } else {
                    m.onto = false;
                }
            }
            return !(m.moves && !m.onto);
        }
        // A number, the common leaf, is compared without the walk.
        if (const double* x = e.get_if<double>()) {
            if (to != nullptr) {
                const double* y = to->get_if<double>();
                if (y == nullptr || !(*x == *y)) m.onto = false;
            }
            return true;
        }
        if (to != nullptr && to->kind() != e.kind()) {
            m.onto = false;
            to = nullptr;
        }
        auto child = [&](const Expr& c, const Expr* pair) { return judge(c, m.onto ? pair : nullptr, m); };
        if (all_children(e, to, child)) return true;
        if (m.moves && !m.onto) return false;
        // The node's own parts differ from the second tree's: the rest is
        // walked for moves() alone.
        m.onto = false;
        return all_children(e, nullptr, child);
    }

    void shift(Expr& e) const {
        if (auto* ref = e.get_if<Reference>()) {
            RefArea area;
            std::optional<Reference> whole;
            switch (fate(*ref, area, whole)) {
                case RefFate::Kept: return;
                case RefFate::Gone: e = Expr::error(CellError::Ref); return;
                case RefFate::Moved:
                    if (whole) *ref = std::move(*whole);
                    else ref->area = area;
                    return;
            }
            return;
        }
        all_children(e, nullptr, [&](Expr& child, const Expr*) {
            shift(child);
            return true;
        });
    }
};

}  // namespace

bool edit_moves_refs(const Expr& expr, std::string_view host_sheet, std::string_view edited_sheet,
                     const StructuralEdit& edit) {
    return SheetEditShift(host_sheet, edited_sheet, edit).moves(expr);
}

Expr shift_refs_for_edit(Expr expr, std::string_view host_sheet, std::string_view edited_sheet,
                         const StructuralEdit& edit) {
    SheetEditShift(host_sheet, edited_sheet, edit).shift(expr);
    return expr;
}

SheetEditShift::SheetEditShift(std::string_view host_sheet, std::string_view edited_sheet, const StructuralEdit& edit)
    : host_is_edited_(ascii_iequals(host_sheet, edited_sheet)), edited_sheet_(edited_sheet), edit_(edit) {}

bool SheetEditShift::moves(const Expr& expr) const { return EditShifter{host_is_edited_, edited_sheet_, edit_}.moves(expr); }

void SheetEditShift::shift(Expr& expr) const { EditShifter{host_is_edited_, edited_sheet_, edit_}.shift(expr); }

SheetEditShift::Move SheetEditShift::moved(const Expr& expr, const Expr* neighbour) const {
    Move m{false, neighbour != nullptr};
    EditShifter{host_is_edited_, edited_sheet_, edit_}.judge(expr, neighbour, m);
    m.onto = m.moves && m.onto;
    return m;
}

}  // namespace kg::sheet
