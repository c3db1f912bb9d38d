// Conditional-format commands. Rules are stored, never evaluated here (the
// renderer does that when cells are drawn), so no body asks for a
// recalculation.
#include "components/engine/cmd/insert/cond_format_commands.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "components/core/cell_input.h"
#include "components/engine/cmd/support/cells/cell_content.h"
#include "components/engine/cmd/support/data/data_routines.h"
#include "components/engine/cmd/support/edits/object_lists.h"
#include "components/engine/cmd/support/styles/style_args.h"
#include "components/engine/io/cond_format_values.h"
#include "components/engine/io/json_values.h"
#include "components/engine/io/style_from_json.h"
#include "components/engine/lib/args.h"
#include "components/engine/lib/edit_transaction.h"
#include "components/model/formula/expr.h"
#include "components/model/formula/parser.h"

namespace kg::sheet {
namespace {

// Reads conditional-format rules from JSON arguments and edits a sheet's ordered list of them. A
// new rule enters at the front with priority 1, and managing the rules renumbers the list from 1
// in its order. cf_rule_from_arg reads and checks a rule before the edit begins, so a refused one
// leaves the sheet untouched. Many missing or mistyped members fall back to defaults, while an
// unknown rule type or operator is an error. Listing the rules returns them as JSON without
// starting an edit.
constexpr std::string_view kConditionalFormat = "home.conditionalFormat";

}  // namespace

std::string cf_rule_formula_text(std::string_view typed) {
    // Turns typed text into formula text without its leading equals signs. `=A1>5` becomes `A1>5`
    // and `12` stays `12`; the number parser only answers whether the text is a number, and the
    // text itself is kept as typed.
    if (typed.starts_with('=') || parse_cell_number_text(typed, DateSystem::D1900)) {
        while (!typed.empty() && typed.front() == '=') typed.remove_prefix(1);
        return std::string(typed);
    }
    std::string literal = "\"";
    for (char c : typed) {
        literal += c;
        // A quote inside a formula's text literal is written twice, so a"b becomes "a""b". Left
        // single, it would end the literal early.
        if (c == '"') literal += '"';
    }
    return literal + "\"";
}

CmdError cf_args_error(std::string message) { return CmdError::invalid_params_owned("home.conditionalFormat", std::move(message)); }

// Ordered from the lowest value to the highest, as scale_stops_from_arg assigns them by position
// to the minimum, the middle and the maximum.
std::array<Color, 3> cf_default_color_scale() {
    return {Color::from_rgb(0xF8696B), Color::from_rgb(0xFFEB84), Color::from_rgb(0x63BE7B)};
}

std::string_view cf_default_time_period() { return "today"; }

std::string_view cf_default_icon_set() { return "3TrafficLights1"; }

namespace {

// Gives null both for a missing key and for a value that is not an object, so callers need no
// check of their own. A member holding JSON null still gives a pointer. The pointer leads into the
// object and is good only while that lives unchanged.
const kg::Json* member(const kg::Json& object, const char* key) {
    if (!object.is_object()) return nullptr;
    const auto it = object.find(key);
    return it == object.end() ? nullptr : &*it;
}

// A member of another type counts as absent, so the caller's default applies instead of an error.
std::optional<std::string> cf_text_member(const kg::Json& object, const char* key) {
    const kg::Json* v = member(object, key);
    return v != nullptr && v->is_string() ? std::optional<std::string>(v->get<std::string>()) : std::nullopt;
}

std::optional<bool> bool_member(const kg::Json& object, const char* key) {
    const kg::Json* v = member(object, key);
    return v != nullptr && v->is_boolean() ? std::optional<bool>(v->get<bool>()) : std::nullopt;
}

// Takes off each leading equals sign, so `==A1` gives `A1`, since the parser is handed the text
// without them.
std::string strip_equals(std::string_view text) {
    while (!text.empty() && text.front() == '=') text.remove_prefix(1);
    return std::string(text);
}

// A preset's font colour, fill and borders on the default cell style.
Style preset_style(std::string_view name) {
    Style s = default_style();
    const auto solid = [&](std::uint32_t rgb) {
        s.fill.pattern = FillPattern::Solid;
        s.fill.fg = Color::from_rgb(rgb);
    };
    if (name == "lightRedFill") {
        solid(0xFFC7CE);
    } else if (name == "redText") {
        s.font.color = Color::from_rgb(0x9C0006);
    } else if (name == "greenFill" || name == "greenFillDarkGreenText") {
        s.font.color = Color::from_rgb(0x006100);
        solid(0xC6EFCE);
    } else if (name == "yellowFill" || name == "yellowFillDarkYellowText") {
        s.font.color = Color::from_rgb(0x9C5700);
        solid(0xFFEB9C);
    } else if (name == "redBorder") {
        const BorderLine line{BorderStyle::Thin, Color::from_rgb(0xC00000)};
        s.borders.left = s.borders.right = s.borders.top = s.borders.bottom = line;
    } else {
        // Also the branch for lightRedFillDarkRedText, which has no test of its own, and for a
        // name that matches none above.
        s.font.color = Color::from_rgb(0x9C0006);
        solid(0xFFC7CE);
    }
    return s;
}

kg::Result<Style, CmdError> rule_style(const kg::Json& rule) {
    const kg::Json* given = member(rule, "style");
    // A `style` object wins over `preset`. A `style` of another type is passed over and the
    // preset, or its default, is used.
    if (given == nullptr || !given->is_object()) return preset_style(cf_text_member(rule, "preset").value_or("lightRedFillDarkRedText"));
    // The given keys are laid over a complete default style, so a caller may send just a font
    // colour and the remaining settings are still there for the reader.
    auto read = io::style_from_json_value(json_deep_merge(io::style_to_json(default_style()), *given));
    if (!read.ok()) return cf_args_error(read.error().message);
    return std::move(*read);
}

// What a user would type, as formula text: numbers and "=" texts as they
// are (without the "="), anything else as a quoted text literal.
std::string cf_operand_formula_text(const kg::Json& value) { return cf_rule_formula_text(json_to_cell_input(value)); }

std::optional<CfOperator> operator_named(std::string_view name) {
    if (name == "between") return CfOperator::Between;
    if (name == "notBetween") return CfOperator::NotBetween;
    if (name == "equal") return CfOperator::Equal;
    if (name == "notEqual") return CfOperator::NotEqual;
    // Both the short and the long spelling of the comparisons are accepted. An unknown name gives
    // nullopt, which the caller turns into a refusal.
    if (name == "greater" || name == "greaterThan") return CfOperator::Greater;
    if (name == "less" || name == "lessThan") return CfOperator::Less;
    if (name == "greaterOrEqual" || name == "greaterThanOrEqual") return CfOperator::GreaterOrEqual;
    if (name == "lessOrEqual" || name == "lessThanOrEqual") return CfOperator::LessOrEqual;
    return std::nullopt;
}

std::optional<CfRuleKind> rule_kind_named(std::string_view name) {
    static constexpr std::pair<std::string_view, CfRuleKind> kKinds[] = {
        {"cellIs", CfRuleKind::CellIs},         {"expression", CfRuleKind::Expression},
        {"containsText", CfRuleKind::ContainsText}, {"notContainsText", CfRuleKind::NotContainsText},
        {"beginsWith", CfRuleKind::BeginsWith}, {"endsWith", CfRuleKind::EndsWith},
        {"blanks", CfRuleKind::Blanks},         {"noBlanks", CfRuleKind::NoBlanks},
        {"errors", CfRuleKind::Errors},         {"noErrors", CfRuleKind::NoErrors},
        {"duplicate", CfRuleKind::Duplicate},   {"unique", CfRuleKind::Unique},
        {"top10", CfRuleKind::Top10},           {"aboveAverage", CfRuleKind::AboveAverage},
        {"timePeriod", CfRuleKind::TimePeriod}, {"colorScale", CfRuleKind::ColorScale},
        {"dataBar", CfRuleKind::DataBar},       {"iconSet", CfRuleKind::IconSet},
    };
    for (const auto& [n, kind] : kKinds) {
        if (n == name) return kind;
    }
    return std::nullopt;
}

// Reads a threshold of the form {"type": "percentile", "value": 90}, which gives Percentile 90. A
// missing or non-object member gives the fallback kind, and a missing or unknown type is read as a
// plain number.
CfValue cf_threshold_from_json(const kg::Json& rule, const char* key, CfValue::Kind fallback) {
    const kg::Json* v = member(rule, key);
    if (v == nullptr || !v->is_object()) return CfValue{fallback, 0, {}};
    const std::string type = cf_text_member(*v, "type").value_or("num");
    const kg::Json* value = member(*v, "value");
    // A value that is not a number counts as 0 here; the formula type reads the same member as
    // text further down.
    const double number = value != nullptr && value->is_number() ? value->get<double>() : 0.0;
    if (type == "min") return CfValue{CfValue::Kind::Min, 0, {}};
    if (type == "max") return CfValue{CfValue::Kind::Max, 0, {}};
    if (type == "percent") return CfValue{CfValue::Kind::Percent, number, {}};
    if (type == "percentile") return CfValue{CfValue::Kind::Percentile, number, {}};
    // The formula keeps the equals sign it was typed with, which is why the check for relative
    // references strips it first.
    if (type == "formula") return CfValue{CfValue::Kind::Formula, 0, cf_text_member(*v, "value").value_or("")};
    return CfValue{CfValue::Kind::Number, number, {}};
}

// A scale, bar or icon threshold compares every cell of the rule with one
// figure, so its formula may not move from cell to cell: one with a
// relative reference is refused as the user enters it (a file may hold one,
// and is read as it is).
bool threshold_has_relative_refs(const CfValue& threshold) {
    if (threshold.kind != CfValue::Kind::Formula) return false;
    const ParseResult<Expr> parsed = parse_formula(strip_equals(threshold.formula), false);
    // `=$A$1` passes and `=A1` is reported as relative. Text that does not parse has no references
    // to judge and gives false.
    return parsed.ok() && has_relative_refs(*parsed);
}

bool rule_thresholds_relative(const CfRule& rule) {
    // Looks through the bar's ends, the scale's stops and the icon thresholds alike, whatever the
    // rule's kind, so the caller need not know which of them the kind uses.
    if (threshold_has_relative_refs(rule.min) || threshold_has_relative_refs(rule.max)) return true;
    for (const auto& stop : rule.stops)
        if (threshold_has_relative_refs(stop.first)) return true;
    return std::any_of(rule.thresholds.begin(), rule.thresholds.end(), threshold_has_relative_refs);
}

std::vector<std::pair<CfValue, Color>> scale_stops_from_arg(const kg::Json& rule) {
    std::vector<Color> colors;
    const kg::Json* given = member(rule, "colors");
    if (given != nullptr && given->is_array()) {
        for (const kg::Json& c : *given) {
            // An entry that cannot be read as a colour is left out, and the later ones move up a
            // place.
            if (auto color = arg_color_value(&c)) colors.push_back(*color);
        }
    } else {
        const std::array<Color, 3> defaults = cf_default_color_scale();
        colors.assign(defaults.begin(), defaults.end());
    }
    // Positions without a colour get the automatic one, so the three-stop form below can be built
    // from a shorter list.
    const auto at = [&](std::size_t i) { return i < colors.size() ? colors[i] : Color::automatic(); };
    const CfValue min{CfValue::Kind::Min, 0, {}}, max{CfValue::Kind::Max, 0, {}};
    // Exactly two colours make a scale from minimum to maximum. Other counts make three stops with
    // the middle at the 50th percentile: one colour leaves the second and third automatic, and a
    // fourth colour is not used.
    if (colors.size() == 2) return {{min, at(0)}, {max, at(1)}};
    return {{min, at(0)}, {CfValue{CfValue::Kind::Percentile, 50.0, {}}, at(1)}, {max, at(2)}};
}

}  // namespace

kg::Result<CfRule, CmdError> cf_rule_from_arg(const kg::Json& r) {
    // The style is read first for each kind of rule, so an unreadable style is refused even where
    // the kind replaces it later.
    auto style = rule_style(r);
    if (!style.ok()) return std::move(style).error();
    const std::string type = cf_text_member(r, "type").value_or("cellIs");
    const auto kind = rule_kind_named(type);
    if (!kind) return CmdError::invalid_params_owned(kConditionalFormat, "unknown rule type `" + type + "`");
    CfRule rule;
    rule.kind = *kind;
    rule.style = std::move(*style);
    switch (*kind) {
    case CfRuleKind::CellIs: {
        const std::string op = cf_text_member(r, "operator").value_or("greater");
        const auto parsed = operator_named(op);
        if (!parsed) return CmdError::invalid_params_owned(kConditionalFormat, "unknown operator `" + op + "`");
        rule.op = *parsed;
        const kg::Json* a = member(r, "value");
        // A missing value is handed on as JSON null, so the first operand goes through the same
        // conversion as a given one.
        rule.a = cf_operand_formula_text(a != nullptr ? *a : kg::Json(nullptr));
        if (const kg::Json* b = member(r, "value2")) rule.b = cf_operand_formula_text(*b);
        break;
    }
    case CfRuleKind::Expression: rule.formula = strip_equals(cf_text_member(r, "formula").value_or("")); break;
    case CfRuleKind::ContainsText:
    case CfRuleKind::NotContainsText:
    case CfRuleKind::BeginsWith:
    case CfRuleKind::EndsWith: rule.text = cf_text_member(r, "text").value_or(""); break;
    case CfRuleKind::Top10: {
        rule.bottom = bool_member(r, "bottom").value_or(false);
        rule.percent = bool_member(r, "percent").value_or(false);
        const kg::Json* rank = member(r, "rank");
        // Only a non-negative whole number is taken as the rank; -5, 2.5 or a text gives 10.
        rule.rank = rank != nullptr && rank->is_number_unsigned() ? static_cast<std::uint32_t>(rank->get<std::uint64_t>()) : 10;
        break;
    }
    case CfRuleKind::AboveAverage:
        rule.below = bool_member(r, "below").value_or(false);
        rule.equal = false;
        rule.std_dev = 0;
        break;
    case CfRuleKind::TimePeriod: rule.period = cf_text_member(r, "period").value_or(std::string(cf_default_time_period())); break;
    case CfRuleKind::ColorScale:
        // Scales, bars and icon sets draw from their own settings, so the preset or given style
        // read above is replaced by an empty one.
        rule.style = Style();
        rule.stops = scale_stops_from_arg(r);
        break;
    case CfRuleKind::DataBar:
        rule.style = Style();
        rule.min = cf_threshold_from_json(r, "min", CfValue::Kind::Min);
        rule.max = cf_threshold_from_json(r, "max", CfValue::Kind::Max);
        rule.color = arg_color_value(member(r, "color")).value_or(Color::from_rgb(0x638EC6));
        rule.gradient = bool_member(r, "gradient").value_or(true);
        rule.show_value = true;
        break;
    case CfRuleKind::IconSet:
        rule.style = Style();
        rule.set = cf_text_member(r, "set").value_or(std::string(cf_default_icon_set()));
        rule.reverse = bool_member(r, "reverse").value_or(false);
        rule.show_value = true;
        break;
    // The remaining kinds, such as blanks, errors or duplicates, have no settings beyond the kind
    // and the style.
    default: break;
    }
    // Checked once the rule is complete, and for these three kinds alone. The formula of an
    // expression rule may hold relative references and is not examined here.
    const bool scale = rule.kind == CfRuleKind::ColorScale || rule.kind == CfRuleKind::DataBar || rule.kind == CfRuleKind::IconSet;
    if (scale && rule_thresholds_relative(rule))
        return CmdError::msg(
            "You cannot use relative references in Conditional Formatting criteria for color scales, data bars, and icon sets.");
    return rule;
}

CmdResult cmd_home_conditional_format(Engine& engine, kg::Json args) {
    auto ranges = arg_ranges(engine, args);
    if (!ranges.ok()) return std::move(ranges).error();
    auto sheet = arg_sheet_index(engine, args);
    if (!sheet.ok()) return std::move(sheet).error();
    const kg::Json* given = member(args, "rule");
    // Without a rule the command asks for the dialog and changes nothing; the range and sheet have
    // been checked by then, so a bad one is refused before the dialog is queued.
    if (given == nullptr) {
        queue_dialog(engine, "newFormattingRule");
        return kg::Json(nullptr);
    }
    auto rule = cf_rule_from_arg(*given);
    if (!rule.ok()) return std::move(rule).error();
    return run_edit_transaction(engine, [&](EditContext& ctx) -> CmdResult {
        auto writable = sheet_by_index_or_err(ctx.workbook, *sheet);
        if (!writable.ok()) return std::move(writable).error();
        std::vector<CondFormat>& list = (*writable)->cond_formats;
        // Moves the existing rules down one step to free priority 1: rules with 1 and 2 become 2
        // and 3, and the new one goes in front of them.
        for (CondFormat& cf : list) ++cf.priority;
        list.insert(list.begin(), CondFormat{*ranges, *rule, 1, false});
        return kg::Json{{"rules", list.size()}};
    });
}

CmdResult cmd_home_clear_rules(Engine& engine, kg::Json args) {
    // `sheet: true` means the whole sheet; it names no sheet, so the sheet
    // comes from `range` or `cell`, else the active one.
    const bool whole = bool_member(args, "sheet").value_or(false);
    // Done after `whole` has been read and before arg_sheet_index runs, which would otherwise be
    // given a boolean where a sheet is expected.
    if (member(args, "sheet") != nullptr && member(args, "sheet")->is_boolean()) args.erase("sheet");
    auto sheet = arg_sheet_index(engine, args);
    if (!sheet.ok()) return std::move(sheet).error();
    auto ranges = arg_ranges(engine, args);
    if (!ranges.ok()) return std::move(ranges).error();
    return run_edit_transaction(engine, [&](EditContext& ctx) -> CmdResult {
        auto writable = sheet_by_index_or_err(ctx.workbook, *sheet);
        if (!writable.ok()) return std::move(writable).error();
        std::vector<CondFormat>& list = (*writable)->cond_formats;
        if (whole) {
            list.clear();
            return kg::Json(nullptr);
        }
        for (CondFormat& cf : list) {
            // A rule's range that touches a cleared one is dropped as a whole, not cut: clearing
            // B2 takes A1:C10 away from its rule. Ranges of the same rule that do not overlap
            // stay.
            std::erase_if(cf.ranges, [&](const RangeRef& r) {
                return std::any_of(ranges->begin(), ranges->end(),
                                   [&](const RangeRef& cleared) { return range_intersection(r, cleared).has_value(); });
            });
        }
        // Kept out of the loop above, because removing entries from the list while walking it
        // would invalidate the iteration.
        retain_cond_formats_with_ranges(list);
        return kg::Json(nullptr);
    });
}

namespace {

CmdResult rules_of_sheet(const Engine& engine, std::size_t sheet) {
    const OpenWorkbook* doc = engine.active_document();
    if (doc == nullptr) return CmdError::no_workbook();
    // Both checks guard the sheet access below, as the index may come straight from the caller.
    if (sheet >= doc->workbook->sheet_count()) return CmdError::no_such_sheet();
    return kg::Json{{"rules", cf_rules_json(doc->workbook->sheet(sheet).cond_formats)}};
}

}  // namespace

CmdResult manage_rules_list(const Engine& engine) {
    const OpenWorkbook* doc = engine.active_document();
    if (doc == nullptr) return CmdError::no_workbook();
    return rules_of_sheet(engine, doc->workbook->active_sheet);
}

CmdResult cmd_home_manage_rules(Engine& engine, kg::Json args) {
    auto sheet = arg_sheet_index(engine, args);
    if (!sheet.ok()) return std::move(sheet).error();
    // The mere presence of one of these keys makes the call an edit, even if its value turns out
    // not to be a number; without them the rules are just listed.
    const bool edits = member(args, "delete") || member(args, "moveUp") || member(args, "moveDown");
    if (!edits) return rules_of_sheet(engine, *sheet);
    const auto del = arg_u32(args, "delete"), up = arg_u32(args, "moveUp"), down = arg_u32(args, "moveDown");
    return run_edit_transaction(engine, [&](EditContext& ctx) -> CmdResult {
        auto writable = sheet_by_index_or_err(ctx.workbook, *sheet);
        if (!writable.ok()) return std::move(writable).error();
        std::vector<CondFormat>& list = (*writable)->cond_formats;
        // The steps run in a fixed order, and each index refers to the list as the step before
        // left it. With four rules, deleting 0 and moving up 2 moves the former fourth rule. An
        // index outside the list is passed over without an error.
        if (del && *del < list.size()) list.erase(list.begin() + *del);
        if (up && *up > 0 && *up < list.size()) std::swap(list[*up - 1], list[*up]);
        // Widened to 64 bits so that adding one to the largest index cannot wrap to 0 and pass the
        // test.
        if (down && std::uint64_t{*down} + 1 < list.size()) std::swap(list[*down], list[*down + 1]);
        // Priorities follow the order of the list, so they are written anew as 1, 2, 3 and so on,
        // which closes the gap after a deletion and matches the swaps.
        for (std::size_t i = 0; i < list.size(); ++i) list[i].priority = static_cast<std::uint32_t>(i + 1);
        return kg::Json(nullptr);
    });
}

}  // namespace kg::sheet
