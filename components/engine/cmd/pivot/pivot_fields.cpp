/*
 * Places, moves and removes pivot fields across the row, column, value and filter lists of a
 * PivotTable record. An added field's name is first resolved against the source and the calculated
 * fields, then limits and captions are checked, and the lists change last, so a refused field
 * leaves the record as it was. Row and column edits go through helpers that also shift
 * `values_position`, an index into whichever axis list holds the values pseudo-field; an erase or
 * insert that bypassed them could leave it beside the wrong field. The JSON list parser builds the
 * same requests and applies date groupings after placement. Field names and captions compare with
 * ASCII case ignored.
 */
#include "components/engine/cmd/pivot/pivot_fields.h"

#include <algorithm>

#include "base/unicode_text.h"
#include "components/engine/cmd/pivot/pivot_commands.h"

namespace kg::sheet {
namespace {

constexpr std::string_view kInsertPivot = "insert.pivotTable";
// Shared by both axes: rows and columns are counted together against this limit.
constexpr std::size_t kMaxAxisFields = 32;
constexpr std::size_t kMaxValueFields = 256;
// The largest number appended to a caption. The search takes an exclusive end, so its caller
// passes this value plus one.
constexpr std::uint32_t kMaxCaptionSuffix = 9999;

// Returns the first match, an index that also addresses `numeric` and `dates`. Those two may be
// shorter than `names`, so callers check the index against their size before reading them.
std::optional<std::size_t> source_field_index(const PivotSourceFields& source, std::string_view name) {
    for (std::size_t i = 0; i < source.names.size(); ++i) {
        if (kg::ascii_iequals(source.names[i], name)) return i;
    }
    return std::nullopt;
}


// The list that holds the values pseudo-field.
std::vector<PivotField>& pseudo_field_list(PivotTable& pivot) { return pivot.values_on_rows ? pivot.rows : pivot.columns; }

// Call after the erase, with `at` as the index the entry had before it. The list is recognised by
// address, so pass `pivot.rows` or `pivot.columns` itself; a copy would be ignored. With [A, B, C]
// and position 1, removing A gives position 0, still just before B.
void after_axis_removal(PivotTable& pivot, const std::vector<PivotField>& list, std::size_t at) {
    if (&list != &pseudo_field_list(pivot) || !pivot.values_position) return;
    if (at < *pivot.values_position) --*pivot.values_position;
    // A position at or past the end is stored as none. With [A, B, C] and position 2, removing C
    // leaves two fields, so 2 no longer names one and is cleared.
    if (*pivot.values_position >= list.size()) pivot.values_position.reset();
}

// Call after the insert, because the end check needs the grown size. With [A, B] and position 1,
// inserting X at 1 gives [A, X, B] and position 2, so the pseudo-field still stands just before B.
void after_axis_insertion(PivotTable& pivot, const std::vector<PivotField>& list, std::size_t at) {
    if (&list != &pseudo_field_list(pivot) || !pivot.values_position) return;
    if (*pivot.values_position >= at) ++*pivot.values_position;
    if (*pivot.values_position >= list.size()) pivot.values_position.reset();
}

// Removes every rows and columns entry of the field; gives back the first.
std::optional<PivotField> take_axis_field(PivotTable& pivot, std::string_view name) {
    // Moving the entry out instead of building a new one keeps its settings, such as the date
    // grouping, when a field changes axis or place.
    std::optional<PivotField> first;
    for (std::vector<PivotField>* list : {&pivot.rows, &pivot.columns}) {
        for (std::size_t i = 0; i < list->size();) {
            if (!kg::ascii_iequals((*list)[i].source_col, name)) {
                ++i;
                continue;
            }
            // The entry must be moved out before the erase. The index then stays put, since the
            // next entry has slid into this slot, and the pseudo-field position is adjusted once
            // per removal.
            if (!first) first = std::move((*list)[i]);
            list->erase(list->begin() + static_cast<std::ptrdiff_t>(i));
            after_axis_removal(pivot, *list, i);
        }
    }
    return first;
}

void insert_axis_field(PivotTable& pivot, std::vector<PivotField>& list, PivotField field,
                       std::optional<std::uint32_t> position) {
    // A position equal to the size is an append too, so the iterator below stays in range for
    // whatever number a request carries.
    const std::size_t at = position && *position <= list.size() ? *position : list.size();
    list.insert(list.begin() + static_cast<std::ptrdiff_t>(at), std::move(field));
    after_axis_insertion(pivot, list, at);
}

bool in_axis(const PivotTable& pivot, std::string_view name) {
    auto same = [&](const PivotField& f) { return kg::ascii_iequals(f.source_col, name); };
    return std::any_of(pivot.rows.begin(), pivot.rows.end(), same) ||
           std::any_of(pivot.columns.begin(), pivot.columns.end(), same);
}

// Area names must match exactly, unlike field names: "Rows" is not recognised.
std::optional<PivotArea> pivot_area_from_name(std::string_view name) {
    if (name == "rows") return PivotArea::Rows;
    if (name == "columns") return PivotArea::Columns;
    if (name == "values") return PivotArea::Values;
    if (name == "filters") return PivotArea::Filters;
    return std::nullopt;
}

}  // namespace

std::optional<PivotDateGroup> field_date_group_by_name(const PivotTable& pivot, std::string_view name) {
    for (const std::vector<PivotField>* axis : {&pivot.rows, &pivot.columns}) {
        for (const PivotField& f : *axis)
            if (kg::ascii_iequals(f.source_col, name)) return f.date_group;
    }
    return std::nullopt;
}

// The name is trimmed here, while the source lookup compares it as given. The pointer refers into
// `calculated_fields` and stays valid only until that list changes.
const PivotCalcField* lookup_calc_field(const PivotTable& pivot, std::string_view name) {
    const std::string_view trimmed = kg::trim_unicode_space(name);
    for (const PivotCalcField& f : pivot.calculated_fields) {
        if (kg::ascii_iequals(f.name, trimmed)) return &f;
    }
    return nullptr;
}

std::optional<PivotFunc> parse_pivot_func(std::string_view text) {
    const std::string t = kg::ascii_lower(text);
    struct Row {
        std::string_view name;
        PivotFunc func;
    };
    // Several spellings share one function. Both "count" and "counta" give Count, while counting
    // numbers alone has its own names. The text is lowercased first, so the names here must be
    // lowercase.
    static constexpr Row kPivotFuncNames[] = {
        {"sum", PivotFunc::Sum},         {"count", PivotFunc::Count},           {"counta", PivotFunc::Count},
        {"average", PivotFunc::Average}, {"avg", PivotFunc::Average},           {"mean", PivotFunc::Average},
        {"max", PivotFunc::Max},         {"min", PivotFunc::Min},               {"product", PivotFunc::Product},
        {"countnumbers", PivotFunc::CountNumbers}, {"countnums", PivotFunc::CountNumbers},
        {"count numbers", PivotFunc::CountNumbers}, {"stddev", PivotFunc::StdDev}, {"stddevp", PivotFunc::StdDevP},
        {"var", PivotFunc::Var},         {"varp", PivotFunc::VarP},
    };
    for (const Row& r : kPivotFuncNames) {
        if (name_equals(r.name, t)) return r.func;
    }
    return std::nullopt;
}

std::optional<PivotDateGroup> parse_date_group(std::string_view text) {
    const std::string t = kg::ascii_lower(text);
    if (t == "year" || t == "years") return PivotDateGroup::Years;
    if (t == "quarter" || t == "quarters") return PivotDateGroup::Quarters;
    if (t == "month" || t == "months") return PivotDateGroup::Months;
    if (t == "day" || t == "days") return PivotDateGroup::Days;
    if (t == "none" || t == "ungroup") return PivotDateGroup::None;
    return std::nullopt;
}

std::string default_value_caption(PivotFunc func, std::string_view field) {
    // The enum's numeric value picks the label, so these must stay in the declaration order of
    // PivotFunc, and a new function needs a label at the matching place.
    static constexpr std::string_view kLabels[] = {"Sum", "Count",  "Average", "Max", "Min", "Product",
                                                   "Count Numbers", "StdDev", "StdDevp", "Var", "Varp"};
    return std::string(kLabels[static_cast<std::size_t>(func)]) + " of " + std::string(field);
}

namespace {

// `except` lets a value field that is being renamed keep its own caption without clashing with
// itself.
bool value_field_name_taken(std::span<const PivotValue> values, std::string_view name, std::optional<std::size_t> except) {
    for (std::size_t i = 0; i < values.size(); ++i) {
        if (except && *except == i) continue;
        if (kg::ascii_iequals(values[i].name, name)) return true;
    }
    return false;
}

}  // namespace

std::optional<std::string> unique_value_field_name(std::string_view base, std::uint32_t first, std::uint32_t end,
                                                   std::span<const PivotValue> values, std::optional<std::size_t> except) {
    for (std::uint32_t n = first; n < end; ++n) {
        std::string candidate = std::string(base) + std::to_string(n);
        if (!value_field_name_taken(values, candidate, except)) return candidate;
    }
    return std::nullopt;
}

// A free caption comes back unchanged. If "Sum of Sales" is taken the next tries are "Sum of
// Sales2", then "Sum of Sales3". Should every suffix be taken, the caption is returned as it came,
// duplicate or not.
std::string unique_value_caption(const PivotTable& pivot, const std::string& caption, std::optional<std::size_t> skip) {
    if (!value_field_name_taken(pivot.values, caption, skip)) return caption;
    return unique_value_field_name(caption, 2, kMaxCaptionSuffix + 1, pivot.values, skip).value_or(caption);
}

kg::Result<std::string, CmdError> resolve_pivot_field_name(std::string_view command, const PivotTable& pivot,
                                                           const PivotSourceFields& source, std::string_view name) {
    // Source fields win over calculated fields of the same name. Returning the stored spelling
    // means that "sales" is recorded as "Sales" when the source column is so named.
    const std::optional<std::size_t> in_source = source_field_index(source, name);
    if (!in_source) {
        if (const PivotCalcField* calc = lookup_calc_field(pivot, name)) return calc->name;
        return CmdError::invalid_params_owned(command, "no field `" + std::string(name) + "` in the source data");
    }
    return source.names[*in_source];
}

kg::Result<bool, CmdError> add_pivot_field(std::string_view command, PivotTable& pivot,
                                           const PivotSourceFields& source, const PivotFieldRequest& request) {
    // Worked out from the requested name before resolving, with the same precedence as the
    // resolver, so a calculated field hidden by a source column counts as that column.
    const bool calculated = !source_field_index(source, request.name) && lookup_calc_field(pivot, request.name);
    if (calculated && request.area != PivotArea::Values)
        return CmdError::msg("A calculated field can only be placed in the Values area.");
    auto resolved = resolve_pivot_field_name(command, pivot, source, request.name);
    if (!resolved.ok()) return std::move(resolved).error();
    const std::string field = std::move(*resolved);

    switch (request.area) {
    case PivotArea::Rows:
    case PivotArea::Columns: {
        // A field already on an axis passes even at the limit, because it is taken out before
        // being put back and the total does not grow.
        if (pivot.rows.size() + pivot.columns.size() >= kMaxAxisFields && !in_axis(pivot, field))
            return CmdError::msg("A PivotTable can have at most 32 row and column fields.");
        // Taking the field out first means the requested position counts in the shortened list:
        // moving A to position 2 in [A, B, C] gives [B, C, A].
        std::optional<PivotField> placed = take_axis_field(pivot, field);
        if (!placed) {
            placed = PivotField{};
            placed->source_col = field;
        }
        // A filter entry that carries a selection stays beside the axis field, so its chosen items
        // survive the move; an entry without one is dropped.
        remove_pivot_entries_named_plain(pivot.filters, field);
        insert_axis_field(pivot, request.area == PivotArea::Rows ? pivot.rows : pivot.columns, std::move(*placed),
                          request.position);
        return true;
    }
    case PivotArea::Values: {
        // Nothing is taken from the other areas here, so one field can be a value several times
        // and also stand on an axis.
        if (pivot.values.size() >= kMaxValueFields) return CmdError::msg("A PivotTable can have at most 256 value fields.");
        const std::optional<std::size_t> index = source_field_index(source, field);
        // Without a requested function, numeric and calculated fields are summed and the rest
        // counted. A column with no `numeric` entry counts as not numeric.
        const bool numeric = calculated || (index && *index < source.numeric.size() && source.numeric[*index]);
        const PivotFunc func = request.func.value_or(numeric ? PivotFunc::Sum : PivotFunc::Count);
        std::string caption;
        if (request.caption && !kg::trim_unicode_space(*request.caption).empty()) {
            // A caption equal to a source column's name is refused, whereas a clash with another
            // value field is settled below by a numeric suffix. A blank caption falls back to the
            // default one.
            if (source_field_index(source, *request.caption)) return CmdError::msg("PivotTable field name already exists.");
            caption = *request.caption;
        } else {
            caption = default_value_caption(func, field);
        }
        PivotValue value;
        value.source_col = field;
        value.name = unique_value_caption(pivot, caption);
        value.func = func;
        const std::size_t at =
            request.position && *request.position <= pivot.values.size() ? *request.position : pivot.values.size();
        pivot.values.insert(pivot.values.begin() + static_cast<std::ptrdiff_t>(at), std::move(value));
        return true;
    }
    case PivotArea::Filters: {
        // The axis entry is discarded along with its date grouping, so moving the field back to an
        // axis later starts from a fresh entry.
        take_axis_field(pivot, field);
        PivotFilter filter;
        filter.source_col = field;
        auto it = std::find_if(pivot.filters.begin(), pivot.filters.end(),
                               [&](const PivotFilter& f) { return kg::ascii_iequals(f.source_col, field); });
        if (it != pivot.filters.end()) {
            // An existing filter entry is reused so that its selection survives reordering. It is
            // erased before the position is checked, which therefore counts in the list without
            // it.
            filter = std::move(*it);
            pivot.filters.erase(it);
        }
        const std::size_t at =
            request.position && *request.position <= pivot.filters.size() ? *request.position : pivot.filters.size();
        pivot.filters.insert(pivot.filters.begin() + static_cast<std::ptrdiff_t>(at), std::move(filter));
        return true;
    }
    }
    return true;
}

kg::Result<bool, CmdError> parse_pivot_table_args(PivotTable& pivot, const PivotSourceFields& source,
                                                  std::string_view area_name, const kg::Json& list) {
    const std::optional<PivotArea> area = pivot_area_from_name(area_name);
    if (!area) return CmdError::invalid_params_owned(kInsertPivot, "unknown area `" + std::string(area_name) + "`");
    if (!list.is_array()) return CmdError::invalid_params(kInsertPivot, "fields are names or {field, func?, name?}");
    // Elements are placed one by one with no position, so they are appended in list order and an
    // axis or filter field named twice ends at its later place. An error stops the loop, but
    // fields placed before it remain in `pivot`.
    for (const kg::Json& element : list) {
        PivotFieldRequest request;
        request.area = *area;
        std::optional<PivotDateGroup> group;
        if (element.is_string()) {
            request.name = element.get<std::string>();
        } else if (element.is_object()) {
            auto field = element.find("field");
            if (field == element.end() || !field->is_string())
                return CmdError::invalid_params(kInsertPivot, "a field object needs `field`");
            request.name = field->get<std::string>();
            if (auto func = element.find("func"); func != element.end() && func->is_string()) {
                // An unknown function name is an error, whereas an unknown `group` text below
                // leaves the field ungrouped by this element. Values of another JSON type are
                // ignored for both.
                request.func = parse_pivot_func(func->get_ref<const std::string&>());
                if (!request.func)
                    return CmdError::invalid_params_owned(kInsertPivot,
                                                          "unknown function `" + func->get<std::string>() + "`");
            }
            if (auto name = element.find("name"); name != element.end() && name->is_string())
                request.caption = name->get<std::string>();
            if (auto g = element.find("group"); g != element.end() && g->is_string())
                group = parse_date_group(g->get_ref<const std::string&>());
        } else {
            return CmdError::invalid_params(kInsertPivot, "fields are names or {field, func?, name?}");
        }
        auto added = add_pivot_field(kInsertPivot, pivot, source, request);
        if (!added.ok()) return added;

        const bool axis = *area == PivotArea::Rows || *area == PivotArea::Columns;
        if (!axis || !group || *group == PivotDateGroup::None) continue;
        // Grouping needs a source column marked as holding dates; for other columns the request is
        // passed over without an error. It must come after placement, as the axis entry that
        // stores it may not exist before.
        const std::optional<std::size_t> column = source_field_index(source, request.name);
        if (!column || *column >= source.dates.size() || !source.dates[*column]) continue;
        for (std::vector<PivotField>* fields : {&pivot.rows, &pivot.columns}) {
            for (PivotField& f : *fields) {
                if (kg::ascii_iequals(f.source_col, request.name)) f.date_group = *group;
            }
        }
    }
    return true;
}

void insert_axis_entry(PivotTable& pivot, std::vector<PivotField>& list, PivotField field,
                       std::optional<std::uint32_t> position) {
    insert_axis_field(pivot, list, std::move(field), position);
}

// An index past the end is ignored. The erase comes before the position update, which compares
// against the shortened list.
void remove_axis_entry(PivotTable& pivot, std::vector<PivotField>& list, std::size_t at) {
    if (at >= list.size()) return;
    list.erase(list.begin() + static_cast<std::ptrdiff_t>(at));
    after_axis_removal(pivot, list, at);
}

// Removes one entry at most and returns a copy of its source name. For a values field taken by
// caption that differs from `name`, so callers can tell which column was involved.
kg::Result<std::string, CmdError> take_area_field(std::string_view command, PivotTable& pivot, std::string_view name,
                                           PivotArea area) {
    const auto missing = [&](std::string_view area_text) {
        return CmdError::invalid_params_owned(command,
                                              "`" + std::string(name) + "` isn't in the " + std::string(area_text) + " area");
    };
    switch (area) {
        case PivotArea::Rows:
        case PivotArea::Columns: {
            std::vector<PivotField>& list = area == PivotArea::Rows ? pivot.rows : pivot.columns;
            for (std::size_t i = 0; i < list.size(); ++i) {
                if (!kg::ascii_iequals(list[i].source_col, name)) continue;
                // Copied because the erase destroys the entry, and the name is still needed to
                // clear the filters and as the result.
                const std::string field = list[i].source_col;
                remove_axis_entry(pivot, list, i);
                // Drops filter entries with a selection too, unlike placing on an axis: once the
                // field has left, its item selection goes with it.
                remove_pivot_entries_named(pivot.filters, field);
                return field;
            }
            return missing(area == PivotArea::Rows ? "rows" : "columns");
        }
        case PivotArea::Values: {
            // Captions are searched through the whole list before source names. With Sales placed
            // twice, "Sum of Sales2" takes exactly that entry, while "Sales" takes the first one
            // built on the column.
            auto it = std::find_if(pivot.values.begin(), pivot.values.end(),
                                   [&](const PivotValue& v) { return kg::ascii_iequals(v.name, name); });
            if (it == pivot.values.end()) {
                it = std::find_if(pivot.values.begin(), pivot.values.end(),
                                  [&](const PivotValue& v) { return kg::ascii_iequals(v.source_col, name); });
            }
            if (it == pivot.values.end()) return missing("values");
            std::string field = it->source_col;
            pivot.values.erase(it);
            return field;
        }
        case PivotArea::Filters: {
            const auto it = std::find_if(pivot.filters.begin(), pivot.filters.end(), [&](const PivotFilter& f) {
                // A filter entry whose field is also on an axis holds that field's item selection,
                // so it is not offered as a member of the filters area.
                return kg::ascii_iequals(f.source_col, name) && !in_axis(pivot, f.source_col);
            });
            if (it == pivot.filters.end()) return missing("filters");
            std::string field = it->source_col;
            pivot.filters.erase(it);
            return field;
        }
    }
    return missing("filters");
}

}  // namespace kg::sheet
