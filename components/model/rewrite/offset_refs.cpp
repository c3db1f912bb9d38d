// Relative references following a copied, pasted or filled formula.
#include "components/core/value.h"
#include "components/model/rewrite/map_expr_refs.h"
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

void wrap(std::uint32_t& v, bool absolute, std::int64_t delta, std::uint32_t limit) {
    if (absolute) return;
    const std::int64_t m = (std::int64_t{v} + delta % limit) % limit;
    v = static_cast<std::uint32_t>(m < 0 ? m + limit : m);
}

// Applies `move(coordinate, absolute, delta, limit)` to every part of a
// reference; false when any part failed.
template <class Move>
bool move_parts(Reference& ref, std::int64_t dr, std::int64_t dc, Move move) {
    auto cell = [&](CellAddr& c) { return move(c.row, c.row_abs, dr, kSheetRows) && move(c.col, c.col_abs, dc, kSheetCols); };
    if (auto* c = std::get_if<CellAddr>(&ref.area)) return cell(*c);
    if (auto* r = std::get_if<AreaRange>(&ref.area)) return cell(r->start) && cell(r->end);
    if (auto* r = std::get_if<AreaRows>(&ref.area))
        return move(r->first, r->first_abs, dr, kSheetRows) && move(r->last, r->last_abs, dr, kSheetRows);
    auto& c = std::get<AreaCols>(ref.area);
    return move(c.first, c.first_abs, dc, kSheetCols) && move(c.last, c.last_abs, dc, kSheetCols);
}

}  // namespace

Expr offset_relative_refs(Expr expr, std::int64_t row_offset, std::int64_t col_offset) {
    return map_expr_refs(std::move(expr), [&](Expr node) {
        auto* ref = node.get_if<Reference>();
        if (ref == nullptr) return node;
        if (!move_parts(*ref, row_offset, col_offset, offset)) return Expr::error(CellError::Ref);
        return node;
    });
}

Expr offset_relative_refs_wrapping(Expr expr, std::int32_t row_offset, std::int32_t col_offset) {
    return map_expr_refs(std::move(expr), [&](Expr node) {
        if (auto* ref = node.get_if<Reference>()) {
            move_parts(*ref, row_offset, col_offset, [](std::uint32_t& v, bool a, std::int64_t d, std::uint32_t l) {
                wrap(v, a, d, l);
                return true;
            });
        }
        return node;
    });
}

bool relative_refs_stay_on_sheet(const Expr& expr, std::int64_t row_offset, std::int64_t col_offset) {
    for (const Reference* ref : collect_references(expr)) {
        Reference moved = *ref;
        if (!move_parts(moved, row_offset, col_offset, offset)) return false;
    }
    return true;
}

}  // namespace kg::sheet
