/*
 * Decides whether a sheet name can stand bare before "!" and quotes it otherwise, both public
 * functions resting on one test of each decoded character.
 */
#include "components/functions/util/sheet_names.h"

#include <unicode/uchar.h>

#include "components/functions/util/unicode_text.h"

namespace kg::sheet {

using namespace unicode;

namespace {

bool is_plain_char(char32_t cp) {
    if (cp < 0x80) {
        return (cp >= 'A' && cp <= 'Z') || (cp >= 'a' && cp <= 'z') || (cp >= '0' && cp <= '9') ||
               cp == '.' || cp == '_';
    }
    const auto c = static_cast<UChar32>(cp);
    return u_hasBinaryProperty(c, UCHAR_ALPHABETIC) ||
           u_getIntPropertyValue(c, UCHAR_NUMERIC_TYPE) != U_NT_NONE;
}

bool all_plain_chars(std::string_view text) {
    // next_scalar moves pos forward, so the loop has no increment; empty text passes, so callers
    // rule it out first.
    for (std::size_t pos = 0; pos < text.size();)
        if (!is_plain_char(next_scalar(text, pos))) return false;
    return true;
}

}  // namespace

bool is_plain_sheet_name(std::string_view text) {
    if (text.empty() || (text[0] >= '0' && text[0] <= '9')) return false;
    return all_plain_chars(text);
}

std::string sheet_prefix_for_address(std::string_view sheet) {
    if (is_plain_sheet_name(sheet)) return std::string(sheet);
    if (sheet.size() > 2 && sheet[0] == '[') {
        // For [Book1]Data close is 6, so Book1 and Data are tested apart; [Book1]2024 fails on the
        // leading digit and is quoted whole.
        const std::size_t close = sheet.find(']');
        if (close != std::string_view::npos && close > 1 && all_plain_chars(sheet.substr(1, close - 1)) &&
            is_plain_sheet_name(sheet.substr(close + 1)))
            return std::string(sheet);
    }
    std::string quoted = "'";
    // Bytes suffice, as UTF-8 never uses an apostrophe's byte inside a longer character: It's
    // becomes 'It''s'.
    for (char c : sheet) {
        quoted.push_back(c);
        if (c == '\'') quoted.push_back('\'');
    }
    quoted.push_back('\'');
    return quoted;
}

}  // namespace kg::sheet
