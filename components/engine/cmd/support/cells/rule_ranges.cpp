/*
 * Compares rules by what they mean at a common cell and merges those that agree. Formulas are
 * shifted to the other rule's first cell and printed in one spelling before they are compared,
 * while the other settings are compared directly. A merged rule's ranges are then reduced to fewer
 * rectangles, and its formulas are re-based if that changes which cell comes first. Rules are
 * merged in place in the caller's list.
 */
#include "components/engine/cmd/support/cells/rule_ranges.h"

#include <algorithm>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>

#include "components/engine/cmd/support/cells/validation_cells.h"
#include "components/model/formula/parser.h"
#include "components/model/formula/printer.h"
#include "components/model/rewrite/reference_rewrites.h"

namespace kg::sheet {

namespace {

// Neighbouring or overlapping ranges over the same columns (`down`) or the
// same rows joined.
void join_neighbours(std::vector<RangeRef>& ranges, bool down) {
    // Sorting by this key puts ranges of equal width (or height) next to each other in ascending
    // order, so each range need only be compared with the last one written.
    auto key = [down](const RangeRef& r) {
        return down ? std::tuple(r.start.col, r.end.col, r.start.row) : std::tuple(r.start.row, r.end.row, r.start.col);
    };
    std::sort(ranges.begin(), ranges.end(), [&](const RangeRef& a, const RangeRef& b) { return key(a) < key(b); });
    std::vector<RangeRef> out;
    for (const RangeRef& r : ranges) {
        if (!out.empty()) {
            RangeRef& last = out.back();
            // The + 1 lets ranges that merely touch join: rows 0 to 1 and 2 to 3 become 0 to 3.
            if (down && last.start.col == r.start.col && last.end.col == r.end.col && r.start.row <= last.end.row + 1) {
                // The maximum matters when the next range lies inside the last: rows 0 to 9
                // followed by 2 to 3 must still end at 9.
                last.end.row = std::max(last.end.row, r.end.row);
                continue;
            }
            if (!down && last.start.row == r.start.row && last.end.row == r.end.row && r.start.col <= last.end.col + 1) {
                last.end.col = std::max(last.end.col, r.end.col);
                continue;
            }
        }
        out.push_back(r);
    }
    ranges = std::move(out);
}

}  // namespace

// A1, B1, A2 and B2 first become A1:A2 and B1:B2, then A1:B2. Each direction runs once.
std::vector<RangeRef> joined_ranges(std::vector<RangeRef> ranges) {
    join_neighbours(ranges, true);
    join_neighbours(ranges, false);
    // The first range's start is the cell a rule's formulas read from, so a caller that stores
    // this result on a rule must compare the first cell before and after.
    std::sort(ranges.begin(), ranges.end(), [](const RangeRef& a, const RangeRef& b) {
        return std::pair(a.start.row, a.start.col) < std::pair(b.start.row, b.start.col);
    });
    return ranges;
}

namespace {

CellRef first_cell(const std::vector<RangeRef>& ranges) { return ranges.empty() ? CellRef{0, 0} : ranges.front().start; }

// The formula as it reads at `to` when written for `from`, printed without
// "=" so that spellings of one formula compare equal; a text that does not
// parse comes back without its "=".
std::string formula_placed(std::string_view text, CellRef from, CellRef to) {
    while (!text.empty() && text.front() == '=') text.remove_prefix(1);
    auto parsed = parse_formula(text, false);
    if (!parsed.ok()) return std::string(text);
    return expr_to_formula_text(offset_relative_refs(std::move(parsed.value()), std::int64_t{to.row} - from.row,
                                                     std::int64_t{to.col} - from.col));
}

// The rule's formulas, each as it reads at `to` when written for `from`.
std::vector<std::string> formulas_placed(const Validation& rule, CellRef from, CellRef to) {
    std::vector<std::string> out{formula_placed(rule.f1, from, to)};
    // A missing second formula adds no entry, so a rule with one formula never equals a rule with
    // two.
    if (rule.f2) out.push_back(formula_placed(*rule.f2, from, to));
    return out;
}
std::vector<std::string> formulas_placed(const CondFormat& format, CellRef from, CellRef to) {
    std::vector<std::string> out;
    for_each_rule_formula(format.rule, [&](const std::string& text) { out.push_back(formula_placed(text, from, to)); });
    return out;
}

// Every setting but the ranges, the formulas and a format's priority.
bool same_settings(const Validation& x, const Validation& y) {
    return x.kind == y.kind && x.op == y.op && x.allow_blank == y.allow_blank &&
           x.in_cell_dropdown == y.in_cell_dropdown && x.input_title == y.input_title &&
           x.input_message == y.input_message && x.show_input == y.show_input && x.error_title == y.error_title &&
           x.error_message == y.error_message && x.error_style == y.error_style && x.show_error == y.show_error &&
           x.quoted_list == y.quoted_list;
}
bool same_settings(const CondFormat& x, const CondFormat& y) {
    if (x.stop_if_true != y.stop_if_true) return false;
    CfRule a = x.rule;
    CfRule b = y.rule;
    // Formula texts are blanked in the copies so that == compares the rest of the rule;
    // same_placed compares the formulas after shifting them.
    for_each_rule_formula(a, [](std::string& text) { text.clear(); });
    for_each_rule_formula(b, [](std::string& text) { text.clear(); });
    return a == b;
}

// A rule at A1 with A1>5 matches a rule at C3 with C3>5: the first is shifted two rows and two
// columns and then reads the same. The second is "placed" at its own cell, a shift of zero, only
// to print it in the same spelling.
template <class Rule>
bool same_placed(const Rule& a, const Rule& b) {
    const CellRef at = first_cell(b.ranges);
    return same_settings(a, b) && formulas_placed(a, first_cell(a.ranges), at) == formulas_placed(b, at, at);
}

template <class Rule>
void join_placed(std::vector<Rule>& rules, std::size_t first_new, bool join_older) {
    std::vector<bool> joined(rules.size(), false);
    std::vector<bool> widened(rules.size(), false);
    // Joined rules are only flagged here and removed at the end, which keeps the indexes steady. A
    // flagged rule is not a target, since its ranges have already gone to another.
    for (std::size_t j = first_new; j < rules.size(); ++j) {
        for (std::size_t i = join_older ? 0 : first_new; i < j; ++i) {
            if (joined[i] || rules[i].ranges.empty() || rules[j].ranges.empty() || !same_rule_placed(rules[i], rules[j]))
                continue;
            // Appending leaves the target's first range in front, so its formulas still read from
            // the same cell when later rules are compared with it.
            rules[i].ranges.insert(rules[i].ranges.end(), rules[j].ranges.begin(), rules[j].ranges.end());
            joined[j] = true;
            widened[i] = true;
            break;
        }
    }
    // A rule that took others' ranges keeps them as few rectangles; its
    // formulas follow its first cell if that changed.
    for (std::size_t i = 0; i < rules.size(); ++i) {
        if (!widened[i]) continue;
        // Taken before the ranges are rebuilt, because the formulas were written for this cell. If
        // a rule at C3 took over A1, the sort puts A1 first and the formulas are re-based from C3
        // to A1.
        const CellRef anchor = first_cell(rules[i].ranges);
        rules[i].ranges = joined_ranges(std::move(rules[i].ranges));
        if (first_cell(rules[i].ranges) != anchor) rebase_rule_formulas(rules[i], anchor, first_cell(rules[i].ranges));
    }
    std::size_t k = 0;
    // `k` is captured by reference and steps through the flags as the rules are tested in list
    // order.
    std::erase_if(rules, [&](const Rule&) { return joined[k++]; });
}

}  // namespace

bool same_rule_placed(const Validation& a, const Validation& b) { return same_placed(a, b); }
bool same_rule_placed(const CondFormat& a, const CondFormat& b) { return same_placed(a, b); }

void join_placed_rules(std::vector<Validation>& rules, std::size_t first_new, bool join_older) {
    join_placed(rules, first_new, join_older);
}
void join_placed_rules(std::vector<CondFormat>& rules, std::size_t first_new, bool join_older) {
    join_placed(rules, first_new, join_older);
}

}  // namespace kg::sheet
