/*
 * Checks and converts the texts that name things: labels into defined names, table and defined
 * names against their grammar, sheet names into the form references use. The Unicode walks decode
 * one character at a time, with kg::next_scalar moving the index on, and share one test for
 * letters and digits. The list helpers build on one position search.
 */
#include "components/engine/cmd/support/names/name_text.h"

#include <unicode/uchar.h>

#include <cctype>

#include "base/unicode_text.h"
#include "base/utf8.h"

namespace kg::sheet {

namespace {

// Wider than letters and decimal digits: letter numbers such as Ⅳ and other numbers such as ½ pass
// as well.
bool is_letter_or_digit(char32_t c) {
    const auto u = static_cast<UChar32>(c);
    const auto type = static_cast<UCharCategory>(u_charType(u));
    return u_hasBinaryProperty(u, UCHAR_ALPHABETIC) || type == U_DECIMAL_DIGIT_NUMBER || type == U_LETTER_NUMBER ||
           type == U_OTHER_NUMBER;
}

bool is_a1_cell_text(std::string_view text) {
    const auto cell = parse_cell_ref_a1(text);
    // Only a text that is a reference as a whole counts; one that merely begins like a reference
    // may still be a name.
    return cell && cell->rest.empty();
}

// After an optional R with its digits and an optional C with its digits,
// nothing is left.
bool is_r1c1_shape(std::string_view text) {
    // Both halves are optional, so an empty text matches too; is_valid_defined_name refuses that
    // case before calling. "r2c" is used up by R, 2 and C and matches, while "Rate" stops at the
    // "a" and does not.
    std::size_t i = 0;
    const auto skip_digits = [&] {
        while (i < text.size() && text[i] >= '0' && text[i] <= '9') ++i;
    };
    if (i < text.size() && (text[i] == 'R' || text[i] == 'r')) {
        ++i;
        skip_digits();
    }
    if (i < text.size() && (text[i] == 'C' || text[i] == 'c')) {
        ++i;
        skip_digits();
    }
    return i == text.size();
}

}  // namespace

std::string replace_char_with_pair(std::string_view text, char c, std::string_view pair) {
    std::string out;
    out.reserve(text.size());
    for (char ch : text) {
        // Only the source text is scanned, so a pair that itself contains `c` is not expanded
        // again.
        if (ch == c) out += pair;
        else out += ch;
    }
    return out;
}

std::string unquote_doubled_apostrophes(std::string_view text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        out += text[i];
        // Skipping the partner makes pairs count from the left: three apostrophes in a row become
        // two.
        if (text[i] == '\'' && i + 1 < text.size() && text[i + 1] == '\'') ++i;
    }
    return out;
}

std::string label_to_defined_name(std::string_view label) {
    std::string out;
    for (std::size_t i = 0; i < label.size();) {
        const std::size_t start = i;
        const char32_t c = kg::next_scalar(label, i);
        const bool keep = c == '.' || is_letter_or_digit(c);
        // Copies the character's whole byte range, so multi-byte letters stay intact, while a
        // refused character gives a single "_". The result is not validated: "Q1 sales" becomes
        // "Q1_sales", but "2024" stays as it is, and is_valid_defined_name refuses it for its
        // leading digit.
        if (keep && c != 0xFFFD) out.append(label.substr(start, i - start));
        else out += '_';
    }
    return out;
}

bool is_valid_table_name(std::string_view text) {
    if (!starts_like_name(text)) return false;
    if (is_a1_cell_text(text)) return false;
    std::size_t count = 0;
    // The count rises in the loop header so that `continue` still counts the character. It counts
    // characters, not bytes.
    for (std::size_t i = 0; i < text.size(); ++count) {
        const bool first = i == 0;
        const char32_t c = kg::next_scalar(text, i);
        if (c == 0xFFFD) return false;
        if (c == '.' || c == '_' || (c == '\\' && first)) continue;
        if (!is_letter_or_digit(c)) return false;
    }
    return count <= 255;
}

bool is_valid_defined_name(std::string_view name) {
    if (name.empty()) return false;
    std::size_t count = 0;
    for (std::size_t i = 0; i < name.size();) {
        const char32_t c = kg::next_scalar(name, i);
        if (c == 0xFFFD) return false;
        // Taken before the count is raised; the walk ends at the 256th character.
        const bool first = count == 0;
        if (++count > 255) return false;
        if (c == '_' || c == '\\') continue;
        // Digits, "." and "?" are fine later on but not at the start; "_" and the backslash have
        // already passed above, at any position.
        if (first && !u_hasBinaryProperty(static_cast<UChar32>(c), UCHAR_ALPHABETIC)) return false;
        if (!first && c != '.' && c != '?' && !is_letter_or_digit(c)) return false;
    }
    // Names that pass the character rules can still read as cells: "Q1" is refused as A1 text and
    // "RC" as R1C1 text.
    return !is_a1_cell_text(name) && !is_r1c1_shape(name);
}

std::optional<std::string> ascii_upper_copy(const std::optional<std::string_view>& text) {
    if (!text) return std::nullopt;
    return ascii_upper(*text);
}

bool any_in_list_ci(std::string_view text, const std::vector<std::string>& list) {
    return position_in_list_ci(text, list).has_value();
}

std::optional<std::size_t> position_in_list_ci(std::string_view text, const std::vector<std::string>& list) {
    for (std::size_t i = 0; i < list.size(); ++i) {
        // With duplicates in the list, the first position wins.
        if (kg::ascii_iequals(list[i], text)) return i;
    }
    return std::nullopt;
}

bool all_in_list_ci(const std::vector<std::string>& wanted, const std::vector<std::string>& list) {
    // An empty `wanted` gives true, and a text wanted twice needs to be in the list only once.
    for (const std::string& w : wanted) {
        if (!any_in_list_ci(w, list)) return false;
    }
    return true;
}

std::optional<std::string> opt_str_to_owned(std::optional<std::string_view> text) {
    if (!text) return std::nullopt;
    return std::string(*text);
}


std::string quote_sheet_name_for_ref(std::string_view name) {
    // An empty name is not bare either and comes out as two apostrophes.
    bool bare = !name.empty() && !(name[0] >= '0' && name[0] <= '9');
    for (std::size_t i = 0; bare && i < name.size();) {
        // Bytes that are not valid UTF-8 force quoting, tested before the decoder moves past them.
        if (kg::utf8_sequence_length(name, i) == 0) {
            bare = false;
            break;
        }
        const char32_t c = kg::next_scalar(name, i);
        if (c < 0x80) {
            bare = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' || c == '_';
            continue;
        }
        bare = is_letter_or_digit(c);
    }
    if (bare) return std::string(name);
    std::string out = "'";
    for (char ch : name) {
        // Working bytewise is sound, since an apostrophe byte cannot occur inside a multi-byte
        // UTF-8 character. "Year's" becomes 'Year''s'.
        if (ch == '\'') out += '\'';
        out += ch;
    }
    return out + "'";
}

}  // namespace kg::sheet
