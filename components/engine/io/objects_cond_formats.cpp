// Conditional formats (rules, operators, thresholds) and data validations:
// read and written, and the rules as in-memory JSON values.
#include <cmath>

#include "components/engine/io/cond_format_values.h"
#include "components/engine/io/command_json.h"
#include "components/engine/io/json_values.h"
#include "components/engine/io/sheet_object_names.h"
#include "components/engine/io/sheet_objects.h"
#include "components/engine/io/xlsx/worksheet_element_readers.h"

namespace kg::sheet::io {
namespace {

// A value comes either as a bare kind name or as an object with that name as its key, and
// with_content tells the two apart. The kind index then decides the content: 0 and 1 have none, 2
// to 4 take a number, and from 5 on it is formula text. These bounds rest on the order of
// kCfValueKindNames, while write_cf_value tests the Min, Max and Formula enumerators, so both must
// change together if a kind is added or moved.
bool read_cf_value(JsonReader& r, CfValue& out) {
    std::size_t kind = 0;
    bool with_content = false;
    // The first two kinds carry no data and get an empty word; the others wrap a single value.
    auto data_word = [](std::size_t i) -> std::string_view { return i >= 2 ? "newtype variant" : ""; };
    if (!r.begin_enum(kCfValueKindNames, data_word, kind, with_content)) return false;
    // Clearing first means a number or formula left from an earlier value can't survive under a
    // kind that doesn't use it.
    out = CfValue{};
    out.kind = static_cast<CfValue::Kind>(kind);
    // A bare name opened no object, so there is no content to close with end_enum_content.
    if (!with_content) return true;
    if (kind < 2) {
        // A kind without data may still come in object form, but then its content has to be null.
        // take_null also returns false when the reader has already failed, so failed() is asked
        // first and the type error is raised only for a value that is present but not null.
        if (!r.take_null()) return r.failed() ? false : r.type_error("unit");
    } else if (kind < 5) {
        if (!r.read_f64(out.number)) return false;
    } else if (!r.read_string(out.formula)) {
        return false;
    }
    return r.end_enum_content();
}

// Shared by conditional formats and validations, so both hold their ranges in the same JSON form.
bool read_ranges(JsonReader& r, std::vector<RangeRef>& out) {
    return read_object_list(r, out, [&](RangeRef& range) { return read_range_ref(r, range); });
}

// The fields of each rule variant, in the file's order.
struct CfVariantFields {
    std::string_view name;  // "variant CfRule::<Name>"
    // A view of one of the constexpr arrays below, not a copy; variants with the same fields point
    // at the same array.
    std::span<const FieldSpec> fields;
};

// "b" is the second operand, which may be missing. cf_field_is_set doesn't filter it, so both
// writers still give a CellIs rule without one a "b" key.
constexpr FieldSpec kCfCellIsFields[] = {{"op"}, {"a"}, {"b", FieldKind::Optional}, {"style"}};
constexpr FieldSpec kCfExpressionFields[] = {{"formula"}, {"style"}};
// Serves the four text rules: contains, does not contain, begins with and ends with.
constexpr FieldSpec kCfTextFields[] = {{"text"}, {"style"}};
// Serves the six rules that have nothing to set but a style: blanks, errors, their negations,
// duplicate and unique.
constexpr FieldSpec kCfStyleFields[] = {{"style"}};
constexpr FieldSpec kCfTop10Fields[] = {{"bottom"}, {"percent"}, {"rank"}, {"style"}};
constexpr FieldSpec kCfAverageFields[] = {{"below"}, {"equal"}, {"std_dev"}, {"style"}};
constexpr FieldSpec kCfPeriodFields[] = {{"period"}, {"style"}};
// A colour scale has no style; its colours sit in the stops, each a pair of a threshold value and
// a colour.
constexpr FieldSpec kCfScaleFields[] = {{"stops"}};
// A data bar's Excel 2010 settings beyond its gradient come last, each only
// where set (a file without them reads as before).
constexpr FieldSpec kCfBarFields[] = {{"min"},
                                      {"max"},
                                      {"color"},
                                      {"gradient"},
                                      {"show_value"},
                                      {"x14_attributes", FieldKind::Defaulted},
                                      {"x14_colors", FieldKind::Defaulted},
                                      {"x14_auto_min", FieldKind::Defaulted},
                                      {"x14_auto_max", FieldKind::Defaulted}};
// "show_value" is also a data bar field, and both variants keep it in the same CfRule member.
constexpr FieldSpec kCfIconFields[] = {{"set"}, {"thresholds"}, {"reverse"}, {"show_value"}};

// Row n describes the rule whose CfRuleKind has the numeric value n and whose name is
// kCfRuleNames[n]. For example, kind 16 picks the DataBar row and with it kCfBarFields. The order
// of the enum, the names and these rows therefore has to stay the same; a new rule needs its row
// at the matching place. The fields of a row also set the order in which write_cf_rule writes
// them.
constexpr CfVariantFields kCfVariants[] = {
    {"variant CfRule::CellIs", kCfCellIsFields},         {"variant CfRule::Expression", kCfExpressionFields},
    {"variant CfRule::ContainsText", kCfTextFields},     {"variant CfRule::NotContainsText", kCfTextFields},
    {"variant CfRule::BeginsWith", kCfTextFields},       {"variant CfRule::EndsWith", kCfTextFields},
    {"variant CfRule::Blanks", kCfStyleFields},          {"variant CfRule::NoBlanks", kCfStyleFields},
    {"variant CfRule::Errors", kCfStyleFields},          {"variant CfRule::NoErrors", kCfStyleFields},
    {"variant CfRule::Duplicate", kCfStyleFields},       {"variant CfRule::Unique", kCfStyleFields},
    {"variant CfRule::Top10", kCfTop10Fields},           {"variant CfRule::AboveAverage", kCfAverageFields},
    {"variant CfRule::TimePeriod", kCfPeriodFields},     {"variant CfRule::ColorScale", kCfScaleFields},
    {"variant CfRule::DataBar", kCfBarFields},           {"variant CfRule::IconSet", kCfIconFields},
};
// Equal lengths let an index found in the names be used on the rows without a further bound check
// in read_cf_rule. Only the count is compared here, not the order.
static_assert(std::size(kCfVariants) == kCfRuleNames.size());

// Whether the rule's field `key` is written: the Excel 2010 settings only
// where set.
bool cf_field_is_set(const CfRule& rule, std::string_view key) {
    if (key == "x14_attributes") return !rule.x14_attributes.empty();
    if (key == "x14_colors") return !rule.x14_colors.empty();
    if (key == "x14_auto_min") return rule.x14_auto_min;
    if (key == "x14_auto_max") return rule.x14_auto_max;
    // Every other field is written whatever its value, false and empty ones included. A data bar
    // with no Excel 2010 settings thus gets exactly five keys, "min" to "show_value".
    return true;
}

// A data bar's Excel 2010 markup: a package save writes it into the sheet as
// it stands, so it is rebuilt as a package read keeps it, and refused when
// it holds anything else.
bool read_x14_markup(JsonReader& r, std::string& out, std::optional<std::string> (*rebuild)(std::string_view),
                     std::string_view what) {
    // Read into a local first, so the caller's text is replaced only once the markup has been
    // accepted.
    std::string text;
    if (!r.read_string(text)) return false;
    // What gets stored is the rebuilt text, not the text that was read; an empty result means the
    // markup was refused.
    auto kept = rebuild(text);
    // `what` completes the message, for example "invalid data bar colours".
    if (!kept) return r.fail_at_last("invalid data bar " + std::string(what));
    out = std::move(*kept);
    return true;
}

// Reads field `key` of a rule of kind `rule.kind` (the names are unique
// across the variants, so one switch on the key serves them all).
bool read_cf_field(JsonReader& r, CfRule& rule, std::string_view key) {
    if (key == "style") return read_style(r, rule.style);
    if (key == "op") return read_enum(r, kCfOperatorNames, rule.op);
    if (key == "a") return r.read_string(rule.a);
    if (key == "b") return read_optional_text(r, rule.b);
    if (key == "formula") return r.read_string(rule.formula);
    if (key == "text") return r.read_string(rule.text);
    if (key == "bottom") return r.read_bool(rule.bottom);
    if (key == "percent") return r.read_bool(rule.percent);
    if (key == "rank") return r.read_uint(rule.rank, "u32");
    if (key == "below") return r.read_bool(rule.below);
    if (key == "equal") return r.read_bool(rule.equal);
    if (key == "std_dev") return r.read_uint(rule.std_dev, "u8");
    if (key == "period") return r.read_string(rule.period);
    // Each stop is a two-item array, the threshold value first and its colour second.
    if (key == "stops")
        return read_object_list(r, rule.stops, [&](std::pair<CfValue, Color>& stop) {
            return r.read_pair([&] { return read_cf_value(r, stop.first); },
                               [&] { return read_color(r, stop.second); });
        });
    if (key == "min") return read_cf_value(r, rule.min);
    if (key == "max") return read_cf_value(r, rule.max);
    if (key == "color") return read_color(r, rule.color);
    if (key == "gradient") return r.read_bool(rule.gradient);
    if (key == "show_value") return r.read_bool(rule.show_value);
    if (key == "set") return r.read_string(rule.set);
    if (key == "thresholds")
        return read_object_list(r, rule.thresholds, [&](CfValue& v) { return read_cf_value(r, v); });
    if (key == "x14_attributes")
        return read_x14_markup(r, rule.x14_attributes, x14_data_bar_attributes_from_text, "attributes");
    if (key == "x14_colors") return read_x14_markup(r, rule.x14_colors, x14_data_bar_colors_from_text, "colours");
    if (key == "x14_auto_min") return r.read_bool(rule.x14_auto_min);
    if (key == "x14_auto_max") return r.read_bool(rule.x14_auto_max);
    // Whatever key is not matched above ends up here. A field added to the tables therefore needs
    // its own branch in this function, in write_cf_field and in cf_field_value; without one it
    // would be read into or written from `reverse`.
    return r.read_bool(rule.reverse);  // "reverse"
}

// The variant name picks the kind, the kind picks the row of kCfVariants, and that row tells
// read_record which fields the inner object may hold. Each field found is passed by key to
// read_cf_field, which fills the matching member.
bool read_cf_rule(JsonReader& r, CfRule& rule) {
    std::size_t kind = 0;
    bool with_content = false;
    // Each rule kind carries an object of fields, so the word is the same for all of them.
    auto data_word = [](std::size_t) -> std::string_view { return "struct variant"; };
    if (!r.begin_enum(kCfRuleNames, data_word, kind, with_content)) return false;
    // The whole rule is reset before its fields are read, so members belonging to another kind are
    // back at their defaults. It also gives the x14 fields their value when the file leaves them
    // out.
    rule = CfRule{};
    rule.kind = static_cast<CfRuleKind>(kind);
    const CfVariantFields& v = kCfVariants[kind];
    // read_record reports a field by its position in v.fields. The same position means different
    // fields in different variants (0 is "op" for CellIs but "min" for DataBar), hence the step
    // from index to key.
    if (!r.read_record(v.name, v.fields, [&](std::size_t i) { return read_cf_field(r, rule, v.fields[i].key); }))
        return false;
    return r.end_enum_content();
}

// Counterpart of read_cf_value: Min and Max become a bare name, and the other kinds an object
// whose single key is the kind name.
void write_cf_value(JsonWriter& w, const CfValue& v) {
    std::string_view name = enum_name(kCfValueKindNames, v.kind);
    if (v.kind == CfValue::Kind::Min || v.kind == CfValue::Kind::Max) {
        w.string(name);
        return;
    }
    w.begin_object();
    w.key(name);
    // Formula is the one kind that holds text; the remaining kinds share the `number` member.
    if (v.kind == CfValue::Kind::Formula) w.string(v.formula); else w.f64(v.number);
    w.end_object();
}

// Writes the key together with its value, so it has to be called inside an open object and only
// for fields that are wanted. Its chain of keys must cover the same fields as read_cf_field.
void write_cf_field(JsonWriter& w, const CfRule& rule, std::string_view key) {
    w.key(key);
    if (key == "style") write_style(w, rule.style);
    else if (key == "op") w.string(enum_name(kCfOperatorNames, rule.op));
    else if (key == "a") w.string(rule.a);
    else if (key == "b") write_optional_text(w, rule.b);
    else if (key == "formula") w.string(rule.formula);
    else if (key == "text") w.string(rule.text);
    else if (key == "bottom") w.boolean(rule.bottom);
    else if (key == "percent") w.boolean(rule.percent);
    else if (key == "rank") w.u64(rule.rank);
    else if (key == "below") w.boolean(rule.below);
    else if (key == "equal") w.boolean(rule.equal);
    else if (key == "std_dev") w.u64(rule.std_dev);
    else if (key == "period") w.string(rule.period);
    else if (key == "stops") {
        w.begin_array();
        for (const auto& [value, color] : rule.stops) {
            // The inner array is the value and colour pair that read_cf_field takes back with
            // read_pair.
            w.begin_array();
            write_cf_value(w, value);
            write_color(w, color);
            w.end_array();
        }
        w.end_array();
    } else if (key == "min") write_cf_value(w, rule.min);
    else if (key == "max") write_cf_value(w, rule.max);
    else if (key == "color") write_color(w, rule.color);
    else if (key == "gradient") w.boolean(rule.gradient);
    else if (key == "show_value") w.boolean(rule.show_value);
    else if (key == "set") w.string(rule.set);
    else if (key == "thresholds") {
        w.begin_array();
        for (const CfValue& v : rule.thresholds) write_cf_value(w, v);
        w.end_array();
    } else if (key == "x14_attributes") w.string(rule.x14_attributes);
    else if (key == "x14_colors") w.string(rule.x14_colors);
    else if (key == "x14_auto_min") w.boolean(rule.x14_auto_min);
    else if (key == "x14_auto_max") w.boolean(rule.x14_auto_max);
    else w.boolean(rule.reverse);
}

// Writes two nested objects: the outer one has the rule name as its single key, the inner one
// holds the fields of that variant in table order.
void write_cf_rule(JsonWriter& w, const CfRule& rule) {
    auto kind = static_cast<std::size_t>(rule.kind);
    // A kind outside the table falls back to row 0, CellIs, which keeps the two lookups below
    // within bounds.
    if (kind >= std::size(kCfVariants)) kind = 0;
    w.begin_object();
    w.key(kCfRuleNames[kind]);
    w.begin_object();
    // Fields are taken from the variant's row, so members that belong to other kinds never reach
    // the output, whatever they hold.
    for (const FieldSpec& f : kCfVariants[kind].fields)
        if (cf_field_is_set(rule, f.key)) write_cf_field(w, rule, f.key);
    w.end_object();
    w.end_object();
}

void write_ranges(JsonWriter& w, const std::vector<RangeRef>& ranges) {
    w.begin_array();
    for (const RangeRef& range : ranges) write_range_ref(w, range);
    w.end_array();
}

// A list validation's items as a package keeps them beside its formula: two
// texts the package writer escapes as element text.
bool read_quoted_list(JsonReader& r, std::optional<QuotedValidationList>& out) {
    static constexpr FieldSpec k[] = {{"items"}, {"f1"}};
    // Filled on the side and moved out at the end, so a record that fails halfway leaves `out` as
    // it was.
    QuotedValidationList list;
    if (!r.read_record("QuotedValidationList", k, [&](std::size_t i) -> bool {
            return i == 0 ? r.read_string(list.items) : r.read_string(list.f1);
        }))
        return false;
    out = std::move(list);
    return true;
}

}  // namespace

// Reads straight into `c` without resetting it first; only the rule is cleared, by read_cf_rule.
// When this returns false, `c` may be partly filled.
bool read_cond_format(JsonReader& r, CondFormat& c) {
    static constexpr FieldSpec k[] = {{"ranges"}, {"rule"}, {"priority"}, {"stop_if_true"}};
    return r.read_record("CondFormat", k, [&](std::size_t i) -> bool {
        // The case numbers are positions in `k`, and the last entry is handled by default. Moving
        // or inserting a field in `k` means renumbering the cases.
        switch (i) {
        case 0: return read_ranges(r, c.ranges);
        case 1: return read_cf_rule(r, c.rule);
        case 2: return r.read_uint(c.priority, "u32");
        default: return r.read_bool(c.stop_if_true);
        }
    });
}

bool read_validation(JsonReader& r, Validation& v) {
    // "quoted_list" alone is marked Defaulted, which matches write_validation, where it is the one
    // key that can be left out. "f2" stays in the output even when it has no value.
    static constexpr FieldSpec k[] = {
        {"ranges"},      {"kind"},          {"op"},          {"f1"},          {"f2", FieldKind::Optional},
        {"allow_blank"}, {"in_cell_dropdown"}, {"input_title"}, {"input_message"}, {"show_input"},
        {"error_title"}, {"error_message"}, {"error_style"}, {"show_error"}, {"quoted_list", FieldKind::Defaulted}};
    return r.read_record("Validation", k, [&](std::size_t i) -> bool {
        // Cases follow the positions in `k`: 4 is "f2", 13 is "show_error", and default is
        // "quoted_list".
        switch (i) {
        case 0: return read_ranges(r, v.ranges);
        case 1: return read_enum(r, kValidationKindNames, v.kind);
        // Validations share the operator names of the CellIs rule, so a change to kCfOperatorNames
        // affects the stored form of both.
        case 2: return read_enum(r, kCfOperatorNames, v.op);
        case 3: return r.read_string(v.f1);
        case 4: return read_optional_text(r, v.f2);
        case 5: return r.read_bool(v.allow_blank);
        case 6: return r.read_bool(v.in_cell_dropdown);
        case 7: return r.read_string(v.input_title);
        case 8: return r.read_string(v.input_message);
        case 9: return r.read_bool(v.show_input);
        case 10: return r.read_string(v.error_title);
        case 11: return r.read_string(v.error_message);
        case 12: return read_enum(r, kValidationErrorStyleNames, v.error_style);
        case 13: return r.read_bool(v.show_error);
        default: return read_quoted_list(r, v.quoted_list);
        }
    });
}

// Writes the four keys that read_cond_format expects, in the order of its table.
void write_cond_format(JsonWriter& w, const CondFormat& c) {
    w.begin_object();
    w.key("ranges");
    write_ranges(w, c.ranges);
    w.key("rule");
    write_cf_rule(w, c.rule);
    w.key("priority");
    w.u64(c.priority);
    w.key("stop_if_true");
    w.boolean(c.stop_if_true);
    w.end_object();
}

// Writes the keys in the order of the table in read_validation. All are written whatever their
// value, except "quoted_list".
void write_validation(JsonWriter& w, const Validation& v) {
    w.begin_object();
    w.key("ranges");
    write_ranges(w, v.ranges);
    w.key("kind");
    w.string(enum_name(kValidationKindNames, v.kind));
    w.key("op");
    w.string(enum_name(kCfOperatorNames, v.op));
    w.key("f1");
    w.string(v.f1);
    w.key("f2");
    write_optional_text(w, v.f2);
    w.key("allow_blank");
    w.boolean(v.allow_blank);
    w.key("in_cell_dropdown");
    w.boolean(v.in_cell_dropdown);
    w.key("input_title");
    w.string(v.input_title);
    w.key("input_message");
    w.string(v.input_message);
    w.key("show_input");
    w.boolean(v.show_input);
    w.key("error_title");
    w.string(v.error_title);
    w.key("error_message");
    w.string(v.error_message);
    w.key("error_style");
    w.string(enum_name(kValidationErrorStyleNames, v.error_style));
    w.key("show_error");
    w.boolean(v.show_error);
    // The key is left out altogether when there is no list, rather than being written as null.
    if (v.quoted_list) {
        w.key("quoted_list");
        w.begin_object();
        w.key("items");
        w.string(v.quoted_list->items);
        w.key("f1");
        w.string(v.quoted_list->f1);
        w.end_object();
    }
    w.end_object();
}

}  // namespace kg::sheet::io

namespace kg::sheet::io {
namespace {

// Gives the same fields as write_cf_field, but as values in memory and without the key, which
// cf_rule_to_json adds. The two chains have to stay in step for a rule to look the same in both
// forms.
kg::Json cf_field_value(const CfRule& rule, std::string_view key) {
    if (key == "style") return style_to_json(rule.style);
    if (key == "op") return cf_operator_to_json(rule.op);
    if (key == "a") return rule.a;
    // Both arms are spelled as Json so that they have one type; a missing second operand becomes
    // null and the key stays.
    if (key == "b") return rule.b ? kg::Json(*rule.b) : kg::Json(nullptr);
    if (key == "formula") return rule.formula;
    if (key == "text") return rule.text;
    if (key == "bottom") return rule.bottom;
    if (key == "percent") return rule.percent;
    if (key == "rank") return rule.rank;
    if (key == "below") return rule.below;
    if (key == "equal") return rule.equal;
    if (key == "std_dev") return rule.std_dev;
    if (key == "period") return rule.period;
    if (key == "stops") {
        kg::Json stops = kg::Json::array();
        // Json::array makes the pair a two-item array, as write_cf_field writes it; the nested
        // braces in cf_rule_to_json build an object instead.
        for (const auto& [value, color] : rule.stops)
            stops.push_back(kg::Json::array({cf_value_kind_to_json(value), color_to_json(color)}));
        return stops;
    }
    if (key == "min") return cf_value_kind_to_json(rule.min);
    if (key == "max") return cf_value_kind_to_json(rule.max);
    if (key == "color") return color_to_json(rule.color);
    if (key == "gradient") return rule.gradient;
    if (key == "show_value") return rule.show_value;
    if (key == "set") return rule.set;
    if (key == "thresholds") {
        kg::Json list = kg::Json::array();
        for (const CfValue& v : rule.thresholds) list.push_back(cf_value_kind_to_json(v));
        return list;
    }
    if (key == "x14_attributes") return rule.x14_attributes;
    if (key == "x14_colors") return rule.x14_colors;
    if (key == "x14_auto_min") return rule.x14_auto_min;
    if (key == "x14_auto_max") return rule.x14_auto_max;
    // Stands for "reverse", and for any key without a branch above.
    return rule.reverse;
}

}  // namespace

// enum_name gives a view, so the name is copied into a string that the Json value can own.
kg::Json cf_operator_to_json(CfOperator op) { return std::string(enum_name(kCfOperatorNames, op)); }

// Returns the value along with the kind, in the shape write_cf_value writes: a bare name for Min
// and Max, else an object with one key holding the formula or the number.
kg::Json cf_value_kind_to_json(const CfValue& value) {
    const std::string name(enum_name(kCfValueKindNames, value.kind));
    if (value.kind == CfValue::Kind::Min || value.kind == CfValue::Kind::Max) return name;
    if (value.kind == CfValue::Kind::Formula) return kg::Json{{name, value.formula}};
    return kg::Json{{name, json_from_f64(value.number)}};
}

// In-memory twin of write_cf_rule: same table row, same filter for the Excel 2010 settings and the
// same nesting of the fields under the rule name.
kg::Json cf_rule_to_json(const CfRule& rule) {
    auto kind = static_cast<std::size_t>(rule.kind);
    // Same fallback to CellIs as in write_cf_rule, so an unknown kind gives the same rule name in
    // both forms.
    if (kind >= std::size(kCfVariants)) kind = 0;
    kg::Json fields = kg::Json::object();
    for (const FieldSpec& f : kCfVariants[kind].fields)
        if (cf_field_is_set(rule, f.key)) fields[std::string(f.key)] = cf_field_value(rule, f.key);
    return kg::Json{{std::string(kCfRuleNames[kind]), std::move(fields)}};
}

}  // namespace kg::sheet::io
