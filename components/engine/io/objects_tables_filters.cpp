// Tables, the auto-filter with the filter criteria tables share, and slicers:
// read and written.
#include "components/engine/io/sheet_object_names.h"
#include "components/engine/io/sheet_objects.h"

namespace kg::sheet::io {
namespace {

// A comparison of a custom filter: [operator, operand].
bool read_filter_condition(JsonReader& r, FilterCondition& out) {
    // The operand is kept as the string it was read as, so a numeric bound such as "10" stays text
    // here; write_filter_condition gives the same two strings back in the same order.
    return r.read_pair([&] { return r.read_string(out.op); }, [&] { return r.read_string(out.value); });
}

// {grouping, year, month, day, hour, minute, second}
bool read_date_group(JsonReader& r, FilterDateGroup& d) {
    // The position of a name in this list is the index the callback gets: "month" is third, so it
    // arrives as 2 and fills d.month. A name added or moved here needs the switch changed with it.
    static constexpr FieldSpec k[] = {{"grouping"}, {"year"}, {"month"}, {"day"}, {"hour"}, {"minute"}, {"second"}};
    return r.read_record("FilterDateGroup", k, [&](std::size_t i) {
        switch (i) {
        case 0: return read_enum(r, kDateTimeGroupingNames, d.grouping);
        // The year is read with a wider type than the other parts, as a year like 2024 does not
        // fit in eight bits.
        case 1: return r.read_uint(d.year, "u16");
        case 2: return r.read_uint(d.month, "u8");
        case 3: return r.read_uint(d.day, "u8");
        case 4: return r.read_uint(d.hour, "u8");
        case 5: return r.read_uint(d.minute, "u8");
        default: return r.read_uint(d.second, "u8");
        }
    });
}

// Reads one criterion as a variant name with its content. The index found in kFilterCriterionNames
// picks the case, and write_filter_criterion looks up the name in that same table by the variant's
// own index, so the table, the variant's alternatives and these cases must keep one order. Each
// case fills a local and assigns it to `out` only once its content has been read, so content that
// fails to read leaves `out` as it was.
bool read_filter_criterion(JsonReader& r, FilterCriterion& out) {
    std::size_t kind = 0;
    bool with_content = false;
    // Kinds 3 to 5 hold one bare value (a boolean or a colour) and the others an object with named
    // fields: 4 gives "newtype variant", 7 gives "struct variant". A new kind with a bare value
    // has to be added to this range.
    auto data_word = [](std::size_t i) -> std::string_view {
        return i >= 3 && i <= 5 ? "newtype variant" : "struct variant";
    };
    if (!r.begin_enum(kFilterCriterionNames, data_word, kind, with_content)) return false;
    switch (kind) {
    case 0: {
        // "dates" may be missing because the writer leaves the key out when there are no date
        // groups.
        static constexpr FieldSpec k[] = {{"values"}, {"blanks"}, {"dates", FieldKind::Defaulted}};
        FilterValues v;
        if (!r.read_record("variant FilterCriterion::Values", k, [&](std::size_t i) {
                if (i == 0) return read_text_list(r, v.values);
                if (i == 1) return r.read_bool(v.blanks);
                return read_object_list(r, v.dates, [&](FilterDateGroup& d) { return read_date_group(r, d); });
            }))
            return false;
        out = std::move(v);
        break;
    }
    case 1: {
        // The second comparison may be absent, in which case the writer puts null under "b"; "and"
        // is still listed as an ordinary field then.
        static constexpr FieldSpec k[] = {{"a"}, {"b", FieldKind::Optional}, {"and"}};
        FilterCustom c;
        if (!r.read_record("variant FilterCriterion::Custom", k, [&](std::size_t i) {
                if (i == 0) return read_filter_condition(r, c.a);
                if (i == 1)
                    return read_optional(r, c.b, [&](FilterCondition& b) { return read_filter_condition(r, b); });
                // The member has a trailing underscore because `and` is an operator word in C++;
                // the JSON key has none.
                return r.read_bool(c.and_);
            }))
            return false;
        out = std::move(c);
        break;
    }
    case 2: {
        // The number of items is data, not fixed at ten: bottom false, percent true and count 25
        // describe the top 25 percent.
        static constexpr FieldSpec k[] = {{"bottom"}, {"percent"}, {"count"}};
        FilterTop10 t;
        if (!r.read_record("variant FilterCriterion::Top10", k, [&](std::size_t i) {
                if (i == 0) return r.read_bool(t.bottom);
                if (i == 1) return r.read_bool(t.percent);
                return r.read_uint(t.count, "u32");
            }))
            return false;
        out = t;
        break;
    }
    case 3: {
        // The content is the boolean itself, with no object around it, so there is no field list
        // to match.
        FilterAboveAverage a;
        if (!r.read_bool(a.above)) return false;
        out = a;
        break;
    }
    case 4:
    case 5: {
        Color c;
        if (!read_color(r, c)) return false;
        // Both kinds have the same colour content, and only the wrapper type tells them apart. It
        // sets the variant's index, from which the writer later finds the name.
        if (kind == 4) out = FilterFillColor{c}; else out = FilterFontColor{c};
        break;
    }
    case 7: {
        static constexpr FieldSpec k[] = {{"type"}, {"val", FieldKind::Optional}, {"max_val", FieldKind::Optional}};
        FilterDynamic d;
        if (!r.read_record("variant FilterCriterion::Dynamic", k, [&](std::size_t i) {
                if (i == 0) return read_enum(r, kDynamicFilterTypeNames, d.type);
                // Index 1 is "val" and index 2 is "max_val"; both are optional numbers, so one
                // call serves them with only the target differing.
                return read_optional_f64(r, i == 1 ? d.val : d.max_val);
            }))
            return false;
        out = d;
        break;
    }
    // Index 6 lands here, the one index from 0 to 7 without a case of its own. Another kind added
    // to the table would also be read as an icon unless it gets a case above.
    default: {
        static constexpr FieldSpec k[] = {{"set"}, {"id", FieldKind::Optional}};
        FilterIcon icon;
        if (!r.read_record("variant FilterCriterion::Icon", k, [&](std::size_t i) {
                return i == 0 ? r.read_string(icon.set) : read_optional_u32(r, icon.id);
            }))
            return false;
        out = std::move(icon);
        break;
    }
    }
    // Every case that succeeds breaks out to this call, which ends what begin_enum started. A case
    // returning true by itself would leave the reader inside the criterion.
    return r.end_enum_content();
}

// [[column, criterion], ...]
bool read_filter_criteria(JsonReader& r, std::vector<FilterColumn>& out) {
    // Each entry is a two-element array, not an object, so the column number comes first and is
    // read straight into the pair's first member.
    return read_object_list(r, out, [&](FilterColumn& entry) {
        return r.read_pair([&] { return r.read_uint(entry.first, "u32"); },
                           [&] { return read_filter_criterion(r, entry.second); });
    });
}

bool read_xml_column_pr(JsonReader& r, XmlColumnPr& x) {
    static constexpr FieldSpec k[] = {{"map_id"}, {"xpath"}, {"data_type"}, {"denormalized"}};
    return r.read_record("XmlColumnPr", k, [&](std::size_t i) {
        switch (i) {
        case 0: return r.read_uint(x.map_id, "u32");
        case 1: return r.read_string(x.xpath);
        case 2: return r.read_string(x.data_type);
        default: return r.read_bool(x.denormalized);
        }
    });
}

bool read_table_column(JsonReader& r, TableColumn& c) {
    using K = FieldKind;
    // "data_format" has to be allowed to be missing, since write_table leaves it out for a column
    // without one. "unique_name" and "xml" may be missing too, though write_table puts them in
    // each time, as null when empty.
    static constexpr FieldSpec k[] = {{"name"}, {"totals"}, {"totals_label", K::Optional}, {"formula", K::Optional},
                                      {"unique_name", K::Defaulted}, {"xml", K::Defaulted},
                                      {"data_format", K::Defaulted}};
    return r.read_record("TableColumn", k, [&](std::size_t i) {
        switch (i) {
        case 0: return r.read_string(c.name);
        case 1: return read_enum(r, kTotalsFunctionNames, c.totals);
        case 2: return read_optional_text(r, c.totals_label);
        case 3: return read_optional_text(r, c.formula);
        case 4: return read_optional_text(r, c.unique_name);
        case 5: return read_optional(r, c.xml, [&](XmlColumnPr& x) { return read_xml_column_pr(r, x); });
        default: return read_optional(r, c.data_format, [&](Style& f) { return read_style(r, f); });
        }
    });
}

// Writes the two-element array that read_filter_condition takes apart, so the operator must stay
// first.
void write_filter_condition(JsonWriter& w, const FilterCondition& c) {
    w.begin_array();
    w.string(c.op);
    w.string(c.value);
    w.end_array();
}

void write_filter_criterion(JsonWriter& w, const FilterCriterion& criterion) {
    w.begin_object();
    // The variant's index is used directly as the position in the name table. The criterion must
    // hold a value: a variant left valueless has the index npos, which is no position in the
    // table.
    w.key(kFilterCriterionNames[criterion.index()]);
    if (const auto* v = std::get_if<FilterValues>(&criterion)) {
        w.begin_object();
        w.key("values");
        w.begin_array();
        for (const std::string& s : v->values) w.string(s);
        w.end_array();
        w.key("blanks");
        w.boolean(v->blanks);
        // An empty list is left out altogether, which the reader accepts because it marks "dates"
        // as defaulted.
        if (!v->dates.empty()) {
            w.key("dates");
            w.begin_array();
            for (const FilterDateGroup& d : v->dates) {
                w.begin_object();
                w.key("grouping");
                w.string(enum_name(kDateTimeGroupingNames, d.grouping));
                // The parts are brought to one unsigned type so that a single loop can write them;
                // the array's order is the order of the keys in the output.
                const std::pair<const char*, unsigned> parts[] = {{"year", d.year},     {"month", d.month},
                                                                  {"day", d.day},       {"hour", d.hour},
                                                                  {"minute", d.minute}, {"second", d.second}};
                for (const auto& [key, n] : parts) {
                    w.key(key);
                    w.u64(n);
                }
                w.end_object();
            }
            w.end_array();
        }
        w.end_object();
    } else if (const auto* c = std::get_if<FilterCustom>(&criterion)) {
        w.begin_object();
        w.key("a");
        write_filter_condition(w, c->a);
        w.key("b");
        // The key "b" is written either way; a filter with a single comparison has null there.
        if (c->b) write_filter_condition(w, *c->b); else w.null();
        w.key("and");
        w.boolean(c->and_);
        w.end_object();
    } else if (const auto* t = std::get_if<FilterTop10>(&criterion)) {
        w.begin_object();
        w.key("bottom");
        w.boolean(t->bottom);
        w.key("percent");
        w.boolean(t->percent);
        w.key("count");
        w.u64(t->count);
        w.end_object();
    } else if (const auto* a = std::get_if<FilterAboveAverage>(&criterion)) {
        // This kind and the two colours write a bare value after the key, matching what the reader
        // expects for kinds 3 to 5.
        w.boolean(a->above);
    } else if (const auto* fill = std::get_if<FilterFillColor>(&criterion)) {
        write_color(w, fill->color);
    } else if (const auto* font = std::get_if<FilterFontColor>(&criterion)) {
        write_color(w, font->color);
    } else if (const auto* dynamic = std::get_if<FilterDynamic>(&criterion)) {
        w.begin_object();
        w.key("type");
        w.string(enum_name(kDynamicFilterTypeNames, dynamic->type));
        w.key("val");
        if (dynamic->val) w.f64(*dynamic->val); else w.null();
        w.key("max_val");
        if (dynamic->max_val) w.f64(*dynamic->max_val); else w.null();
        w.end_object();
    } else {
        // The last alternative is taken without a test. If the variant gains a type that has no
        // branch above, std::get throws here instead of writing it under the wrong shape.
        const auto& icon = std::get<FilterIcon>(criterion);
        w.begin_object();
        w.key("set");
        w.string(icon.set);
        w.key("id");
        // The test is for presence, not for the value, so an icon id of 0 is written as 0 and only
        // a missing one as null.
        if (icon.id) w.u64(*icon.id); else w.null();
        w.end_object();
    }
    // Closes the outer object, whose single key is the criterion's name.
    w.end_object();
}

// Writes the criteria in the order the vector holds them, a filter on column 2 becoming [2, {name:
// content}]. With no criteria the result is an empty array.
void write_filter_criteria(JsonWriter& w, const std::vector<FilterColumn>& criteria) {
    w.begin_array();
    for (const auto& [column, criterion] : criteria) {
        w.begin_array();
        w.u64(column);
        write_filter_criterion(w, criterion);
        w.end_array();
    }
    w.end_array();
}

}  // namespace

bool read_table(JsonReader& r, Table& t) {
    using K = FieldKind;
    // The callback's cases follow this list by position, from "id" at 0 to "connection_id" at 14,
    // which the default case takes. The last three may be missing from the input, although
    // write_table always writes them.
    static constexpr FieldSpec k[] = {
        {"id"},        {"name"},          {"range"},          {"header_row"},     {"totals_row"},
        {"columns"},   {"style"},         {"banded_rows"},    {"banded_cols"},    {"first_col"},
        {"last_col"},  {"filter_button"}, {"filter", K::Defaulted}, {"table_type", K::Defaulted},
        {"connection_id", K::Defaulted}};
    return r.read_record("Table", k, [&](std::size_t i) -> bool {
        switch (i) {
        case 0: return r.read_uint(t.id, "u32");
        case 1: return r.read_string(t.name);
        case 2: return read_range_ref(r, t.range);
        case 3: return r.read_bool(t.header_row);
        case 4: return r.read_bool(t.totals_row);
        case 5: return read_object_list(r, t.columns, [&](TableColumn& c) { return read_table_column(r, c); });
        case 6: return r.read_string(t.style);
        case 7: return r.read_bool(t.banded_rows);
        case 8: return r.read_bool(t.banded_cols);
        case 9: return r.read_bool(t.first_col);
        case 10: return r.read_bool(t.last_col);
        case 11: return r.read_bool(t.filter_button);
        // A table's filter is the bare criteria list, without a range of its own as an AutoFilter
        // has.
        case 12: return read_filter_criteria(r, t.filter);
        case 13: return read_optional_text(r, t.table_type);
        default: return read_optional_u32(r, t.connection_id);
        }
    });
}

bool read_auto_filter(JsonReader& r, AutoFilter& f) {
    // Both fields are plain ones here, so unlike a table's "filter" the criteria are not marked as
    // allowed to be missing; write_auto_filter writes them even when empty.
    static constexpr FieldSpec k[] = {{"range"}, {"criteria"}};
    return r.read_record("AutoFilter", k, [&](std::size_t i) {
        return i == 0 ? read_range_ref(r, f.range) : read_filter_criteria(r, f.criteria);
    });
}

bool read_slicer(JsonReader& r, Slicer& s) {
    // "columns" is a number in a slicer, while in a table the same key holds a list of column
    // objects.
    static constexpr FieldSpec k[] = {{"id"},     {"table"},  {"column"},  {"caption"},
                                      {"anchor"}, {"selected", FieldKind::Optional}, {"columns"}};
    return r.read_record("Slicer", k, [&](std::size_t i) -> bool {
        switch (i) {
        case 0: return r.read_uint(s.id, "u32");
        case 1: return r.read_string(s.table);
        case 2: return r.read_string(s.column);
        case 3: return r.read_string(s.caption);
        case 4: return read_anchor(r, s.anchor);
        case 5: return read_optional_text_list(r, s.selected);
        default: return r.read_uint(s.columns, "u32");
        }
    });
}

// Writes the keys in the order of read_table's field list. A key renamed here must be renamed
// there as well, since the two lists of names are kept separately.
void write_table(JsonWriter& w, const Table& t) {
    w.begin_object();
    w.key("id");
    w.u64(t.id);
    w.key("name");
    w.string(t.name);
    w.key("range");
    write_range_ref(w, t.range);
    w.key("header_row");
    w.boolean(t.header_row);
    w.key("totals_row");
    w.boolean(t.totals_row);
    w.key("columns");
    w.begin_array();
    for (const TableColumn& c : t.columns) {
        w.begin_object();
        w.key("name");
        w.string(c.name);
        w.key("totals");
        w.string(enum_name(kTotalsFunctionNames, c.totals));
        w.key("totals_label");
        write_optional_text(w, c.totals_label);
        w.key("formula");
        write_optional_text(w, c.formula);
        w.key("unique_name");
        write_optional_text(w, c.unique_name);
        // A column without an XML mapping gets an explicit null, unlike "data_format" below, whose
        // key is dropped.
        w.key("xml");
        if (c.xml) {
            w.begin_object();
            w.key("map_id");
            w.u64(c.xml->map_id);
            w.key("xpath");
            w.string(c.xml->xpath);
            w.key("data_type");
            w.string(c.xml->data_type);
            w.key("denormalized");
            w.boolean(c.xml->denormalized);
            w.end_object();
        } else {
            w.null();
        }
        // The format a file gives the column's data cells, for the next
        // package saved; only where there is one.
        if (c.data_format) {
            w.key("data_format");
            write_style(w, *c.data_format);
        }
        w.end_object();
    }
    w.end_array();
    w.key("style");
    w.string(t.style);
    // The flags are paired with their keys so one loop writes them; each pair must keep its own
    // member, as all are booleans and a swap would still compile.
    const std::pair<const char*, bool> flags[] = {{"banded_rows", t.banded_rows}, {"banded_cols", t.banded_cols},
                                                  {"first_col", t.first_col},     {"last_col", t.last_col},
                                                  {"filter_button", t.filter_button}};
    for (auto [key, on] : flags) {
        w.key(key);
        w.boolean(on);
    }
    w.key("filter");
    write_filter_criteria(w, t.filter);
    w.key("table_type");
    write_optional_text(w, t.table_type);
    w.key("connection_id");
    // Presence decides, so a connection id of 0 is written as a number and not as null.
    if (t.connection_id) w.u64(*t.connection_id); else w.null();
    w.end_object();
}

void write_auto_filter(JsonWriter& w, const AutoFilter& f) {
    w.begin_object();
    w.key("range");
    write_range_ref(w, f.range);
    w.key("criteria");
    write_filter_criteria(w, f.criteria);
    w.end_object();
}

void write_slicer(JsonWriter& w, const Slicer& s) {
    w.begin_object();
    w.key("id");
    w.u64(s.id);
    w.key("table");
    w.string(s.table);
    w.key("column");
    w.string(s.column);
    w.key("caption");
    w.string(s.caption);
    w.key("anchor");
    write_anchor(w, s.anchor);
    w.key("selected");
    // No selection list and an empty one are different states: the first is written as null, the
    // second as [], and "selected" is read back as an optional list.
    if (s.selected) {
        w.begin_array();
        for (const std::string& v : *s.selected) w.string(v);
        w.end_array();
    } else {
        w.null();
    }
    w.key("columns");
    w.u64(s.columns);
    w.end_object();
}

}  // namespace kg::sheet::io
