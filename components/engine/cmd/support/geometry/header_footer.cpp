/*
 * Converts, splits, joins and expands header and footer code strings. The readers first decode
 * UTF-8 into Unicode scalars, then walk them from left to right, taking an "&" together with the
 * character after it, so an escaped "&&" can't be mistaken for the start of a code. Splitting and
 * joining keep the codes as text, while expansion consumes them and yields plain text with one
 * format per section. The date and time texts are made separately, for a caller to put into the
 * context that expansion reads.
 */
#include "components/engine/cmd/support/geometry/header_footer.h"

#include <algorithm>
#include <chrono>
#include <cmath>

#include "base/ascii_text.h"
#include "base/utf8.h"
#include "components/model/display/cell_text.h"

namespace kg::sheet {
namespace {

// Counted in scalars, not bytes. Conversion to codes, splitting and expansion ignore what lies
// beyond it; conversion to field names passes 0 and reads the whole text.
constexpr std::size_t kMaxReadChars = 10'000;

// `code` is stored in upper case; the lookup by code upper-cases the typed letter before
// comparing.
struct Field {
    char code;
    std::u32string_view name;
};

// Each name ends in "]", so none is a prefix of another and the order of the rows does not affect
// the prefix search.
constexpr Field kFields[] = {
    {'P', U"&[Page]"}, {'N', U"&[Pages]"}, {'D', U"&[Date]"}, {'T', U"&[Time]"},
    {'Z', U"&[Path]"}, {'F', U"&[File]"},  {'A', U"&[Tab]"},  {'G', U"&[Picture]"},
};

// The first `limit` characters of the text (every character when 0).
std::u32string chars_of(std::string_view text, std::size_t limit) {
    std::u32string out;
    // next_scalar moves `pos` on, which is what ends the loop. Limiting by scalars means a
    // multi-byte character is never cut in two.
    for (std::size_t pos = 0; pos < text.size() && (limit == 0 || out.size() < limit);) out += next_scalar(text, pos);
    return out;
}

std::string utf8_of(std::u32string_view text) { return utf32_to_utf8(text); }

bool is_digit(char32_t c) { return c >= U'0' && c <= U'9'; }

}  // namespace

// "&[Page] of &[Pages]" becomes "&P of &N". Field names must match exactly, case included.
std::string header_footer_fields_to_codes(std::string_view text) {
    const std::u32string in = chars_of(text, kMaxReadChars);
    std::u32string out;
    for (std::size_t i = 0; i < in.size();) {
        if (in[i] != U'&') {
            out += in[i++];
            continue;
        }
        // The pair is copied before fields are looked up, so "&&[Page]" stays an escaped ampersand
        // followed by the plain text "[Page]".
        if (i + 1 < in.size() && in[i + 1] == U'&') {
            out += U"&&";
            i += 2;
            continue;
        }
        const std::u32string_view rest(in.data() + i, in.size() - i);
        const auto field = std::find_if(std::begin(kFields), std::end(kFields),
                                        [&](const Field& f) { return rest.starts_with(f.name); });
        if (field != std::end(kFields)) {
            out += U'&';
            out += static_cast<char32_t>(field->code);
            i += field->name.size();
        } else if (i + 1 == in.size()) {
            // A lone "&" at the very end is doubled to make it a literal ampersand; left single,
            // the readers below would drop it.
            out += U"&&";
            ++i;
        } else {
            // Any other "&" is kept as it is and the next character is copied on the next pass, so
            // codes already typed, such as "&B", survive.
            out += U'&';
            ++i;
        }
    }
    return utf8_of(out);
}

// The reverse direction accepts codes in either case: "&p" and "&P" both give "&[Page]".
std::string header_footer_codes_to_fields(std::string_view text) {
    const std::u32string in = chars_of(text, 0);
    std::u32string out;
    for (std::size_t i = 0; i < in.size();) {
        if (in[i] != U'&') {
            out += in[i++];
            continue;
        }
        if (i + 1 >= in.size()) break;  // a trailing "&" is dropped
        const char32_t next = in[i + 1];
        const auto field = std::find_if(std::begin(kFields), std::end(kFields), [&](const Field& f) {
            return static_cast<char32_t>(f.code) == ascii_upper(next);
        });
        if (field != std::end(kFields)) out += field->name;
        else {
            // Codes without a field name keep their original letter case. "&&" also comes through
            // here and is consumed as a pair, so "&&P" is not turned into a page field.
            out += U'&';
            out += next;
        }
        i += 2;
    }
    return utf8_of(out);
}

HeaderFooterParts split_header_footer_sections(std::string_view text) {
    const std::u32string in = chars_of(text, kMaxReadChars);
    std::u32string parts[3];
    // Text before any section code belongs to the centre.
    int current = 1;
    for (std::size_t i = 0; i < in.size();) {
        if (in[i] != U'&') {
            parts[current] += in[i++];
            continue;
        }
        if (i + 1 >= in.size()) break;
        const char32_t next = ascii_upper(in[i + 1]);
        // A section may be entered more than once and its text accumulates: "&LA&CB&LC" gives left
        // "AC" and centre "B".
        if (next == U'L' || next == U'C' || next == U'R') {
            current = next == U'L' ? 0 : next == U'C' ? 1 : 2;
            i += 2;
        } else if (next == U'"') {
            // A quoted font is copied whole, quotes included, so an "&" inside it is not read as a
            // code. Without a closing quote it takes the rest of the text.
            const std::size_t close = in.find(U'"', i + 2);
            const std::size_t end = close == std::u32string::npos ? in.size() : close + 1;
            parts[current].append(in, i, end - i);
            i = end;
        } else {
            // Copying both characters keeps "&&L" as an escaped ampersand and a letter, not a
            // switch to the left section.
            parts[current].append(in, i, 2);
            i += 2;
        }
    }
    return {utf8_of(parts[0]), utf8_of(parts[1]), utf8_of(parts[2])};
}

// Empty sections get no code, so three empty parts give an empty string. A centre text is always
// marked: "Page &P" alone becomes "&CPage &P".
std::string join_header_footer_sections(std::string_view left, std::string_view center, std::string_view right) {
    std::string out;
    if (!left.empty()) out.append("&L").append(left);
    if (!center.empty()) out.append("&C").append(center);
    if (!right.empty()) out.append("&R").append(right);
    return out;
}

// Format is held once per section, not per run of text, so the state left by the last format code
// applies to all of the section's text.
std::array<HeaderFooterSection, 3> expand_header_footer(std::string_view text, const HeaderFooterContext& context) {
    const std::u32string in = chars_of(text, kMaxReadChars);
    std::array<HeaderFooterSection, 3> sections;
    std::size_t current = 1;
    for (std::size_t i = 0; i < in.size();) {
        // Bound anew on each pass: a section code changes only `current`, and the switch takes
        // effect from the next character.
        HeaderFooterSection& s = sections[current];
        if (in[i] != U'&') {
            append_utf8(s.text, in[i++]);
            continue;
        }
        if (i + 1 >= in.size()) break;
        const char32_t c = in[i + 1];
        // Moved past the code before the switch, so cases with operands (page offset, font,
        // colour, size) start reading at `i`.
        i += 2;
        switch (ascii_upper(c)) {
        case U'&': s.text += '&'; break;
        case U'L': current = 0; break;
        case U'C': current = 1; break;
        case U'R': current = 2; break;
        case U'B': s.bold = !s.bold; break;
        case U'I': s.italic = !s.italic; break;
        case U'A': s.text += context.sheet_name; break;
        case U'F': s.text += context.file_name; break;
        // The folder the file is in, with its closing separator: a package
        // writes "&Z&F" for the whole path, so the path whole printed the
        // file's name twice.
        case U'Z': {
            // Either slash counts as a separator: "/docs/a.xlsx" prints "/docs/". A path without
            // one prints nothing.
            const std::size_t slash = context.path.find_last_of("/\\");
            if (slash != std::string::npos) s.text.append(context.path, 0, slash + 1);
            break;
        }
        case U'D': s.text += context.date; break;
        case U'T': s.text += context.time; break;
        case U'N': s.text += std::to_string(context.page_count); break;
        case U'P': {
            // On page 3, "&P+2" prints 5 and "&P-5" prints -2. At most six digits are read, a
            // seventh being ordinary text; a sign with no digits is consumed and adds 0.
            if (i < in.size() && (in[i] == U'+' || in[i] == U'-')) {
                const bool plus = in[i] == U'+';
                ++i;
                std::uint64_t n = 0;
                for (int d = 0; d < 6 && i < in.size() && is_digit(in[i]); ++d, ++i) n = n * 10 + (in[i] - U'0');
                // The cap leaves room for the offset, at most 999999, so the signed sum can't
                // overflow.
                const std::int64_t page = static_cast<std::int64_t>(std::min<std::uint64_t>(context.page_number, INT64_MAX / 2));
                s.text += std::to_string(plus ? page + static_cast<std::int64_t>(n) : page - static_cast<std::int64_t>(n));
            } else {
                s.text += std::to_string(context.page_number);
            }
            break;
        }
        case U'"': {
            const std::size_t close = in.find(U'"', i);
            const std::size_t end = close == std::u32string::npos ? in.size() : close;
            std::u32string font = in.substr(i, end - i);
            // The face before the comma, "-" keeping the one in use; the style after it.
            const std::string named = utf8_of(std::u32string_view(font).substr(0, font.find(U',')));
            // An empty face or "-" leaves the section's font as it was. Without a comma the whole
            // code is the face, so "Arial Bold" sets that face and also turns bold on below.
            if (const std::string_view face = trim_ascii_space(named); !face.empty() && face != "-") s.font = face;
            // A style after the comma is the whole style ("Regular" turns
            // bold and italic off, "Bold" italic); without one the code's
            // words can only turn them on.
            const std::size_t comma = font.find(U',');
            std::u32string style = comma == std::u32string::npos ? font : font.substr(comma + 1);
            for (char32_t& ch : style) ch = ascii_lower(ch);
            const bool bold = style.find(U"bold") != std::u32string::npos;
            const bool italic = style.find(U"italic") != std::u32string::npos || style.find(U"oblique") != std::u32string::npos;
            if (comma != std::u32string::npos) {
                s.bold = bold;
                s.italic = italic;
            } else {
                s.bold = s.bold || bold;
                s.italic = s.italic || italic;
            }
            i = close == std::u32string::npos ? in.size() : close + 1;
            break;
        }
        // Skips the six characters of the colour, so "&KFF0000Total" leaves "Total"; the minimum
        // keeps `i` inside a text that ends early.
        case U'K': i = std::min(in.size(), i + 6); break;
        default:
            // Up to three digits form the size: "&12" is 12, and "&1234" is 123 followed by the
            // text "4". The clamp raises 0 to 1 and lowers 999 to 409.
            if (is_digit(c)) {
                int size = static_cast<int>(c - U'0');
                for (int d = 0; d < 2 && i < in.size() && is_digit(in[i]); ++d, ++i) size = size * 10 + static_cast<int>(in[i] - U'0');
                s.size = static_cast<float>(std::clamp(size, 1, 409));
            }
            break;  // other codes are dropped
        }
    }
    return sections;
}

std::pair<std::string, std::string> header_footer_date_time_at(const Workbook& workbook, std::int64_t unix_ms) {
    // Zero milliseconds gives serial 25569, the day 1970-01-01, and half a day more gives 25569.5,
    // noon. A negative moment selects a fixed serial instead, also at noon.
    double serial = unix_ms < 0 ? 46'302.5 : static_cast<double>(unix_ms) / 86'400'000.0 + 25'569.0;
    // Serials of the 1904 system are 1462 days smaller for the same day; without the shift the
    // formatted date would be about four years late.
    if (workbook.date_system == DateSystem::D1904) serial -= 1'462.0;
    return {formatted_value_text(workbook, Value::number(std::floor(serial)), "m/d/yyyy"),
            formatted_value_text(workbook, Value::number(serial), "h:mm AM/PM")};
}

std::pair<std::string, std::string> header_footer_date_time(const Workbook& workbook) {
    // One clock reading serves both texts, so the date and the time can't fall on different sides
    // of midnight.
    const auto now = std::chrono::system_clock::now().time_since_epoch();
    return header_footer_date_time_at(workbook, std::chrono::duration_cast<std::chrono::milliseconds>(now).count());
}

}  // namespace kg::sheet
