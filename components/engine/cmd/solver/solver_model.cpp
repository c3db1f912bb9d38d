// Reading, checking and writing back the solver model.
#include "components/engine/cmd/support/names/a1_texts.h"
#include "components/engine/cmd/solver/solver_model.h"


#include <algorithm>
#include <cmath>
#include <set>

#include "base/number_text.h"
#include "base/unicode_text.h"
#include "components/core/cell_input.h"
#include "components/engine/cmd/solver/solver_values.h"
#include "components/engine/cmd/support/names/name_text.h"
#include "components/engine/lib/args.h"
#include "components/engine/lib/engine.h"
#include "components/model/workbook/workbook.h"

namespace kg::sheet {
namespace {

CmdError solver_params_error(std::string message) { return CmdError::invalid_params_owned(kSolverCommand, std::move(message)); }

// The order of `keys` is their priority: the first one that yields a text wins and later ones are
// not looked at.
std::optional<std::string_view> first_str(const kg::Json& params, std::initializer_list<std::string_view> keys) {
    for (std::string_view k : keys) {
        if (auto v = arg_str(params, k)) return v;
    }
    return std::nullopt;
}

const Cell* cell_at(const Workbook& workbook, std::uint32_t sheet, CellRef cell) {
    if (sheet >= workbook.sheet_count()) return nullptr;
    return workbook.sheet(sheet).cells.get(cell.row, cell.col);
}

// An absent cell or sheet counts as having no formula, so an empty cell is refused as the
// objective but accepted as a variable.
bool has_formula(const Workbook& workbook, std::uint32_t sheet, CellRef cell) {
    const Cell* c = cell_at(workbook, sheet, cell);
    return c != nullptr && c->formula != nullptr;
}

// A number option: a JSON number or a text that reads as a finite number.
std::optional<double> option_number(const kg::Json& params, std::string_view key) {
    if (!params.is_object()) return std::nullopt;
    const auto it = params.find(std::string(key));
    if (it == params.end()) return std::nullopt;
    if (it->is_number()) {
        const double v = it->get<double>();
        // A number that is not finite is treated like a missing option, so the caller's default
        // applies.
        return std::isfinite(v) ? std::optional<double>(v) : std::nullopt;
    }
    if (it->is_string()) return parse_finite_number_text(it->get_ref<const std::string&>());
    return std::nullopt;
}

// Clamping comes before the cast because converting a negative or huge double to an unsigned
// integer is undefined. With a range of 10 to 1000, 12.9 gives 12, 5 gives 10 and 1e30 gives 1000.
std::uint64_t clamped_count(std::optional<double> v, std::uint64_t fallback, double lo, double hi) {
    if (!v) return fallback;
    return static_cast<std::uint64_t>(std::trunc(std::clamp(*v, lo, hi)));
}

// Reads either side of a constraint. Pieces without a sheet name fall on the objective's sheet,
// and a list on another sheet is refused, which is why a constraint stores cells without a sheet
// index.
kg::Result<std::pair<std::uint32_t, std::vector<CellRef>>, CmdError> constraint_cells(const Workbook& workbook,
                                                                                     std::string_view text,
                                                                                     std::uint32_t objective_sheet) {
    auto parsed = parse_solver_cell_list(workbook, text, objective_sheet, kMaxConstraintCells);
    if (!parsed) return std::move(parsed).error().error;
    if (parsed->first != objective_sheet) return CmdError::msg("Constraint cells must be on the objective cell's sheet.");
    return std::move(parsed).value();
}

}  // namespace

// A text that is no number and one whose number is not finite give the same empty result, so
// callers need a single check.
std::optional<double> parse_finite_number_text(std::string_view text, DateSystem date_system) {
    const auto v = parse_cell_number_text(trim_unicode_space(text), date_system);
    if (!v || !std::isfinite(*v)) return std::nullopt;
    return v;
}

std::optional<ConstraintRelation> parse_constraint_relation(std::string_view text) {
    const std::string t = ascii_lower(trim_unicode_space(text));
    if (t == "<=" || t == "=<" || t == "le" || t == "\xE2\x89\xA4") return ConstraintRelation::Le;
    if (t == "=" || t == "==" || t == "eq") return ConstraintRelation::Eq;
    if (t == ">=" || t == "=>" || t == "ge" || t == "\xE2\x89\xA5") return ConstraintRelation::Ge;
    if (t == "int" || t == "integer") return ConstraintRelation::Int;
    if (t == "bin" || t == "binary") return ConstraintRelation::Bin;
    return std::nullopt;
}

// Returns the sheet index and the cells in the order written, repeats included; the limit counts
// repeats too. Only an exceeded limit sets the error's second field, by which parse_solver_model
// tells a list that is too long from one it cannot read.
SolverCellList parse_solver_cell_list(
    const Workbook& workbook, std::string_view text, std::uint32_t default_sheet, std::size_t limit) {
    const auto sheet_of = [&](std::string_view item) -> kg::Result<std::uint32_t, CmdError> {
        const auto sheet_name = split_sheet_qualified_ref(item).first;
        // A piece without a sheet name means the default sheet, not the sheet of the piece before
        // it. With the first sheet as default, `Sheet2!A1,B1` therefore mixes two sheets and is
        // refused.
        if (!sheet_name) return default_sheet;
        const auto index = sheet_index_by_name(workbook, *sheet_name);
        if (!index) return solver_params_error("no sheet named `" + *sheet_name + "`");
        return static_cast<std::uint32_t>(*index);
    };
    // Every cell must be on the sheet of the list's first piece.
    std::uint32_t sheet = default_sheet;
    if (const std::optional<std::string_view> head = first_reference_piece(text)) {
        auto head_sheet = sheet_of(*head);
        if (!head_sheet.ok()) return SolverCellListError{std::move(head_sheet).error()};
        sheet = *head_sheet;
    }
    std::vector<CellRef> cells;
    for (std::string_view item : split_at(text, ',')) {
        auto item_sheet = sheet_of(item);
        if (!item_sheet.ok()) return SolverCellListError{std::move(item_sheet).error()};
        if (*item_sheet != sheet) return SolverCellListError{solver_params_error("all cells of a reference must be on one sheet")};
        const auto address = split_sheet_qualified_ref(item).second;
        const auto range = parse_range_ref(trim_unicode_space(address));
        if (!range) return SolverCellListError{solver_params_error("not a reference: `" + std::string(item) + "`")};
        const std::uint64_t count = range->row_count() * range->col_count();
        // Tested before the range is expanded, so a reference to a vast range fills no memory.
        // With a limit of 200 and 150 cells already listed, a range of 60 would make 210 and is
        // refused.
        if (count > limit || count + cells.size() > limit) {
            return SolverCellListError{solver_params_error("too many cells (at most " + std::to_string(limit) + ")"), true};
        }
        // Cells are listed row by row: B2:C3 gives B2, C2, B3, C3. Callers pair lists by position,
        // so this order decides which right-hand cell belongs to which left-hand one.
        for (std::uint32_t r = range->start.row; r <= range->end.row; ++r) {
            for (std::uint32_t c = range->start.col; c <= range->end.col; ++c) cells.push_back(CellRef{r, c});
        }
    }
    return std::make_pair(sheet, std::move(cells));
}

// Both input forms, a string or an object, are first reduced to a left text, a relation and an
// optional right value; the shared code after that resolves them to cells or a number. The texts
// are kept beside the results because solver_model_to_params writes the model back from them.
kg::Result<SolverConstraint, CmdError> parse_solver_constraint(const Workbook& workbook, std::uint32_t objective_sheet,
                                                               const kg::Json& entry) {
    SolverConstraint out;
    std::optional<kg::Json> rhs_value;
    if (entry.is_string()) {
        const std::string& text = entry.get_ref<const std::string&>();
        // The longer operators are tried before the lone `=`, which `<=` contains: splitting
        // `B5<=10` at `=` would leave `B5<` as the left side. The order of this table decides
        // which operator is taken, not the position in the text.
        static constexpr std::string_view kOperators[] = {"<=", ">=", "=<", "=>", "\xE2\x89\xA4", "\xE2\x89\xA5", "=="};
        std::optional<std::pair<std::size_t, std::string_view>> found;
        for (std::string_view op : kOperators) {
            const std::size_t at = text.find(op);
            if (at != std::string::npos) {
                found.emplace(at, op);
                break;
            }
        }
        if (!found) {
            const std::size_t at = text.find('=');
            if (at != std::string::npos) found.emplace(at, std::string_view("="));
        }
        if (found) {
            const auto [at, op] = *found;
            out.lhs_text = std::string(trim_unicode_space(std::string_view(text).substr(0, at)));
            // Dereferenced without a check, so parse_constraint_relation must accept each operator
            // in the table above as well as `=`.
            out.relation = *parse_constraint_relation(op);
            // Kept as text even when it is `10`; the shared code below decides between number and
            // reference, as it does for an object's text.
            rhs_value = kg::Json(text.substr(at + op.size()));
        } else {
            const std::string_view trimmed = trim_unicode_space(text);
            const std::string lowered = ascii_lower(trimmed);
            // None of these words is the ending of another, so their order does not affect the
            // match. `B2:B4 Integer` gives the left text `B2:B4` and the relation Int.
            static constexpr std::pair<std::string_view, ConstraintRelation> kSuffixes[] = {
                {"integer", ConstraintRelation::Int},
                {"binary", ConstraintRelation::Bin},
                {"int", ConstraintRelation::Int},
                {"bin", ConstraintRelation::Bin}};
            bool matched = false;
            for (const auto& [suffix, rel] : kSuffixes) {
                if (lowered.ends_with(suffix)) {
                    // The word is found in the lower-cased copy but cut from the text as typed, so
                    // lower-casing must not change the length.
                    out.lhs_text = std::string(trim_unicode_space(trimmed.substr(0, trimmed.size() - suffix.size())));
                    out.relation = rel;
                    matched = true;
                    break;
                }
            }
            if (!matched) return solver_params_error("not a constraint: `" + text + "`");
        }
    } else if (entry.is_object()) {
        out.lhs_text = std::string(arg_str(entry, "lhs").value_or(arg_str(entry, "cell").value_or(arg_str(entry, "range").value_or(""))));
        const std::string_view op = arg_str(entry, "op").value_or(arg_str(entry, "relation").value_or(""));
        const auto rel = parse_constraint_relation(op);
        if (!rel) return solver_params_error("unknown constraint relation `" + std::string(op) + "`");
        out.relation = *rel;
        // Presence decides, not content: an entry with a null `rhs` and a `value` of 5 uses the
        // null and ends with the error for a missing right side.
        if (entry.contains("rhs")) {
            rhs_value = entry.at("rhs");
        } else if (entry.contains("value")) {
            rhs_value = entry.at("value");
        }
    } else {
        return solver_params_error("a constraint is a string like \"B5 <= 10\" or {lhs, op, rhs}");
    }

    auto lhs = constraint_cells(workbook, out.lhs_text, objective_sheet);
    if (!lhs) return std::move(lhs).error();
    out.lhs = std::move(lhs->second);
    // These relations have no right side, so one that was given is ignored rather than refused.
    if (out.relation == ConstraintRelation::Int || out.relation == ConstraintRelation::Bin) return out;

    if (rhs_value && rhs_value->is_number()) {
        out.rhs.kind = ConstraintRhs::Kind::Number;
        out.rhs.number = rhs_value->get<double>();
        out.rhs_text = plain_decimal(out.rhs.number);
        return out;
    }
    if (!rhs_value || !rhs_value->is_string()) return solver_params_error("missing the constraint's right side");
    std::string_view text = trim_unicode_space(rhs_value->get_ref<const std::string&>());
    while (text.starts_with('=')) text.remove_prefix(1);
    // Trimmed again because removing the equals sign can expose a space, as in `= C5`.
    text = trim_unicode_space(text);
    out.rhs_text = std::string(text);
    // A number is tried before a reference, and the workbook's own date system is used for reading
    // it.
    if (const auto number = parse_finite_number_text(text, workbook.date_system)) {
        out.rhs.kind = ConstraintRhs::Kind::Number;
        out.rhs.number = *number;
        return out;
    }
    auto rhs = constraint_cells(workbook, text, objective_sheet);
    if (!rhs) return std::move(rhs).error();
    // Only the counts are compared, not the shapes: B2:B4 against C2:E2 passes with three cells
    // each and is paired in list order. A single right-hand cell serves every left-hand one.
    if (rhs->second.size() != 1 && rhs->second.size() != out.lhs.size()) {
        return CmdError::msg("The constraint's two sides must be the same size (or the right side one cell).");
    }
    out.rhs.kind = ConstraintRhs::Kind::Cells;
    out.rhs.cells = std::move(rhs->second);
    return out;
}

// Never fails: an option that is absent or unreadable keeps its default, and one out of range is
// moved to the nearest limit. A population size of 5 becomes 10, and 5000 becomes 1000.
EvolutionaryOptions parse_evolutionary_options(const kg::Json& params) {
    EvolutionaryOptions o;
    o.population_size = clamped_count(option_number(params, "populationSize"), 100, 10, 1000);
    if (const auto v = option_number(params, "mutationRate")) o.mutation_rate = std::clamp(*v, 0.0, 1.0);
    o.random_seed = clamped_count(option_number(params, "randomSeed"), 0, 0, 4294967295.0);
    if (const auto v = option_number(params, "convergence")) o.convergence = std::clamp(*v, 0.0, 1.0);
    o.generations_without_improvement =
        clamped_count(option_number(params, "generationsWithoutImprovement"), 50, 1, 100000);
    if (const auto v = arg_bool(params, "requireBounds")) o.require_bounds = *v;
    return o;
}

// Reads the objective first, since the variables and constraints are resolved against its sheet,
// and the variables before the constraints, since integer and binary ones are checked against
// them. The first problem found ends the reading with its error, so a returned model has passed
// all the checks here.
kg::Result<SolverModel, CmdError> parse_solver_model(const Engine& engine, const kg::Json& params) {
    const OpenWorkbook* doc = engine.active_document();
    if (doc == nullptr) return CmdError::no_workbook();
    const Workbook& wb = *doc->workbook;
    SolverModel model;

    const std::string_view objective = first_str(params, {"objective", "setObjective", "set"}).value_or("");
    auto obj = parse_solver_cell_list(wb, objective, wb.active_sheet, 1);
    // Any failure to read the reference gets this one message. The size test also protects the
    // reads of element 0 below.
    if (!obj || obj->second.size() != 1) return CmdError::msg("The objective must be a single cell.");
    model.objective_sheet = obj->first;
    model.objective_row = obj->second[0].row;
    model.objective_col = obj->second[0].col;
    if (!has_formula(wb, model.objective_sheet, obj->second[0])) {
        return CmdError::msg("The objective cell must contain a formula.");
    }

    const std::string goal = ascii_lower(first_str(params, {"goal", "to"}).value_or("max"));
    if (goal == "max" || goal == "maximum" || goal == "maximize") {
        model.goal = SolverGoal::Max;
    } else if (goal == "min" || goal == "minimum" || goal == "minimize") {
        model.goal = SolverGoal::Min;
    } else if (goal == "value" || goal == "valueof" || goal == "value of") {
        model.goal = SolverGoal::ValueOf;
    } else {
        return solver_params_error("unknown goal `" + goal + "` (max, min or value)");
    }
    // `value` is looked at for this goal alone, so an unreadable one does not stop a max or min
    // run.
    if (model.goal == SolverGoal::ValueOf) {
        std::optional<double> v = arg_f64(params, "value");
        if (!v) {
            if (const auto t = arg_str(params, "value")) v = parse_finite_number_text(*t, wb.date_system);
        }
        if (!v || !std::isfinite(*v)) return solver_params_error("goal `value` needs a number in `value`");
        model.goal_value = *v;
    }

    model.variables_text = std::string(first_str(params, {"variables", "changing", "byChanging"}).value_or(""));
    // Pieces without a sheet name fall on the objective's sheet here, whereas the objective itself
    // falls back to the active sheet.
    auto vars = parse_solver_cell_list(wb, model.variables_text, model.objective_sheet, kMaxSolverVariables);
    if (!vars) {
        if (vars.error().too_many) return CmdError::msg("Too many variable cells (at most 200).");
        return CmdError::msg("The variable cells must be a reference like B2:B4.");
    }
    if (vars->first != model.objective_sheet) {
        return CmdError::msg("The variable cells must be on the objective cell's sheet.");
    }
    // Repeats are dropped and the first place is kept: B2:B3,B2 gives B2, B3. A cell's position in
    // this list is its index in the bounds and kinds of build_solver_problem, so it must occur
    // once. The set is used again below to check integer and binary constraints.
    std::set<CellRef> seen;
    for (const CellRef& c : vars->second) {
        if (seen.insert(c).second) model.variables.push_back(c);
    }
    for (const CellRef& c : model.variables) {
        if (has_formula(wb, model.objective_sheet, c)) return CmdError::msg("Variable cells must hold constants, not formulas.");
    }

    if (params.is_object() && params.contains("constraints")) {
        const kg::Json& list = params.at("constraints");
        if (!list.is_array()) return solver_params_error("`constraints` must be an array");
        if (list.size() > kMaxSolverConstraints) return CmdError::msg("Too many constraints (at most 1000).");
        // constraint_cells limits each constraint on its own; this sum limits them together.
        // Right-hand cells are not counted.
        std::size_t total = 0;
        for (const kg::Json& entry : list) {
            auto c = parse_solver_constraint(wb, model.objective_sheet, entry);
            if (!c) return std::move(c).error();
            total += c->lhs.size();
            if (total > kMaxConstraintCells) return CmdError::msg("Too many constraints (at most 1000 cells).");
            if (c->relation == ConstraintRelation::Int || c->relation == ConstraintRelation::Bin) {
                for (const CellRef& cell : c->lhs) {
                    if (!seen.contains(cell)) return CmdError::msg("Integer and binary constraints must be on variable cells.");
                }
            }
            model.constraints.push_back(std::move(c).value());
        }
    }
    // Absent means true, so negative values must be allowed explicitly, by this option or by a
    // lower bound on the variable.
    model.non_negative = arg_bool(params, "nonNegative").value_or(true);

    std::string method;
    // Spaces, underscores and hyphens are removed, so `GRG Nonlinear` and `grg_nonlinear` both
    // become `grgnonlinear`.
    for (char ch : ascii_lower(arg_str(params, "method").value_or("grg"))) {
        if (ch != ' ' && ch != '_' && ch != '-') method += ch;
    }
    if (method == "lp" || method == "linear" || method == "simplex" || method == "simplexlp") {
        model.method = SolverMethod::Simplex;
    } else if (method == "grg" || method == "nonlinear" || method == "grgnonlinear") {
        model.method = SolverMethod::Grg;
    } else if (method == "evo" || method == "genetic" || method == "evolutionary") {
        model.method = SolverMethod::Evolutionary;
    } else {
        return solver_params_error("unknown method `" + method + "` (grg, simplex or evolutionary)");
    }
    // Read whatever the method is, though solver_model_to_params writes these options back for the
    // evolutionary method alone.
    model.evolutionary = parse_evolutionary_options(params);
    return model;
}

// Splits the constraints into per-variable bounds and rows to be evaluated. If B2 is a variable
// and B5 is not, `B2 <= 10` only sets an upper bound, while `B5 <= 10` becomes a row. The bounds
// and kinds are indexed like the model's variables.
SolverProblem build_solver_problem(const SolverModel& model) {
    const std::size_t n = model.variables.size();
    SolverProblem p;
    p.lower.assign(n, -kSolverInf);
    p.upper.assign(n, kSolverInf);
    p.kinds.assign(n, static_cast<std::uint8_t>(VariableKind::Continuous));
    std::vector<bool> lower_set(n, false);
    const auto index_of = [&](CellRef cell) -> std::optional<std::size_t> {
        const auto it = std::find(model.variables.begin(), model.variables.end(), cell);
        if (it == model.variables.end()) return std::nullopt;
        return static_cast<std::size_t>(it - model.variables.begin());
    };
    for (const SolverConstraint& c : model.constraints) {
        for (std::size_t k = 0; k < c.lhs.size(); ++k) {
            const auto i = index_of(c.lhs[k]);
            if (c.relation == ConstraintRelation::Int || c.relation == ConstraintRelation::Bin) {
                if (!i) continue;
                p.kinds[*i] = static_cast<std::uint8_t>(VariableKind::Integer);
                if (c.relation == ConstraintRelation::Bin) {
                    // Binary means an integer between 0 and 1. The limits are narrowed, not
                    // overwritten, so a tighter bound from an earlier constraint survives.
                    p.lower[*i] = std::fmax(p.lower[*i], 0.0);
                    p.upper[*i] = std::fmin(p.upper[*i], 1.0);
                    lower_set[*i] = true;
                }
                continue;
            }
            if (i && c.rhs.kind == ConstraintRhs::Kind::Number) {
                const double v = c.rhs.number;
                // An equality passes both tests and sets both bounds: `B2 = 5` gives 5 and 5.
                // Repeated bounds keep the tightest, so `<= 10` and `<= 8` leave 8 in either
                // order.
                if (c.relation != ConstraintRelation::Ge && v < p.upper[*i]) p.upper[*i] = v;
                if (c.relation != ConstraintRelation::Le) {
                    if (v > p.lower[*i]) p.lower[*i] = v;
                    lower_set[*i] = true;
                }
                continue;
            }
            // A variable compared with a cell also lands here, because that cell's value is not
            // known while the problem is built and so cannot serve as a fixed bound.
            EngineConstraint row;
            row.lhs_row = c.lhs[k].row;
            row.lhs_col = c.lhs[k].col;
            row.relation = c.relation == ConstraintRelation::Le ? kRelLe : c.relation == ConstraintRelation::Ge ? kRelGe : kRelEq;
            if (c.rhs.kind == ConstraintRhs::Kind::Cells && !c.rhs.cells.empty()) {
                // One right-hand cell is shared by the whole left side; otherwise the cells pair
                // by position, so the third cell of B2:B4 meets the third of C2:C4. The minimum
                // keeps the index in range when the list is shorter.
                const CellRef r = c.rhs.cells.size() == 1 ? c.rhs.cells[0] : c.rhs.cells[std::min(k, c.rhs.cells.size() - 1)];
                row.rhs_is_cell = true;
                row.rhs_row = r.row;
                row.rhs_col = r.col;
            } else {
                row.rhs_constant = c.rhs.number;
            }
            p.rows.push_back(row);
        }
    }
    // Must follow the loop, because only then is it known which variables have a lower bound of
    // their own. `B2 >= -5` keeps -5, while a variable without one is raised to 0.
    if (model.non_negative) {
        for (std::size_t i = 0; i < n; ++i) {
            if (!lower_set[i]) p.lower[i] = std::fmax(p.lower[i], 0.0);
        }
    }
    return p;
}


// The words here and in solver_method_word are among those parse_solver_model accepts, and must
// stay so for written parameters to be read back.
std::string_view solver_goal_word(SolverGoal goal) {
    switch (goal) {
    case SolverGoal::Max: return "max";
    case SolverGoal::Min: return "min";
    case SolverGoal::ValueOf: return "value";
    }
    return "max";
}

std::string_view solver_method_word(SolverMethod method) {
    switch (method) {
    case SolverMethod::Simplex: return "simplex";
    case SolverMethod::Grg: return "grg";
    case SolverMethod::Evolutionary: return "evolutionary";
    }
    return "grg";
}

// Each result is a spelling that parse_constraint_relation reads back as the same relation.
std::string_view relation_operator(ConstraintRelation relation) {
    switch (relation) {
    case ConstraintRelation::Le: return "<=";
    case ConstraintRelation::Eq: return "=";
    case ConstraintRelation::Ge: return ">=";
    case ConstraintRelation::Int: return "int";
    case ConstraintRelation::Bin: return "bin";
    }
    return "<=";
}

// The reverse of parse_solver_model: its result uses the keys that function reads. Variables and
// constraints come from the kept texts, not from the cell lists, so a range stays a range and
// repeats stay as typed.
kg::Json solver_model_to_params(const Workbook& workbook, const SolverModel& model) {
    kg::Json p = kg::Json::object();
    const std::string sheet =
        model.objective_sheet < workbook.sheet_count() ? workbook.sheet(model.objective_sheet).name : std::string();
    // The sheet name is always written, so reading the objective back does not depend on which
    // sheet is active then.
    p["objective"] = quote_sheet_name_for_ref(sheet) + "!" + cell_ref_to_a1(CellRef{model.objective_row, model.objective_col});
    p["goal"] = std::string(solver_goal_word(model.goal));
    // For max and min a plain 0 is written, which the reader ignores for those goals.
    p["value"] = model.goal == SolverGoal::ValueOf ? model.goal_value : 0.0;
    p["variables"] = model.variables_text;
    kg::Json list = kg::Json::array();
    for (const SolverConstraint& c : model.constraints) {
        list.push_back(solver_constraint_text(c.lhs_text, c.relation, c.rhs_text));
    }
    p["constraints"] = std::move(list);
    p["nonNegative"] = model.non_negative;
    p["method"] = std::string(solver_method_word(model.method));
    if (model.method == SolverMethod::Evolutionary) {
        const EvolutionaryOptions& o = model.evolutionary;
        p["populationSize"] = o.population_size;
        p["mutationRate"] = o.mutation_rate;
        p["randomSeed"] = o.random_seed;
        p["convergence"] = o.convergence;
        p["generationsWithoutImprovement"] = o.generations_without_improvement;
        p["requireBounds"] = o.require_bounds;
    }
    return p;
}

}  // namespace kg::sheet
