// Defined names: define or edit, delete, list with values, and names made
// from the labels at the edges of a range. Names compare ASCII
// case-insensitively; a name is one record per (name, scope).
#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "base/unicode_text.h"
#include "components/calc/eval/evaluator.h"
#include "components/engine/cmd/formulas/formulas_commands.h"
#include "components/engine/cmd/support/cells/cell_value_json.h"
#include "components/engine/cmd/support/cells/region.h"
#include "components/engine/cmd/support/names/defined_name_lists.h"
#include "components/engine/cmd/support/names/name_text.h"
#include "components/engine/lib/table_header_scan.h"
#include "components/model/formula/parser.h"
#include "components/model/formula/printer.h"
#include "components/engine/lib/args.h"
#include "components/engine/lib/edit_transaction.h"
#include "components/model/rewrite/map_expr_refs.h"
#include "components/model/rewrite/reference_rewrites.h"
#include "components/model/workbook/cell.h"
#include "components/model/workbook/sheet_access.h"

namespace kg::sheet {
namespace {

using Scope = DefinedNameScope;  // none: the whole workbook

constexpr std::string_view kDefineName = "formulas.defineName";
constexpr std::string_view kDeleteName = "formulas.deleteName";

// "Workbook" (exactly) is the workbook; any other text names a sheet.
kg::Result<Scope, CmdError> resolve_scope(const Workbook& workbook, std::string_view text, std::string_view command) {
    if (text == "Workbook") return Scope();
    const auto index = sheet_index_by_name(workbook, text);
    // An unknown sheet is an error rather than a fall back to the workbook, so a misspelt scope
    // can't turn a local name into a global one.
    if (!index) return CmdError::invalid_params(command, "no such sheet");
    return Scope(static_cast<std::uint32_t>(*index));
}

// 'My Sheet'!$B$2:$B$9; one cell without its second corner unless asked.
std::string absolute_range_text(std::string_view sheet, const RangeRef& range, bool both_corners) {
    std::string text = quote_sheet_name(sheet) + "!" + cell_to_absolute_a1(range.start.row, range.start.col);
    // The single cell B2 gives $B$2 for a name defined from the selection, but $B$2:$B$2 for names
    // made from labels, which ask for both corners.
    if (both_corners || range.start != range.end) text += ":" + cell_to_absolute_a1(range.end.row, range.end.col);
    return text;
}

// Takes the tree by value and returns a new one, so callers can compare it with their own copy to
// see whether anything matched. Nodes other than a matching name pass through unchanged.
Expr rename_name_refs(Expr tree, std::string_view old_name, const std::string& new_name) {
    return map_expr_refs(std::move(tree), [&](Expr node) {
        if (const ExprName* n = node.get_if<ExprName>(); n != nullptr && kg::ascii_iequals(n->name, old_name)) {
            return Expr::name(new_name);
        }
        return node;
    });
}

// Works in two passes: the walk reads the sheet and collects the new formulas, then the writes
// follow. No cell changes under the walk, and a sheet with no match is never opened for writing.
void rename_in_sheet_cells(Workbook& workbook, std::size_t sheet, std::string_view old_name,
                           const std::string& new_name) {
    std::vector<std::pair<CellRef, SharedFormula>> replaced;
    const Sheet& walked = workbook.sheet(sheet);
    for (auto f = next_formula_cell(walked, std::nullopt); f; f = next_formula_cell(walked, f->at)) {
        const std::shared_ptr<const Expr> tree = f->formula->ast_shared();
        if (!tree) continue;
        Expr rewritten = rename_name_refs(*tree, old_name, new_name);
        if (rewritten == *tree) continue;
        Formula next = formula_from_expr(std::move(rewritten));
        // formula_from_expr is given the expression alone, so the array part has to be carried
        // over from the old formula or it would be lost.
        next.array = f->formula->array;
        replaced.emplace_back(f->at, make_formula(std::move(next)));
    }
    if (replaced.empty()) return;
    Sheet* writable = workbook.sheet_mut(sheet);
    for (auto& [at, formula] : replaced) {
        // Only the formula is swapped. The cell keeps its other contents, and the full
        // recalculation asked for by the caller follows.
        if (Cell* cell = writable->cells.get_mut(at.row, at.col)) cell->formula = std::move(formula);
    }
}

void rename_in_name_formula(DefinedName& record, std::string_view old_name, const std::string& new_name) {
    auto parsed = parse_formula(record.formula, false);
    // A stored text that doesn't parse is left as it is, and the rename goes on with the other
    // names.
    if (!parsed.ok()) return;
    Expr rewritten = rename_name_refs(*parsed, old_name, new_name);
    // Printing only after a real change keeps the exact spelling of formulas that don't mention
    // the name.
    if (rewritten == *parsed) return;
    record.formula = expr_to_formula_text(rewritten);
}

// References to the old name take the new one where they mean that record:
// a workbook-level name everywhere except on sheets with a local name of the
// same spelling; a sheet-level name on its sheet only.
void rename_name_in_formulas(Workbook& workbook, std::string_view old_name, const Scope& old_scope,
                             const std::string& new_name) {
    if (old_scope) {
        // The scope may point past the last sheet. Then there are no cells to rewrite, but the
        // name formulas below are still gone through.
        if (*old_scope < workbook.sheet_count()) rename_in_sheet_cells(workbook, *old_scope, old_name, new_name);
        for (DefinedName& d : workbook.names.edit()) {
            // Names local to other sheets are passed over, because the old spelling doesn't mean
            // this record there.
            if (!d.scope || d.scope == old_scope) rename_in_name_formula(d, old_name, new_name);
        }
        return;
    }
    // With three sheets and a local Rate on sheet 1, renaming the workbook's Rate gives {false,
    // true, false}: cells on sheets 0 and 2 are rewritten, and sheet 1 keeps its own Rate.
    std::vector<bool> shadowed(workbook.sheet_count(), false);
    for (const std::uint32_t at : workbook.names.positions(old_name)) {
        const DefinedName& d = workbook.names[at];
        if (d.scope && *d.scope < shadowed.size()) shadowed[*d.scope] = true;
    }
    for (std::size_t s = 0; s < workbook.sheet_count(); ++s) {
        if (!shadowed[s]) rename_in_sheet_cells(workbook, s, old_name, new_name);
    }
    for (DefinedName& d : workbook.names.edit()) {
        // The bounds test comes before the lookup, so a name whose scope has no sheet behind it is
        // skipped instead of reading past the end of the vector.
        if (!d.scope || (*d.scope < shadowed.size() && !shadowed[*d.scope])) rename_in_name_formula(d, old_name, new_name);
    }
}

// The text a name stores for `refersTo`: relative parts are kept relative to
// A1, so the name means the same cells from the active cell as typed.
std::string name_formula_from_refers_to(std::string_view refers_to, CellRef active) {
    while (!refers_to.empty() && refers_to.front() == '=') refers_to.remove_prefix(1);
    auto parsed = parse_formula(refers_to, false);
    // Text that doesn't parse is returned as typed, which lets the caller's own parse check report
    // the problem.
    if (!parsed.ok() || !has_relative_refs(*parsed)) return std::string(refers_to);
    // With B2 active (row 1, column 1), a typed B5 moves by -1 and -1 and is stored as A4. Read
    // from B2 again, A4 means B5. Text with only absolute parts returned above and needs no shift.
    return expr_to_formula_text(offset_relative_refs_wrapping(std::move(*parsed), -static_cast<std::int32_t>(active.row),
                                                              -static_cast<std::int32_t>(active.col)));
}

// Formulas are stored without their leading equals sign, so it is put back for the reply.
kg::Json created_name_result(const std::string& name, const std::string& formula) {
    return kg::Json{{"name", name}, {"refersTo", "=" + formula}};
}

}  // namespace

// Every check runs before the transaction starts, so a rejected name, scope or formula makes no
// edit. Without a name the command only queues the dialog.
CmdResult cmd_formulas_define_name(Engine& engine, kg::Json args) {
    const auto name_arg = arg_str(args, "name");
    if (!name_arg) {
        queue_dialog(engine, "defineName");
        return kg::Json(nullptr);
    }
    const std::string name(*name_arg);
    if (!is_valid_defined_name(name)) return CmdError::msg("The name that you entered is not valid.");
    const OpenWorkbook* doc = engine.active_document();
    if (doc == nullptr) return CmdError::no_workbook();
    const Workbook& current = *doc->workbook;
    Scope scope;
    if (const auto text = arg_str(args, "scope")) {
        auto resolved = resolve_scope(current, *text, kDefineName);
        if (!resolved.ok()) return std::move(resolved).error();
        scope = *resolved;
    }
    std::string formula;
    if (const auto refers_to = arg_str(args, "refersTo")) {
        formula = name_formula_from_refers_to(*refers_to, doc->selection.active_cell);
    } else {
        if (current.active_sheet >= current.sheet_count()) return CmdError::no_workbook();
        // Taken from the selection as an absolute address with its sheet name, so it needs no
        // shift relative to A1.
        formula = absolute_range_text(current.sheet(current.active_sheet).name, primary_range(doc->selection), false);
    }
    if (!parse_formula(formula, false).ok()) return CmdError::msg("There's a problem with this formula.");
    // An edit replaces the whole record, so leaving out the comment gives the name an empty one
    // and doesn't keep the old text.
    std::string comment(arg_str(args, "comment").value_or(""));

    // Set only when an existing name is edited. Without it, a name already present in the target
    // scope is simply replaced.
    std::optional<std::pair<std::string, Scope>> old;
    if (const auto old_name = arg_str(args, "oldName")) {
        Scope old_scope;
        if (const auto text = arg_str(args, "oldScope")) {
            auto resolved = resolve_scope(current, *text, kDefineName);
            if (!resolved.ok()) return std::move(resolved).error();
            old_scope = *resolved;
        }
        const bool exists = current.names.find_in_scope(*old_name, old_scope) != nullptr;
        if (!exists) return CmdError::invalid_params(kDefineName, "no such name to edit");
        // Saving Rate as RATE in the same scope would otherwise clash with itself. Renaming Rate
        // to Tax, or moving it to another scope, is refused when the target scope already has that
        // name.
        const bool same = kg::ascii_iequals(*old_name, name) && old_scope == scope;
        if (!same && current.names.find_in_scope(name, scope) != nullptr) {
            return CmdError::msg("The name entered already exists. Enter a unique name.");
        }
        old.emplace(std::string(*old_name), old_scope);
    }
    return run_edit_transaction(engine, [&](EditContext& ctx) -> CmdResult {
        Workbook& wb = ctx.workbook;
        if (old) {
            // The old record goes before the rename pass and the new one is added after it, so the
            // pass never touches the formula given for this name.
            remove_names_matching_define(wb.names, old->first, old->second);
            // A change of letter case needs no rewriting, since references match without regard to
            // it. A move to another scope under the same spelling doesn't rewrite them either.
            if (!kg::ascii_iequals(old->first, name)) rename_name_in_formulas(wb, old->first, old->second, name);
        }
        // Clears the target scope before the new record goes in, which keeps one record per name
        // and scope.
        remove_names_matching_define(wb.names, name, scope);
        wb.names.push_back(DefinedName{name, scope, formula, comment, false});
        // No changed cells are listed, so formulas that use the name depend on this full
        // recalculation to pick up its new meaning.
        ctx.full_recalc = true;
        return created_name_result(name, formula);
    });
}

CmdResult cmd_formulas_delete_name(Engine& engine, kg::Json args) {
    const auto name_arg = arg_str(args, "name");
    if (!name_arg) return CmdError::invalid_params(kDeleteName, "missing `name`");
    const std::string name(*name_arg);
    const OpenWorkbook* doc = engine.active_document();
    // The two levels differ: an unset outer value removes the name in every scope, while a set
    // outer value with no sheet inside, from the text "Workbook", removes only the workbook-level
    // record.
    std::optional<Scope> only;  // none: every scope
    if (const auto text = arg_str(args, "scope")) {
        if (doc == nullptr) return CmdError::no_workbook();
        auto resolved = resolve_scope(*doc->workbook, *text, kDeleteName);
        if (!resolved.ok()) return std::move(resolved).error();
        only = *resolved;
    }
    return run_edit_transaction(engine, [&](EditContext& ctx) -> CmdResult {
        const std::size_t removed = remove_names_matching_delete(ctx.workbook.names, name, only);
        // Removing nothing is reported as an error, so a caller can tell a misspelt name from a
        // successful delete.
        if (removed == 0) return CmdError::invalid_params(kDeleteName, "no such name");
        ctx.full_recalc = true;
        return kg::Json(nullptr);
    });
}

kg::Json name_manager_rows_json(const Workbook& wb, std::uint32_t active_sheet) {
    kg::Json out = kg::Json::array();
    for (const DefinedName& d : wb.names) {
        if (d.hidden) continue;
        // A scope index with no sheet behind it is listed as Workbook, and sheet() is never asked
        // for a sheet that doesn't exist.
        const bool on_sheet = d.scope && *d.scope < wb.sheet_count();
        const std::uint32_t sheet = d.scope.value_or(active_sheet);
        // Evaluated from A1 because relative parts are stored relative to A1. A workbook-level
        // name takes the active sheet as its place.
        const Value value = evaluate_formula_text_at(wb, sheet, 0, 0, d.formula);
        out.push_back(kg::Json{{"name", d.name},
                               {"refersTo", d.formula.starts_with('=') ? d.formula : "=" + d.formula},
                               {"scope", on_sheet ? wb.sheet(*d.scope).name : std::string("Workbook")},
                               {"value", cell_value_to_json(value)},
                               {"comment", d.comment}});
    }
    return out;
}

CmdResult cmd_formulas_name_manager(Engine& engine, kg::Json) {
    const OpenWorkbook* doc = engine.active_document();
    if (doc == nullptr) return CmdError::no_workbook();
    return name_manager_rows_json(*doc->workbook, doc->workbook->active_sheet);
}

// Returns the names to create first and those already defined second, both in their original
// order. Only workbook-level names count as defined, since that is where new ones go. With replace
// set, all candidates are to be created.
std::pair<std::vector<NameCandidate>, std::vector<NameCandidate>> split_new_defined_names(
    std::vector<NameCandidate> candidates, bool replace, const Workbook& workbook) {
    std::vector<NameCandidate> create;
    std::vector<NameCandidate> defined;
    for (NameCandidate& c : candidates) {
        const bool exists = !replace && workbook.names.find_in_scope(c.name, std::nullopt) != nullptr;
        (exists ? defined : create).push_back(std::move(c));
    }
    return {std::move(create), std::move(defined)};
}

std::vector<std::string> candidate_names_only(std::vector<NameCandidate> candidates) {
    std::vector<std::string> names;
    names.reserve(candidates.size());
    for (NameCandidate& c : candidates) names.push_back(std::move(c.name));
    return names;
}

CmdResult cmd_formulas_create_from_selection(Engine& engine, kg::Json args) {
    auto range = arg_single_range(engine, args);
    if (!range.ok()) return std::move(range).error();
    const OpenWorkbook* doc = engine.active_document();
    if (doc == nullptr) return CmdError::no_workbook();
    const Workbook& wb = *doc->workbook;
    if (wb.active_sheet >= wb.sheet_count()) return CmdError::no_workbook();
    const Sheet& sheet = wb.sheet(wb.active_sheet);
    // A missing flag and one that isn't a boolean both take the fallback, so a plain call uses the
    // top row only.
    const auto flag = [&](const char* key, bool fallback) {
        if (!args.is_object()) return fallback;
        const auto it = args.find(key);
        return it != args.end() && it->is_boolean() ? it->get<bool>() : fallback;
    };
    const bool top = flag("top", true), left = flag("left", false), bottom = flag("bottom", false),
               right = flag("right", false), replace = flag("replace", false);

    const std::uint32_t r1 = range->start.row, r2 = range->end.row, c1 = range->start.col, c2 = range->end.col;
    // For B2:D5 with top and left set, the block starts at C3. C2 then names C3:C5, D2 names
    // D3:D5, and B3 names C3:D3.
    const std::uint32_t first_row = r1 + (top ? 1 : 0), first_col = c1 + (left ? 1 : 0);
    const std::uint32_t last_row = bottom ? (r2 == 0 ? 0 : r2 - 1) : r2;
    const std::uint32_t last_col = right ? (c2 == 0 ? 0 : c2 - 1) : c2;
    // A one-row selection with top set leaves no cells to name. It isn't an error: the command
    // goes on and reports nothing created.
    const bool block_empty = last_row < first_row || last_col < first_col;

    std::vector<NameCandidate> candidates;
    // Turns the displayed text of one edge cell into a candidate for the given cells. A blank
    // label, or one that gives no usable name, is dropped and doesn't appear among the skipped
    // names.
    const auto label_at = [&](std::uint32_t row, std::uint32_t col, const RangeRef& named) {
        std::string label(kg::trim_unicode_space(value_display_text(cell_value_at(sheet, row, col))));
        std::string name = label_to_defined_name(label);
        for (char& c : name) {
            if (c == '?' || c == '\\') c = '_';
        }
        // An invalid name gets a second try with an underscore in front, and the next line gives
        // up if that fails too.
        if (!name.empty() && !is_valid_defined_name(name)) name = "_" + name;
        if (name.empty() || !is_valid_defined_name(name)) return;
        candidates.push_back({std::move(name), absolute_range_text(sheet.name, named, true)});
    };
    if (!block_empty) {
        const auto column_side = [&](std::uint32_t row) {
            // Starts at first_col, so a corner cell shared with a left label column isn't taken as
            // a column label.
            for (std::uint32_t c = first_col; c <= last_col; ++c) label_at(row, c, RangeRef{{first_row, c}, {last_row, c}});
        };
        const auto row_side = [&](std::uint32_t col) {
            for (std::uint32_t r = first_row; r <= last_row; ++r) label_at(r, col, RangeRef{{r, first_col}, {r, last_col}});
        };
        if (top) column_side(r1);
        if (bottom) column_side(r2);
        if (left) row_side(c1);
        if (right) row_side(c2);
    }
    // Split against the workbook as it stood before the edit, so two equal labels in this
    // selection don't count as already defined.
    auto split = split_new_defined_names(std::move(candidates), replace, wb);
    auto& kept = split.first;
    const kg::Json skipped = candidate_names_only(std::move(split.second));
    return run_edit_transaction(engine, [&](EditContext& ctx) -> CmdResult {
        for (const NameCandidate& c : kept) {
            // Covers both a name being replaced and a repeated label: of two equal labels the
            // later one stays, in the order top, bottom, left, right.
            remove_workbook_names_ci(ctx.workbook.names, c.name);
            ctx.workbook.names.push_back(DefinedName{c.name, std::nullopt, c.reference, "", false});
        }
        ctx.full_recalc = true;
        return kg::Json{{"created", kept.size()}, {"skipped", skipped}};
    });
}

}  // namespace kg::sheet
