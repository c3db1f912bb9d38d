// The criteria language of the conditional aggregates and database functions:
// a number, truth value or error selects equal cells; a text may start with
// an operator ("=", "<>", "<", "<=", ">", ">=") and may be a wildcard pattern;
// an empty text selects blank cells.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

#include "components/core/value.h"
#include "components/functions/criteria/wildcard.h"

namespace kg::sheet {

enum class CriterionKind : std::uint8_t {
    Number = 0,
    Bool = 1,
    Error = 2,
    Text = 3,
    OverlongText = 4,  // a text criterion cut inside a surrogate pair
    EmptyOperand = 5,  // an operator with nothing after it; also the blank criterion
};

enum class CriterionOp : std::uint8_t {
    Equal = 0,         // "=" or no prefix
    NotEqual = 1,      // "<>"
    Less = 2,          // "<"
    LessEqual = 3,     // "<="
    Greater = 4,       // ">"
    GreaterEqual = 5,  // ">="
};

struct Criterion {
    CriterionKind kind = CriterionKind::EmptyOperand;
    CriterionOp op = CriterionOp::Equal;
    double number = 0;       // Number operand
    std::uint8_t flag = 0;   // Bool operand (0/1) or the CellError code
    std::string text;        // Text / OverlongText operand, as written
    bool blank = false;      // the criterion was the empty text
    WildcardPattern pattern; // the Text operand compiled once, for equal / not equal
};

// Longest criterion text, in UTF-16 code units.
inline constexpr std::size_t kMaxCriterionUnits = 255;

// Strips one operator prefix ("==5" is Equal with operand "=5").
std::pair<CriterionOp, std::string_view> split_criterion_operator(std::string_view text);

// A criterion written as text.
Criterion parse_criterion_text(std::string_view text);

// A criterion from any value (an array gives its first element): Empty means
// "equal to 0", numbers, truth values and errors mean "equal to", texts are parsed.
Criterion criterion_from_value(const Value& value);
// As criterion_from_value; a text longer than 255 UTF-16 units is #VALUE!.
ValueOr<Criterion> criterion_from_value_strict(const Value& value);
// As criterion_from_value; a text longer than 255 UTF-16 units is cut.
Criterion criterion_from_value_cut(const Value& value);

// The lower-case mapping by which a text cell is matched against a text
// criterion's pattern: without wildcards, a cell matches exactly when this
// equals the pattern.
std::u32string criterion_text_key(std::string_view text);

// Does the value (an array: its first element) meet the criterion?
bool criterion_matches(const Criterion& criterion, const Value& value);

// The equality of exact lookups: numbers tolerantly, texts ignoring case (or
// by wildcard pattern when `wildcards` is set), truth values and errors by
// kind and value, Empty only with Empty, arrays never.
bool lookup_values_equal(const Value& lookup, const Value& item, bool wildcards);

}  // namespace kg::sheet
