// The field placement commands: adding a field to an area, taking it out,
// and moving it (or the values pseudo-field) to another area or position.
#include <algorithm>
#include <string>

#include "base/unicode_text.h"
#include "components/engine/cmd/pivot/pivot_commands.h"
#include "components/engine/cmd/pivot/pivot_fields.h"
#include "components/engine/cmd/pivot/pivot_items.h"
#include "components/engine/cmd/pivot/pivot_source.h"
#include "components/engine/lib/args.h"
#include "components/engine/lib/edit_transaction.h"
#include "components/engine/lib/engine.h"

namespace kg::sheet {
namespace {

PivotSourceFields source_fields(const PivotSource& source) {
    return PivotSourceFields{source.names, source.numeric, source.dates};
}

// Gives the plural word used in replies and error messages. Rows leaves the switch to share the
// final return, so the function ends with a value on every path.
const char* area_name(PivotArea area) {
    switch (area) {
        case PivotArea::Columns: return "columns";
        case PivotArea::Values: return "values";
        case PivotArea::Filters: return "filters";
        case PivotArea::Rows: break;
    }
    return "rows";
}

}  // namespace

kg::Result<PivotArea, CmdError> parse_pivot_area(std::string_view command, std::optional<std::string_view> text) {
    if (!text) return CmdError::invalid_params(command, "missing `area` (rows|columns|values|filters)");
    // The lowercased word is also the one the error quotes, so "Rowz" is reported as `rowz`.
    const std::string word = ascii_lower(*text);
    if (word == "row" || word == "rows") return PivotArea::Rows;
    if (word == "column" || word == "columns" || word == "cols") return PivotArea::Columns;
    if (word == "value" || word == "values" || word == "data") return PivotArea::Values;
    if (word == "filter" || word == "filters") return PivotArea::Filters;
    return CmdError::invalid_params_owned(command, "unknown area `" + word + "` (rows|columns|values|filters)");
}

// Turns the arguments into a request before the edit starts, so a missing field, an unknown area
// or an unknown function is refused without opening a transaction. The callback then places the
// field on the copy that rewrite_pivot_in_edit hands it.
CmdResult cmd_pivot_add_field(Engine& engine, kg::Json args) {
    constexpr std::string_view kCommand = "pivot.addField";
    const auto field = arg_str(args, "field");
    if (!field) return CmdError::invalid_params(kCommand, "missing `field`");
    const auto area = parse_pivot_area(kCommand, arg_str(args, "area"));
    if (!area) return area.error();
    PivotFieldRequest request;
    request.name = std::string(*field);
    request.area = *area;
    // Without `func` the request's function stays empty and the choice is left to add_pivot_field;
    // only a word that is no function is an error.
    if (const auto func_text = arg_str(args, "func")) {
        request.func = parse_pivot_func(*func_text);
        if (!request.func) {
            return CmdError::invalid_params_owned(kCommand, "unknown function `" + std::string(*func_text) + "`");
        }
    }
    if (const auto caption = arg_str(args, "name")) request.caption = std::string(*caption);
    request.position = arg_u32(args, "position");
    const auto at = resolve_pivot_arg(engine, args);
    if (!at) return at.error();
    const bool replace = pivot_replace_arg(args);
    return run_edit_transaction(engine, [&](EditContext& ctx) -> CmdResult {
        // Filled by the callback and read after the rewrite, so the reply gives the field's
        // resolved name and not the spelling the caller typed.
        std::string canonical;
        const auto done =
            rewrite_pivot_in_edit(ctx, *at, replace, [&](PivotTable& pivot, const PivotSource& source) {
                const PivotSourceFields fields = source_fields(source);
                auto added = add_pivot_field(kCommand, pivot, fields, request);
                if (!added) return added;
                auto name = resolve_pivot_field_name(kCommand, pivot, fields, request.name);
                if (!name) return kg::Result<bool, CmdError>(std::move(name).error());
                canonical = std::move(*name);
                return kg::Result<bool, CmdError>(true);
            });
        if (!done) return done.error();
        return kg::Json{{"field", canonical}, {"area", area_name(*area)}, {"range", range_ref_to_a1(done->range)}};
    });
}

// With `area`, the field must be in that area. Without it, the field is taken out of each area
// that has it, and only its absence from all of them is an error.
CmdResult cmd_pivot_remove_field(Engine& engine, kg::Json args) {
    constexpr std::string_view kCommand = "pivot.removeField";
    const auto field = arg_str(args, "field");
    if (!field) return CmdError::invalid_params(kCommand, "missing `field`");
    std::optional<PivotArea> area;
    if (const auto text = arg_str(args, "area")) {
        const auto parsed = parse_pivot_area(kCommand, text);
        if (!parsed) return parsed.error();
        area = *parsed;
    }
    const auto at = resolve_pivot_arg(engine, args);
    if (!at) return at.error();
    const bool replace = pivot_replace_arg(args);
    const std::string name(*field);
    return run_edit_transaction(engine, [&](EditContext& ctx) -> CmdResult {
        const auto done = rewrite_pivot_in_edit(ctx, *at, replace, [&](PivotTable& pivot, const PivotSource&) {
            if (area) {
                auto taken = take_area_field(kCommand, pivot, name, *area);
                if (!taken) return kg::Result<bool, CmdError>(std::move(taken).error());
                return kg::Result<bool, CmdError>(true);
            }
            bool any = false;
            // The loop goes on after a hit because one field can sit in several areas: a field
            // used both as a value and as a filter leaves both. A failure in a single area is
            // expected here and is dropped.
            for (const PivotArea each : {PivotArea::Rows, PivotArea::Columns, PivotArea::Values, PivotArea::Filters}) {
                if (take_area_field(kCommand, pivot, name, each)) any = true;
            }
            if (any) return kg::Result<bool, CmdError>(true);
            return kg::Result<bool, CmdError>(
                CmdError::invalid_params_owned(kCommand, "`" + name + "` isn't in the PivotTable"));
        });
        if (!done) return done.error();
        return kg::Json{{"range", range_ref_to_a1(done->range)}};
    });
}

namespace {

constexpr std::string_view kValuesPseudoField = "\xCE\xA3 Values";  // "Σ Values"

// The name with the sigma always means the pseudo-field. Plain "values" means it only when no
// source column has that name, so a real column called Values can still be moved.
bool is_values_pseudo_field(const PivotSource& source, std::string_view name) {
    const std::string_view trimmed = trim_unicode_space(name);
    if (trimmed == kValuesPseudoField) return true;
    return ascii_iequals(trimmed, "values") && !position_ci_pivot(source.names, "values");
}

// The pseudo-field has no entry in the row or column lists. Its place is held by `values_on_rows`
// and `values_position`, so a move only changes those two. `from` must be the side it is on now.
kg::Result<kg::Json, CmdError> move_values_pseudo_field(std::string_view command, PivotTable& pivot, PivotArea from,
                                                         PivotArea to, std::optional<std::uint32_t> position) {
    if (from != (pivot.values_on_rows ? PivotArea::Rows : PivotArea::Columns)) {
        return CmdError::invalid_params_owned(command, "`" + std::string(kValuesPseudoField) + "` isn't in the " +
                                                           area_name(from) + " area");
    }
    // A requested position is not used on the column side; any position kept from the row side is
    // cleared.
    if (to == PivotArea::Columns) {
        pivot.values_on_rows = false;
        pivot.values_position.reset();
    } else if (to == PivotArea::Rows) {
        pivot.values_on_rows = true;
        // Cleared first, so that a move without a position does not keep an earlier one. A
        // position is stored only when it falls before an existing row field: with three row
        // fields, 0 to 2 are stored, while 3 or more leaves it unset.
        pivot.values_position.reset();
        if (position && *position < pivot.rows.size()) pivot.values_position = *position;
    } else {
        return CmdError::msg("The field you are moving cannot be placed in that PivotTable area.");
    }
    return kg::Json{{"field", std::string(kValuesPseudoField)}, {"to", area_name(to)}};
}

// Moves the entry at `from` of a list to the position (the end when there
// is none or it is past the end, counted after the removal).
template <class T>
void reorder_entry(std::vector<T>& list, std::size_t from, std::optional<std::uint32_t> position) {
    // Taken out before the erase, which would destroy it. Because the position counts in the
    // shortened list, moving A in A, B, C, D to position 2 gives B, C, A, D. `from` must be a
    // valid index.
    T entry = std::move(list[from]);
    list.erase(list.begin() + static_cast<std::ptrdiff_t>(from));
    const std::size_t at = position && *position <= list.size() ? *position : list.size();
    list.insert(list.begin() + static_cast<std::ptrdiff_t>(at), std::move(entry));
}

// Changes the order within one area and keeps the entry's settings. Names are matched without
// regard to ASCII case, and a name that is not in the area is an error, not a silent success.
kg::Result<bool, CmdError> reorder_in_area(std::string_view command, PivotTable& pivot, const std::string& name,
                                           PivotArea area, std::optional<std::uint32_t> position) {
    const auto missing = [&] {
        return CmdError::invalid_params_owned(command, "`" + name + "` isn't in the " + area_name(area) + " area");
    };
    switch (area) {
        case PivotArea::Values: {
            // Captions are tried before source columns because several values can share one
            // column. With "Sum of Sales" and "Count of Sales", the second caption finds the
            // second entry, while "Sales" finds whichever comes first in the list.
            auto it = std::find_if(pivot.values.begin(), pivot.values.end(),
                                   [&](const PivotValue& v) { return ascii_iequals(v.name, name); });
            if (it == pivot.values.end())
                it = std::find_if(pivot.values.begin(), pivot.values.end(),
                                  [&](const PivotValue& v) { return ascii_iequals(v.source_col, name); });
            if (it == pivot.values.end()) return missing();
            reorder_entry(pivot.values, static_cast<std::size_t>(it - pivot.values.begin()), position);
            return true;
        }
        case PivotArea::Filters: {
            const auto it = std::find_if(pivot.filters.begin(), pivot.filters.end(),
                                         [&](const PivotFilter& f) { return ascii_iequals(f.source_col, name); });
            if (it == pivot.filters.end()) return missing();
            reorder_entry(pivot.filters, static_cast<std::size_t>(it - pivot.filters.begin()), position);
            return true;
        }
        case PivotArea::Rows:
        case PivotArea::Columns: {
            std::vector<PivotField>& list = area == PivotArea::Rows ? pivot.rows : pivot.columns;
            const auto it = std::find_if(list.begin(), list.end(),
                                         [&](const PivotField& f) { return ascii_iequals(f.source_col, name); });
            if (it == list.end()) return missing();
            // Copied before the removal, which takes the entry out of the list and leaves `it`
            // unusable. Both steps receive the PivotTable as well as the list, unlike the plain
            // reordering used for values and filters.
            PivotField entry = *it;
            remove_axis_entry(pivot, list, static_cast<std::size_t>(it - list.begin()));
            insert_axis_entry(pivot, list, std::move(entry), position);
            return true;
        }
    }
    // Reached only by a value outside the four areas, since each case above returns.
    return missing();
}

}  // namespace

// Takes one of three paths inside the rewrite: the values pseudo-field changes its side or
// position, a move within one area is a reordering, and a move between areas takes the field out,
// adds it to the other area and puts back the settings that still apply there.
CmdResult cmd_pivot_move_field(Engine& engine, kg::Json args) {
    constexpr std::string_view kCommand = "pivot.moveField";
    const auto field = arg_str(args, "field");
    if (!field) return CmdError::invalid_params(kCommand, "missing `field`");
    const auto from = parse_pivot_area(kCommand, arg_str(args, "from"));
    if (!from) return from.error();
    const auto to = parse_pivot_area(kCommand, arg_str(args, "to"));
    if (!to) return to.error();
    const std::optional<std::uint32_t> position = arg_u32(args, "position");
    const auto at = resolve_pivot_arg(engine, args);
    if (!at) return at.error();
    const bool replace = pivot_replace_arg(args);
    const std::string name(*field);
    return run_edit_transaction(engine, [&](EditContext& ctx) -> CmdResult {
        // Starts as an object so that `range` can be added at the end on any path. A reordering
        // within one area leaves it otherwise empty, so that reply holds `range` alone.
        kg::Json result = kg::Json::object();
        const auto done = rewrite_pivot_in_edit(ctx, *at, replace, [&](PivotTable& pivot, const PivotSource& source) {
            using R = kg::Result<bool, CmdError>;
            // Tested before the comparison of areas, because the pseudo-field is in no list: the
            // ordinary paths would not find it, even for a move within the rows.
            if (is_values_pseudo_field(source, name)) {
                auto moved = move_values_pseudo_field(kCommand, pivot, *from, *to, position);
                if (!moved) return R(std::move(moved).error());
                result = std::move(*moved);
                return R(true);
            }
            if (*from == *to) return reorder_in_area(kCommand, pivot, name, *from, position);
            // What the field carries across areas: its axis settings and its item selection.
            std::optional<PivotField> kept_axis;
            // Must run before the field is taken out, since the entry is gone afterwards. Both
            // axes are searched whatever `from` is, the rows first.
            for (const std::vector<PivotField>* list : {&pivot.rows, &pivot.columns}) {
                const auto it = std::find_if(list->begin(), list->end(),
                                             [&](const PivotField& f) { return ascii_iequals(f.source_col, name); });
                if (it != list->end()) {
                    kept_axis = *it;
                    break;
                }
            }
            // Also read ahead of the removal, so that a selection held in the filter list can be
            // put back later.
            std::optional<PivotFilter> kept_filter;
            if (const auto it = std::find_if(pivot.filters.begin(), pivot.filters.end(),
                                             [&](const PivotFilter& f) { return ascii_iequals(f.source_col, name); });
                it != pivot.filters.end()) {
                kept_filter = *it;
            }
            // The name that comes back, not the text the caller typed, is used from here on to add
            // the field and to find its new entry.
            auto taken = take_area_field(kCommand, pivot, name, *from);
            if (!taken) return R(std::move(taken).error());
            PivotFieldRequest request;
            request.name = *taken;
            request.area = *to;
            request.position = position;
            // When the field cannot be added, the error ends the callback and the edited copy is
            // not stored, so the removal just above does not take effect either.
            if (auto added = add_pivot_field(kCommand, pivot, source_fields(source), request); !added) return added;
            if (*to == PivotArea::Rows || *to == PivotArea::Columns) {
                std::vector<PivotField>& list = *to == PivotArea::Rows ? pivot.rows : pivot.columns;
                if (kept_axis) {
                    // Overwrites the contents of the newly added entry and not its place, so the
                    // field keeps its sort, grouping and collapsed items while the requested
                    // position stands.
                    for (PivotField& f : list) {
                        if (ascii_iequals(f.source_col, *taken)) {
                            f = *kept_axis;
                            break;
                        }
                    }
                }
                // An item selection on a row or column field lives in the filter list too. A
                // report filter on Region with two items chosen therefore goes on limiting the
                // report after Region moves to the rows. It is put back only if it has a selection
                // and the field has no filter entry, which avoids a duplicate.
                const bool has_entry = pivot_name_list_contains_ci(pivot.filters, *taken);
                if (kept_filter && kept_filter->selected && !has_entry) pivot.filters.push_back(*kept_filter);
            }
            result = kg::Json{{"field", *taken}, {"to", area_name(*to)}};
            return R(true);
        });
        if (!done) return done.error();
        result["range"] = range_ref_to_a1(done->range);
        return result;
    });
}

namespace {

// An unknown word gives nothing rather than Normal, so the caller can refuse it and quote the
// text.
std::optional<PivotShowAs> parse_show_as(std::string_view text) {
    const std::string word = ascii_lower(text);
    if (word == "normal" || word == "none") return PivotShowAs::Normal;
    if (word == "percentofgrandtotal") return PivotShowAs::PercentOfGrandTotal;
    if (word == "percentofcolumntotal") return PivotShowAs::PercentOfColumnTotal;
    if (word == "percentofrowtotal") return PivotShowAs::PercentOfRowTotal;
    if (word == "runningtotal") return PivotShowAs::RunningTotal;
    if (word == "rank") return PivotShowAs::Rank;
    return std::nullopt;
}

// Whether a caption is the default one of `func` for the field, or that
// caption numbered to keep it unique ("Sum of Sales2").
bool is_default_caption(const std::string& caption, PivotFunc func, std::string_view field) {
    // "Sum of Sales2" passes because only digits follow the default caption; "Sum of Sales (net)"
    // does not. The size check comes first so that the remainder is never empty and the iterator
    // below stays in range. The exact caption matches in any ASCII case, while the numbered form
    // must match its case.
    const std::string base = default_value_caption(func, field);
    if (ascii_iequals(caption, base)) return true;
    if (caption.size() <= base.size() || caption.compare(0, base.size(), base) != 0) return false;
    return std::all_of(caption.begin() + static_cast<std::ptrdiff_t>(base.size()), caption.end(),
                       [](char c) { return c >= '0' && c <= '9'; });
}

}  // namespace

// Changes only the settings that were passed; an omitted one keeps its value. Function and showAs
// words are checked before the edit, while the checks that need the PivotTable or its source, such
// as a caption already in use, run inside the callback.
CmdResult cmd_pivot_value_settings(Engine& engine, kg::Json args) {
    constexpr std::string_view kCommand = "pivot.valueSettings";
    const std::optional<std::string> field = arg_str(args, "field") ? std::optional(std::string(*arg_str(args, "field")))
                                                                    : std::nullopt;
    const std::optional<std::uint32_t> index = arg_u32(args, "index");
    std::optional<PivotFunc> func;
    if (const auto text = arg_str(args, "func")) {
        func = parse_pivot_func(*text);
        if (!func) return CmdError::invalid_params_owned(kCommand, "unknown function `" + std::string(*text) + "`");
    }
    std::optional<PivotShowAs> show_as;
    if (const auto text = arg_str(args, "showAs")) {
        show_as = parse_show_as(*text);
        if (!show_as) return CmdError::invalid_params_owned(kCommand, "unknown showAs `" + std::string(*text) + "`");
    }
    const std::optional<std::string> name = arg_str(args, "name") ? std::optional(std::string(*arg_str(args, "name")))
                                                                  : std::nullopt;
    std::optional<kg::Json> number_format;
    // Presence is recorded apart from the value, because null is a request to clear the format
    // while an absent key leaves it alone.
    if (args.is_object() && args.contains("numberFormat")) number_format = args["numberFormat"];
    const auto at = resolve_pivot_arg(engine, args);
    if (!at) return at.error();
    const bool replace = pivot_replace_arg(args);
    return run_edit_transaction(engine, [&](EditContext& ctx) -> CmdResult {
        std::string caption;
        const auto done = rewrite_pivot_in_edit(ctx, *at, replace, [&](PivotTable& pivot, const PivotSource& source) {
            using R = kg::Result<bool, CmdError>;
            std::size_t i = 0;
            // `index` wins when both it and `field` are given; its range is checked below, once
            // for all the ways of choosing. With neither, the choice is clear only if there is
            // exactly one value, so none or several ask for an argument.
            if (index) {
                i = *index;
            } else if (!field) {
                if (pivot.values.size() != 1) return R(CmdError::invalid_params(kCommand, "pass `field` or `index`"));
            } else {
                // As in a move within the values area, a caption match comes before a source
                // column match, so a caption can single out one of several values from the same
                // column.
                auto it = std::find_if(pivot.values.begin(), pivot.values.end(),
                                       [&](const PivotValue& v) { return ascii_iequals(v.name, *field); });
                if (it == pivot.values.end())
                    it = std::find_if(pivot.values.begin(), pivot.values.end(),
                                      [&](const PivotValue& v) { return ascii_iequals(v.source_col, *field); });
                if (it == pivot.values.end())
                    return R(CmdError::invalid_params_owned(kCommand, "`" + *field + "` isn't in the values area"));
                i = static_cast<std::size_t>(it - pivot.values.begin());
            }
            if (i >= pivot.values.size()) return R(CmdError::invalid_params(kCommand, "no value field at that index"));
            // The changes are made on a copy that is put back at the end, so the entry in the list
            // still has its old caption and function while the checks run.
            PivotValue value = pivot.values[i];
            // A caption that was never customised follows the function: "Sum of Sales" switched to
            // an average gets the default caption for an average, while "Revenue" stays. The test
            // needs the old function, so it has to come before `value.func` is replaced.
            if (func) {
                if (is_default_caption(value.name, value.func, value.source_col))
                    value.name = unique_value_caption(pivot, default_value_caption(*func, value.source_col), i);
                value.func = *func;
            }
            // Comes after the function change, so a name given in the same call replaces the
            // generated caption. A caption may not equal a source column's name, so "Sales" is
            // refused when the source has such a column. The entry's own caption is skipped, which
            // lets a call change only its letter case.
            if (name) {
                const std::string trimmed(trim_unicode_space(*name));
                if (trimmed.empty()) return R(CmdError::msg("The name isn't valid."));
                bool taken = position_ci_pivot(source.names, trimmed).has_value();
                for (std::size_t k = 0; k < pivot.values.size() && !taken; ++k)
                    taken = k != i && ascii_iequals(pivot.values[k].name, trimmed);
                if (taken) return R(CmdError::msg("PivotTable field name already exists."));
                value.name = trimmed;
            }
            if (show_as) value.show_as = *show_as;
            if (number_format) {
                // Null and an empty string both clear the format. Other text is accepted up to 255
                // bytes, as size() counts bytes and not characters, so a code with non-ASCII
                // symbols reaches the limit sooner. The text is not checked as a format code here.
                if (number_format->is_null() || (number_format->is_string() && number_format->get_ref<const std::string&>().empty())) {
                    value.number_format.reset();
                } else if (number_format->is_string() && number_format->get_ref<const std::string&>().size() <= 255) {
                    value.number_format = number_format->get<std::string>();
                } else {
                    return R(CmdError::invalid_params(kCommand, "`numberFormat` is a format code or null"));
                }
            }
            // Copied for the reply before `value` is moved into the list.
            caption = value.name;
            pivot.values[i] = std::move(value);
            return R(true);
        });
        if (!done) return done.error();
        return kg::Json{{"name", caption}, {"range", range_ref_to_a1(done->range)}};
    });
}

}  // namespace kg::sheet
