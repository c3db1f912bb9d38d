/*
 * Cuts rectangles out of the ranges of validations and conditional formats, and keeps rule
 * formulas correct when the cell they read from changes. That cell is the start of a rule's first
 * range, so the order of the pieces left by a cut decides the new one. Formulas are moved by
 * parsing them, offsetting their relative references and printing them again; text that does not
 * parse is left as it is.
 */
#include "components/engine/cmd/support/cells/validation_cells.h"

#include <optional>

#include "components/model/formula/parser.h"
#include "components/model/formula/printer.h"
#include "components/model/rewrite/reference_rewrites.h"

namespace kg::sheet {

// Gives up to four pieces that do not overlap: above, below, left and right of the cut. A1:C3
// without B2 gives A1:C1, A3:C3, A2 and C2. The order matters to callers that take the first piece
// as the new anchor: A1:B2 without A1 gives A2:B2 before B1, so the anchor becomes A2.
std::vector<RangeRef> range_minus_range(const RangeRef& range, const RangeRef& cut) {
    const std::optional<RangeRef> overlap = range_intersection(range, cut);
    if (!overlap) return {range};
    std::vector<RangeRef> out;
    // The comparison also keeps the row - 1 below from wrapping at row 0.
    if (overlap->start.row > range.start.row)
        out.push_back(RangeRef{range.start, {overlap->start.row - 1, range.end.col}});
    if (overlap->end.row < range.end.row) out.push_back(RangeRef{{overlap->end.row + 1, range.start.col}, range.end});
    if (overlap->start.col > range.start.col)
        out.push_back(RangeRef{{overlap->start.row, range.start.col}, {overlap->end.row, overlap->start.col - 1}});
    if (overlap->end.col < range.end.col)
        out.push_back(RangeRef{{overlap->start.row, overlap->end.col + 1}, {overlap->end.row, range.end.col}});
    return out;
}

namespace {

template <class Rule>
void clear_rules_in_ranges(std::vector<Rule>& rules, std::span<const RangeRef> ranges) {
    for (Rule& rule : rules) {
        if (rule.ranges.empty()) continue;
        // The rule's formulas read from its first cell: a rule losing that
        // cell is re-based to its new first one.
        const CellRef anchor = rule.ranges.front().start;
        // Each cut works on what the earlier cuts left, so cuts may overlap one another.
        for (const RangeRef& cut : ranges) {
            std::vector<RangeRef> kept;
            for (const RangeRef& r : rule.ranges) {
                std::vector<RangeRef> pieces = range_minus_range(r, cut);
                kept.insert(kept.end(), pieces.begin(), pieces.end());
            }
            rule.ranges = std::move(kept);
        }
        // Re-basing waits until all cuts are done, so the formulas move once, straight from the
        // old anchor to the final one.
        if (!rule.ranges.empty() && rule.ranges.front().start != anchor)
            rebase_rule_formulas(rule, anchor, rule.ranges.front().start);
    }
    std::erase_if(rules, [](const Rule& rule) { return rule.ranges.empty(); });
}

}  // namespace

void clear_validation_in_ranges(std::vector<Validation>& validations, std::span<const RangeRef> ranges) {
    clear_rules_in_ranges(validations, ranges);
}

void clear_cond_formats_in_ranges(std::vector<CondFormat>& formats, std::span<const RangeRef> ranges) {
    clear_rules_in_ranges(formats, ranges);
}

namespace {

// The formula's tree without its leading "=" characters; none when it does
// not parse.
std::optional<Expr> validation_formula_tree(std::string_view text) {
    while (!text.empty() && text.front() == '=') text.remove_prefix(1);
    auto parsed = parse_formula(text, false);
    if (!parsed.ok()) return std::nullopt;
    return std::move(parsed.value());
}

}  // namespace

std::string shift_formula_text(std::string_view text, std::uint32_t from_row, std::uint32_t from_col,
                               std::uint32_t to_row, std::uint32_t to_col) {
    // With no move the text comes back exactly as given, "=" included; a moved formula is printed
    // without it.
    if (from_row == to_row && from_col == to_col) return std::string(text);
    std::optional<Expr> tree = validation_formula_tree(text);
    if (!tree) return std::string(text);
    return expr_to_formula_text(offset_relative_refs(std::move(*tree), std::int64_t{to_row} - from_row,
                                                     std::int64_t{to_col} - from_col));
}

std::string rebase_validation_formula(std::string_view text, std::uint32_t from_row, std::uint32_t from_col,
                                      std::uint32_t to_row, std::uint32_t to_col) {
    if (from_row == to_row && from_col == to_col) return std::string(text);
    std::optional<Expr> tree = validation_formula_tree(text);
    if (!tree) return std::string(text);
    // Printed before the tree is moved from below. Comparing two printed forms shows whether the
    // shift changed a reference, regardless of how the text was typed.
    const std::string unshifted = expr_to_formula_text(*tree);
    const std::string shifted = expr_to_formula_text(
        offset_relative_refs(std::move(*tree), std::int64_t{to_row} - from_row, std::int64_t{to_col} - from_col));
    // A formula with only absolute references, such as "=$A$1>5", keeps its typed spelling.
    // "=A1>5" moved from A1 to A3 becomes "=A3>5", with its "=" put back.
    if (shifted == unshifted) return std::string(text);
    return !text.empty() && text.front() == '=' ? "=" + shifted : shifted;
}

void rebase_rule_formulas(Validation& rule, CellRef from, CellRef to) {
    rule.f1 = rebase_validation_formula(rule.f1, from.row, from.col, to.row, to.col);
    if (rule.f2) rule.f2 = rebase_validation_formula(*rule.f2, from.row, from.col, to.row, to.col);
}

void rebase_rule_formulas(CondFormat& format, CellRef from, CellRef to) {
    for_each_rule_formula(format.rule, [&](std::string& text) {
        text = rebase_validation_formula(text, from.row, from.col, to.row, to.col);
    });
}

std::optional<CellRef> anchor_after_deleted_lines(const std::vector<RangeRef>& ranges, const RangeRef& deleted) {
    // None also means that the first cell survives, in which case the formulas need no change.
    if (ranges.empty() || !deleted.contains(ranges.front().start)) return std::nullopt;
    for (const RangeRef& r : ranges) {
        const std::vector<RangeRef> pieces = range_minus_range(r, deleted);
        if (!pieces.empty()) return pieces.front().start;
    }
    return std::nullopt;  // the whole rule goes
}

// Changes formulas only, so it must run while the ranges still hold their positions from before
// the deletion. For a rule on A1:A5 losing row 1, the first kept cell is A2 and "=A1>5" becomes
// "=A2>5".
void rebase_validations_for_deleted_lines(std::vector<Validation>& validations, const RangeRef& deleted) {
    for (Validation& v : validations) {
        const std::optional<CellRef> kept = anchor_after_deleted_lines(v.ranges, deleted);
        if (!kept) continue;
        rebase_rule_formulas(v, v.ranges.front().start, *kept);
    }
}

}  // namespace kg::sheet
