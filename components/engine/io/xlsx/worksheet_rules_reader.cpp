// Conditional formats, data validations and the extension list (sparklines,
// extension validations, data bars' Excel 2010 settings, the icon sets only
// that extension names) of a worksheet part.
#include <algorithm>
#include <initializer_list>

#include "base/unicode_text.h"
#include "components/model/workbook/validations_cond_formats.h"
#include "components/model/workbook/drawings.h"
#include "components/engine/io/xlsx/file_formulas.h"
#include "components/engine/io/xlsx/styles_part.h"
#include "components/engine/io/xlsx/worksheet_element_readers.h"
#include "components/engine/io/xlsx/worksheet_reader_parts.h"
#include "formats/xlsx/xml_text.h"

namespace kg::sheet::io {

namespace x = kg::formats::xlsx;
using kg::formats::opc::XmlNode;

namespace {

// Turns the rule elements of a worksheet into the sheet's conditional formats, validations and
// sparklines. Plain rules are read first, and a rule that carries an extension id has that id
// noted with its index in `sheet.cond_formats`. The extension list is read afterwards and uses
// those notes to find the data bars it refines, so it needs the same sheet with the earlier
// entries still in place. Icon sets found in the extension become new rules at the end of the
// list. Two further functions take kept data bar markup as text and rebuild it through the same
// attribute and colour checks the file reader uses.
struct RuleKindName {
    std::string_view type;
    CfRuleKind kind;
};
// The names differ from the enumerators in places ("top10", "containsBlanks", "duplicateValues"),
// so they are matched as exact text. A type without a row here is skipped with a warning. A new
// kind needs a row, and a case in the switch of `conditional_formatting` if it has settings of its
// own.
constexpr RuleKindName kRuleKinds[] = {
    {"cellIs", CfRuleKind::CellIs},           {"expression", CfRuleKind::Expression},
    {"containsText", CfRuleKind::ContainsText}, {"notContainsText", CfRuleKind::NotContainsText},
    {"beginsWith", CfRuleKind::BeginsWith},   {"endsWith", CfRuleKind::EndsWith},
    {"containsBlanks", CfRuleKind::Blanks},   {"notContainsBlanks", CfRuleKind::NoBlanks},
    {"containsErrors", CfRuleKind::Errors},   {"notContainsErrors", CfRuleKind::NoErrors},
    {"duplicateValues", CfRuleKind::Duplicate}, {"uniqueValues", CfRuleKind::Unique},
    {"top10", CfRuleKind::Top10},             {"aboveAverage", CfRuleKind::AboveAverage},
    {"timePeriod", CfRuleKind::TimePeriod},   {"colorScale", CfRuleKind::ColorScale},
    {"dataBar", CfRuleKind::DataBar},         {"iconSet", CfRuleKind::IconSet},
};

const std::vector<std::uint32_t>& palette_of(const WorksheetReadContext& ctx) {
    return ctx.palette != nullptr ? *ctx.palette : default_indexed_palette();
}

// The thresholds of a colour scale, data bar or icon set. The extension's
// form gives a threshold's value as the text of an `f` child, not as `val`.
std::vector<CfValue> read_cfvo_list(const XmlNode& parent) {
    // Keeps document order, because callers go by position: the first entry is a data bar's lower
    // end, and entry i of a colour scale goes with colour i.
    std::vector<CfValue> out;
    for (const XmlNode* v : x::xml_children(parent, "cfvo")) {
        const XmlNode* f = x::xml_child(*v, "f");
        // `val` wins when both forms are present. A threshold with neither also goes straight
        // through, as a plain minimum or maximum has no value to give.
        if (x::xml_attr(*v, "val") || f == nullptr) {
            out.push_back(read_cf_value(*v));
            continue;
        }
        // `read_cf_value` is handed the plain form: a copy with the same attributes plus `val`
        // taken from `f`. A threshold of type "num" with `f` holding 20 is read as if it had said
        // val="20". The parsed tree itself stays unchanged.
        XmlNode plain = XmlNode::element(v->name);
        plain.attributes = v->attributes;
        plain.set_attribute("val", x::xml_text(*f));
        out.push_back(read_cf_value(plain));
    }
    return out;
}

}  // namespace

// Adds one format per readable `cfRule`, each with its own copy of the element's ranges, since
// priority and stop-if-true belong to the rule and not to the element.
void SheetRulesReader::conditional_formatting(const XmlNode& element, Sheet& sheet) {
    const std::vector<RangeRef> ranges = read_range_list(x::xml_attr(element, "sqref").value_or(""));
    // Without a range there is nowhere to apply the rules, so the whole element is dropped, with
    // no warning.
    if (ranges.empty()) return;
    for (const XmlNode* r : x::xml_children(element, "cfRule")) {
        CfRule rule;
        const std::string_view type = x::xml_attr(*r, "type").value_or("");
        const RuleKindName* known = nullptr;
        for (const RuleKindName& k : kRuleKinds)
            if (k.type == type) known = &k;
        // Skipping here comes before the extension id is noted, so an extension entry that refers
        // to this rule later finds no target and counts as skipped too.
        if (known == nullptr) {
            if (context.warnings != nullptr)
                x::push_import_warning_owned(*context.warnings,
                                             "conditional format type \"" + std::string(type) + "\" is not supported");
            continue;
        }
        rule.kind = known->kind;
        std::vector<std::string> formulas;
        // Gathered for every kind, but used by just two: a cell comparison takes up to two
        // operands and an expression takes the first. The text kinds rely on the `text` attribute
        // instead.
        for (const XmlNode* f : x::xml_children(*r, "formula"))
            formulas.push_back(formula_text_from_file(trim_unicode_space(x::xml_text(*f))));
        rule.text = std::string(x::xml_attr(*r, "text").value_or(""));
        std::string ext_id;
        // This id is the link to the rule's other half in the worksheet's extension list. It stays
        // empty when any level of the nesting is missing, and an empty id is not recorded.
        if (const XmlNode* ext_list = x::xml_child(*r, "extLst"))
            if (const XmlNode* ext = x::xml_child(*ext_list, "ext"))
                if (const XmlNode* id = x::xml_child(*ext, "id")) ext_id = std::string(trim_unicode_space(x::xml_text(*id)));
        // These three kinds paint from their own colours or icons, so the differential format
        // lookup below is passed over for them.
        const bool drawn = rule.kind == CfRuleKind::ColorScale || rule.kind == CfRuleKind::DataBar ||
                           rule.kind == CfRuleKind::IconSet;
        switch (rule.kind) {
        case CfRuleKind::CellIs:
            rule.op = parse_cf_operator(x::xml_attr(*r, "operator"));
            if (!formulas.empty()) rule.a = formulas[0];
            if (formulas.size() > 1) rule.b = formulas[1];
            break;
        case CfRuleKind::Expression:
            if (!formulas.empty()) rule.formula = formulas[0];
            break;
        case CfRuleKind::Top10:
            rule.bottom = x::xml_attr_bool(*r, "bottom").value_or(false);
            rule.percent = x::xml_attr_bool(*r, "percent").value_or(false);
            rule.rank = x::xml_attr_u32(*r, "rank").value_or(10);
            break;
        case CfRuleKind::AboveAverage:
            // The file states the positive and the rule the negative: a missing attribute means
            // above average and gives `below` false, while aboveAverage="0" gives true.
            rule.below = !x::xml_attr_bool(*r, "aboveAverage").value_or(true);
            rule.equal = x::xml_attr_bool(*r, "equalAverage").value_or(false);
            // The cap has to come before the narrowing. A value of 256 becomes 3 this way, whereas
            // casting first would wrap it to 0.
            rule.std_dev = static_cast<std::uint8_t>(std::min<std::uint32_t>(x::xml_attr_u32(*r, "stdDev").value_or(0), 3));
            break;
        case CfRuleKind::TimePeriod:
            rule.period = std::string(x::xml_attr(*r, "timePeriod").value_or("today"));
            break;
        case CfRuleKind::ColorScale: {
            const XmlNode* scale = x::xml_child(*r, "colorScale");
            // Inside the switch, `continue` goes to the next `cfRule`, so a drawn rule without its
            // settings element is not added at all.
            if (scale == nullptr) continue;
            const std::vector<CfValue> values = read_cfvo_list(*scale);
            const auto colors = x::xml_children(*scale, "color");
            // Thresholds and colours are parallel lists paired by position. With three thresholds
            // and two colours the rule gets two stops and the third threshold is dropped.
            for (std::size_t i = 0; i < values.size() && i < colors.size(); ++i)
                rule.stops.emplace_back(values[i], read_color(*colors[i], palette_of(context)));
            break;
        }
        case CfRuleKind::DataBar: {
            const XmlNode* bar = x::xml_child(*r, "dataBar");
            if (bar == nullptr) continue;
            const std::vector<CfValue> values = read_cfvo_list(*bar);
            // A bar with missing thresholds runs from the lowest to the highest value. With one
            // threshold given, that one is the lower end and the upper end falls back to the
            // maximum.
            rule.min = values.size() > 0 ? values[0] : CfValue{CfValue::Kind::Min, 0, {}};
            rule.max = values.size() > 1 ? values[1] : CfValue{CfValue::Kind::Max, 0, {}};
            if (const XmlNode* color = x::xml_child(*bar, "color")) rule.color = read_color(*color, palette_of(context));
            rule.show_value = x::xml_attr_bool(*bar, "showValue").value_or(true);
            // The plain element has no attribute for this. Gradient is the starting value, and
            // `ext_list` replaces it when the extension has an entry for this bar.
            rule.gradient = true;
            break;
        }
        case CfRuleKind::IconSet: {
            const XmlNode* set = x::xml_child(*r, "iconSet");
            if (set == nullptr) continue;
            rule.set = std::string(x::xml_attr(*set, "iconSet").value_or("3TrafficLights1"));
            rule.thresholds = read_cfvo_list(*set);
            rule.reverse = x::xml_attr_bool(*set, "reverse").value_or(false);
            rule.show_value = x::xml_attr_bool(*set, "showValue").value_or(true);
            break;
        }
        default: break;
        }
        if (!drawn) {
            auto dxf = x::xml_attr_u32(*r, "dxfId");
            // `dxfId` is an index into the workbook's differential formats. With 4 formats, 0 to 3
            // are usable; 4, a missing id or a missing table leads to the blank style below.
            if (dxf && context.differential_formats != nullptr && *dxf < context.differential_formats->size()) {
                rule.style = (*context.differential_formats)[*dxf];
            } else {
                // The font is set explicitly so that a rule without a usable format still carries
                // the default font.
                rule.style = Style{};
                rule.style.font = default_font();
            }
        }
        // Must run before the push below: the current size is the index this rule is about to get,
        // so with two formats present the id is paired with 2. An index is kept rather than a
        // pointer because later pushes can move the vector's elements.
        if (!ext_id.empty()) extension_ids.emplace_back(ext_id, sheet.cond_formats.size());
        CondFormat format;
        format.ranges = ranges;
        format.rule = std::move(rule);
        format.priority = x::xml_attr_u32(*r, "priority").value_or(0);
        format.stop_if_true = x::xml_attr_bool(*r, "stopIfTrue").value_or(false);
        sheet.cond_formats.push_back(std::move(format));
    }
}

// Serves both the worksheet's own element and the one in the extension list, appending to the same
// vector. An entry that `read_data_validation` cannot turn into a validation is left out and the
// others still go in.
void SheetRulesReader::data_validations(const XmlNode& element, Sheet& sheet) {
    for (const XmlNode* v : x::xml_children(element, "dataValidation")) {
        auto validation = read_data_validation(*v);
        if (!validation) continue;
        sheet.validations.push_back(std::move(*validation));
    }
}

namespace {

// An attribute name of a data bar's extension (or of its colour elements)
// kept as read; `names` the ones that element may carry.
bool kept_name(std::string_view name, std::initializer_list<std::string_view> names) {
    return std::find(names.begin(), names.end(), name) != names.end();
}

// The attributes of a data bar's Excel 2010 extension the rule keeps to
// write back (`CfRule::x14_attributes`). False when it carries any other.
bool read_x14_attributes(const XmlNode& bar, CfRule& rule) {
    bool all_kept = true;
    for (const auto& [attr, value] : bar.attributes) {
        const std::string_view name = x::local_name(attr);
        // Not counted as lost, because `ext_list` reads this attribute into `rule.gradient`
        // itself. It therefore does not appear in the kept text.
        if (name == "gradient") continue;
        // Each kept attribute is appended with a leading space, without its prefix and with its
        // value escaped again, so the result can directly follow an element name. A minLength of 0
        // adds ` minLength="0"`.
        if (kept_name(name, {"minLength", "maxLength", "border", "negativeBarColorSameAsPositive",
                             "negativeBarBorderColorSameAsPositive", "axisPosition", "direction"}))
            rule.x14_attributes += " " + std::string(name) + "=\"" + x::escape_xml_attr(value) + "\"";
        else
            all_kept = false;
    }
    return all_kept;
}

// One colour element of the extension kept as markup (`CfRule::x14_colors`);
// false when it is not one of them or carries an attribute a colour does not.
bool read_x14_color(const XmlNode& c, CfRule& rule) {
    const std::string_view name = x::local_name(c.name);
    // Leaves the rule untouched for an unknown element. An unknown attribute, by contrast, is
    // dropped from a colour that is otherwise kept, though the result is false in both cases.
    if (!kept_name(name, {"borderColor", "negativeFillColor", "negativeBorderColor", "axisColor"})) return false;
    bool all_kept = true;
    // Written with the `x14` prefix whatever prefix the file used, which is also the form
    // `x14_data_bar_colors_from_text` rebuilds.
    std::string element = "<x14:" + std::string(name);
    for (const auto& [attr, value] : c.attributes) {
        const std::string_view a = x::local_name(attr);
        if (kept_name(a, {"rgb", "theme", "tint", "indexed", "auto"}))
            element += " " + std::string(a) + "=\"" + x::escape_xml_attr(value) + "\"";
        else
            all_kept = false;
    }
    rule.x14_colors += element + "/>";
    return all_kept;
}

// The settings of a data bar's Excel 2010 extension the rule keeps to write
// back (`CfRule::x14_*`): the known attributes and colour elements, and the
// automatic thresholds. False when the extension holds anything else.
bool read_x14_data_bar(const XmlNode& bar, CfRule& rule) {
    // A false result does not stop the reading: whatever is known further on is still kept, and
    // the caller uses the result to decide on a warning.
    bool all_kept = read_x14_attributes(bar, rule);
    std::size_t threshold = 0;
    for (const XmlNode* c : bar.elements()) {
        if (x::local_name(c->name) == "cfvo") {
            const std::string_view type = x::xml_attr(*c, "type").value_or("");
            // Position decides as well as type: "autoMin" counts on the first threshold and
            // "autoMax" on the second. Other types leave both flags alone and are not reported as
            // lost, since the plain rule has thresholds of its own.
            if (threshold == 0 && type == "autoMin") rule.x14_auto_min = true;
            if (threshold == 1 && type == "autoMax") rule.x14_auto_max = true;
            ++threshold;
        } else if (!read_x14_color(*c, rule)) {
            all_kept = false;
        }
    }
    return all_kept;
}

// The data bar element around kept markup given as text, parsed with a
// small bound; none when it does not parse or the text renamed it.
std::optional<XmlNode> parse_kept_data_bar(const std::string& text) {
    formats::opc::XmlLimits limits;
    // 64 << 10 is 65536 bytes, and the wrapper element counts towards it along with the kept text.
    limits.max_bytes = std::size_t{64} << 10;
    limits.max_depth = 2;
    auto root = formats::opc::parse_xml(text, limits);
    // The attribute text is joined directly to the element name, so text starting with "s" instead
    // of a space would produce an element named `x14:dataBars`. Comparing the name catches that.
    if (!root || root->name != "x14:dataBar") return std::nullopt;
    return std::move(*root);
}

}  // namespace

// Empty text is a valid result meaning nothing was kept, while none means the text was refused.
// One unknown attribute refuses the whole text, unlike file reading, which keeps the rest. The
// caller gets the rebuilt string, not its input.
std::optional<std::string> x14_data_bar_attributes_from_text(std::string_view text) {
    if (text.empty()) return std::string();
    auto bar = parse_kept_data_bar("<x14:dataBar" + std::string(text) + "/>");
    CfRule rule;
    // The text may close the start tag early and bring content along, so the element must also
    // turn out to have no children.
    if (!bar || !bar->children.empty() || !read_x14_attributes(*bar, rule)) return std::nullopt;
    return std::move(rule.x14_attributes);
}

std::optional<std::string> x14_data_bar_colors_from_text(std::string_view text) {
    if (text.empty()) return std::string();
    auto bar = parse_kept_data_bar("<x14:dataBar>" + std::string(text) + "</x14:dataBar>");
    if (!bar) return std::nullopt;
    CfRule rule;
    // Stops at the first child that is not an accepted colour element, including loose text
    // between elements. Colours already collected in the local rule are then discarded with it.
    for (const XmlNode& c : bar->children)
        if (!c.is_element() || !read_x14_color(c, rule)) return std::nullopt;
    return std::move(rule.x14_colors);
}

namespace {

// An icon set the extension holds as a rule of its own (the sets the plain
// form has no name for are written only there), over the ranges of its
// `sqref`. False when it holds settings the rule does not keep (custom
// icons, other attributes or children) or has no readable range; the set
// and its thresholds are read all the same when the ranges are.
bool read_x14_icon_set(const XmlNode& cf, const XmlNode& r, const XmlNode& set, Sheet& sheet) {
    const XmlNode* sqref = x::xml_child(cf, "sqref");
    std::vector<RangeRef> ranges = read_range_list(sqref != nullptr ? x::xml_text(*sqref) : std::string());
    if (ranges.empty()) return false;
    bool all_kept = true;
    for (const auto& [attr, value] : set.attributes) {
        // Namespace declarations carry no setting, so they must not make the icon set count as
        // partly read.
        if (attr == "xmlns" || attr.starts_with("xmlns:")) continue;
        const std::string_view name = x::local_name(attr);
        // Thresholds in percent and the set's own icons are what the rule means.
        const bool plain_percent = name == "percent" && x::parse_xml_bool(value).value_or(false);
        // The fallback is the other way round from `percent`, for the same caution: custom="0" is
        // harmless, while an unreadable value is treated as custom icons.
        const bool plain_custom = name == "custom" && !x::parse_xml_bool(value).value_or(true);
        if (!kept_name(name, {"iconSet", "reverse", "showValue"}) && !plain_percent && !plain_custom) all_kept = false;
    }
    for (const XmlNode* c : set.elements())
        if (x::local_name(c->name) != "cfvo") all_kept = false;
    CondFormat format;
    format.ranges = std::move(ranges);
    format.rule.kind = CfRuleKind::IconSet;
    format.rule.set = std::string(x::xml_attr(set, "iconSet").value_or("3TrafficLights1"));
    format.rule.thresholds = read_cfvo_list(set);
    format.rule.reverse = x::xml_attr_bool(set, "reverse").value_or(false);
    format.rule.show_value = x::xml_attr_bool(set, "showValue").value_or(true);
    format.priority = x::xml_attr_u32(r, "priority").value_or(0);
    format.stop_if_true = x::xml_attr_bool(r, "stopIfTrue").value_or(false);
    // Appending keeps the indices in `extension_ids` valid, as no earlier format changes its
    // place. The format is added even when `all_kept` is false.
    sheet.cond_formats.push_back(std::move(format));
    return all_kept;
}

}  // namespace

// Expects the sheet's plain conditional formats to have been read already, otherwise no data bar
// here finds its rule. Content is recognised by the child's local name, so the prefix does not
// matter, and other extensions are passed over without a warning.
void SheetRulesReader::ext_list(const XmlNode& element, Sheet& sheet) {
    for (const XmlNode* ext : x::xml_children(element, "ext")) {
        for (const XmlNode& child : ext->children) {
            if (!child.is_element()) continue;
            const std::string_view name = x::local_name(child.name);
            if (name == "conditionalFormattings") {
                bool all_read = true;
                for (const XmlNode* cf : x::xml_children(child, "conditionalFormatting"))
                    for (const XmlNode* r : x::xml_children(*cf, "cfRule")) {
                        // Icon sets are complete rules here and are added as new formats. Other
                        // types are taken as additions to a plain rule and need a matching id.
                        if (x::xml_attr(*r, "type").value_or("") == "iconSet") {
                            const XmlNode* set = x::xml_child(*r, "iconSet");
                            if (set == nullptr || !read_x14_icon_set(*cf, *r, *set, sheet)) all_read = false;
                            continue;
                        }
                        const std::string_view id = x::xml_attr(*r, "id").value_or("");
                        // Valid for this pass of the loop only: an icon set read in a later pass
                        // appends to the same vector and may move its elements.
                        CondFormat* target = nullptr;
                        // A missing id gives empty text, which matches nothing because empty ids
                        // are not recorded. If two rules share an id, the later one is chosen.
                        for (const auto& [ext_id, index] : extension_ids)
                            if (ext_id == id && index < sheet.cond_formats.size()) target = &sheet.cond_formats[index];
                        const XmlNode* bar = x::xml_child(*r, "dataBar");
                        // The kind is checked because any plain rule can carry an id, and these
                        // settings have a meaning just for a data bar.
                        if (target == nullptr || target->rule.kind != CfRuleKind::DataBar || bar == nullptr) {
                            all_read = false;
                            continue;
                        }
                        target->rule.gradient = x::xml_attr_bool(*bar, "gradient").value_or(true);
                        if (!read_x14_data_bar(*bar, target->rule)) all_read = false;
                    }
                // One warning covers the whole block, however many entries were skipped or partly
                // read.
                if (!all_read && context.warnings != nullptr)
                    x::push_import_warning(*context.warnings, "some Excel 2010 conditional format extensions were skipped");
            } else if (name == "dataValidations") {
                data_validations(child, sheet);
            } else if (name == "sparklineGroups") {
                for (const XmlNode* group : x::xml_children(child, "sparklineGroup")) {
                    const std::string_view type = x::xml_attr(*group, "type").value_or("line");
                    // Holds what the group's sparklines share; each one below starts as a copy and
                    // adds its own source and cell. Without a series colour the type's initial
                    // colour stays.
                    Sparkline base;
                    // The file's "stacked" is the win/loss kind. A missing or unknown type becomes
                    // a line.
                    base.kind = type == "stacked" ? SparklineKind::WinLoss
                              : type == "column"  ? SparklineKind::Column
                                                  : SparklineKind::Line;
                    if (const XmlNode* color = x::xml_child(*group, "colorSeries"))
                        base.color = read_color(*color, palette_of(context));
                    base.markers = x::xml_attr_bool(*group, "markers").value_or(false);
                    const XmlNode* list = x::xml_child(*group, "sparklines");
                    if (list == nullptr) continue;
                    for (const XmlNode* s : x::xml_children(*list, "sparkline")) {
                        const XmlNode* f = x::xml_child(*s, "f");
                        const XmlNode* sqref = x::xml_child(*s, "sqref");
                        if (sqref == nullptr) continue;
                        const std::string where = x::xml_text(*sqref);
                        auto cell = parse_cell_ref_a1(trim_unicode_space(where));
                        // A sparkline sits in a single cell, so text left over after the first
                        // reference, as in "B2:B3", means the entry is skipped.
                        if (!cell || !cell->rest.empty()) continue;
                        Sparkline line = base;
                        // A sparkline without a source formula is still added, with an empty
                        // source, so its cell and look are kept.
                        line.source = f != nullptr ? std::string(trim_unicode_space(x::xml_text(*f))) : std::string();
                        line.cell = CellRef{cell->row, cell->col};
                        sheet.sparklines.push_back(std::move(line));
                    }
                }
            }
        }
    }
}

}  // namespace kg::sheet::io
