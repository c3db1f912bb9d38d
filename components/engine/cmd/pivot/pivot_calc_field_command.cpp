// pivot.calculatedField: adding, changing and deleting a PivotTable's
// calculated fields, or asking the window for the dialog that does.
#include <algorithm>
#include <string>

#include "base/unicode_text.h"
#include "components/engine/cmd/pivot/pivot_calc_fields.h"
#include "components/engine/cmd/pivot/pivot_commands.h"
#include "components/engine/cmd/pivot/pivot_fields.h"
#include "components/engine/cmd/pivot/pivot_items.h"
#include "components/engine/cmd/pivot/pivot_source.h"
#include "components/engine/cmd/support/names/default_names.h"
#include "components/engine/lib/args.h"
#include "components/engine/lib/edit_transaction.h"
#include "components/engine/lib/engine.h"

namespace kg::sheet {
namespace {

constexpr std::string_view kCommand = "pivot.calculatedField";
// Compared with a count of Unicode scalars, not bytes, so an accented or non-Latin name may take
// more than 255 bytes.
constexpr std::size_t kMaxNameChars = 255;

// The dialog preset: Field1, Field2, ... the first no calculated field has.
CmdResult open_calc_field_dialog(Engine& engine, const kg::Json& args) {
    const auto at = resolve_pivot_arg(engine, args);
    if (!at) return at.error();
    const OpenWorkbook* doc = engine.active_document();
    if (doc == nullptr) return CmdError::no_workbook();
    const Workbook& wb = *doc->workbook;
    // The sheet index is tested first, since the pivot list can be fetched only from a sheet that
    // exists.
    if (at->sheet >= wb.sheet_count() || at->index >= wb.sheet(at->sheet).pivots.size())
        return CmdError::msg("There's no such PivotTable.");
    const PivotTable& pivot = wb.sheet(at->sheet).pivots[at->index];
    const std::string preset = next_calc_field_name(pivot);
    // The document isn't changed here. The command queues the dialog with its starting values and
    // answers null.
    queue_dialog(engine, "pivotCalculatedField", kg::Json{{"pivot", pivot.name}, {"name", preset}, {"formula", "= 0"}});
    return kg::Json(nullptr);
}

}  // namespace

// Adds, changes or deletes depending on the arguments: no `name` opens the dialog, `delete`
// removes the field, and otherwise an existing name gets the new formula and an unknown one is
// added. The arguments are checked before the transaction starts, so a bad one never opens an
// edit.
CmdResult cmd_pivot_calculated_field(Engine& engine, kg::Json args) {
    const auto name_arg = arg_str(args, "name");
    if (!name_arg) return open_calc_field_dialog(engine, args);
    // Trimmed before counting, so a name of nothing but spaces is refused as empty.
    const std::string name(trim_unicode_space(*name_arg));
    const std::size_t chars = count_scalars(name);
    if (chars == 0 || chars > kMaxNameChars)
        return CmdError::invalid_params(kCommand, "`name` must be 1 to 255 characters");
    const bool remove = arg_bool(args, "delete").value_or(false);
    std::optional<std::string> formula;
    if (const auto text = arg_str(args, "formula")) {
        formula = std::string(trim_unicode_space(*text));
        // The equals sign is optional for the caller: "Price*2" is stored as "=Price*2".
        if (!formula->starts_with('=')) formula->insert(0, "=");
    }
    const bool to_values = arg_bool(args, "values").value_or(true);
    // Deleting needs no formula. If both are given, the deletion wins, as it is handled first
    // below.
    if (!formula && !remove) return CmdError::invalid_params(kCommand, "missing `formula`");
    const auto at = resolve_pivot_arg(engine, args);
    if (!at) return at.error();
    const bool replace = pivot_replace_arg(args);

    return run_edit_transaction(engine, [&](EditContext& ctx) -> CmdResult {
        kg::Json answer;
        const auto done = rewrite_pivot_in_edit(ctx, *at, replace, [&](PivotTable& pivot, const PivotSource& source) {
            using R = kg::Result<bool, CmdError>;
            auto& fields = pivot.calculated_fields;
            // Names are matched without regard to ASCII case, so "margin" finds a field stored as
            // "Margin".
            auto found = std::find_if(fields.begin(), fields.end(),
                                      [&](const PivotCalcField& f) { return ascii_iequals(f.name, name); });
            if (remove) {
                if (found == fields.end())
                    return R(CmdError::invalid_params_owned(kCommand, "no calculated field `" + name + "`"));
                // Copied before the erase, which destroys the field and its name. The stored
                // spelling is then used to take the field's entries out of the values area, so
                // that none is left naming a field that is gone.
                const std::string removed = found->name;
                fields.erase(found);
                remove_pivot_entries_named(pivot.values, removed);
                answer = kg::Json{{"name", removed}, {"deleted", true}};
                return R(true);
            }
            // A calculated field may not share a name with a source column. The check comes after
            // the delete branch, so it never stands in the way of a removal.
            if (position_ci_pivot(source.names, name)) return R(CmdError::msg("PivotTable field name already exists."));
            const bool added = found == fields.end();
            if (!added) {
                // Only the formula changes; the field keeps its place and the spelling it was
                // first stored with.
                found->formula = *formula;
            } else if (fields.size() > kMaxCalcFields - 1) {
                // A full list refuses a further field, while changing one that exists still works
                // because that branch comes first.
                return R(CmdError::msg("A PivotTable can have at most 256 calculated fields."));
            } else {
                fields.push_back(PivotCalcField{name, *formula});
            }
            // Compiled only after the new formula is in the list, so that it is checked together
            // with the other calculated fields. An entry of `compiled` that holds a string is the
            // error message for that field.
            const CalcFieldSet set = compile_calc_fields(pivot, source.names);
            const auto index = calc_field_index(set.names, name);
            if (!index) return R(CmdError::msg("There's no such calculated field."));
            if (const auto* message = std::get_if<std::string>(&set.compiled[*index]))
                return R(CmdError::invalid_params_owned(kCommand, *message));
            const std::string stored = set.names[*index];
            // A formula can compile and still lead back to itself through other fields, as when A
            // is "=B+1" and B is "=A". That is why the whole set is looked at.
            if (calc_field_is_cyclic(set, *index))
                return R(CmdError::invalid_params_owned(kCommand, "`" + stored + "` refers to itself through its formula"));
            const bool shown = pivot_name_list_contains_ci(pivot.values, stored);
            // Only a newly added field is placed in the values area, summed. Changing a formula
            // leaves the layout alone, `values` set to false keeps a new field out, and a name
            // already there isn't placed twice.
            if (added && to_values && !shown) {
                PivotFieldRequest request;
                request.name = stored;
                request.area = PivotArea::Values;
                request.func = PivotFunc::Sum;
                auto placed = add_pivot_field(kCommand, pivot, PivotSourceFields{source.names, source.numeric, source.dates},
                                              request);
                if (!placed) return placed;
            }
            answer = kg::Json{{"name", stored}, {"formula", *formula}, {"calculatedFields", pivot_calc_fields_json(fields)}};
            return R(true);
        });
        if (!done) return done.error();
        // The range comes from the result of the rewrite, so it can be added to the answer only
        // now.
        answer["range"] = range_ref_to_a1(done->range);
        return answer;
    });
}

}  // namespace kg::sheet
