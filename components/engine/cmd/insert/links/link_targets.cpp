/*
 * Sorts hyperlink texts in two independent ways. One asks the workbook whether a target lies
 * inside it, trying names and tables before cell addresses. The other looks at the text alone and
 * decides whether following it goes to a place, goes outside or is refused. Both trim the text
 * first and keep no state.
 */
#include "components/engine/cmd/insert/links/link_targets.h"

#include <algorithm>

#include "base/unicode_text.h"
#include "base/utf8.h"
#include "components/engine/lib/args.h"
#include "components/model/workbook/workbook.h"

namespace kg::sheet {
namespace {

bool ascii_letter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
bool ascii_digit(char c) { return c >= '0' && c <= '9'; }

// Decodes whole characters because bytes 0x80 to 0x9F also occur inside ordinary UTF-8 letters:
// "À" is C3 80 and must pass. The loop has no increment of its own; next_scalar moves `pos`.
bool has_control_character(std::string_view text) {
    for (std::size_t pos = 0; pos < text.size();) {
        const char32_t c = next_scalar(text, pos);
        if (c < 0x20 || (c >= 0x7F && c <= 0x9F)) return true;
    }
    return false;
}

}  // namespace

bool link_target_is_external(const Workbook& workbook, std::uint32_t sheet, std::string_view target) {
    const std::string_view t = trim_unicode_space(target);
    if (t.starts_with('#')) return false;
    if (find_defined_name(workbook, t, sheet) != nullptr) return false;
    if (find_table_by_name(workbook, t)) return false;
    const auto [sheet_name, address] = split_sheet_qualified_ref(t);
    if (!sheet_name) return !parse_range_ref(t);
    if (sheet_index_by_name(workbook, *sheet_name)) return !parse_range_ref(address);
    if (sheet_name->empty()) return true;
    // These characters rule out a sheet name, so "[Book.xlsx]Sheet1!A1" is external, while
    // "Sheet9!A1" stays internal even when no Sheet9 exists.
    if (sheet_name->find_first_of(":\\/?*[]#") != std::string::npos) return true;
    return !parse_range_ref(address);
}

bool is_uri_scheme_text(std::string_view text) {
    return std::all_of(text.begin(), text.end(), [](char c) {
        return ascii_letter(c) || ascii_digit(c) || c == '+' || c == '-' || c == '.';
    });
}

LinkTarget check_link_target(std::string_view link) {
    const std::string_view t = trim_unicode_space(link);
    if (has_control_character(t)) return {LinkTarget::Kind::Refused, "The link contains control characters."};
    if (t.starts_with("\\\\") || t.starts_with("//"))
        return {LinkTarget::Kind::Refused, "Links to network locations aren't opened."};
    const LinkTarget place{LinkTarget::Kind::Place, std::string(t)};
    // Must come before the colon test: "A1:B2" would otherwise read as scheme "a1" and be refused.
    // "Sheet1!A1:B2" gets past that test by itself, since "!" is no scheme character.
    if (parse_range_ref(t)) return place;
    const std::size_t colon = t.find(':');
    if (colon == std::string_view::npos || colon == 0 || !ascii_letter(t[0])) return place;
    const std::string_view scheme_text = t.substr(0, colon);
    if (!is_uri_scheme_text(scheme_text)) return place;
    const std::string scheme = ascii_lower(scheme_text);
    const bool allowed = scheme == "http" || scheme == "https" || scheme == "mailto";
    if (allowed && !trim_unicode_space(t.substr(colon + 1)).empty()) return {LinkTarget::Kind::Outside, std::string(t)};
    return {LinkTarget::Kind::Refused,
            "Links of type \"" + scheme + ":\" aren't opened. Only http, https and mailto links are allowed."};
}

}  // namespace kg::sheet
