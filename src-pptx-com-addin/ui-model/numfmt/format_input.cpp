/*
 * Checks a typed format in steps and stops at the first failure, whose message is returned in
 * place of a format. Only a text that passes the length, character and digit checks is parsed, and
 * the parsed parts are then tested against the settings limits.
 */
#include "src-pptx-com-addin/ui-model/numfmt/format_input.h"

#include <string_view>
#include <vector>

#include "base/unicode_text.h"
#include "base/utf8.h"
#include "src-pptx-com-addin/ui-model/numfmt/custom_format.h"
#include "src-pptx-com-addin/ui-model/settings/number_settings.h"
#include "src-pptx-com-addin/ui-model/settings/setting_checks.h"

namespace kg::addin::numfmt {

namespace {

// The typographic minus U+2212 is not in this set, so it is refused here although the parser would
// understand it.
bool allowed_in_format(char32_t c) {
    if (is_unicode_white_space(c)) return true;
    if ((c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')) return true;
    return std::u32string_view(U"$\u20AC\u00A3\u00A5%.,-()#@+/:").find(c) != std::u32string_view::npos;
}

const Json* member_or_null(const Json& object, const char* key) {
    if (!object.is_object()) return nullptr;
    const auto it = object.find(key);
    return it == object.end() ? nullptr : &*it;
}

}  // namespace

std::variant<Json, std::string> apply_number_format_action(std::string_view text, double sample,
                                                           const Json& current_format, const Json& current_scale_down) {
    const std::uint64_t limit = number_format_max_length();
    // The length is counted in code points, so a euro sign counts as one character and not as
    // three bytes.
    const std::u32string chars = utf8_to_utf32(text);
    if (chars.empty() || chars.size() > limit)
        return std::string("a format is 1 to ") + std::to_string(limit) + " characters";
    bool digit = false;
    for (char32_t c : chars) {
        if (!allowed_in_format(c)) {
            std::string message;
            append_utf8(message, c);
            return message + " is not allowed in a format";
        }
        digit = digit || (c >= '0' && c <= '9');
    }
    // Without this check the parser would hand back the current format and the input would seem
    // accepted.
    if (!digit) return std::string("a format needs a digit");

    Json parsed = parse_custom_format_text(text, sample, current_format);
    const std::vector<SettingViolation> problems =
        check_number_settings(member_or_null(parsed, "prefix"), member_or_null(parsed, "postfix"),
                              member_or_null(parsed, "decimalPlaces"), SettingsSurface::Ui);
    if (!problems.empty()) return problems.front().message;
    if (parsed.is_object()) {
        const Json* scale = member_or_null(parsed, "scaleDown");
        // Only an absent or null scale is filled in; a stored 0 is a real choice and stays.
        if (!scale || scale->is_null()) parsed["scaleDown"] = current_scale_down;
    }
    return parsed;
}

}  // namespace kg::addin::numfmt
