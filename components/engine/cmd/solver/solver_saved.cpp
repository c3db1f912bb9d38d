/*
 * Keeps a solver model in the workbook as defined names scoped to the objective's sheet, and turns
 * those names back into JSON parameters. Saving clears the sheet's earlier solver names, then
 * writes one name per setting and three numbered names per constraint. Reading looks each name up
 * again, using defaults or leaving entries out where a name is missing or unreadable. Both
 * directions share the same digit codes, so a change to one must be made in the other. References
 * are stored absolute with their sheet name and come back without sheet or dollar signs.
 */
#include "components/engine/cmd/solver/solver_saved.h"

#include "components/engine/cmd/solver/solver_values.h"

#include <algorithm>
#include <cmath>

#include "base/number_text.h"
#include "base/unicode_text.h"
#include "components/engine/cmd/support/names/defined_name_lists.h"
#include "components/engine/cmd/support/names/name_text.h"
#include "components/engine/lib/args.h"
#include "components/model/workbook/workbook.h"

namespace kg::sheet {
namespace {


// "Sheet1!$B$2:$B$4,Sheet1!$D$1" reads as "B2:B4,D1".
std::string relative_refs(std::string_view text) {
    std::string out;
    bool first = true;
    for (std::string_view item : split_at(text, ',')) {
        if (!first) out += ',';
        first = false;
        out += reference_without_dollars(trim_unicode_space(item));
    }
    return out;
}

// A missing name becomes empty text, which matches none of the stored codes, so the reader's
// comparisons fall through to their defaults.
std::string trimmed(const std::optional<std::string>& text) {
    return text ? std::string(trim_unicode_space(*text)) : std::string();
}

}  // namespace

std::string absolute_sheet_refs(std::string_view text, std::string_view sheet_name) {
    std::string out;
    for (const std::string& reference : absolute_model_references(text, sheet_name)) {
        if (!out.empty()) out += ',';
        out += reference;
    }
    return out;
}

std::optional<std::string> find_solver_name_text(const Workbook& workbook, std::uint32_t sheet, std::string_view name) {
    // The first in list order of this sheet's and the workbook's.
    for (const std::uint32_t at : workbook.names.positions(name)) {
        const DefinedName& n = workbook.names[at];
        // A name without a scope belongs to the whole workbook and is accepted for any sheet;
        // names scoped to another sheet are passed over.
        if (n.scope && *n.scope != sheet) continue;
        std::string_view f = n.formula;
        while (f.starts_with('=')) f.remove_prefix(1);
        return std::string(f);
    }
    return std::nullopt;
}

// Does nothing if the objective's sheet index is out of range.
void save_solver_model_names(Workbook& workbook, const SolverModel& model) {
    const std::uint32_t sheet = model.objective_sheet;
    if (sheet >= workbook.sheet_count()) return;
    // Must come before the additions: lookup takes the first match in list order, so an old name
    // left in place would hide the new one appended after it. It also drops names the new model
    // may not write, such as the evolutionary options.
    remove_solver_names_of_sheet(workbook.names, sheet);
    const std::string& sheet_name = workbook.sheet(sheet).name;
    const auto add = [&](std::string name, std::string text) {
        workbook.names.push_back(DefinedName{std::move(name), sheet, std::move(text), {}, true});
    };
    add("solver_opt", quote_sheet_name_for_ref(sheet_name) + "!" +
                          cell_to_absolute_a1(model.objective_row, model.objective_col));
    add("solver_typ", model.goal == SolverGoal::Max ? "1" : model.goal == SolverGoal::Min ? "2" : "3");
    // A target left over from an earlier goal is not kept: unless the goal is ValueOf, 0 is
    // written.
    add("solver_val", plain_decimal(model.goal == SolverGoal::ValueOf ? model.goal_value : 0.0));
    add("solver_adj", absolute_sheet_refs(model.variables_text, sheet_name));
    for (std::size_t i = 0; i < model.constraints.size(); ++i) {
        const SolverConstraint& c = model.constraints[i];
        const std::string n = std::to_string(i + 1);
        add("solver_lhs" + n, absolute_sheet_refs(c.lhs_text, sheet_name));
        // Stored codes are the enum values plus one: Le is "1", Eq "2", Ge "3", Int "4" and Bin
        // "5". Renumbering ConstraintRelation would change the meaning of models already saved.
        add("solver_rel" + n, std::to_string(static_cast<int>(c.relation) + 1));
        std::string rhs;
        switch (c.relation) {
        // Integer and binary constraints have no right side, so a quoted word fills the name; the
        // reader decides by the relation code and ignores it.
        case ConstraintRelation::Int: rhs = "\"integer\""; break;
        case ConstraintRelation::Bin: rhs = "\"binary\""; break;
        default:
            rhs = c.rhs.kind == ConstraintRhs::Kind::Number ? plain_decimal(c.rhs.number)
                                                            : absolute_sheet_refs(c.rhs_text, sheet_name);
            break;
        }
        add("solver_rhs" + n, std::move(rhs));
    }
    add("solver_num", std::to_string(model.constraints.size()));
    add("solver_neg", model.non_negative ? "1" : "2");
    add("solver_eng", model.method == SolverMethod::Simplex ? "2" : model.method == SolverMethod::Grg ? "1" : "3");
    // These options are stored for the Evolutionary method only, so saving under another method
    // drops them from the workbook.
    if (model.method == SolverMethod::Evolutionary) {
        const EvolutionaryOptions& o = model.evolutionary;
        add("solver_ssz", std::to_string(o.population_size));
        add("solver_mrt", plain_decimal(o.mutation_rate));
        add("solver_rsd", std::to_string(o.random_seed));
        add("solver_rbv", o.require_bounds ? "1" : "2");
    }
    add("solver_ver", "3");
}

// Gives nothing when the sheet has no solver_opt name or it yields no reference; otherwise returns
// a full set of parameters, with the evolutionary options only where stored. A constraint stored
// as Sheet1!$B$2, code 1 and 100 comes back as "B2 <= 100".
std::optional<kg::Json> read_saved_solver_model(const Workbook& workbook, std::uint32_t sheet) {
    const auto find = [&](std::string_view name) { return find_solver_name_text(workbook, sheet, name); };
    const auto opt = find("solver_opt");
    if (!opt) return std::nullopt;
    const std::string objective = relative_refs(*opt);
    if (objective.empty()) return std::nullopt;
    kg::Json p = kg::Json::object();
    p["objective"] = objective;
    const std::string typ = trimmed(find("solver_typ"));
    p["goal"] = typ == "2" ? "min" : typ == "3" ? "value" : "max";
    const auto val = find("solver_val");
    p["value"] = (val ? parse_finite_number_text(*val) : std::nullopt).value_or(0.0);
    const auto num_text = find("solver_num");
    const auto num = num_text ? parse_finite_number_text(*num_text) : std::nullopt;
    // Limits the loop whatever the stored text says: "2.7" gives 2, "-3" or unreadable text gives
    // 0, and anything above 1000 gives 1000.
    const auto count = static_cast<std::size_t>(std::trunc(std::clamp(num.value_or(0.0), 0.0, 1000.0)));
    kg::Json constraints = kg::Json::array();
    for (std::size_t i = 1; i <= count; ++i) {
        const std::string n = std::to_string(i);
        const auto lhs = find("solver_lhs" + n);
        const auto rel = find("solver_rel" + n);
        // A gap in the numbering skips just that constraint; later ones are still read.
        if (!lhs || !rel) continue;
        const std::string_view r = trim_unicode_space(*rel);
        // Accepts exactly one character from 1 to 5, so the tests below can treat whatever is not
        // 1 or 2 as >=.
        if (r.size() != 1 || r[0] < '1' || r[0] > '5') continue;
        const std::string left = relative_refs(*lhs);
        if (r[0] == '4' || r[0] == '5') {
            constraints.push_back(left + (r[0] == '4' ? " int" : " bin"));
            continue;
        }
        const std::string rhs_text = find("solver_rhs" + n).value_or("");
        // Text that parses as a number is kept exactly as stored; anything else is treated as a
        // reference list.
        const std::string right = parse_finite_number_text(rhs_text) ? rhs_text : relative_refs(rhs_text);
        const char* op = r[0] == '1' ? " <= " : r[0] == '2' ? " = " : " >= ";
        constraints.push_back(left + op + right);
    }
    p["variables"] = relative_refs(find("solver_adj").value_or(""));
    p["constraints"] = std::move(constraints);
    // Only an explicit "2" turns this off, so a missing name means non-negative, as in
    // SolverModel's default.
    p["nonNegative"] = trimmed(find("solver_neg")) != "2";
    const std::string eng = trimmed(find("solver_eng"));
    p["method"] = eng == "2" ? "simplex" : eng == "3" ? "evolutionary" : "grg";
    // Leaves the key out when the name is missing or is not a finite number, so an absent option
    // is not mistaken for zero.
    const auto number_option = [&](std::string_view name, const char* key) {
        const auto text = find(name);
        if (!text) return;
        if (const auto v = parse_finite_number_text(*text)) p[key] = *v;
    };
    number_option("solver_ssz", "populationSize");
    number_option("solver_mrt", "mutationRate");
    number_option("solver_rsd", "randomSeed");
    if (const auto rbv = find("solver_rbv")) p["requireBounds"] = trim_unicode_space(*rbv) != "2";
    return p;
}

}  // namespace kg::sheet
