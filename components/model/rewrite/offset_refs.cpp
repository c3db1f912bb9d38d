// Relative references following a copied, pasted or filled formula.
#include "components/core/value.h"
#include "components/model/formula/expr.h"
#include "components/model/rewrite/reference_rewrites.h"

namespace kg::sheet {

namespace {

// Moves one coordinate unless absolute; false when it leaves the sheet.
bool offset(std::uint32_t& v, bool absolute, std::int64_t delta, std::uint32_t limit) {
    if (absolute) return true;
    if (delta >= std::int64_t{limit} || delta <= -std::int64_t{limit}) return false;  // no overflow below
    const std::int64_t moved = std::int64_t{v} + delta;
    if (moved < 0 || moved >= limit) return false;
    v = static_cast<std::uint32_t>(moved);
    return true;
}

// Moves one coordinate unless absolute, wrapping round the sheet's edge;
// never fails.
bool wrap(std::uint32_t& v, bool absolute, std::int64_t delta, std::uint32_t limit) {
    if (absolute) return true;
    const std::int64_t m = (std::int64_t{v} + delta % limit) % limit;
    v = static_cast<std::uint32_t>(m < 0 ? m + limit : m);
    return true;
}

// Applies `move(coordinate, absolute, delta, limit)` to every part of a
// reference's area; false when any part failed.
template <class Move>
bool move_parts(RefArea& area, std::int64_t dr, std::int64_t dc, Move move) {
    auto cell = [&](CellAddr& c) { return move(c.row, c.row_abs, dr, kSheetRows) && move(c.col, c.col_abs, dc, kSheetCols); };
    if (auto* c = std::get_if<CellAddr>(&area)) return cell(*c);
    if (auto* r = std::get_if<AreaRange>(&area)) return cell(r->start) && cell(r->end);
    if (auto* r = std::get_if<AreaRows>(&area))
        return move(r->first, r->first_abs, dr, kSheetRows) && move(r->last, r->last_abs, dr, kSheetRows);
    auto& c = std::get<AreaCols>(area);
    return move(c.first, c.first_abs, dc, kSheetCols) && move(c.last, c.last_abs, dc, kSheetCols);
}

// Calls `on_ref(node)` for every reference node of the tree, in place: a
// follower of a shared formula makes its tree this way, so the tree is
// neither rebuilt node by node nor walked through a callback per node. `on_ref` returns false to stop the walk;
// the walk returns false when it was stopped. Recursion depth follows the
// tree depth, which the parser bounds.
template <class E, class OnRef>
bool walk_refs(E& e, OnRef& on_ref) {
    switch (e.kind()) {
    case ExprKind::Ref: return on_ref(e);
    case ExprKind::ArrayConst:
        for (auto& row : e.template as<ExprArray>().rows)
            for (auto& x : row)
                if (!walk_refs(x, on_ref)) return false;
        return true;
    case ExprKind::Unary: return walk_refs(*e.template as<ExprUnary>().operand, on_ref);
    case ExprKind::Paren: return walk_refs(*e.template as<ExprParen>().inner, on_ref);
    case ExprKind::Binary:
        return walk_refs(*e.template as<ExprBinary>().left, on_ref) && walk_refs(*e.template as<ExprBinary>().right, on_ref);
    case ExprKind::Func:
        for (auto& a : e.template as<ExprFunc>().args)
            if (!walk_refs(a, on_ref)) return false;
        return true;
    case ExprKind::Call:
        if (!walk_refs(*e.template as<ExprCall>().callee, on_ref)) return false;
        for (auto& a : e.template as<ExprCall>().args)
            if (!walk_refs(a, on_ref)) return false;
        return true;
    default: return true;
    }
}

// Walks `first` and `moved` together, setting each reference's area of
// `moved` to first's passed through `set`; false where their shapes part.
template <class Set>
bool set_refs_from(const Expr& first, Expr& moved, Set& set) {
    if (first.kind() != moved.kind()) return false;
    const auto lists = [&](const std::vector<Expr>& a, std::vector<Expr>& b) {
        if (a.size() != b.size()) return false;
        for (std::size_t i = 0; i < a.size(); ++i)
            if (!set_refs_from(a[i], b[i], set)) return false;
        return true;
    };
    switch (first.kind()) {
    case ExprKind::Ref: set(first.as<Reference>().area, moved.as<Reference>().area); return true;
    case ExprKind::ArrayConst: {
        const auto& a = first.as<ExprArray>().rows;
        auto& b = moved.as<ExprArray>().rows;
        if (a.size() != b.size()) return false;
        for (std::size_t i = 0; i < a.size(); ++i)
            if (!lists(a[i], b[i])) return false;
        return true;
    }
    case ExprKind::Unary: return set_refs_from(*first.as<ExprUnary>().operand, *moved.as<ExprUnary>().operand, set);
    case ExprKind::Paren: return set_refs_from(*first.as<ExprParen>().inner, *moved.as<ExprParen>().inner, set);
    case ExprKind::Binary:
        return set_refs_from(*first.as<ExprBinary>().left, *moved.as<ExprBinary>().left, set) &&
               set_refs_from(*first.as<ExprBinary>().right, *moved.as<ExprBinary>().right, set);
    case ExprKind::Func: return lists(first.as<ExprFunc>().args, moved.as<ExprFunc>().args);
    case ExprKind::Call:
        return set_refs_from(*first.as<ExprCall>().callee, *moved.as<ExprCall>().callee, set) &&
               lists(first.as<ExprCall>().args, moved.as<ExprCall>().args);
    default: return true;
    }
}

}  // namespace

Expr offset_relative_refs(Expr expr, std::int64_t row_offset, std::int64_t col_offset) {
    auto on_ref = [&](Expr& node) {
        if (!move_parts(node.as<Reference>().area, row_offset, col_offset, offset)) node = Expr::error(CellError::Ref);
        return true;
    };
    walk_refs(expr, on_ref);
    return expr;
}

Expr offset_relative_refs_wrapping(Expr expr, std::int32_t row_offset, std::int32_t col_offset) {
    auto on_ref = [&](Expr& node) {
        move_parts(node.as<Reference>().area, row_offset, col_offset, wrap);
        return true;
    };
    walk_refs(expr, on_ref);
    return expr;
}

void offset_area_wrapping(RefArea& area, std::int32_t row_offset, std::int32_t col_offset) {
    move_parts(area, row_offset, col_offset, wrap);
}

bool reoffset_relative_refs_wrapping(const Expr& first, Expr& moved, std::int32_t row_offset, std::int32_t col_offset) {
    auto set = [&](const RefArea& from, RefArea& to) {
        to = from;
        move_parts(to, row_offset, col_offset, wrap);
    };
    return set_refs_from(first, moved, set);
}

bool relative_refs_stay_on_sheet(const Expr& expr, std::int64_t row_offset, std::int64_t col_offset) {
    // Only the area is moved, in a copy of a few words: the reference's
    // sheet (a name held out of line) is not copied.
    auto on_ref = [&](const Expr& node) {
        RefArea moved = node.as<Reference>().area;
        return move_parts(moved, row_offset, col_offset, offset);
    };
    return walk_refs(expr, on_ref);
}

}  // namespace kg::sheet
