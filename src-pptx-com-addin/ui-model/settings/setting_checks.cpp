/*
 * Checks JSON values against setting definitions and gates document edits on the outcome. A check
 * goes from the registry's bindings through match_binding to the governed value, then by binding
 * shape and by setting type to one of the typed checks, which accepts, adjusts or rejects it. The
 * conversion functions run the same checks but write the readable form back into the write or
 * command, so they belong before the gate. The gate itself converts nothing: it either returns
 * violations and leaves everything alone, or executes the command and records it for undo.
 */
#include "src-pptx-com-addin/ui-model/settings/setting_checks.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

#include "base/hex_digit.h"
#include "base/unicode_text.h"
#include "src-pptx-com-addin/engine/document/document_path.h"
#include "src-pptx-com-addin/ui-model/settings/value_text.h"

namespace kg::addin {

namespace {

using Outcome = SettingCheck::Outcome;

// Carries a null value, so a caller must look at the outcome before using the value.
SettingCheck rejected(const SettingDef& s, std::string message, ViolationKind kind) {
    return {Outcome::Rejected, nullptr, s.label + ": " + std::move(message), kind};
}

SettingCheck adjusted(const SettingDef& s, std::string note, ViolationKind kind, Json value) {
    return {Outcome::Adjusted, std::move(value), s.label + ": " + std::move(note), kind};
}


// Six hex digits after one optional "#".
bool is_hex_color(std::string_view text) {
    // Only one "#" is dropped: "##a1b2c3" still has seven characters left and fails the length
    // test.
    if (!text.empty() && text.front() == '#') text.remove_prefix(1);
    if (text.size() != 6) return false;
    for (char c : text)
        if (!is_hex_digit(c)) return false;
    return true;
}

// A number typed as text, read the way the script side reads it.
std::optional<double> number_from_text(std::string_view raw) {
    // Blank text is no number, rather than zero.
    if (trim_whitespace_and_bom(raw).empty()) return std::nullopt;
    const std::string_view text = trim_unicode_space(raw);
    if (text.size() >= 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
        std::string_view digits = text.substr(2);
        bool negative = false;
        // The sign stands after the prefix: "0x-1f" is -31, while "-0x1f" is refused further down
        // because "x" is not among the decimal characters.
        if (!digits.empty() && (digits.front() == '+' || digits.front() == '-')) {
            negative = digits.front() == '-';
            digits.remove_prefix(1);
        }
        if (digits.empty()) return std::nullopt;
        for (char c : digits)
            if (!is_hex_digit(c)) return std::nullopt;
        // from_chars reads neither a "0x" prefix nor a plus sign, and no minus sign for an
        // unsigned type, which is why both were taken off above. Too many digits for 64 bits come
        // back as an error and give none.
        std::uint64_t magnitude = 0;
        auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), magnitude, 16);
        if (ec != std::errc() || end != digits.data() + digits.size()) return std::nullopt;
        // The result must fit a signed 64-bit integer, whose negative side reaches one further:
        // "0x-8000000000000000" is read, "0x8000000000000000" is not.
        const std::uint64_t limit = negative ? std::uint64_t{1} << 63 : (std::uint64_t{1} << 63) - 1;
        if (magnitude > limit) return std::nullopt;
        return negative ? -static_cast<double>(magnitude) : static_cast<double>(magnitude);
    }
    // An infinity is a valid reading here. check_integer turns it away with its isfinite test, but
    // a caller of typed_setting_number receives it and has to deal with it.
    if (text == "Infinity" || text == "+Infinity") return std::numeric_limits<double>::infinity();
    if (text == "-Infinity") return -std::numeric_limits<double>::infinity();
    // from_chars would also take words such as "inf" and "nan"; letting through only these
    // characters keeps them out.
    for (char c : text)
        if (!((c >= '0' && c <= '9') || c == '+' || c == '-' || c == '.' || c == 'e' || c == 'E')) return std::nullopt;
    std::string_view body = text;
    // from_chars does not accept a leading plus, so it is removed. A second sign must be refused
    // here, or "+-5" would be read as -5.
    if (!body.empty() && body.front() == '+') {
        body.remove_prefix(1);
        if (!body.empty() && (body.front() == '+' || body.front() == '-')) return std::nullopt;
    }
    if (body.empty()) return std::nullopt;
    // Digits with an optional fraction, or a fraction alone: at least one digit
    // before the exponent.
    const std::size_t exponent = body.find_first_of("eE");
    // Without an exponent the position is npos and the mantissa is the whole body.
    const std::string_view mantissa = body.substr(0, exponent);
    if (mantissa.find_first_of("0123456789") == std::string_view::npos) return std::nullopt;
    double value = 0;
    auto [end, ec] = std::from_chars(body.data(), body.data() + body.size(), value);
    // The whole text has to be used up: "1.2.3" stops at the second point and "1e" before the "e",
    // so both give none.
    if (end != body.data() + body.size()) return std::nullopt;
    if (ec == std::errc::result_out_of_range) {
        // Beyond the doubles: an infinity (refused as not finite) or, for a
        // tiny magnitude, zero.
        const bool tiny = exponent != std::string_view::npos && body.find('-', exponent) != std::string_view::npos;
        if (!tiny) return std::numeric_limits<double>::infinity();
        return mantissa.starts_with('-') ? -0.0 : 0.0;
    }
    if (ec != std::errc()) return std::nullopt;
    return value;
}

std::string bound_text(const std::optional<double>& bound) {
    return bound ? format_number_text(*bound) : std::string("undefined");
}

// Rounds first and clamps afterwards, then compares the outcome with the number as read. Text that
// holds a number is taken as that number, so "12" is accepted as 12 without a note, while 150
// against a maximum of 100 is adjusted to 100.
SettingCheck check_integer(const SettingDef& s, const Json& value) {
    std::optional<double> x;
    if (value.is_number()) x = value.get<double>();
    else if (value.is_string()) x = number_from_text(value.get_ref<const std::string&>());
    if (!x || !std::isfinite(*x)) return rejected(s, "must be a number.", ViolationKind::WrongType);
    // Halves go up, also below zero: 2.5 becomes 3 and -2.5 becomes -2.
    double w = std::floor(*x + 0.5);
    if (s.min && w < *s.min) w = *s.min;
    if (s.max && w > *s.max) w = *s.max;
    // A whole number is stored as a JSON integer, so 12.0 becomes 12. Below 9e15 every whole
    // double is exact and fits int64_t; a larger value, or a fractional bound reached by the
    // clamp, stays a double.
    Json result = (w == std::floor(w) && std::fabs(w) < 9e15) ? Json(static_cast<std::int64_t>(w)) : Json(w);
    if (*x != w)
        return adjusted(s,
                        format_number_text(*x) + " adjusted to " + format_number_text(w) + " (allowed " +
                            bound_text(s.min) + "\u2013" + bound_text(s.max) + ").",
                        ViolationKind::OutOfRange, std::move(result));
    return SettingCheck::accepted(std::move(result));
}

// Text is trimmed only when the setting forbids empty text; otherwise its outer white space is
// kept and counts towards the length. The colour format returns before the length test, so a
// maximum length has no effect on a colour.
SettingCheck check_string(const SettingDef& s, const Json& value) {
    if (!value.is_string()) return rejected(s, "must be text.", ViolationKind::WrongType);
    std::string_view text = value.get_ref<const std::string&>();
    if (!s.allow_empty) {
        text = trim_whitespace_and_bom(text);
        if (text.empty()) return rejected(s, "cannot be empty.", ViolationKind::Empty);
    }
    if (s.format && *s.format == "color") return check_color_value(s, text);
    // Length is counted in UTF-16 units, not bytes: "é" is one unit, and a character outside the
    // basic plane, such as most emoji, is two.
    if (s.max_length && utf16_units(text) > *s.max_length)
        return adjusted(s, "shortened to " + std::to_string(*s.max_length) + " characters.", ViolationKind::TooLong,
                        utf16_prefix(text, *s.max_length));
    return SettingCheck::accepted(std::string(text));
}

// The given text must match exactly, with no trimming or change of case. An alias is replaced once
// and the result must itself be an option, so an alias that leads to another alias is refused.
SettingCheck check_enum(const SettingDef& s, const Json& value) {
    if (!value.is_string()) return rejected(s, "must be one of the listed values.", ViolationKind::WrongType);
    const std::string& given = value.get_ref<const std::string&>();
    std::string_view text = given;
    for (const auto& [alias, option] : s.aliases) {
        if (alias == text) {
            text = option;
            break;
        }
    }
    if (s.options)
        for (const std::string& option : *s.options)
            if (option == text) return SettingCheck::accepted(option);
    // The message lists the options first and then the alias names, since both are accepted as
    // input.
    std::string list;
    const auto add = [&list](std::string_view word) {
        if (!list.empty()) list += ", ";
        list += word;
    };
    if (s.options)
        for (const std::string& option : *s.options) add(option);
    for (const auto& alias : s.aliases) add(alias.first);
    return rejected(s, "\"" + given + "\" is not allowed. Use " + list + ".", ViolationKind::NotAllowed);
}

// One bad item refuses the whole list, and this is settled before the list is normalised or
// counted. Trimming here serves the test only; the stored form comes from
// normalized_colour_values.
SettingCheck check_color_list(const SettingDef& s, const Json& value, bool item_mode) {
    if (!value.is_array()) return rejected(s, "must be a list of colors.", ViolationKind::WrongType);
    for (const Json& item : value) {
        // The string test must come first: get_ref throws on an item of another type.
        const bool ok = item.is_string() && [&] {
            const std::string_view t = trim_whitespace_and_bom(item.get_ref<const std::string&>());
            return is_hex_color(t) || t == "spreadsheet";
        }();
        if (!ok)
            return rejected(s, "\"" + json_value_to_text(item) + "\" is not a six-digit hex color.",
                            ViolationKind::NotAllowed);
    }
    std::vector<Json> colors = normalized_colour_values(value.get<std::vector<Json>>());
    // Item mode asks for one colour whatever the setting's own minimum is. Both limits apply to
    // the normalised list.
    const std::uint64_t least = item_mode ? 1 : s.min_items.value_or(0);
    if (colors.size() < least)
        return rejected(s, "needs at least " + std::to_string(least) + " color" + (least == 1 ? "" : "s") + ".",
                        ViolationKind::OutOfRange);
    // Too many colours are cut, not refused: five against a maximum of three keeps the first three
    // and reports an adjustment.
    if (s.max_items && colors.size() > *s.max_items) {
        colors.resize(static_cast<std::size_t>(*s.max_items));
        return adjusted(s, "only the first " + std::to_string(*s.max_items) + " colors are used.",
                        ViolationKind::OutOfRange, Json(std::move(colors)));
    }
    return SettingCheck::accepted(Json(std::move(colors)));
}

// With no chart type, or an empty one, nothing is excluded and the setting's bindings all apply.
bool chart_type_excluded(const SettingDef& setting, std::optional<std::string_view> chart_type) {
    if (!chart_type || chart_type->empty()) return false;
    return std::find(setting.exclude_chart_types.begin(), setting.exclude_chart_types.end(), *chart_type) !=
           setting.exclude_chart_types.end();
}

}  // namespace

// These names are also the keys by which surface_blocks looks up a surface in the registry, so a
// change here has to match the settings file.
std::string_view surface_name(SettingsSurface surface) {
    switch (surface) {
        case SettingsSurface::Ui: return "ui";
        case SettingsSurface::Mcp: return "mcp";
        case SettingsSurface::Template: return "template";
        case SettingsSurface::Load: return "load";
    }
    return "ui";
}

// Searches through surface_name, so the spelling is kept in one place. A new surface has to be
// added to this list as well, or its name will not be recognised.
std::optional<SettingsSurface> surface_from_name(std::string_view name) {
    for (auto s : {SettingsSurface::Ui, SettingsSurface::Mcp, SettingsSurface::Template, SettingsSurface::Load})
        if (surface_name(s) == name) return s;
    return std::nullopt;
}

Result<SettingsSurface> surface_option(const std::optional<std::string>& name) {
    if (!name) return SettingsSurface::Ui;
    if (auto named = surface_from_name(*name)) return *named;
    return Error{"usage", "--surface takes ui, mcp, template or load"};
}

// "transparent" matches in any letter case and is returned in lower case; hex digits keep the case
// they came in. Nothing is trimmed here, so surrounding white space makes the text fail.
SettingCheck check_color_value(const SettingDef& setting, std::string_view text) {
    if (ascii_lower(text) == "transparent") return SettingCheck::accepted("transparent");
    if (is_hex_color(text))
        return SettingCheck::accepted(text.front() == '#' ? std::string(text) : "#" + std::string(text));
    return rejected(setting, "must be a six-digit hex color or transparent.", ViolationKind::NotAllowed);
}

SettingCheck check_setting_value(const SettingDef& setting, const Json& value, bool item_mode) {
    switch (setting.type) {
        case SettingType::Boolean:
            if (value.is_boolean()) return SettingCheck::accepted(value);
            return rejected(setting, "must be true or false.", ViolationKind::WrongType);
        case SettingType::Integer: return check_integer(setting, value);
        case SettingType::String: return check_string(setting, value);
        case SettingType::Enum: return check_enum(setting, value);
        case SettingType::ColorList: return check_color_list(setting, value, item_mode);
    }
    return SettingCheck::accepted(value);
}

SettingCheck check_value_on_surface(const SettingDef& setting, const Json& value, BindingShape shape, bool blocking) {
    SettingCheck result;
    // A colour-list setting bound to single items gets one colour, but its check expects a list.
    // The value is wrapped in an array of one and unwrapped afterwards; item mode ensures that an
    // accepted list has an element to take out.
    if (shape == BindingShape::Item && setting.type == SettingType::ColorList) {
        result = check_setting_value(setting, Json::array({value}), true);
        if (result.outcome != Outcome::Rejected) result.value = Json(result.value.at(0));
    } else if (shape == BindingShape::List) {
        const bool is_array = value.is_array();
        Json checked = Json::array();
        result = SettingCheck::accepted(nullptr);
        // The first refused element ends the loop and its message becomes the message of the whole
        // value. Until then the checked forms gather in order.
        const auto check_one = [&](const Json& element) {
            SettingCheck one = check_setting_value(setting, element, false);
            if (one.outcome == Outcome::Rejected) {
                result = std::move(one);
                return false;
            }
            checked.push_back(std::move(one.value));
            return true;
        };
        bool ok = true;
        if (is_array) {
            for (const Json& element : value)
                if (!(ok = check_one(element))) break;
        } else {
            // A single value under a list binding is checked as one element and handed back as a
            // single value, not as an array.
            ok = check_one(value);
        }
        if (ok) result = SettingCheck::accepted(is_array ? std::move(checked) : Json(checked.at(0)));
    } else {
        result = check_setting_value(setting, value, false);
    }
    // The text stays as it is, so the note "shortened to 10 characters." becomes the refusal's
    // message. The repaired value is dropped so that no caller can store it.
    if (blocking && result.outcome == Outcome::Adjusted) {
        result.outcome = Outcome::Rejected;
        result.value = nullptr;
    }
    return result;
}

std::vector<SettingViolation> settings_violations_for_write(const SettingsRegistry& registry,
                                                            const DocumentWrite& write,
                                                            std::optional<std::string_view> chart_type,
                                                            SettingsSurface surface) {
    std::vector<SettingViolation> violations;
    const bool blocking = surface_blocks(registry, surface_name(surface));
    // The segments are views into the write's path, so the path must stay unchanged while they are
    // in use.
    const std::vector<std::string_view> segments = chart::split_document_path(write.path);
    for (const ResolvedBinding& binding : registry.bindings) {
        const SettingDef& setting = registry.settings.at(binding.setting);
        if (chart_type_excluded(setting, chart_type)) continue;
        // A null result means the binding does not govern this write. One write can match several
        // bindings, and each is checked and reported by itself.
        const Json* governed = match_binding(binding, segments, write.value);
        if (!governed) continue;
        SettingCheck check = check_value_on_surface(setting, *governed, binding.shape, blocking);
        // On a surface that does not block, an adjustment is no violation, and the adjusted value
        // is dropped: this function only judges and leaves the write as it was.
        if (check.outcome == Outcome::Rejected)
            violations.push_back({setting.id, write.path, std::move(check.text), check.kind});
    }
    return violations;
}

std::vector<SettingViolation> settings_violations_for_write(const DocumentWrite& write,
                                                            std::optional<std::string_view> chart_type,
                                                            SettingsSurface surface) {
    return settings_violations_for_write(load_settings_registry(), write, chart_type, surface);
}

namespace {

// The converted form of one governed value, or none when the setting does
// not read it as it is. A whole-number setting's rounding is a conversion
// when the rounded value lies within the bounds (the same check without
// bounds gives the same value); a clamp is an adjustment for the check.
std::optional<Json> converted_value(const SettingDef& setting, const Json& value, BindingShape shape) {
    SettingCheck check = check_value_on_surface(setting, value, shape, false);
    if (check.outcome == Outcome::Accepted) return std::move(check.value);
    if (check.outcome != Outcome::Adjusted || setting.type != SettingType::Integer || shape == BindingShape::List)
        return std::nullopt;
    // The bounds are lifted on a copy to tell rounding from clamping. With a maximum of 10, 10.4
    // gives 10 both with and without bounds and is converted; 10.6 gives 10 with them and 11
    // without, so it is left as given.
    SettingDef unbounded = setting;
    unbounded.min.reset();
    unbounded.max.reset();
    SettingCheck rounded = check_setting_value(unbounded, value, false);
    if (rounded.outcome == Outcome::Rejected || rounded.value != check.value) return std::nullopt;
    return std::move(check.value);
}

}  // namespace

std::optional<double> typed_setting_number(std::string_view text) { return number_from_text(text); }

// Works on a copy and replaces each governed value in place. A later binding therefore sees what
// an earlier one has already converted. Only the value may change in the loop, because the
// segments point into the copy's path.
DocumentWrite converted_write(const DocumentWrite& write, std::optional<std::string_view> chart_type) {
    const SettingsRegistry& registry = load_settings_registry();
    DocumentWrite out = write;
    const std::vector<std::string_view> segments = chart::split_document_path(out.path);
    for (const ResolvedBinding& binding : registry.bindings) {
        const SettingDef& setting = registry.settings.at(binding.setting);
        if (chart_type_excluded(setting, chart_type)) continue;
        Json* governed = match_binding(binding, segments, out.value);
        if (!governed) continue;
        if (auto converted = converted_value(setting, *governed, binding.shape)) *governed = std::move(*converted);
    }
    return out;
}

std::vector<DocumentWrite> converted_writes(std::vector<DocumentWrite> writes,
                                            std::optional<std::string_view> chart_type) {
    for (DocumentWrite& w : writes) w = converted_write(w, chart_type);
    return writes;
}

EditCommand converted_command(EditCommand command, std::optional<std::string_view> chart_type) {
    for (DocumentWrite& w : command.writes) {
        DocumentWrite converted = converted_write(w, chart_type);
        if (strict_equal(converted.value, w.value)) continue;
        // The operations are matched by the value the write had before conversion, so this loop
        // must run before the write is replaced. If the write held "12", a Set operation on the
        // same path with "12" is changed to 12 along with it.
        for (PathOp& op : command.ops)
            if (op.kind == PathOp::Kind::Set && op.path == w.path && strict_equal(op.value, w.value))
                op.value = converted.value;
        w = std::move(converted);
    }
    // Each child is converted by its own writes and operations; the parent's writes do not reach
    // into it.
    for (EditCommand& child : command.children) child = converted_command(std::move(child), chart_type);
    return command;
}

Result<void> check_writes_on_surface(const std::vector<DocumentWrite>& writes,
                                     std::optional<std::string_view> chart_type, SettingsSurface surface) {
    // Collects the messages of all writes before answering, so the user sees each problem at once.
    // An empty text at the end means that nothing was refused.
    std::string message;
    for (const DocumentWrite& write : writes) {
        for (const SettingViolation& v : settings_violations_for_write(write, chart_type, surface)) {
            if (!message.empty()) message += ' ';
            message += v.message;
        }
    }
    if (message.empty()) return {};
    return Error{"setting_refused", std::move(message)};
}

// The returned view points into the document's own string and is valid only until that value
// changes or the document goes away.
std::optional<std::string_view> document_chart_type(const Json& document) {
    if (!document.is_object()) return std::nullopt;
    auto it = document.find("chartType");
    if (it == document.end() || !it->is_string()) return std::nullopt;
    return std::string_view(it->get_ref<const std::string&>());
}

std::vector<SettingViolation> check_settings_change(CommandHistory& history, EditCommand command, Json& document,
                                                    CommandManager& manager) {
    std::vector<SettingViolation> violations;
    if (!command.writes.empty()) {
        // The chart type is the one before the edit. It is a view into the document, so it is
        // confined to this block, ahead of the execution that may change that text.
        const auto chart_type = document_chart_type(document);
        for (const DocumentWrite& write : command.writes) {
            auto found = settings_violations_for_write(write, chart_type, SettingsSurface::Ui);
            violations.insert(violations.end(), std::make_move_iterator(found.begin()), std::make_move_iterator(found.end()));
        }
        // Returning here, after all writes are checked and before anything runs, is what keeps a
        // refused command from being applied in part.
        if (!violations.empty()) return violations;
    }
    execute_edit_command(command, document, manager);
    // The command is moved into the undo list only after execution has used it. The redo list is
    // emptied because its commands were recorded against a state that this edit has replaced.
    history.undo.push_back(std::move(command));
    history.redo.clear();
    return violations;
}

}  // namespace kg::addin
