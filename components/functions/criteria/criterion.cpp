/*
 * Turns a criterion value such as ">=5" into a Criterion record and tests cells against it. The
 * leading operator is split off, the rest is read as a number, truth value, error or finally text,
 * and the kind found picks the branch of criterion_matches. The three functions that start from a
 * Value differ in how they treat long texts: one takes them whole, one gives an error and one cuts
 * them. Array cells and array criteria count as their first scalar. lookup_values_equal is a
 * separate comparison without operators.
 */
#include "components/functions/criteria/criterion.h"

#include "components/core/cell_input.h"
#include "components/functions/util/unicode_text.h"

namespace kg::sheet {

using namespace unicode;

namespace {

// The order is that of the cell against the operand, in this direction: cell 7 under ">5" compares
// as Greater and holds.
bool op_holds(CriterionOp op, Ordering order) {
    switch (op) {
        case CriterionOp::Equal: return order == Ordering::Equal;
        case CriterionOp::NotEqual: return order != Ordering::Equal;
        case CriterionOp::Less: return order == Ordering::Less;
        case CriterionOp::LessEqual: return order != Ordering::Greater;
        case CriterionOp::Greater: return order == Ordering::Greater;
        case CriterionOp::GreaterEqual: return order != Ordering::Less;
    }
    return false;
}

Ordering compare_ints(int a, int b) {
    return a < b ? Ordering::Less : (a > b ? Ordering::Greater : Ordering::Equal);
}

// Follows first elements down through nested arrays; an empty array gives the static default
// Value. Otherwise the result refers into the argument and must not outlive it.
const Value& first_scalar(const Value& value) {
    static const Value kEmpty;
    const Value* v = &value;
    while (v->is_array()) {
        const Array& array = v->as_array();
        if (array.data.empty()) return kEmpty;
        v = &array.data.front();
    }
    return *v;
}

// The operand is kept as typed for the ordering operators. The pattern is compiled for Text alone,
// since OverlongText is never matched by pattern.
Criterion text_criterion(CriterionKind kind, CriterionOp op, std::string_view operand) {
    Criterion c;
    c.kind = kind;
    c.op = op;
    c.text = std::string(operand);
    if (kind == CriterionKind::Text) c.pattern = compile_wildcard_pattern(operand);
    return c;
}

// next_scalar moves pos on, so the loop has no step of its own. Index keys and lowered both come
// from here, which keeps grouped and cell-by-cell matching in agreement.
void append_text_key(std::u32string& out, std::string_view text) {
    for (std::size_t pos = 0; pos < text.size();) append_lower(out, next_scalar(text, pos));
}

// Lower-cases a text into a buffer kept per thread, so that matching many
// cells allocates nothing after the first.
std::u32string_view lowered(std::string_view text) {
    // The returned view points into this buffer and holds until the next call on the same thread,
    // so two results cannot be kept side by side.
    thread_local std::u32string buffer;
    buffer.clear();
    append_text_key(buffer, text);
    return buffer;
}

}  // namespace

// Two-character operators are tried first, or ">=5" would split into ">" and "=5". At most one
// operator is removed: "=>5" gives Equal with the operand ">5". The operand is a view into the
// given text.
std::pair<CriterionOp, std::string_view> split_criterion_operator(std::string_view text) {
    if (text.size() >= 2) {
        const std::string_view two = text.substr(0, 2);
        if (two == ">=") return {CriterionOp::GreaterEqual, text.substr(2)};
        if (two == "<=") return {CriterionOp::LessEqual, text.substr(2)};
        if (two == "<>") return {CriterionOp::NotEqual, text.substr(2)};
    }
    if (!text.empty()) {
        if (text[0] == '=') return {CriterionOp::Equal, text.substr(1)};
        if (text[0] == '>') return {CriterionOp::Greater, text.substr(1)};
        if (text[0] == '<') return {CriterionOp::Less, text.substr(1)};
    }
    return {CriterionOp::Equal, text};
}

Criterion parse_criterion_text(std::string_view text) {
    Criterion c;
    // Empty text and a lone "=" differ: the first sets blank and so also matches cells holding an
    // empty text, the second matches empty cells only.
    if (text.empty()) {
        c.kind = CriterionKind::EmptyOperand;
        c.blank = true;
        return c;
    }
    const auto [op, operand] = split_criterion_operator(text);
    c.op = op;
    if (operand.empty()) {
        c.kind = CriterionKind::EmptyOperand;
        return c;
    }
    // Text has to be the last attempt, because any operand would pass as text.
    if (const auto number = parse_cell_number_text(operand, DateSystem::D1900)) {
        c.kind = CriterionKind::Number;
        c.number = *number;
        return c;
    }
    if (ascii_iequals(operand, "TRUE") || ascii_iequals(operand, "FALSE")) {
        c.kind = CriterionKind::Bool;
        c.flag = ascii_iequals(operand, "TRUE") ? 1 : 0;
        return c;
    }
    if (const auto error = parse_error_literal(operand)) {
        c.kind = CriterionKind::Error;
        c.flag = static_cast<std::uint8_t>(*error);
        return c;
    }
    return text_criterion(CriterionKind::Text, op, operand);
}

Criterion criterion_from_value(const Value& value) {
    const Value& scalar = first_scalar(value);
    Criterion c;
    switch (scalar.kind()) {
        // An empty criterion counts as the number 0, not as blank, so criterion_matches does not
        // pair it with empty cells.
        case ValueKind::Empty:
            c.kind = CriterionKind::Number;
            c.number = 0;
            break;
        case ValueKind::Number:
            c.kind = CriterionKind::Number;
            c.number = scalar.as_number();
            break;
        case ValueKind::Text:
            return parse_criterion_text(scalar.as_text());
        case ValueKind::Bool:
            c.kind = CriterionKind::Bool;
            c.flag = scalar.as_bool() ? 1 : 0;
            break;
        case ValueKind::Error:
            c.kind = CriterionKind::Error;
            c.flag = static_cast<std::uint8_t>(scalar.as_error());
            break;
        case ValueKind::Array:
            break;  // not reached: first_scalar never gives an array
    }
    return c;
}

ValueOr<Criterion> criterion_from_value_strict(const Value& value) {
    const Value& scalar = first_scalar(value);
    // The byte count is never below the count of UTF-16 units, so a text within the limit in bytes
    // needs no counting.
    if (scalar.is_text() && scalar.as_text().size() > kMaxCriterionUnits &&
        utf16_length(scalar.as_text()) > kMaxCriterionUnits)
        return CellError::Value;
    return criterion_from_value(scalar);
}

Criterion criterion_from_value_cut(const Value& value) {
    const Value& scalar = first_scalar(value);
    if (!scalar.is_text() || scalar.as_text().size() <= kMaxCriterionUnits)
        return criterion_from_value(scalar);
    const std::string_view text = scalar.as_text();
    std::size_t units = 0;
    std::size_t pos = 0;
    // Advances by whole characters, two units for those above 0xFFFF. pos moves only once a
    // character is known to fit, so the cut never falls inside one.
    while (pos < text.size()) {
        std::size_t next = pos;
        const std::size_t width = next_scalar(text, next) > 0xFFFF ? 2 : 1;
        if (units + width > kMaxCriterionUnits) break;
        units += width;
        pos = next;
    }
    if (pos >= text.size()) return parse_criterion_text(text);  // fits after all
    const std::string_view kept = text.substr(0, pos);
    // Exactly full: the cut text is parsed as if typed that way, so it can still become a number
    // or a pattern.
    if (units == kMaxCriterionUnits) return parse_criterion_text(kept);
    // 254 units kept: the next character would be split in half.
    const auto [op, operand] = split_criterion_operator(kept);
    // Built directly, so that no number, truth value, error or wildcard is read from the kept
    // part.
    return text_criterion(CriterionKind::OverlongText, op, operand);
}

std::u32string criterion_text_key(std::string_view text) {
    std::u32string out;
    out.reserve(text.size());
    append_text_key(out, text);
    return out;
}

bool criterion_matches(const Criterion& criterion, const Value& cell) {
    const Value& value = first_scalar(cell);
    const CriterionOp op = criterion.op;
    if (criterion.blank) return value.is_empty() || (value.is_text() && value.as_text().empty());
    switch (criterion.kind) {
        case CriterionKind::Number:
            if (value.is_number()) return op_holds(op, compare_numbers_tolerant(value.as_number(), criterion.number));
            // Texts are read as numbers for "=" and "<>" only: the text "7" meets "=7" but not
            // ">5". A text that is no number meets "<>".
            if (value.is_text()) {
                if (op != CriterionOp::Equal && op != CriterionOp::NotEqual) return false;
                const auto number = parse_cell_number_text(value.as_text(), DateSystem::D1900);
                if (!number) return op == CriterionOp::NotEqual;
                return op_holds(op, compare_numbers_tolerant(*number, criterion.number));
            }
            // Empty cells, truth values and errors are unequal to every number, so "=0" passes
            // over an empty cell and "<>0" takes it.
            return op == CriterionOp::NotEqual;
        case CriterionKind::Bool:
            if (value.is_bool()) return op_holds(op, compare_ints(value.as_bool() ? 1 : 0, criterion.flag));
            return op == CriterionOp::NotEqual;
        case CriterionKind::Error:
            // Both sides go through cell_error_order, so "<" and ">" follow that order and not the
            // enumerator value kept in flag.
            if (value.is_error())
                return op_holds(op, compare_ints(cell_error_order(value.as_error()),
                                                 cell_error_order(static_cast<CellError>(criterion.flag))));
            return op == CriterionOp::NotEqual;
        case CriterionKind::Text:
            // Wildcards count for "=" and "<>" only. A cell that is not text is unequal, so
            // "<>abc" also takes numbers and empty cells.
            if (op == CriterionOp::Equal || op == CriterionOp::NotEqual) {
                const bool equal =
                    value.is_text() && match_wildcard_pattern(criterion.pattern, lowered(value.as_text()), true).matched;
                return op == CriterionOp::Equal ? equal : !equal;
            }
            return value.is_text() && op_holds(op, compare_text_ci(value.as_text(), criterion.text));
        case CriterionKind::OverlongText:
            // The kept text is only the start of the operand. A cell equal to it is shorter than
            // the full operand and falls on the Less side, which is why "<" and "<=" accept
            // equality while ">" and ">=" do not.
            switch (op) {
                case CriterionOp::Equal: return false;
                case CriterionOp::NotEqual: return true;
                case CriterionOp::Less:
                case CriterionOp::LessEqual:
                    return value.is_text() && compare_text_ci(value.as_text(), criterion.text) != Ordering::Greater;
                case CriterionOp::Greater:
                case CriterionOp::GreaterEqual:
                    return value.is_text() && compare_text_ci(value.as_text(), criterion.text) == Ordering::Greater;
            }
            return false;
        case CriterionKind::EmptyOperand:
            // A cell holding an empty text is not empty here: it fails "=" and meets "<>". Both
            // ">" and ">=" take non-empty texts but no numbers.
            switch (op) {
                case CriterionOp::Equal: return value.is_empty();
                case CriterionOp::NotEqual: return !value.is_empty();
                case CriterionOp::Less:
                case CriterionOp::LessEqual: return false;
                case CriterionOp::Greater:
                case CriterionOp::GreaterEqual: return value.is_text() && !value.as_text().empty();
            }
            return false;
    }
    return false;
}

// Kinds must agree: the number 5 never equals the text "5", unlike in criterion_matches.
bool lookup_values_equal(const Value& lookup, const Value& item, bool wildcards) {
    switch (lookup.kind()) {
        case ValueKind::Number:
            return item.is_number() && compare_numbers_tolerant(item.as_number(), lookup.as_number()) == Ordering::Equal;
        case ValueKind::Text:
            if (!item.is_text()) return false;
            if (wildcards) return wildcard_full_match(lookup.as_text(), item.as_text());
            return compare_text_ci(lookup.as_text(), item.as_text()) == Ordering::Equal;
        case ValueKind::Bool:
            return item.is_bool() && item.as_bool() == lookup.as_bool();
        case ValueKind::Error:
            return item.is_error() && item.as_error() == lookup.as_error();
        case ValueKind::Empty:
            return item.is_empty();
        // An array lookup equals nothing, not even another array; its first element is not looked
        // at.
        case ValueKind::Array:
            return false;
    }
    return false;
}

}  // namespace kg::sheet
