/*
 * Turns the text of a calculated field into an expression tree whose field names are numbered
 * placeholders, then evaluates that tree for a report cell. Compiling scans the text token by
 * token, swaps resolved names for placeholders, parses the result and rejects references and names
 * left over. Names and compiled entries share their indexes in CalcFieldSet, so a name leads to an
 * index and the index to a formula. Evaluation, source-field collection and the cycle test walk
 * these links recursively, each with its own guard against loops. A formula that fails to compile
 * keeps its slot as a message.
 */
#include "components/engine/cmd/pivot/pivot_calc_fields.h"

#include <unicode/uchar.h>

#include <algorithm>

#include "base/unicode_text.h"
#include "components/calc/eval/evaluator.h"
#include "components/engine/cmd/pivot/pivot_items.h"
#include "components/model/formula/parser.h"

namespace kg::sheet {
namespace {

// Counts UTF-8 bytes, not characters, and applies to the text after trimming and after the leading
// "=" is gone.
constexpr std::size_t kMaxFormulaBytes = 8192;
constexpr int kMaxCalcDepth = 64;
// Ties three places together: the names written into the rewritten formula, the check that lets
// them through after parsing, and the names LET binds at evaluation.
constexpr std::string_view kPlaceholderPrefix = "__pcf";

bool is_ascii_letter(char32_t c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
bool is_ascii_digit(char32_t c) { return c >= '0' && c <= '9'; }
bool is_other_alpha(char32_t c) { return c >= 0x80 && u_hasBinaryProperty(static_cast<UChar32>(c), UCHAR_ALPHABETIC); }
bool is_other_alnum(char32_t c) {
    if (c < 0x80) return false;
    const auto type = u_charType(static_cast<UChar32>(c));
    return is_other_alpha(c) || type == U_DECIMAL_DIGIT_NUMBER || type == U_LETTER_NUMBER || type == U_OTHER_NUMBER;
}
bool starts_name(char32_t c) { return is_ascii_letter(c) || c == '_' || is_other_alpha(c); }
// A dot or digit may continue a name but not start one, so "Q1.Sales" is one token while ".5" is
// scanned as a number.
bool continues_name(char32_t c) {
    return is_ascii_letter(c) || is_ascii_digit(c) || c == '_' || c == '.' || is_other_alnum(c);
}

std::string no_field(std::string_view name) { return "There's no field named '" + std::string(name) + "'."; }

// The placeholder of a resolved name, appending it to `fields` when new.
std::string placeholder_for(std::vector<std::string>& fields, std::string resolved) {
    // A field named twice keeps one entry, so "=Sales/(Sales+Cost)" becomes
    // "__pcf0/(__pcf0+__pcf1)" with two fields and needs two input values.
    auto it = std::find_if(fields.begin(), fields.end(), [&](const std::string& f) { return ascii_iequals(f, resolved); });
    if (it == fields.end()) {
        fields.push_back(std::move(resolved));
        return calc_field_placeholder(fields.size() - 1);
    }
    return calc_field_placeholder(static_cast<std::size_t>(it - fields.begin()));
}

// The message of the first node a calculated field may not hold, or empty.
std::string check_calc_field_node(const Expr& expr) {
    // Runs on the parsed tree, because only there is a leftover such as "A1" known to be a
    // reference rather than a name. The visit goes on after a failure, so the early return keeps
    // the first message from being overwritten.
    std::string failure;
    visit_expr(expr, [&](const Expr& node) {
        if (!failure.empty()) return;
        if (node.is<Reference>() || node.is<StructuredRef>()) {
            failure = "A calculated field can't refer to cells or tables; use field names.";
        } else if (const ExprName* name = node.get_if<ExprName>(); name && !name->name.starts_with(kPlaceholderPrefix)) {
            failure = no_field(name->name);
        }
    });
    return failure;
}

// Makes an input value something LET can bind. Errors stay errors and so reach the formula; empty
// values count as 0. An array is reduced to one scalar first, and the is_array test limits the
// recursion to a single step.
Expr value_to_literal_expr(const Value& value) {
    switch (value.kind()) {
        case ValueKind::Number: return Expr::number(value.as_number());
        case ValueKind::Text: return Expr::text(value.as_text());
        case ValueKind::Bool: return Expr::boolean(value.as_bool());
        case ValueKind::Error: return Expr::error(value.as_error());
        case ValueKind::Array: {
            const Value top_left = value_to_scalar(value);
            return top_left.is_array() ? Expr::number(0) : value_to_literal_expr(top_left);
        }
        default: return Expr::number(0);
    }
}

// Binds the inputs by wrapping the formula in LET: "=Sales-Cost" with 100 and 60 runs as
// LET(__pcf0, 100, __pcf1, 60, __pcf0-__pcf1) and gives 40. The values must be in the order of
// `field.fields`, since position i is bound to placeholder i.
Value eval_calc_formula(const CompiledCalcField& field, const std::vector<Value>& values, const Workbook& workbook) {
    Value result;
    // LET needs at least one name and value pair, so a formula without fields, such as "=2*3", is
    // evaluated directly.
    if (field.fields.empty()) {
        result = evaluate_expr_at(workbook, 0, 0, 0, field.formula);
    } else {
        std::vector<Expr> args;
        args.reserve(field.fields.size() * 2 + 1);
        for (std::size_t i = 0; i < field.fields.size(); ++i) {
            args.push_back(Expr::name(calc_field_placeholder(i)));
            args.push_back(value_to_literal_expr(i < values.size() ? values[i] : Value()));
        }
        args.push_back(field.formula);
        result = evaluate_expr_at(workbook, 0, 0, 0, Expr::func("LET", std::move(args)));
    }
    // A report cell holds one value, so an array result is reduced to a scalar and an empty one
    // becomes 0.
    result = value_to_scalar(result);
    return result.is_empty() ? Value::number(0) : result;
}

// Lives for one eval_calc_field call, that is, one report cell. `cache` and `in_progress` have one
// slot per compiled entry; the references are borrowed and must stay valid for the whole
// recursion.
struct EvalState {
    const CalcFieldSet& set;
    const Workbook& workbook;
    const CalcFieldValue& field_value;
    std::vector<std::optional<Value>> cache;
    std::vector<bool> in_progress;
};

// Declared ahead because this function and calc_field_inputs call each other.
Value eval_calc_field_cached(EvalState& state, std::size_t index, int depth);

// One value per field the formula names: calculated fields evaluated one
// level deeper, source fields read through the report's callback.
std::vector<Value> calc_field_inputs(EvalState& state, const CompiledCalcField& field, int depth) {
    std::vector<Value> values;
    values.reserve(field.fields.size());
    for (const std::string& name : field.fields) {
        if (const auto calc = calc_field_index(state.set.names, name)) {
            values.push_back(eval_calc_field_cached(state, *calc, depth + 1));
        } else {
            values.push_back(state.field_value(name));
        }
    }
    return values;
}

Value eval_calc_field_cached(EvalState& state, std::size_t index, int depth) {
    // Comes before the depth test, so a field already finished for this cell is returned however
    // deep the current chain is.
    if (index < state.cache.size() && state.cache[index]) return *state.cache[index];
    // Meeting a field still in progress means a cycle. With A = B+1 and B = A*2, evaluating A asks
    // for B, which asks for A again; that inner request gives #REF!, which B and then A take as an
    // input.
    if (depth > kMaxCalcDepth || (index < state.in_progress.size() && state.in_progress[index]))
        return Value::error(CellError::Ref);
    if (index >= state.set.compiled.size()) return Value::error(CellError::Name);
    // Null when the slot holds a compile message instead of a formula.
    const auto* field = std::get_if<CompiledCalcField>(&state.set.compiled[index]);
    if (field == nullptr) return Value::error(CellError::Name);
    // Must be set before the inputs are computed, since that is where the recursion can come back
    // to this index.
    state.in_progress[index] = true;
    Value result = eval_calc_formula(*field, calc_field_inputs(state, *field, depth), state.workbook);
    state.in_progress[index] = false;
    state.cache[index] = result;
    return result;
}

// Depth-first walk that adds names in order of first use. With Margin = Profit/Sales and Profit =
// Sales-Cost, Margin yields Sales, then Cost. `visited` ends cycles and needs one slot per
// compiled entry.
void collect_source_fields(const CalcFieldSet& set, std::size_t index, std::vector<bool>& visited,
                           std::vector<std::string>& out) {
    if (index >= set.compiled.size() || visited[index]) return;
    visited[index] = true;
    const auto* field = std::get_if<CompiledCalcField>(&set.compiled[index]);
    if (field == nullptr) return;
    for (const std::string& name : field->fields) {
        if (const auto calc = calc_field_index(set.names, name)) {
            collect_source_fields(set, *calc, visited, out);
        } else if (std::none_of(out.begin(), out.end(), [&](const std::string& s) { return ascii_iequals(s, name); })) {
            out.push_back(name);
        }
    }
}

// Looks for a path of one or more steps from `from` to `target`. `from` must be a valid index,
// which the caller checks for the first call and the range test below for the others.
bool reaches(const CalcFieldSet& set, std::size_t from, std::size_t target, std::vector<bool>& visited) {
    const auto* field = std::get_if<CompiledCalcField>(&set.compiled[from]);
    if (field == nullptr) return false;
    for (const std::string& name : field->fields) {
        const auto calc = calc_field_index(set.names, name);
        if (!calc || *calc >= set.compiled.size()) continue;
        // Tested before `visited`, so a direct self-reference is found at the first step.
        if (*calc == target) return true;
        if (visited[*calc]) continue;
        visited[*calc] = true;
        if (reaches(set, *calc, target, visited)) return true;
    }
    return false;
}

}  // namespace

std::string calc_field_placeholder(std::size_t index) { return std::string(kPlaceholderPrefix) + std::to_string(index); }

// Returns either the compiled field or a message for the user. Names are replaced before parsing,
// so a field called Q1 becomes a placeholder and is not taken for the cell Q1.
kg::Result<CompiledCalcField, std::string> compile_calc_field_formula(std::string_view formula,
                                                                      const CalcFieldResolver& resolve) {
    std::string_view text = trim_unicode_space(formula);
    if (text.starts_with('=')) text = trim_unicode_space(text.substr(1));
    if (text.empty()) return std::string("The formula is empty.");
    if (text.size() > kMaxFormulaBytes) return std::string("The formula is too long.");

    // The number 0 only fills the slot until the parsed tree replaces it at the end.
    CompiledCalcField out{{}, Expr::number(0)};
    std::string rewritten;
    std::size_t pos = 0;
    // Takes the position by value, so looking ahead doesn't move the scan; 0 stands for the end of
    // the text.
    const auto peek = [&](std::size_t at) -> char32_t {
        if (at >= text.size()) return 0;
        return next_scalar(text, at);
    };
    while (pos < text.size()) {
        const std::size_t start = pos;
        const char32_t c = next_scalar(text, pos);
        // A quoted name has to resolve, with no fallback. Doubled apostrophes stand for one, so
        // 'Bob''s Sales' is looked up as Bob's Sales. Going byte by byte is sound because an ASCII
        // quote never occurs inside a multi-byte UTF-8 character.
        if (c == '\'') {
            std::string name;
            bool closed = false;
            while (pos < text.size()) {
                if (text[pos] == '\'') {
                    if (pos + 1 < text.size() && text[pos + 1] == '\'') {
                        name += '\'';
                        pos += 2;
                        continue;
                    }
                    ++pos;
                    closed = true;
                    break;
                }
                name += text[pos++];
            }
            if (!closed) return std::string("The formula has an unterminated field name.");
            std::optional<std::string> resolved = resolve(name);
            if (!resolved) return no_field(name);
            rewritten += placeholder_for(out.fields, std::move(*resolved));
        } else if (c == '"') {
            // Text values are copied with their quotes and doubled quotes intact, so a field name
            // inside them is not replaced.
            bool closed = false;
            while (pos < text.size()) {
                if (text[pos] == '"') {
                    if (pos + 1 < text.size() && text[pos + 1] == '"') {
                        pos += 2;
                        continue;
                    }
                    ++pos;
                    closed = true;
                    break;
                }
                ++pos;
            }
            if (!closed) return std::string("The formula has an unterminated text value.");
            rewritten += text.substr(start, pos - start);
        } else if (is_ascii_digit(c) || (c == '.' && is_ascii_digit(peek(pos)))) {
            while (pos < text.size() && (is_ascii_digit(static_cast<unsigned char>(text[pos])) || text[pos] == '.')) ++pos;
            // The exponent joins the number only if a digit follows, so the E in "1.5E+3" is never
            // looked up as a field. In "2E+x" the scan stops before the E, which is then read as a
            // name.
            if (pos < text.size() && (text[pos] == 'e' || text[pos] == 'E')) {
                std::size_t exp = pos + 1;
                if (exp < text.size() && (text[exp] == '+' || text[exp] == '-')) ++exp;
                if (exp < text.size() && is_ascii_digit(static_cast<unsigned char>(text[exp]))) {
                    pos = exp;
                    while (pos < text.size() && is_ascii_digit(static_cast<unsigned char>(text[pos]))) ++pos;
                }
            }
            rewritten += text.substr(start, pos - start);
        } else if (starts_name(c)) {
            while (pos < text.size()) {
                // Reads ahead on a copy, so the character that ends the name is left for the next
                // round.
                std::size_t next = pos;
                if (!continues_name(next_scalar(text, next))) break;
                pos = next;
            }
            const std::string_view name = text.substr(start, pos - start);
            // Looks past white space for "(" without moving `pos`; the skipped space is copied
            // later as ordinary text.
            std::size_t after = pos;
            while (after < text.size()) {
                std::size_t next = after;
                if (!is_unicode_white_space(next_scalar(text, next))) break;
                after = next;
            }
            std::optional<std::string> resolved;
            // A name before "(" is a function call, even if a field has the same name: with a
            // field called Sum, "SUM(Sales)" still calls the function, while "Sum*2" uses the
            // field.
            if (after >= text.size() || text[after] != '(') resolved = resolve(name);
            if (resolved) {
                rewritten += placeholder_for(out.fields, std::move(*resolved));
            } else {
                // An unresolved bare name is not an error yet, since it may be a function or
                // something the parser knows; check_calc_field_node judges what remains.
                rewritten += name;
            }
        } else {
            rewritten += text.substr(start, pos - start);
        }
    }

    auto parsed = parse_formula(rewritten, false);
    if (!parsed.ok()) return std::string("The formula contains an error.");
    if (std::string failure = check_calc_field_node(*parsed); !failure.empty()) return failure;
    out.formula = std::move(*parsed);
    return out;
}

CalcFieldSet compile_calc_fields(const PivotTable& definition, const std::vector<std::string>& source_fields) {
    CalcFieldSet set;
    const std::size_t count = std::min(definition.calculated_fields.size(), kMaxCalcFields);
    // All names are gathered before the first formula is compiled, so a field may refer to one
    // defined after it. The resolver reads `set.names` by reference.
    for (std::size_t i = 0; i < count; ++i) set.names.push_back(definition.calculated_fields[i].name);
    const CalcFieldResolver resolve = calc_field_name_resolver(source_fields, set.names);
    for (std::size_t i = 0; i < count; ++i) {
        auto compiled = compile_calc_field_formula(definition.calculated_fields[i].formula, resolve);
        if (compiled.ok()) {
            set.compiled.emplace_back(std::move(*compiled));
        } else {
            // The message takes the field's slot, which keeps `compiled` in step with `names`.
            set.compiled.emplace_back(std::move(compiled).error());
        }
    }
    return set;
}

bool field_name_matches(std::string_view field, std::string_view name) {
    return ascii_iequals(trim_unicode_space(field), trim_unicode_space(name));
}

CalcFieldResolver calc_field_name_resolver(const std::vector<std::string>& first, const std::vector<std::string>& second) {
    // Captures both lists by reference and reads them at each call, so passing a temporary list
    // would leave the resolver dangling.
    return [&first, &second](std::string_view name) -> std::optional<std::string> {
        for (const std::string& field : first)
            if (field_name_matches(field, name)) return field;
        for (const std::string& field : second)
            if (field_name_matches(field, name)) return field;
        return std::nullopt;
    };
}

PivotFieldClass classify_field_name(std::string_view name, const std::vector<std::string>& source_names,
                                    const CalcFieldSet& set) {
    if (const auto column = position_ci_pivot(source_names, name)) return {PivotFieldClass::Kind::Source, *column};
    if (const auto calc = calc_field_index(set.names, name)) return {PivotFieldClass::Kind::Calculated, *calc};
    return {};
}

std::optional<std::size_t> calc_field_index(const std::vector<std::string>& names, std::string_view name) {
    const std::string_view wanted = trim_unicode_space(name);
    for (std::size_t i = 0; i < names.size(); ++i)
        if (ascii_iequals(names[i], wanted)) return i;
    return std::nullopt;
}

std::vector<std::string> calc_field_source_fields(const CalcFieldSet& set, std::size_t index) {
    std::vector<bool> visited(set.compiled.size(), false);
    std::vector<std::string> out;
    collect_source_fields(set, index, visited, out);
    return out;
}

// True only for a field that lies on a cycle itself: if A names B and B names itself, B is cyclic
// and A is not. An index out of range gives false.
bool calc_field_is_cyclic(const CalcFieldSet& set, std::size_t index) {
    if (index >= set.compiled.size()) return false;
    std::vector<bool> visited(set.compiled.size(), false);
    return reaches(set, index, index, visited);
}

Value eval_calc_field(const CalcFieldSet& set, const Workbook& workbook, std::size_t index,
                      const CalcFieldValue& field_value) {
    // Built anew for each call because the inputs differ from cell to cell; the cache only saves
    // repeated work when several fields in one chain share another.
    EvalState state{set, workbook, field_value, std::vector<std::optional<Value>>(set.compiled.size()),
                    std::vector<bool>(set.compiled.size(), false)};
    return eval_calc_field_cached(state, index, 0);
}

}  // namespace kg::sheet
