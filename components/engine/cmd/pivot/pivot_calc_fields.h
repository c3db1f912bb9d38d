// Calculated fields of a PivotTable: formulas over the source fields (and
// over other calculated fields), compiled once per report build with field
// names turned into placeholders, and evaluated per report cell on the
// Sums of the fields they name.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "base/result.h"
#include "components/core/value.h"
#include "components/model/formula/expr.h"
#include "components/model/workbook/pivots.h"
#include "components/model/workbook/workbook.h"

namespace kg::sheet {

// The report and the lookups see only this many calculated fields.
inline constexpr std::size_t kMaxCalcFields = 256;

// One compiled formula: field i of `fields` is written in `formula` as the
// name "__pcf" followed by i.
struct CompiledCalcField {
    std::vector<std::string> fields;  // canonical names, first reference first, no ASCII-case duplicates
    Expr formula;
};

// The first 256 calculated fields of a PivotTable, each compiled or the
// message its compile gave.
struct CalcFieldSet {
    std::vector<std::string> names;
    std::vector<std::variant<CompiledCalcField, std::string>> compiled;
};

// What a value field's name stands for: a source column (its index), a
// calculated field (its index in the set), or nothing known.
struct PivotFieldClass {
    enum class Kind : std::uint8_t { Source, Calculated, Unknown };
    Kind kind = Kind::Unknown;
    std::size_t index = 0;
};
// A source column name first (ASCII case-insensitive), then a calculated
// field's name (`calc_field_index`).
PivotFieldClass classify_field_name(std::string_view name, const std::vector<std::string>& source_names,
                                    const CalcFieldSet& set);

// A name as written to the canonical name of a field, or nothing.
using CalcFieldResolver = std::function<std::optional<std::string>(std::string_view)>;
// A source field's value in the current report cell.
using CalcFieldValue = std::function<Value(std::string_view)>;

// "__pcf" followed by the index.
std::string calc_field_placeholder(std::size_t index);

kg::Result<CompiledCalcField, std::string> compile_calc_field_formula(std::string_view formula,
                                                                      const CalcFieldResolver& resolve);
// Whether a stored field name and a written one are the same field: both
// trimmed of Unicode white space, compared ignoring ASCII case.
bool field_name_matches(std::string_view field, std::string_view name);
// The resolver every command shares: the name compared (`field_name_matches`)
// with each entry of `first`, then of `second`; the match as stored in its
// list. The lists must outlive the resolver.
CalcFieldResolver calc_field_name_resolver(const std::vector<std::string>& first, const std::vector<std::string>& second);
// Compiles each of the first 256 calculated fields with that resolver over
// the source field names, then the calculated-field names.
CalcFieldSet compile_calc_fields(const PivotTable& definition, const std::vector<std::string>& source_fields);

// The first entry equal to the trimmed name ignoring ASCII case.
std::optional<std::size_t> calc_field_index(const std::vector<std::string>& names, std::string_view name);
// The source fields the calculated field needs, through other calculated
// fields too.
std::vector<std::string> calc_field_source_fields(const CalcFieldSet& set, std::size_t index);
// Whether entry `index` reaches itself through the fields it names.
bool calc_field_is_cyclic(const CalcFieldSet& set, std::size_t index);
// The calculated field for one report cell. Never fails: a cycle or a chain
// deeper than 64 gives #REF!, a field that does not compile #NAME?.
Value eval_calc_field(const CalcFieldSet& set, const Workbook& workbook, std::size_t index,
                      const CalcFieldValue& field_value);

}  // namespace kg::sheet
