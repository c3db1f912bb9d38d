/*
 * Builds, as XML text, the rule-like elements of a worksheet part: conditional formats in plain
 * and Excel 2010 extension form, auto-filters, range lists and password attributes.
 * write_worksheet calls write_cf_rule for a format with a plain form and then, near the part's
 * end, write_cond_format_extension for what that form cannot hold. The two passes are tied by a
 * format's rank: it is the priority, and it also makes the id that pairs a plain data bar with its
 * extension entry, so both must get the same ranks. Cell styles are not written inline: rules and
 * colour filters register them in WorksheetWriteState and write the index they get back.
 */
#include "components/engine/io/xlsx/worksheet_rules_writer.h"
#include "components/model/workbook/validations_cond_formats.h"
#include "components/model/workbook/tables_filters.h"
#include "components/model/workbook/protection.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "base/unicode_text.h"
#include "components/engine/io/sheet_object_names.h"
#include "components/engine/io/xlsx/file_formulas.h"
#include "components/engine/io/xlsx/styles_part.h"
#include "components/engine/io/xlsx/worksheet_element_readers.h"
#include "formats/xlsx/xml_text.h"

namespace kg::sheet::io {

namespace x = kg::formats::xlsx;

namespace {

// Bound to the x14 prefix on each ext element written below; without that declaration the prefixed
// names inside would not be well-formed XML.
constexpr std::string_view kX14Namespace = "http://schemas.microsoft.com/office/spreadsheetml/2009/9/main";
constexpr std::string_view kXmNamespace = "http://schemas.microsoft.com/office/excel/2006/main";

// Indexed by the numeric value of a rule's operator, so the order here must follow the
// enumerators. worksheet_writer.cpp keeps a list in the same order for validations.
constexpr std::string_view kOperatorNames[] = {"between",  "notBetween", "equal",
                                               "notEqual", "greaterThan", "lessThan",
                                               "greaterThanOrEqual", "lessThanOrEqual"};

// The text is turned into its file form first and escaped last: escaped earlier, the entities
// would reach the formula conversion as part of the formula.
std::string formula_element(std::string_view text) {
    return "<formula>" + x::escape_xml_text(formula_text_for_file(text)) + "</formula>";
}

// A text as a formula string literal.
std::string string_literal(std::string_view text) {
    std::string out = "\"";
    for (char c : text) {
        // A quote inside a formula string is written twice: say "hi" becomes "say ""hi""".
        if (c == '"') out += '"';
        out += c;
    }
    return out + "\"";
}

// The test for a date period as a formula over the cell `r`. FLOOR and ROUNDDOWN drop the time of
// day, so 45000.75 counts as day 45000. Weeks run Sunday to Saturday, as WEEKDAY numbers Sunday 1
// and Saturday 7.
std::string period_formula(std::string_view period, const std::string& r) {
    const std::string f = "FLOOR(" + r + ",1)";
    if (period == "yesterday") return f + "=TODAY()-1";
    if (period == "tomorrow") return f + "=TODAY()+1";
    // Seven days with today as the last: if today is 45000, days 44994 to 45000 pass. The second
    // half keeps out later dates, for which the difference is negative and would pass the first.
    if (period == "last7Days") return "AND(TODAY()-" + f + "<=6," + f + "<=TODAY())";
    // On a Wednesday, WEEKDAY is 4: up to 3 days back reaches Sunday and up to 3 days ahead
    // reaches Saturday.
    if (period == "thisWeek")
        return "AND(TODAY()-ROUNDDOWN(" + r + ",0)<=WEEKDAY(TODAY())-1,ROUNDDOWN(" + r +
               ",0)-TODAY()<=7-WEEKDAY(TODAY()))";
    // On a Wednesday this takes the days 4 to 10 back, the Saturday before down to its Sunday.
    if (period == "lastWeek")
        return "AND(TODAY()-ROUNDDOWN(" + r + ",0)>=(WEEKDAY(TODAY())),TODAY()-ROUNDDOWN(" + r +
               ",0)<(WEEKDAY(TODAY())+7))";
    // On a Wednesday this takes the days 4 to 10 ahead, the coming Sunday to its Saturday.
    if (period == "nextWeek")
        return "AND(ROUNDDOWN(" + r + ",0)-TODAY()>(7-WEEKDAY(TODAY())),ROUNDDOWN(" + r +
               ",0)-TODAY()<(15-WEEKDAY(TODAY())))";
    // The year is compared too, or the same month of other years would match.
    if (period == "thisMonth") return "AND(MONTH(" + r + ")=MONTH(TODAY()),YEAR(" + r + ")=YEAR(TODAY()))";
    // EDATE moves the whole date, so in January both the month and the year step back, to December
    // of the year before.
    if (period == "lastMonth")
        return "AND(MONTH(" + r + ")=MONTH(EDATE(TODAY(),0-1)),YEAR(" + r + ")=YEAR(EDATE(TODAY(),0-1)))";
    if (period == "nextMonth")
        return "AND(MONTH(" + r + ")=MONTH(EDATE(TODAY(),0+1)),YEAR(" + r + ")=YEAR(EDATE(TODAY(),0+1)))";
    // Today's test is also the result for a period that none of the names above match.
    return f + "=TODAY()";
}

// One threshold in the plain form. The value sits in an attribute, so a formula gets attribute
// escaping here, unlike in write_x14_cfvo.
std::string write_cfvo(const CfValue& v) {
    switch (v.kind) {
    case CfValue::Kind::Min: return "<cfvo type=\"min\"/>";
    case CfValue::Kind::Max: return "<cfvo type=\"max\"/>";
    case CfValue::Kind::Number: return "<cfvo type=\"num\" val=\"" + x::format_xml_number(v.number) + "\"/>";
    case CfValue::Kind::Percent: return "<cfvo type=\"percent\" val=\"" + x::format_xml_number(v.number) + "\"/>";
    case CfValue::Kind::Percentile:
        return "<cfvo type=\"percentile\" val=\"" + x::format_xml_number(v.number) + "\"/>";
    case CfValue::Kind::Formula:
        return "<cfvo type=\"formula\" val=\"" + x::escape_xml_attr(formula_text_for_file(v.formula)) + "\"/>";
    }
    return "<cfvo type=\"min\"/>";
}

// The same thresholds in the extension's form, where the value is the text of a child element
// instead of an attribute.
std::string write_x14_cfvo(const CfValue& v) {
    // Escaping happens in here, so the cases below pass their text raw; escaping it there as well
    // would double the entities.
    auto with = [](std::string_view type, const std::string& text) {
        return "<x14:cfvo type=\"" + std::string(type) + "\"><xm:f>" + x::escape_xml_text(text) + "</xm:f></x14:cfvo>";
    };
    switch (v.kind) {
    case CfValue::Kind::Min: return "<x14:cfvo type=\"min\"/>";
    case CfValue::Kind::Max: return "<x14:cfvo type=\"max\"/>";
    case CfValue::Kind::Number: return with("num", x::format_xml_number(v.number));
    case CfValue::Kind::Percent: return with("percent", x::format_xml_number(v.number));
    case CfValue::Kind::Percentile: return with("percentile", x::format_xml_number(v.number));
    case CfValue::Kind::Formula: return with("formula", formula_text_for_file(v.formula));
    }
    return "<x14:cfvo type=\"min\"/>";
}

// The id pairing a rule with its entry in the worksheet extension.
std::string extension_rule_id(std::uint32_t rank) {
    // A 32-bit rank has at most 10 digits, so the padded text is 12 characters and its terminator,
    // within the 16. Rank 7 gives an id ending in 000000000007.
    char digits[16];
    std::snprintf(digits, sizeof digits, "%012u", rank);
    return "{00000000-0000-0000-0000-" + std::string(digits) + "}";
}


// The thresholds an icon set writes, in either form.
std::vector<CfValue> icon_set_thresholds(const CfRule& rule) {
    // The icon count is read from the set's leading digit, held to 3 to 5: "5Arrows" gives 5,
    // while a name with no leading digit, such as "NoIcons", keeps 3.
    std::size_t n = 3;
    if (!rule.set.empty() && rule.set.front() >= '0' && rule.set.front() <= '9')
        n = std::clamp<std::size_t>(static_cast<std::size_t>(rule.set.front() - '0'), 3, 5);
    // Even percent steps rounded to whole numbers: 0, 33, 67 for three icons, 0, 25, 50, 75 for
    // four.
    std::vector<CfValue> defaults;
    for (std::size_t i = 0; i < n; ++i)
        defaults.push_back(CfValue{CfValue::Kind::Percent, std::round(static_cast<double>(i) * 100.0 / static_cast<double>(n)), {}});
    std::vector<CfValue> chosen;
    if (rule.thresholds.size() == n) {
        // The rule has one threshold for each icon, so they are taken as they stand.
        chosen = rule.thresholds;
    } else if (rule.thresholds.size() + 1 == n) {
        // One short means the lowest icon's threshold was left implicit; 0 percent goes in front,
        // so two thresholds for a three-icon set still give three entries.
        chosen.push_back(defaults.front());
        chosen.insert(chosen.end(), rule.thresholds.begin(), rule.thresholds.end());
    } else {
        // With any other count, none included, the rule's own thresholds are dropped, since they
        // could not be matched to the icons.
        chosen = defaults;
    }
    return chosen;
}

// An icon set's rule in the Excel 2010 extension: its priority, stop
// setting and id, then the set with its thresholds in the extension's form.
std::string write_x14_icon_set(const CondFormat& format, std::uint32_t rank) {
    // The priority and stop setting are written here because a set held by the extension alone has
    // no plain rule to carry them.
    const CfRule& rule = format.rule;
    std::string out = "<x14:cfRule type=\"iconSet\" priority=\"" + std::to_string(rank) + "\"" +
                      (format.stop_if_true ? " stopIfTrue=\"1\"" : "") + " id=\"" + extension_rule_id(rank) +
                      "\"><x14:iconSet iconSet=\"" + x::escape_xml_attr(rule.set) + "\"";
    if (rule.reverse) out += " reverse=\"1\"";
    // Written only when the value is hidden; showing it is the format's default.
    if (!rule.show_value) out += " showValue=\"0\"";
    out += ">";
    for (const CfValue& v : icon_set_thresholds(rule)) out += write_x14_cfvo(v);
    return out + "</x14:iconSet></x14:cfRule>";
}

}  // namespace

bool is_x14_only_icon_set(std::string_view set) {
    return set == "3Stars" || set == "3Triangles" || set == "5Boxes" || set == "NoIcons";
}

// write_worksheet skips the plain rule by this test and write_cond_format_extension writes the
// extension one by it. If the two sides used different tests, a rule could be written twice or
// lost.
bool written_in_extension_only(const CondFormat& format) {
    return format.rule.kind == CfRuleKind::IconSet && is_x14_only_icon_set(format.rule.set);
}

std::string range_cells_text(const RangeRef& range) {
    if (range.start == range.end) return cell_ref_to_a1(range.start);
    return cell_ref_to_a1(range.start) + ":" + cell_ref_to_a1(range.end);
}

// An empty list gives an empty text, which is no valid sqref, so callers pass over items without
// ranges before they write the element.
std::string range_list_text(const std::vector<RangeRef>& ranges) {
    std::string out;
    for (const RangeRef& r : ranges) {
        if (!out.empty()) out += ' ';
        out += range_cells_text(r);
    }
    return out;
}

// Decides both whether write_cf_rule adds the pairing id and whether the extension gets an entry,
// so an id does not point at nothing. A format without ranges is refused because its entry would
// have no sqref.
bool needs_data_bar_extension(const CondFormat& format) {
    const CfRule& rule = format.rule;
    return !format.ranges.empty() && rule.kind == CfRuleKind::DataBar &&
           (!rule.gradient || !rule.x14_attributes.empty() || !rule.x14_colors.empty() || rule.x14_auto_min ||
            rule.x14_auto_max);
}

// Works in two switches. Colour scales, data bars and icon sets return from the first, as they
// take no differential format; the other kinds fill in type, attributes and formulas in the second
// and share the ending, which registers the style.
std::string write_cf_rule(const CondFormat& format, std::uint32_t rank, WorksheetWriteState& state) {
    const CfRule& rule = format.rule;
    // Implicit formulas are written for the top-left cell of the first range and, being relative,
    // shift for the other cells: over B2:B9 the formula tests B2, and for B5 it is read as testing
    // B5.
    const std::string r = format.ranges.empty() ? std::string("A1") : cell_ref_to_a1(format.ranges.front().start);
    const std::string stop = format.stop_if_true ? " stopIfTrue=\"1\"" : "";
    const std::string priority = " priority=\"" + std::to_string(rank) + "\"";
    switch (rule.kind) {
    case CfRuleKind::ColorScale: {
        std::string out = "<cfRule type=\"colorScale\"" + priority + stop + "><colorScale>";
        // All thresholds come before all colours, as the schema wants; a reader pairs them by
        // position, so both loops must keep the same order.
        for (const auto& [value, color] : rule.stops) out += write_cfvo(value);
        for (const auto& [value, color] : rule.stops) out += "<color" + write_color_attrs(color) + "/>";
        return out + "</colorScale></cfRule>";
    }
    case CfRuleKind::DataBar: {
        std::string out = "<cfRule type=\"dataBar\"" + priority + stop + "><dataBar";
        if (!rule.show_value) out += " showValue=\"0\"";
        out += ">" + write_cfvo(rule.min) + write_cfvo(rule.max) + "<color";
        // An automatic colour has no value to write, so a fixed blue stands in for it.
        out += rule.color.kind == Color::Kind::Auto ? std::string(" rgb=\"FF638EC6\"") : write_color_attrs(rule.color);
        out += "/></dataBar>";
        // Follows the closed dataBar element, still inside the rule. The id is made from the same
        // rank as in write_cond_format_extension, which is how a reader joins the two halves.
        if (needs_data_bar_extension(format))
            out += "<extLst><ext uri=\"{B025F937-C7B1-47D3-B67F-A62EFF666E3E}\" xmlns:x14=\"" + std::string(kX14Namespace) +
                   "\"><x14:id>" + extension_rule_id(rank) + "</x14:id></ext></extLst>";
        return out + "</cfRule>";
    }
    case CfRuleKind::IconSet: {
        std::string out = "<cfRule type=\"iconSet\"" + priority + stop + "><iconSet iconSet=\"" +
                          x::escape_xml_attr(rule.set) + "\"";
        if (rule.reverse) out += " reverse=\"1\"";
        if (!rule.show_value) out += " showValue=\"0\"";
        out += ">";
        for (const CfValue& v : icon_set_thresholds(rule)) out += write_cfvo(v);
        return out + "</iconSet></cfRule>";
    }
    // The remaining kinds go on to the second switch.
    default: break;
    }
    std::string type, attrs, children;
    const std::string text_attr = " text=\"" + x::escape_xml_attr(rule.text) + "\"";
    // The search text is needed twice in different forms: plain in the text attribute, and as a
    // quoted literal inside the formula.
    const std::string l = string_literal(rule.text);
    switch (rule.kind) {
    case CfRuleKind::CellIs:
        type = "cellIs";
        // The remainder keeps the index within the eight names whatever the enum holds.
        attrs = " operator=\"" + std::string(kOperatorNames[static_cast<std::size_t>(rule.op) % 8]) + "\"";
        children = formula_element(rule.a);
        // The second operand is present for the two range operators' sake: "between 1 and 5" gives
        // two formula elements, 1 and then 5.
        if (rule.b) children += formula_element(*rule.b);
        break;
    case CfRuleKind::Expression:
        type = "expression";
        children = formula_element(rule.formula);
        break;
    case CfRuleKind::ContainsText:
        type = "containsText";
        attrs = " operator=\"containsText\"" + text_attr;
        // SEARCH gives an error when the text is not found, so "no error" means "contains".
        children = formula_element("NOT(ISERROR(SEARCH(" + l + "," + r + ")))");
        break;
    case CfRuleKind::NotContainsText:
        type = "notContainsText";
        // The operator's name is shorter than the type's in the file format; the two are not
        // interchangeable.
        attrs = " operator=\"notContains\"" + text_attr;
        children = formula_element("ISERROR(SEARCH(" + l + "," + r + "))");
        break;
    case CfRuleKind::BeginsWith:
        type = "beginsWith";
        attrs = " operator=\"beginsWith\"" + text_attr;
        // For the text ab over B2 this reads LEFT(B2,LEN("ab"))="ab", so the length follows the
        // literal.
        children = formula_element("LEFT(" + r + ",LEN(" + l + "))=" + l);
        break;
    case CfRuleKind::EndsWith:
        type = "endsWith";
        attrs = " operator=\"endsWith\"" + text_attr;
        children = formula_element("RIGHT(" + r + ",LEN(" + l + "))=" + l);
        break;
    case CfRuleKind::Blanks:
        type = "containsBlanks";
        // TRIM makes a cell that holds nothing but spaces count as blank.
        children = formula_element("LEN(TRIM(" + r + "))=0");
        break;
    case CfRuleKind::NoBlanks:
        type = "notContainsBlanks";
        children = formula_element("LEN(TRIM(" + r + "))>0");
        break;
    case CfRuleKind::Errors:
        type = "containsErrors";
        children = formula_element("ISERROR(" + r + ")");
        break;
    case CfRuleKind::NoErrors:
        type = "notContainsErrors";
        children = formula_element("NOT(ISERROR(" + r + "))");
        break;
    // No formula for these two: the reader compares the values over the element's ranges itself.
    case CfRuleKind::Duplicate: type = "duplicateValues"; break;
    case CfRuleKind::Unique: type = "uniqueValues"; break;
    case CfRuleKind::Top10:
        type = "top10";
        // With percent set, the rank is a share of the cells instead of a count.
        if (rule.percent) attrs += " percent=\"1\"";
        if (rule.bottom) attrs += " bottom=\"1\"";
        attrs += " rank=\"" + std::to_string(rule.rank) + "\"";
        break;
    case CfRuleKind::AboveAverage:
        type = "aboveAverage";
        // Attributes appear where the rule departs from the defaults, which are above, not equal,
        // and no standard deviations.
        if (rule.below) attrs += " aboveAverage=\"0\"";
        if (rule.equal) attrs += " equalAverage=\"1\"";
        if (rule.std_dev != 0) attrs += " stdDev=\"" + std::to_string(rule.std_dev) + "\"";
        break;
    case CfRuleKind::TimePeriod:
        type = "timePeriod";
        attrs = " timePeriod=\"" + x::escape_xml_attr(rule.period) + "\"";
        children = formula_element(period_formula(rule.period, r));
        break;
    default: break;
    }
    // Gives the index of an equal style already registered, or appends this one. The rules refer
    // to styles by position, so the list must not be reordered afterwards.
    const std::uint32_t dxf = state.add_differential_format(rule.style);
    return "<cfRule type=\"" + type + "\" dxfId=\"" + std::to_string(dxf) + "\"" + priority + stop + attrs + ">" +
           children + "</cfRule>";
}

// `ranks` is read by the position in `formats`, not by priority order, so it must be at least as
// long as `formats`.
std::string write_cond_format_extension(const std::vector<CondFormat>& formats, const std::vector<std::uint32_t>& ranks) {
    std::string body;
    for (std::size_t i = 0; i < formats.size(); ++i) {
        const CondFormat& f = formats[i];
        // An icon set without ranges falls through to the next test, which turns it away as it is
        // no data bar.
        if (written_in_extension_only(f) && !f.ranges.empty()) {
            body += "<x14:conditionalFormatting>" + write_x14_icon_set(f, ranks[i]) + "<xm:sqref>" +
                    range_list_text(f.ranges) + "</xm:sqref></x14:conditionalFormatting>";
            continue;
        }
        if (!needs_data_bar_extension(f)) continue;
        const CfRule& rule = f.rule;
        // The automatic thresholds stand for the plain minimum and maximum
        // the rule holds (a threshold changed since is written as it is).
        const std::string low = rule.x14_auto_min && rule.min.kind == CfValue::Kind::Min ? "<x14:cfvo type=\"autoMin\"/>"
                                                                                          : write_x14_cfvo(rule.min);
        // As for the low end: the automatic form is used only while the rule still holds a plain
        // maximum.
        const std::string high = rule.x14_auto_max && rule.max.kind == CfValue::Kind::Max ? "<x14:cfvo type=\"autoMax\"/>"
                                                                                           : write_x14_cfvo(rule.max);
        // No priority here, as the plain rule carries it. The kept attributes and colours go in
        // unescaped, so they must already be valid markup, the attributes with their leading
        // space, and the colours must come after both thresholds.
        body += "<x14:conditionalFormatting><x14:cfRule type=\"dataBar\" id=\"" + extension_rule_id(ranks[i]) + "\"><x14:dataBar" +
                (rule.gradient ? std::string() : std::string(" gradient=\"0\"")) + rule.x14_attributes + ">" + low + high +
                rule.x14_colors + "</x14:dataBar></x14:cfRule><xm:sqref>" + range_list_text(f.ranges) +
                "</xm:sqref></x14:conditionalFormatting>";
    }
    // An empty result lets write_worksheet leave out the extension list when nothing else needs
    // one.
    if (body.empty()) return {};
    return "<ext uri=\"{78C0D931-6437-407d-A8EE-F0AAD7539E65}\" xmlns:x14=\"" + std::string(kX14Namespace) +
           "\" xmlns:xm=\"" + std::string(kXmNamespace) + "\"><x14:conditionalFormattings>" + body +
           "</x14:conditionalFormattings></ext>";
}

namespace {

std::string custom_operator_attr(std::string_view op) {
    op = trim_unicode_space(op);
    if (op == "<=") return " operator=\"lessThanOrEqual\"";
    if (op == "<>") return " operator=\"notEqual\"";
    if (op == ">=") return " operator=\"greaterThanOrEqual\"";
    if (op == "<") return " operator=\"lessThan\"";
    if (op == ">") return " operator=\"greaterThan\"";
    // Equality is the format's default and needs no attribute, so "=" ends here along with any
    // unknown operator.
    return {};
}

// Visitor for std::visit over a column's criterion: each overload returns the element for one
// alternative, and an alternative without an overload does not compile. The overloads are const
// yet the colour ones still change `state`, as it is held by reference.
struct CriterionWriter {
    WorksheetWriteState& state;
    std::string operator()(const FilterValues& v) const {
        std::string out = v.blanks ? "<filters blank=\"1\">" : "<filters>";
        for (const std::string& value : v.values) out += "<filter val=\"" + x::escape_xml_attr(value) + "\"/>";
        for (const FilterDateGroup& d : v.dates) {
            out += "<dateGroupItem year=\"" + std::to_string(d.year) + "\"";
            // Each part of the date is paired with the coarsest grouping that needs it; the year,
            // needed by them all, is written before.
            const std::pair<DateTimeGrouping, std::pair<const char*, int>> parts[] = {
                {DateTimeGrouping::month, {"month", d.month}},   {DateTimeGrouping::day, {"day", d.day}},
                {DateTimeGrouping::hour, {"hour", d.hour}},      {DateTimeGrouping::minute, {"minute", d.minute}},
                {DateTimeGrouping::second, {"second", d.second}}};
            // Relies on the groupings being ordered from coarse to fine: a group by day writes
            // month and day and leaves out hour, minute and second.
            for (const auto& [from, part] : parts)
                if (d.grouping >= from) out += " " + std::string(part.first) + "=\"" + std::to_string(part.second) + "\"";
            out += " dateTimeGrouping=\"" + std::string(io::kDateTimeGroupingNames[static_cast<std::size_t>(d.grouping)]) +
                   "\"/>";
        }
        return out + "</filters>";
    }
    std::string operator()(const FilterCustom& c) const {
        auto one = [](const FilterCondition& f) {
            // The text tests are saved as wildcard patterns: "begins with ab"
            // is "= ab*", "does not contain ab" is "<> *ab*" (the text's own
            // wildcards and tildes escaped with a tilde).
            const std::string_view op = trim_unicode_space(f.op);
            const bool starts = op == "beginsWith", ends = op == "endsWith", contains = op == "contains",
                       lacks = op == "notContains";
            // A plain comparison keeps its value as it is, with no wildcard escaping, so a * typed
            // by the user still works as one.
            if (!starts && !ends && !contains && !lacks)
                return "<customFilter" + custom_operator_attr(op) + " val=\"" + x::escape_xml_attr(f.value) + "\"/>";
            // A star goes on each side where other text may stand: "ends with a?b" becomes *a~?b,
            // and "contains ab" becomes *ab*.
            std::string pattern = starts ? "" : "*";
            for (const char ch : f.value) {
                if (ch == '*' || ch == '?' || ch == '~') pattern += '~';
                pattern += ch;
            }
            if (!ends) pattern += '*';
            return std::string(lacks ? "<customFilter operator=\"notEqual\"" : "<customFilter") + " val=\"" +
                   x::escape_xml_attr(pattern) + "\"/>";
        };
        // Without this attribute the two conditions are joined by "or".
        std::string out = c.and_ ? "<customFilters and=\"1\">" : "<customFilters>";
        out += one(c.a);
        if (c.b) out += one(*c.b);
        return out + "</customFilters>";
    }
    std::string operator()(const FilterTop10& t) const {
        // Top and count are the defaults, so only bottom and percent are spelled out.
        return std::string("<top10") + (t.bottom ? " top=\"0\"" : "") + (t.percent ? " percent=\"1\"" : "") + " val=\"" +
               std::to_string(t.count) + "\"/>";
    }
    std::string operator()(const FilterAboveAverage& a) const {
        return a.above ? "<dynamicFilter type=\"aboveAverage\"/>" : "<dynamicFilter type=\"belowAverage\"/>";
    }
    std::string operator()(const FilterFillColor& f) const {
        // Only the fill differs from the default style, so filters on the same colour compare
        // equal and share one differential format.
        Style style = default_style();
        style.fill = Fill{FillPattern::Solid, f.color, Color{}};
        return "<colorFilter dxfId=\"" + std::to_string(state.add_differential_format(style)) + "\"/>";
    }
    std::string operator()(const FilterFontColor& f) const {
        Style style = default_style();
        style.font.color = f.color;
        // cellColor="0" makes the filter look at the font; left out, as for the fill above, it
        // means the cell's colour.
        return "<colorFilter dxfId=\"" + std::to_string(state.add_differential_format(style)) + "\" cellColor=\"0\"/>";
    }
    std::string operator()(const FilterIcon& i) const {
        std::string out = "<iconFilter iconSet=\"" + x::escape_xml_attr(i.set) + "\"";
        if (i.id) out += " iconId=\"" + std::to_string(*i.id) + "\"";
        return out + "/>";
    }
    std::string operator()(const FilterDynamic& d) const {
        std::string out = "<dynamicFilter type=\"" +
                          std::string(io::kDynamicFilterTypeNames[static_cast<std::size_t>(d.type)]) + "\"";
        // The bounds are independent: each is written only if the criterion holds it.
        if (d.val) out += " val=\"" + x::format_xml_number(*d.val) + "\"";
        if (d.max_val) out += " maxVal=\"" + x::format_xml_number(*d.max_val) + "\"";
        return out + "/>";
    }
};

}  // namespace

// Column numbers in `columns` count from 0 at the range's first column, not from the sheet's
// column A, and are written as colId unchanged.
std::string write_auto_filter(const RangeRef& range, const std::vector<FilterColumn>& columns, WorksheetWriteState& state,
                              bool hidden_buttons) {
    // Whole columns as A:C: the one whole-line reference readers take as
    // written (the others a package holds are written as cells).
    std::string out = "<autoFilter ref=\"" + range_ref_to_a1(range) + "\"";
    // With hidden buttons the short form will not do even when there are no criteria, as each
    // column has to be listed to hide its button.
    if (columns.empty() && !hidden_buttons) return out + "/>";
    out += ">";
    if (!hidden_buttons) {
        for (const auto& [col, criterion] : columns)
            out += "<filterColumn colId=\"" + std::to_string(col) + "\">" + std::visit(CriterionWriter{state}, criterion) +
                   "</filterColumn>";
        return out + "</autoFilter>";
    }
    // Every column in order, each with its criterion when it has one.
    const std::uint32_t width = range.end.col - range.start.col + 1;
    for (std::uint32_t col = 0; col < width; ++col) {
        out += "<filterColumn colId=\"" + std::to_string(col) + "\" hiddenButton=\"1\"";
        // Looked up by number, so `columns` may be in any order; a criterion numbered past the
        // range's width is not written in this form.
        const auto found = std::find_if(columns.begin(), columns.end(), [&](const FilterColumn& c) { return c.first == col; });
        out += found == columns.end() ? "/>" : ">" + std::visit(CriterionWriter{state}, found->second) + "</filterColumn>";
    }
    return out + "</autoFilter>";
}

std::string write_protection_hash_attrs(const PasswordHash& hash, std::string_view prefix) {
    // Gives a space, the attribute's name and the opening quote; each use below has to add the
    // value and the closing quote.
    auto name = [&](std::string_view n) { return " " + protection_attr_name(prefix, n) + "=\""; };
    if (const auto* legacy = std::get_if<LegacyPasswordHash>(&hash)) {
        char digits[8];
        // Upper-case hexadecimal padded to four digits: a value of 75 is written 004B.
        std::snprintf(digits, sizeof digits, "%04X", static_cast<unsigned>(legacy->value));
        return name("password") + digits + "\"";
    }
    // std::get throws if the variant holds something else, so a further kind of hash needs its own
    // branch before this line.
    const auto& it = std::get<IteratedPasswordHash>(hash);
    return name("algorithmName") + x::escape_xml_attr(it.algorithm) + "\"" + name("hashValue") +
           x::escape_xml_attr(it.hash) + "\"" + name("saltValue") + x::escape_xml_attr(it.salt) + "\"" +
           name("spinCount") + std::to_string(it.spin_count) + "\"";
}

}  // namespace kg::sheet::io
