// Pivot tables with their fields, value fields, filters and calculated
// fields: read and written. Every key may be left out of either form; an
// absent value is that of a new pivot table (or the field's own default).
#include "components/engine/io/sheet_object_names.h"
#include "components/engine/io/sheet_objects.h"

namespace kg::sheet::io {
namespace {

using PK = FieldKind;

// Used for row and column fields alike, through read_pivot_fields. Absent keys leave the member as
// it is, so the defaults are those `f` already holds.
bool read_pivot_field(JsonReader& r, PivotField& f) {
    static constexpr FieldSpec k[] = {{"source_col", PK::Defaulted}, {"sort", PK::Defaulted},
                                      {"date_group", PK::Defaulted}, {"collapsed_items", PK::Defaulted},
                                      {"name", PK::Defaulted},       {"item_order", PK::Defaulted},
                                      {"subtotals", PK::Defaulted},  {"subtotal_funcs", PK::Defaulted}};
    return r.read_record("PivotField", k, [&](std::size_t i) -> bool {
        // The cases are positions in `k`; the last one, "subtotal_funcs", falls to default. Keep
        // both in step when a field is added.
        switch (i) {
        case 0: return r.read_string(f.source_col);
        case 1: return read_enum(r, kPivotSortNames, f.sort);
        case 2: return read_enum(r, kPivotDateGroupNames, f.date_group);
        case 3: return read_text_list(r, f.collapsed_items);
        case 4: return r.read_string(f.name);
        case 5: return read_text_list(r, f.item_order);
        // An optional flag with three states: unset, on and off. write_pivot_fields keeps them
        // apart by writing the key only when the flag is set.
        case 6: return read_optional(r, f.subtotals, [&](bool& on) { return r.read_bool(on); });
        default:
            // The functions are stored by name, from the same table that names the function of a
            // value field.
            return read_object_list(r, f.subtotal_funcs,
                                    [&](PivotFunc& func) { return read_enum(r, kPivotFuncNames, func); });
        }
    });
}

// "number_format" is optional text, so a value field without a format is different from one whose
// format is an empty text.
bool read_pivot_value(JsonReader& r, PivotValue& v) {
    static constexpr FieldSpec k[] = {{"source_col", PK::Defaulted}, {"func", PK::Defaulted}, {"name", PK::Defaulted},
                                      {"show_as", PK::Defaulted}, {"number_format", PK::Defaulted}};
    return r.read_record("PivotValue", k, [&](std::size_t i) -> bool {
        switch (i) {
        case 0: return r.read_string(v.source_col);
        case 1: return read_enum(r, kPivotFuncNames, v.func);
        case 2: return r.read_string(v.name);
        case 3: return read_enum(r, kPivotShowAsNames, v.show_as);
        default: return read_optional_text(r, v.number_format);
        }
    });
}

bool read_pivot_filter(JsonReader& r, PivotFilter& f) {
    static constexpr FieldSpec k[] = {{"source_col", PK::Defaulted}, {"selected", PK::Defaulted},
                                      {"name", PK::Defaulted}};
    return r.read_record("PivotFilter", k, [&](std::size_t i) -> bool {
        if (i == 0) return r.read_string(f.source_col);
        // The selection itself is optional: no list and an empty list are two different states,
        // and write_pivot_table writes them as null and [].
        if (i == 1) return read_optional_text_list(r, f.selected);
        return r.read_string(f.name);
    });
}

bool read_pivot_calc_field(JsonReader& r, PivotCalcField& f) {
    static constexpr FieldSpec k[] = {{"name", PK::Defaulted}, {"formula", PK::Defaulted}};
    // Both fields are text, so the index only chooses the target: 0 is the name and 1 the formula.
    return r.read_record("PivotCalcField", k,
                         [&](std::size_t i) { return r.read_string(i == 0 ? f.name : f.formula); });
}

bool read_pivot_fields(JsonReader& r, std::vector<PivotField>& out) {
    return read_object_list(r, out, [&](PivotField& f) { return read_pivot_field(r, f); });
}

void write_text_list(JsonWriter& w, const std::vector<std::string>& list) {
    w.begin_array();
    for (const std::string& s : list) w.string(s);
    w.end_array();
}

// The first four keys are always written and the rest only where the field has them. A field with
// nothing but a source column gets "source_col", "sort", "date_group" and "collapsed_items", and
// the reader leaves the other four at their defaults.
void write_pivot_fields(JsonWriter& w, const std::vector<PivotField>& fields) {
    w.begin_array();
    for (const PivotField& f : fields) {
        w.begin_object();
        w.key("source_col");
        w.string(f.source_col);
        w.key("sort");
        w.string(enum_name(kPivotSortNames, f.sort));
        w.key("date_group");
        w.string(enum_name(kPivotDateGroupNames, f.date_group));
        w.key("collapsed_items");
        write_text_list(w, f.collapsed_items);
        // The field's own settings, written only where it has them.
        if (!f.name.empty()) {
            w.key("name");
            w.string(f.name);
        }
        if (!f.item_order.empty()) {
            w.key("item_order");
            write_text_list(w, f.item_order);
        }
        // Tests whether the flag is set, not whether it is true: a field with subtotals switched
        // off still writes "subtotals": false, and without the key that choice would be lost on
        // reading.
        if (f.subtotals) {
            w.key("subtotals");
            w.boolean(*f.subtotals);
        }
        // An empty list is left out, and since its key is optional on reading, it comes back as
        // the default.
        if (!f.subtotal_funcs.empty()) {
            w.key("subtotal_funcs");
            w.begin_array();
            for (PivotFunc func : f.subtotal_funcs) w.string(enum_name(kPivotFuncNames, func));
            w.end_array();
        }
        w.end_object();
    }
    w.end_array();
}

}  // namespace

// Reads into a fresh table from new_pivot_table. The nested lists are read by the helpers above,
// and any key of the record may be absent.
bool read_pivot_table(JsonReader& r, PivotTable& p) {
    static constexpr FieldSpec k[] = {
        {"id", PK::Defaulted},          {"name", PK::Defaulted},           {"source", PK::Defaulted},
        {"anchor", PK::Defaulted},      {"rows", PK::Defaulted},           {"columns", PK::Defaulted},
        {"values", PK::Defaulted},      {"filters", PK::Defaulted},        {"layout", PK::Defaulted},
        {"grand_totals_rows", PK::Defaulted}, {"grand_totals_cols", PK::Defaulted}, {"subtotals", PK::Defaulted},
        {"subtotals_top", PK::Defaulted}, {"style", PK::Defaulted},        {"show_headers", PK::Defaulted},
        {"last_range", PK::Defaulted},  {"calculated_fields", PK::Defaulted}, {"values_on_rows", PK::Defaulted},
        {"values_position", PK::Defaulted}};
    // Has to come before read_record, because a key that is left out keeps the value set here. It
    // also drops whatever `p` held, even if the read then fails.
    p = new_pivot_table();
    return r.read_record("PivotTable", k, [&](std::size_t i) -> bool {
        // Case numbers are positions in `k`, from 0 for "id" to 17 for "values_on_rows", with
        // "values_position" as the default. An entry inserted in the middle of `k` moves all the
        // cases after it.
        switch (i) {
        case 0: return r.read_uint(p.id, "u32");
        case 1: return r.read_string(p.name);
        case 2: return r.read_string(p.source);
        case 3: return read_cell_ref(r, p.anchor);
        case 4: return read_pivot_fields(r, p.rows);
        case 5: return read_pivot_fields(r, p.columns);
        case 6: return read_object_list(r, p.values, [&](PivotValue& v) { return read_pivot_value(r, v); });
        case 7: return read_object_list(r, p.filters, [&](PivotFilter& f) { return read_pivot_filter(r, f); });
        case 8: return read_enum(r, kPivotLayoutNames, p.layout);
        case 9: return r.read_bool(p.grand_totals_rows);
        case 10: return r.read_bool(p.grand_totals_cols);
        case 11: return r.read_bool(p.subtotals);
        case 12: return r.read_bool(p.subtotals_top);
        case 13: return r.read_string(p.style);
        case 14: return r.read_bool(p.show_headers);
        // Unset is a valid state for this range, and write_pivot_table stores it as null.
        case 15: return read_optional(r, p.last_range, [&](RangeRef& range) { return read_range_ref(r, range); });
        case 16:
            return read_object_list(r, p.calculated_fields,
                                    [&](PivotCalcField& f) { return read_pivot_calc_field(r, f); });
        case 17: return r.read_bool(p.values_on_rows);
        default:
            // The limit is the full 64-bit range, so this reader sets no smaller bound on the
            // position and does not compare it with the number of value fields.
            return read_optional(r, p.values_position,
                                 [&](std::uint64_t& v) { return r.read_u64(v, UINT64_MAX, "usize"); });
        }
    });
}

// Every key of the table itself is written, with null for an unset "last_range" or
// "values_position". Keys are left out only further in: in the row and column fields, and for the
// name of a filter.
void write_pivot_table(JsonWriter& w, const PivotTable& p) {
    w.begin_object();
    w.key("id");
    w.u64(p.id);
    w.key("name");
    w.string(p.name);
    w.key("source");
    w.string(p.source);
    w.key("anchor");
    write_cell_ref(w, p.anchor);
    w.key("rows");
    write_pivot_fields(w, p.rows);
    w.key("columns");
    write_pivot_fields(w, p.columns);
    w.key("values");
    w.begin_array();
    for (const PivotValue& v : p.values) {
        w.begin_object();
        w.key("source_col");
        w.string(v.source_col);
        w.key("func");
        w.string(enum_name(kPivotFuncNames, v.func));
        w.key("name");
        w.string(v.name);
        w.key("show_as");
        w.string(enum_name(kPivotShowAsNames, v.show_as));
        w.key("number_format");
        // The key stays even when no format is set, unlike the optional settings in
        // write_pivot_fields.
        write_optional_text(w, v.number_format);
        w.end_object();
    }
    w.end_array();
    w.key("filters");
    w.begin_array();
    for (const PivotFilter& f : p.filters) {
        w.begin_object();
        w.key("source_col");
        w.string(f.source_col);
        w.key("selected");
        // Null stands for a filter without a selection, and an empty array for a selection with no
        // items; merging the two would change what is read back.
        if (f.selected) write_text_list(w, *f.selected); else w.null();
        // Left out when empty, like the name of a row or column field.
        if (!f.name.empty()) {
            w.key("name");
            w.string(f.name);
        }
        w.end_object();
    }
    w.end_array();
    w.key("layout");
    w.string(enum_name(kPivotLayoutNames, p.layout));
    // The order of the pairs is the order of the keys in the output, and it follows positions 9 to
    // 12 of the reader's table.
    const std::pair<const char*, bool> totals[] = {{"grand_totals_rows", p.grand_totals_rows},
                                                   {"grand_totals_cols", p.grand_totals_cols},
                                                   {"subtotals", p.subtotals},
                                                   {"subtotals_top", p.subtotals_top}};
    for (auto [key, on] : totals) {
        w.key(key);
        w.boolean(on);
    }
    w.key("style");
    w.string(p.style);
    w.key("show_headers");
    w.boolean(p.show_headers);
    w.key("last_range");
    if (p.last_range) write_range_ref(w, *p.last_range); else w.null();
    w.key("calculated_fields");
    w.begin_array();
    for (const PivotCalcField& f : p.calculated_fields) {
        w.begin_object();
        w.key("name");
        w.string(f.name);
        w.key("formula");
        w.string(f.formula);
        w.end_object();
    }
    w.end_array();
    w.key("values_on_rows");
    w.boolean(p.values_on_rows);
    w.key("values_position");
    // Tests that a position is set, so position 0 is written as 0 and only an unset one becomes
    // null.
    if (p.values_position) w.u64(*p.values_position); else w.null();
    w.end_object();
}

}  // namespace kg::sheet::io
