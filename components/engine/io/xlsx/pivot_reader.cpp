// Reading pivot caches and pivot table parts into the model's pivot tables.
#include <algorithm>
#include <charconv>

#include "base/unicode_text.h"
#include "components/model/formula/printer.h"
#include "components/engine/io/xlsx/pivot_parts.h"
#include "components/engine/io/xlsx/table_part.h"
#include "components/engine/io/xlsx/worksheet_element_readers.h"
#include "components/engine/io/xlsx/worksheet_part.h"
#include "components/engine/io/xlsx/xlsx_workbook.h"
#include "formats/xlsx/number_formats.h"
#include "formats/xlsx/xml_text.h"

namespace kg::sheet::io {

namespace x = kg::formats::xlsx;
using kg::formats::opc::XmlNode;
using x::FileErrorKind;
using x::SpreadsheetFileError;

namespace {

std::string trim_copy(std::string_view s) { return std::string(trim_unicode_space(s)); }

constexpr std::size_t kMaxCacheFields = 16384;

// `warnings` is dereferenced without a check, as are `package`, `index` and `relationships`
// elsewhere here, so a context must have all four set although they default to null. Only
// `number_formats` may stay null.
void warn(const PivotReadContext& ctx, std::string text) { x::push_import_warning_owned(*ctx.warnings, std::move(text)); }

// Gives a cache item the text that pivot_item_label gives a cell value of the same kind: numbers
// through format_number_general, "TRUE"/"FALSE" and "(blank)". Items are matched by these texts,
// so the two functions have to change together.
std::string item_label(const XmlNode& item, bool date1904) {
    const std::string_view name = x::local_name(item.name);
    const std::string v(x::xml_attr(item, "v").value_or(""));
    if (name == "b") return v == "true" || v == "1" ? "TRUE" : "FALSE";
    if (name == "m") return "(blank)";
    if (name == "d") {
        // A date becomes its serial number in the workbook's date system, then General text, so it
        // reads like the number a date cell holds. A date that does not parse keeps the text of
        // the file.
        if (auto serial = iso_datetime_to_serial(v, date1904)) return format_number_general(*serial);
        return v;
    }
    if (name == "n") {
        if (auto n = x::parse_xml_f64(v)) return format_number_general(*n);
        return v;
    }
    // Texts, errors and element kinds not named above keep their `v` as it is, or an empty label
    // when the attribute is missing.
    return v;
}

std::vector<std::string> item_labels_of(const XmlNode& list, bool date1904) {
    std::vector<std::string> out;
    // One label per element, even for an unreadable one: pivot items refer to labels by position,
    // so leaving one out would shift the `x` of every item after it.
    for (const XmlNode* item : list.elements()) out.push_back(item_label(*item, date1904));
    return out;
}

std::uint8_t group_kind_of(std::string_view group_by) {
    if (group_by == "years") return static_cast<std::uint8_t>(PivotDateGroup::Years);
    if (group_by == "quarters") return static_cast<std::uint8_t>(PivotDateGroup::Quarters);
    if (group_by == "months") return static_cast<std::uint8_t>(PivotDateGroup::Months);
    if (group_by == "days") return static_cast<std::uint8_t>(PivotDateGroup::Days);
    // Numeric ranges ("range", also the default the caller passes) and units such as "hours" end
    // here. They are not mapped to "none", so that cache_field_name_and_group can still warn when
    // a field uses the grouping.
    return kPivotGroupUnsupported;
}

// Loads (once) the cache definition at `path`; none when it failed.
Result<const ParsedPivotCache*, SpreadsheetFileError> load_cache(const PivotReadContext& ctx, const std::string& path,
                                                                 std::string_view sheet_name) {
    auto& parsed = ctx.index->parsed;
    // An entry without a value is a cache that failed before: it gives null at once, so several
    // pivots on one bad cache cause one warning, not one each.
    if (auto it = parsed.find(path); it != parsed.end()) return it->second ? &*it->second : nullptr;
    // Every failure below leaves through here. It records the failure under the path before giving
    // null, which is what the lookup above relies on.
    auto fail = [&]() -> const ParsedPivotCache* {
        parsed[path] = std::nullopt;
        return nullptr;
    };
    auto tree = x::read_xml_part(*ctx.package, path);
    if (!tree) {
        // An oversized cache fails quietly; a damaged one is named.
        if (tree.error().kind != FileErrorKind::TooLarge)
            warn(ctx, "skipped " + path + ": " + x::fmt_open_error(tree.error()));
        return fail();
    }
    // A read that succeeded without a tree means the package has no such part; that is told apart
    // from a part that could not be read.
    if (!tree->has_value()) {
        warn(ctx, "missing part " + path);
        return fail();
    }
    const XmlNode& root = **tree;
    if (x::local_name(root.name) != "pivotCacheDefinition") {
        warn(ctx, path + " is not a pivot cache definition; its PivotTable was kept as plain cells");
        return fail();
    }
    const XmlNode* source = x::xml_child(root, "cacheSource");
    if (source == nullptr) {
        warn(ctx, "a PivotTable's cache has no worksheet source; kept as plain cells");
        return fail();
    }
    // A missing type counts as "worksheet"; other kinds, such as "external" or "consolidation",
    // have no cells here that a model pivot could name as its source.
    const std::string type(x::xml_attr(*source, "type").value_or("worksheet"));
    if (type != "worksheet") {
        warn(ctx, "PivotTables with a " + type + " data source are not supported; kept as plain cells");
        return fail();
    }
    const XmlNode* ws = x::xml_child(*source, "worksheetSource");
    if (ws == nullptr) {
        warn(ctx, "a PivotTable's cache has no worksheet source; kept as plain cells");
        return fail();
    }
    ParsedPivotCache cache;
    // A name (a defined name or a table) takes precedence over `ref` and `sheet`, which are then
    // not looked at. It is stored as it stands and not resolved here.
    if (std::string name = trim_copy(x::xml_attr(*ws, "name").value_or("")); !name.empty()) {
        cache.source = std::move(name);
    } else {
        // Only a warning: the reference is still read below, as if it named a sheet of this
        // workbook.
        if (x::xml_attr(*ws, "id"))
            warn(ctx, "a PivotTable's source is in another workbook; its source reference may not resolve");
        std::string ref(x::xml_attr(*ws, "ref").value_or(""));
        // parse_range_ref is given the reference without its absolute marks: "$A$1:$D$20" becomes
        // "A1:D20".
        std::erase(ref, '$');
        const auto range = parse_range_ref(ref);
        if (!range) {
            warn(ctx, "a PivotTable's source reference is missing or invalid; kept as plain cells");
            return fail();
        }
        std::string sheet(x::xml_attr(*ws, "sheet").value_or(""));
        // Without a sheet name the range is taken to lie on the sheet whose pivot table asked for
        // the cache. The name is quoted where needed, since the source is kept as reference text.
        if (sheet.empty()) sheet = std::string(sheet_name);
        cache.source = quote_sheet_name(sheet) + "!" + format_range_a1(*range);
    }
    if (const XmlNode* fields = x::xml_child(root, "cacheFields")) {
        for (const XmlNode* f : x::xml_children(*fields, "cacheField")) {
            // Bounds what a damaged or huge definition can make this loop store. Fields past the
            // bound are dropped without a warning, and an index to one of them is later treated as
            // out of range.
            if (cache.fields.size() == kMaxCacheFields) break;
            CacheFieldDef def;
            def.name = std::string(x::xml_attr(*f, "name").value_or(""));
            if (const XmlNode* shared = x::xml_child(*f, "sharedItems"))
                def.shared_items = item_labels_of(*shared, ctx.date1904);
            if (const XmlNode* group = x::xml_child(*f, "fieldGroup")) {
                def.grouped = true;
                // The index of the field this one groups. It may point to a later field, so it is
                // checked only when used, once all fields are known.
                def.group_base = x::xml_attr_u32(*group, "base");
                const XmlNode* range = x::xml_child(*group, "rangePr");
                // A fieldGroup without rangePr groups hand-picked items; the model has no such
                // kind, so it is marked unsupported. With rangePr, a missing groupBy counts as
                // "range", which group_kind_of does not support either.
                def.group_kind = range != nullptr ? group_kind_of(x::xml_attr(*range, "groupBy").value_or("range"))
                                                  : kPivotGroupUnsupported;
                if (const XmlNode* items = x::xml_child(*group, "groupItems"))
                    def.group_items = item_labels_of(*items, ctx.date1904);
            }
            // False marks a field with no column of its own in the source, such as the "Years"
            // field made by grouping a date column.
            def.database_field = x::xml_attr_bool(*f, "databaseField").value_or(true);
            if (auto formula = x::xml_attr(*f, "formula")) def.formula = std::string(*formula);
            cache.fields.push_back(std::move(def));
        }
    }
    if (cache.fields.empty()) {
        warn(ctx, "a PivotTable's cache has no fields; kept as plain cells");
        return fail();
    }
    // The cache is moved into the map before its address is given out. Map entries do not move
    // when others are added, so the pointer stays good while further caches load, as long as the
    // index lives and this entry is not replaced.
    auto& slot = parsed[path];
    slot = std::move(cache);
    return &*slot;
}

struct NamedField {
    std::string name;
    PivotDateGroup group = PivotDateGroup::None;
};

// Turns a field index of the pivot table into the source column name and date group the model
// uses. None means the field is to be left out: index out of range, calculated, grouped by hand,
// or grouped on a missing base. Callers may use `index` on `cache.fields` unchecked once they have
// an answer.
std::optional<NamedField> cache_field_name_and_group(const ParsedPivotCache& cache, std::int64_t index,
                                                     const PivotReadContext& ctx) {
    if (index < 0 || static_cast<std::uint64_t>(index) >= cache.fields.size()) return std::nullopt;
    const CacheFieldDef& f = cache.fields[static_cast<std::size_t>(index)];
    // Checked before the grouping, since a calculated field has no source column to name. Its
    // formula still reaches the model through `calculated_fields` at the end of read_one_pivot.
    if (f.formula) {
        warn(ctx, "calculated PivotTable fields are not supported");
        return std::nullopt;
    }
    if (!f.grouped) {
        if (f.database_field) return NamedField{f.name, PivotDateGroup::None};
        warn(ctx, "PivotTable field \"" + f.name + "\" (grouped items) is not supported");
        return std::nullopt;
    }
    std::uint8_t kind = f.group_kind;
    if (kind == kPivotGroupUnsupported) {
        warn(ctx, "PivotTable grouping of \"" + f.name + "\" is not supported; the field is ungrouped");
        // Zero stands for no group here: the field stays in the report under its column, only
        // without the grouping.
        kind = 0;
    }
    const auto group = static_cast<PivotDateGroup>(kind);
    // A grouped field with a column of its own keeps its name; one without is named by its base.
    // With field 0 "Date" grouped by months and field 4 "Years" based on 0, index 0 gives "Date"
    // by months and index 4 gives "Date" by years.
    if (f.database_field) return NamedField{f.name, group};
    if (f.group_base && *f.group_base < cache.fields.size()) return NamedField{cache.fields[*f.group_base].name, group};
    return std::nullopt;
}

// The list that an item's `x` counts in. A grouped field's items are its groups ("Jan", "Feb"),
// not the values under them; without group items it falls back to the shared items.
const std::vector<std::string>& field_item_labels(const CacheFieldDef& f) {
    return f.grouped && !f.group_items.empty() ? f.group_items : f.shared_items;
}

// The data items of a pivotField (no `t`, or t="data").
std::vector<const XmlNode*> data_items(const XmlNode* pivot_field) {
    std::vector<const XmlNode*> out;
    if (pivot_field == nullptr) return out;
    if (const XmlNode* items = x::xml_child(*pivot_field, "items"))
        for (const XmlNode* item : x::xml_children(*items, "item")) {
            const auto t = x::xml_attr(*item, "t");
            if (!t || *t == "data") out.push_back(item);
        }
    return out;
}

// None when the item has no `x` or points past the labels. A caller that gets a label may
// therefore read `x` again without checking it.
std::optional<std::string> label_at(const CacheFieldDef& f, const XmlNode& item) {
    const auto index = x::xml_attr_u32(item, "x");
    const auto& labels = field_item_labels(f);
    if (!index || *index >= labels.size()) return std::nullopt;
    return labels[*index];
}

// Whether a field without a sort lists its items in another order than its
// cache and that order is ascending (numbers first, by value; then texts,
// ignoring case): the order Excel gives a new field's items and keeps
// without a sortType. Read as an ascending sort, so that the field shows,
// and is written, in the order the file shows it rather than the cache's.
bool lists_items_sorted_ascending(const CacheFieldDef& def, const std::vector<const XmlNode*>& items) {
    struct Key {
        std::optional<double> number;
        std::string text;
    };
    std::vector<Key> keys;
    bool cache_order = true;
    std::optional<std::uint32_t> last_x;
    for (const XmlNode* item : items) {
        const auto label = label_at(def, *item);
        // One item without a label makes the order unknowable, so no sort is claimed.
        if (!label) return false;
        const std::uint32_t xi = *x::xml_attr_u32(*item, "x");
        // The order counts as the cache's while `x` never falls; gaps, such as 0, 2, 5, do not
        // change that.
        if (last_x && xi < *last_x) cache_order = false;
        last_x = xi;
        Key key;
        double n = 0;
        const auto [end, ec] = std::from_chars(label->data(), label->data() + label->size(), n);
        // The whole label has to parse: "12 pcs" stops early and is compared as text.
        if (ec == std::errc() && end == label->data() + label->size() && !label->empty()) key.number = n;
        else key.text = kg::ascii_lower(*label);
        keys.push_back(std::move(key));
    }
    if (cache_order || keys.size() < 2) return false;
    // A strict order, so equal neighbours pass the loop below. A number comes before a text; two
    // numbers compare by value, which puts 9 before 10 where texts would not.
    const auto before = [](const Key& a, const Key& b) {
        if (a.number && b.number) return *a.number < *b.number;
        if (a.number || b.number) return a.number.has_value();
        return a.text < b.text;
    };
    for (std::size_t k = 1; k < keys.size(); ++k)
        if (before(keys[k], keys[k - 1])) return false;
    return true;
}

// The subtotal functions a pivotField switches on of its own
// (sumSubtotal="1", countASubtotal="1" ...), in the order of the switches.
std::vector<PivotFunc> custom_subtotals(const XmlNode& pivot_field) {
    static constexpr std::pair<std::string_view, PivotFunc> kSwitches[] = {
        {"sumSubtotal", PivotFunc::Sum},         {"countASubtotal", PivotFunc::Count},
        {"avgSubtotal", PivotFunc::Average},     {"maxSubtotal", PivotFunc::Max},
        {"minSubtotal", PivotFunc::Min},         {"productSubtotal", PivotFunc::Product},
        {"countSubtotal", PivotFunc::CountNumbers}, {"stdDevSubtotal", PivotFunc::StdDev},
        {"stdDevPSubtotal", PivotFunc::StdDevP}, {"varSubtotal", PivotFunc::Var},
        {"varPSubtotal", PivotFunc::VarP}};
    std::vector<PivotFunc> out;
    for (const auto& [attr, func] : kSwitches)
        if (x::xml_attr_bool(pivot_field, attr).value_or(false)) out.push_back(func);
    return out;
}

// Whether a pivotField shows subtotals: automatic ones, or functions of its own.
bool field_shows_subtotals(const XmlNode& pivot_field) {
    return x::xml_attr_bool(pivot_field, "defaultSubtotal").value_or(true) || !custom_subtotals(pivot_field).empty();
}

// The fields of one axis, and how many of them come before the values entry when the axis holds
// it.
struct AxisRead {
    std::vector<PivotField> fields;
    std::optional<std::size_t> values_at;
};

// `table_subtotals`: the table's setting, which a field's own overrides.
AxisRead read_axis_fields(const ParsedPivotCache& cache, const std::vector<const XmlNode*>& pivot_fields,
                          const std::vector<std::int64_t>& xs, std::vector<PivotFilter>& hidden_filters,
                          bool table_subtotals, const PivotReadContext& ctx) {
    AxisRead out;
    for (const std::int64_t index : xs) {
        // Index -2 is not a field but the place of the values among the fields. Its position
        // counts the fields kept so far: for 3, -2, 5 it is 1, and 0 if field 3 was left out. The
        // first one counts; other negative indexes are skipped.
        if (index == -2) {
            if (!out.values_at) out.values_at = out.fields.size();
            continue;
        }
        if (index < 0) continue;
        auto named = cache_field_name_and_group(cache, index, ctx);
        if (!named) continue;
        PivotField field;
        field.source_col = named->name;
        field.date_group = named->group;
        field.sort = PivotSort::None;
        const auto i = static_cast<std::size_t>(index);
        // A field past the end of the pivotFields is still kept, with its name and group only.
        if (i < pivot_fields.size()) {
            const XmlNode& pf = *pivot_fields[i];
            const std::string_view sort = x::xml_attr(pf, "sortType").value_or("");
            field.sort = sort == "ascending" ? PivotSort::Asc : sort == "descending" ? PivotSort::Desc : PivotSort::None;
            // In range, because cache_field_name_and_group gave an answer for this index.
            const CacheFieldDef& def = cache.fields[i];
            const std::vector<const XmlNode*> items = data_items(&pf);
            // Has to come before the item loop, whose `item_order` is kept only for a field that
            // is still unsorted here.
            if (field.sort == PivotSort::None && lists_items_sorted_ascending(def, items)) field.sort = PivotSort::Asc;
            if (auto name = x::xml_attr(pf, "name")) field.name = std::string(*name);
            field.subtotal_funcs = custom_subtotals(pf);
            // Functions of its own already say that the field has subtotals. Otherwise its setting
            // is stored only where it differs from the table's, so that an unset `subtotals` goes
            // on following the table.
            if (field.subtotal_funcs.empty()) {
                const bool on = x::xml_attr_bool(pf, "defaultSubtotal").value_or(true);
                if (on != table_subtotals) field.subtotals = on;
            }
            bool any_hidden = false;
            // A field without a sort shows its items as it lists them: where
            // that is not the cache's order, it is a manual order, kept.
            bool cache_order = true;
            std::optional<std::uint32_t> last_x;
            std::vector<std::string> shown, listed;
            for (const XmlNode* item : items) {
                const auto label = label_at(def, *item);
                const bool hidden = x::xml_attr_bool(*item, "h").value_or(false);
                // Noted before items without a label are skipped: a hidden item still makes a
                // filter when its label cannot be found.
                any_hidden = any_hidden || hidden;
                if (!label) continue;
                const std::uint32_t xi = *x::xml_attr_u32(*item, "x");
                if (last_x && xi < *last_x) cache_order = false;
                last_x = xi;
                listed.push_back(*label);
                // A missing `sd` is not equal to false, so only an item that says sd="0" or
                // "false" is collapsed.
                if (x::xml_attr_bool(*item, "sd") == false) field.collapsed_items.push_back(*label);
                if (!hidden) shown.push_back(*label);
            }
            if (field.sort == PivotSort::None && !cache_order) field.item_order = std::move(listed);
            // One filter per source column, from the first field that hides something. Fields for
            // the years and months of one "Date" column share that name, so the second adds none.
            const bool seen = std::any_of(hidden_filters.begin(), hidden_filters.end(),
                                          [&](const PivotFilter& f) { return pivot_names_equal(f.source_col, field.source_col); });
            // The filter lists the items still shown, not the hidden ones; it is empty when all
            // are hidden.
            if (any_hidden && !seen) hidden_filters.push_back(PivotFilter{field.source_col, std::move(shown)});
        }
        out.fields.push_back(std::move(field));
    }
    return out;
}

// The indexes under rowFields or colFields in file order, with -2 for the values left in for
// read_axis_fields. Entries without a readable `x` are dropped.
std::vector<std::int64_t> field_xs(const XmlNode& root, std::string_view list) {
    std::vector<std::int64_t> out;
    if (const XmlNode* fields = x::xml_child(root, list))
        for (const XmlNode* f : fields->elements())
            if (auto v = x::xml_attr_i64(*f, "x")) out.push_back(*v);
    return out;
}

// These names belong to a data field's `subtotal` attribute and differ from the switches in
// custom_subtotals: here "count" counts every non-empty value and "countNums" only numbers. The
// match is exact, with letter case.
std::optional<PivotFunc> func_of(std::string_view s) {
    static constexpr std::pair<std::string_view, PivotFunc> kFuncs[] = {
        {"sum", PivotFunc::Sum},         {"count", PivotFunc::Count},     {"average", PivotFunc::Average},
        {"max", PivotFunc::Max},         {"min", PivotFunc::Min},         {"product", PivotFunc::Product},
        {"countNums", PivotFunc::CountNumbers}, {"stdDev", PivotFunc::StdDev}, {"stdDevp", PivotFunc::StdDevP},
        {"var", PivotFunc::Var},         {"varp", PivotFunc::VarP}};
    for (const auto& [name, f] : kFuncs)
        if (name == s) return f;
    return std::nullopt;
}

// Ways of showing values that came after the first format, such as ranks, are kept in an extension
// of the data field and not in `showDataAs`. The first extension that names one is used.
std::optional<std::string_view> ext_pivot_show_as(const XmlNode& data_field) {
    const XmlNode* ext_list = x::xml_child(data_field, "extLst");
    if (ext_list == nullptr) return std::nullopt;
    for (const XmlNode* ext : x::xml_children(*ext_list, "ext"))
        if (const XmlNode* df = x::xml_child(*ext, "dataField"))
            if (auto v = x::xml_attr(*df, "pivotShowAs")) return v;
    return std::nullopt;
}

// One pivot table part; none when it is skipped (after its warning).
Result<std::optional<PivotTable>, SpreadsheetFileError> read_one_pivot(const PivotReadContext& ctx, const std::string& path,
                                                                        std::string_view sheet_name) {
    auto tree = read_related_part_or_warn(*ctx.package, path, *ctx.warnings);
    if (!tree) return tree.error();
    // An empty result skips this one table and lets the sheet go on; an error, as above, ends the
    // reading of the sheet's tables.
    if (!tree->has_value()) return std::optional<PivotTable>();
    const XmlNode& root = **tree;
    if (x::local_name(root.name) != "pivotTableDefinition") {
        warn(ctx, path + " is not a PivotTable definition; skipped");
        return std::optional<PivotTable>();
    }
    auto own_rels = x::read_part_relationships(*ctx.package, path);
    if (!own_rels) return own_rels.error();
    std::optional<std::string> cache_path;
    // The part's own relationship is tried first; the workbook's cache list, by cacheId, is used
    // only without one.
    for (const x::Relationship& r : *own_rels)
        if (!r.external && x::relationship_type_name(r.type) == "pivotCacheDefinition") {
            cache_path = x::resolve_relationship_target(path, r.target);
            break;
        }
    if (!cache_path)
        if (auto id = x::xml_attr_u32(root, "cacheId"))
            if (auto it = ctx.index->cache_parts.find(*id); it != ctx.index->cache_parts.end()) cache_path = it->second;
    if (!cache_path) {
        warn(ctx, "PivotTable in " + path + " has no cache; kept as plain cells");
        return std::optional<PivotTable>();
    }
    auto loaded = load_cache(ctx, *cache_path, sheet_name);
    if (!loaded) return loaded.error();
    // Nothing more to say here: load_cache has dealt with the warning, now or when it first failed
    // on this path.
    if (*loaded == nullptr) return std::optional<PivotTable>();
    const ParsedPivotCache& cache = **loaded;

    PivotTable p = new_pivot_table();
    // The number is only borrowed: read_pivot_tables moves it on once the table is kept, so a
    // skipped table leaves no gap.
    p.id = ctx.index->next_pivot_number;
    p.source = cache.source;
    // A missing or blank name is replaced by one made from the number, such as "PivotTable3". It
    // is settled before the location is checked, because that warning uses it.
    const auto name_attr = x::xml_attr(root, "name");
    p.name = name_attr && !trim_unicode_space(*name_attr).empty() ? std::string(*name_attr)
                                                                   : "PivotTable" + std::to_string(p.id);
    std::optional<RangeRef> location;
    if (const XmlNode* loc = x::xml_child(root, "location")) {
        std::string ref(x::xml_attr(*loc, "ref").value_or(""));
        std::erase(ref, '$');
        location = parse_range_ref(ref);
    }
    if (!location) {
        warn(ctx, "PivotTable \"" + p.name + "\" has no valid location; kept as plain cells");
        return std::optional<PivotTable>();
    }
    std::vector<const XmlNode*> pivot_fields;
    if (const XmlNode* pfs = x::xml_child(root, "pivotFields")) pivot_fields = x::xml_children(*pfs, "pivotField");
    const std::vector<std::int64_t> row_xs = field_xs(root, "rowFields"), col_xs = field_xs(root, "colFields");
    std::vector<const XmlNode*> page_fields;
    if (const XmlNode* pages = x::xml_child(root, "pageFields")) page_fields = x::xml_children(*pages, "pageField");

    // Layout and subtotals from the first axis field, else from the table.
    std::optional<std::int64_t> first_axis;
    // Rows are searched before columns, and negative entries are passed over: rows of only -2 with
    // columns 4, 1 give field 4.
    for (const auto* xs : {&row_xs, &col_xs}) {
        for (std::int64_t v : *xs)
            if (v >= 0) {
                first_axis = v;
                break;
            }
        if (first_axis) break;
    }
    if (first_axis && static_cast<std::uint64_t>(*first_axis) < pivot_fields.size()) {
        const XmlNode& pf = *pivot_fields[static_cast<std::size_t>(*first_axis)];
        // `compact` is asked first, so `outline` matters only when compact is off. When missing,
        // `outline` counts as true on a field but as false on the table below; these are the
        // format's own defaults and must not be made alike.
        p.layout = x::xml_attr_bool(pf, "compact").value_or(true)   ? PivotLayout::Compact
                 : x::xml_attr_bool(pf, "outline").value_or(true)   ? PivotLayout::Outline
                                                                    : PivotLayout::Tabular;
        // This also becomes the table setting that read_axis_fields compares each field with, so
        // it has to be set before the axes are read.
        p.subtotals = field_shows_subtotals(pf);
        p.subtotals_top = x::xml_attr_bool(pf, "subtotalTop").value_or(true);
    } else {
        p.layout = x::xml_attr_bool(root, "compact").value_or(true)    ? PivotLayout::Compact
                 : x::xml_attr_bool(root, "outline").value_or(false)   ? PivotLayout::Outline
                                                                       : PivotLayout::Tabular;
    }
    // The names cross over on purpose: the format's column grand totals are the sums under the
    // columns, which form a total row, and its row grand totals form a total column.
    p.grand_totals_rows = x::xml_attr_bool(root, "colGrandTotals").value_or(true);
    p.grand_totals_cols = x::xml_attr_bool(root, "rowGrandTotals").value_or(true);
    p.show_headers = x::xml_attr_bool(root, "showHeaders").value_or(true);
    const XmlNode* style = x::xml_child(root, "pivotTableStyleInfo");
    p.style = style != nullptr ? std::string(x::xml_attr(*style, "name").value_or("")) : std::string();
    const XmlNode* filters = x::xml_child(root, "filters");
    // The table is still read; only these parts of it are left behind.
    if (x::xml_child(root, "calculatedItems") != nullptr || (filters != nullptr && x::xml_child(*filters, "filter") != nullptr))
        warn(ctx, "PivotTable \"" + p.name + "\": calculated items and label/value filters are not supported");

    std::vector<PivotFilter> page_filters;
    for (const XmlNode* page : page_fields) {
        const auto fld = x::xml_attr_i64(*page, "fld");
        // Page fields have no values entry, so a negative index names nothing and is skipped.
        if (!fld || *fld < 0) continue;
        auto named = cache_field_name_and_group(cache, *fld, ctx);
        if (!named) continue;
        const auto i = static_cast<std::size_t>(*fld);
        const CacheFieldDef& def = cache.fields[i];
        // `selected` starts unset and stays so when the page field names no item and the field
        // hides none.
        PivotFilter filter{named->name, std::nullopt};
        const XmlNode* pf = i < pivot_fields.size() ? pivot_fields[i] : nullptr;
        if (pf != nullptr)
            if (auto name = x::xml_attr(*pf, "name")) filter.name = std::string(*name);
        const auto items = data_items(pf);
        const bool any_hidden = std::any_of(items.begin(), items.end(), [](const XmlNode* it) {
            return x::xml_attr_bool(*it, "h").value_or(false);
        });
        // A field that allows several items selects those it does not hide,
        // whatever single item the page field also names.
        const bool several = pf != nullptr && any_hidden &&
                             x::xml_attr_bool(*pf, "multipleItemSelectionAllowed").value_or(false);
        if (x::xml_attr(*page, "item") && !several) {
            const auto item = x::xml_attr_u32(*page, "item");
            const auto& labels = field_item_labels(def);
            if (item && *item < labels.size()) filter.selected = std::vector<std::string>{labels[*item]};
        } else if (any_hidden) {
            std::vector<std::string> shown;
            for (const XmlNode* it : items)
                if (!x::xml_attr_bool(*it, "h").value_or(false))
                    if (auto label = label_at(def, *it)) shown.push_back(*label);
            filter.selected = std::move(shown);
        }
        page_filters.push_back(std::move(filter));
    }
    std::vector<PivotFilter> hidden_filters;
    AxisRead rows = read_axis_fields(cache, pivot_fields, row_xs, hidden_filters, p.subtotals, ctx);
    AxisRead cols = read_axis_fields(cache, pivot_fields, col_xs, hidden_filters, p.subtotals, ctx);
    p.rows = std::move(rows.fields);
    p.columns = std::move(cols.fields);
    // The place of the values is stored only when a field follows them. For rows 0, 1, -2 the
    // position 2 equals the number of fields, so `values_position` is left as new_pivot_table set
    // it.
    if (rows.values_at) {
        p.values_on_rows = true;
        if (*rows.values_at < p.rows.size()) p.values_position = *rows.values_at;
    } else if (cols.values_at) {
        p.values_on_rows = false;
    } else {
        // Neither axis holds a -2 entry, as with a single value field, so the table's own
        // attributes decide instead.
        p.values_on_rows = x::xml_attr_bool(root, "dataOnRows").value_or(false);
        if (p.values_on_rows)
            if (auto pos = x::xml_attr_u32(root, "dataPosition"); pos && *pos < p.rows.size()) p.values_position = *pos;
    }
    // Page filters come first, then those made from items hidden on the axes.
    p.filters = std::move(page_filters);
    for (PivotFilter& f : hidden_filters) p.filters.push_back(std::move(f));

    if (const XmlNode* data = x::xml_child(root, "dataFields")) {
        for (const XmlNode* df : x::xml_children(*data, "dataField")) {
            const auto fld = x::xml_attr_u32(*df, "fld");
            // A data field without a usable source field is dropped without a warning; reading the
            // others goes on.
            if (!fld || *fld >= cache.fields.size()) continue;
            PivotValue v;
            v.source_col = cache.fields[*fld].name;
            if (auto s = x::xml_attr(*df, "subtotal")) {
                if (auto f = func_of(*s)) {
                    v.func = *f;
                } else {
                    warn(ctx, "PivotTable function " + std::string(*s) + " is not supported; using Sum");
                }
            }
            // An extension setting wins: `showDataAs` is then not read, even when the extension's
            // value is not supported and only gives a warning.
            if (auto show = ext_pivot_show_as(*df)) {
                if (*show == "rankDescending") v.show_as = PivotShowAs::Rank;
                else warn(ctx, "PivotTable show-values-as " + std::string(*show) + " is not supported");
            } else if (auto as = x::xml_attr(*df, "showDataAs"); as && *as != "normal") {
                if (*as == "percentOfTotal") v.show_as = PivotShowAs::PercentOfGrandTotal;
                else if (*as == "percentOfCol") v.show_as = PivotShowAs::PercentOfColumnTotal;
                else if (*as == "percentOfRow") v.show_as = PivotShowAs::PercentOfRowTotal;
                else if (*as == "runTotal") v.show_as = PivotShowAs::RunningTotal;
                else warn(ctx, "PivotTable show-values-as " + std::string(*as) + " is not supported");
            }
            // Id 0 is General and leaves the value without a format of its own. The built-in codes
            // are asked before the styles part's, and an id found in neither also leaves the
            // format unset.
            if (auto id = x::xml_attr_u32(*df, "numFmtId"); id && *id != 0) {
                if (auto b = x::builtin_number_format(*id)) v.number_format = std::string(*b);
                else if (ctx.number_formats != nullptr)
                    if (auto it = ctx.number_formats->find(*id); it != ctx.number_formats->end()) v.number_format = it->second;
            }
            // The default name uses the function settled above, so one that was not supported is
            // captioned by the function that replaced it.
            if (auto name = x::xml_attr(*df, "name")) v.name = std::string(*name);
            else v.name = pivot_func_caption(v.func) + " of " + v.source_col;
            p.values.push_back(std::move(v));
        }
    }
    for (const CacheFieldDef& f : cache.fields) {
        // Calculated fields are taken from the cache whether or not the table shows them. Blank
        // names are skipped, and of names that differ only in letter case the first is kept.
        if (!f.formula || trim_unicode_space(f.name).empty()) continue;
        const bool taken = std::any_of(p.calculated_fields.begin(), p.calculated_fields.end(),
                                       [&](const PivotCalcField& c) { return pivot_names_equal(c.name, f.name); });
        if (taken) continue;
        std::string formula = trim_copy(*f.formula);
        // The model's formula starts with "=", which the file may leave out: "Sales*2" becomes
        // "=Sales*2".
        if (!formula.starts_with('=')) formula.insert(0, "=");
        p.calculated_fields.push_back(PivotCalcField{f.name, std::move(formula)});
    }
    p.anchor = location->start;
    RangeRef last = *location;
    if (!page_fields.empty()) {
        // The location leaves out the page fields, which stand above it, one per row, with an
        // empty row between. The last range is stretched up over them: two page fields and a
        // zero-based start row of 4 give 4 - 3 = 1. The test stops at row 0, since the unsigned
        // row would otherwise wrap. The anchor stays at the location's start.
        const std::uint64_t up = page_fields.size() + 1;
        last.start.row = last.start.row > up ? static_cast<std::uint32_t>(last.start.row - up) : 0;
    }
    p.last_range = last;
    return std::optional<PivotTable>(std::move(p));
}

}  // namespace

bool pivot_names_equal(std::string_view a, std::string_view b) { return unicode_lower(a) == unicode_lower(b); }

std::string pivot_item_label(const Value& value) {
    switch (value.kind()) {
        case ValueKind::Number: return format_number_general(value.as_number());
        case ValueKind::Text: return value.as_text();
        case ValueKind::Bool: return value.as_bool() ? "TRUE" : "FALSE";
        case ValueKind::Error: return std::string(cell_error_text(value.as_error()));
        case ValueKind::Empty: return "(blank)";
        // An array is labelled by the single value that value_to_scalar makes of it.
        case ValueKind::Array: return pivot_item_label(value_to_scalar(value));
    }
    return {};
}

// CountNumbers and Count share a caption, so a function cannot be told from its caption alone.
std::string pivot_func_caption(PivotFunc func) {
    switch (func) {
        case PivotFunc::Sum: return "Sum";
        case PivotFunc::Count: return "Count";
        case PivotFunc::Average: return "Average";
        case PivotFunc::Max: return "Max";
        case PivotFunc::Min: return "Min";
        case PivotFunc::Product: return "Product";
        case PivotFunc::CountNumbers: return "Count";
        case PivotFunc::StdDev: return "StdDev";
        case PivotFunc::StdDevP: return "StdDevp";
        case PivotFunc::Var: return "Var";
        case PivotFunc::VarP: return "Varp";
    }
    return "Sum";
}

// Only maps ids to part paths; the definitions are loaded when a pivot table first needs them. A
// workbook without the list gives an empty index, which still works for tables that have their own
// cache relationship.
PivotCacheIndex read_pivot_caches(const XmlNode& workbook_root, const x::RelationshipIndex& workbook_rels,
                                  std::string_view workbook_part) {
    PivotCacheIndex index;
    const XmlNode* caches = x::xml_child(workbook_root, "pivotCaches");
    if (caches == nullptr) return index;
    for (const XmlNode* c : caches->elements()) {
        if (c->name != "pivotCache" && x::local_name(c->name) != "pivotCache") continue;
        const auto id = x::xml_attr_u32(*c, "cacheId");
        const auto rid = x::xml_attr(*c, "id");
        // Entries without an id or relationship id are skipped, as are those whose relationship is
        // unknown. When an id is listed twice, the later entry replaces the earlier.
        if (!id || !rid) continue;
        if (const x::Relationship* r = workbook_rels.find(*rid))
            index.cache_parts[*id] = x::resolve_relationship_target(workbook_part, r->target);
    }
    return index;
}

Result<std::vector<PivotTable>, SpreadsheetFileError> read_pivot_tables(const PivotReadContext& ctx,
                                                                       std::string_view sheet_part,
                                                                       std::string_view sheet_name) {
    // A reference into the shared store, not a copy: the sheet's entry must not be forgotten while
    // the loop below runs.
    const auto& rels = ctx.relationships->of(sheet_part);
    if (!rels) return rels.error();
    std::vector<PivotTable> out;
    for (const x::Relationship& r : *rels) {
        if (r.external || x::relationship_type_name(r.type) != "pivotTable") continue;
        auto one = read_one_pivot(ctx, x::resolve_relationship_target(sheet_part, r.target), sheet_name);
        if (!one) return one.error();
        if (!one->has_value()) continue;
        out.push_back(std::move(**one));
        // Moves on only for a table that was kept, and across sheets, since the index serves the
        // whole read. It stops at the largest value and does not wrap to 0.
        if (ctx.index->next_pivot_number != UINT32_MAX) ++ctx.index->next_pivot_number;
    }
    return out;
}

}  // namespace kg::sheet::io
