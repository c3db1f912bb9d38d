/*
 * Trimming and splitting return views into the caller's buffer, which must outlive them, while
 * replacing and line listing return copies. Line listing splits first and then trims each piece.
 * Trimming decodes one scalar value at a time with next_scalar, so a malformed byte reads as
 * U+FFFD, which is not white space, and stops it.
 */
#include "base/unicode_text.h"

namespace kg {

// U+200B and U+FEFF are not white space here, so trimming keeps them.
bool is_unicode_white_space(char32_t c) {
    switch (c) {
        case 0x09: case 0x0A: case 0x0B: case 0x0C: case 0x0D: case 0x20:
        case 0x85: case 0xA0: case 0x1680:
        case 0x2028: case 0x2029: case 0x202F: case 0x205F: case 0x3000:
            return true;
        default:
            return c >= 0x2000 && c <= 0x200A;
    }
}

std::string_view trim_unicode_space(std::string_view text) {
    // Most texts (every number of a sheet part) start and end with a
    // printable ASCII character: nothing to trim.
    const auto printable = [](char c) { return c > 0x20 && c < 0x7F; };
    if (text.empty() || (printable(text.front()) && printable(text.back()))) return text;
    // Leading.
    std::size_t i = 0;
    while (i < text.size()) {
        std::size_t next = i;
        if (!is_unicode_white_space(next_scalar(text, next))) break;
        i = next;
    }
    text.remove_prefix(i);
    // Trailing: walk back to the start of the last scalar value.
    while (!text.empty()) {
        std::size_t start = text.size() - 1;
        // Goes back over at most four bytes, the longest UTF-8 sequence: for a trailing U+3000 (E3
        // 80 80) start ends on E3.
        while (start > 0 && (static_cast<unsigned char>(text[start]) & 0xC0) == 0x80 &&
               text.size() - start < 4)
            --start;
        std::size_t end = start;
        const char32_t c = next_scalar(text, end);
        // A decode that stops short of the end means the tail is malformed, so it stays.
        if (end != text.size() || !is_unicode_white_space(c)) break;
        text.remove_suffix(end - start);
    }
    return text;
}

std::vector<std::string_view> split_at(std::string_view text, char separator) {
    std::vector<std::string_view> pieces;
    std::size_t start = 0;
    for (;;) {
        const std::size_t at = text.find(separator, start);
        if (at == std::string_view::npos) {
            pieces.push_back(text.substr(start));
            return pieces;
        }
        pieces.push_back(text.substr(start, at - start));
        // After a final separator start equals text.size(), where substr still gives the empty
        // last piece.
        start = at + 1;
    }
}

std::string replace_all(std::string_view text, std::string_view what, std::string_view with) {
    // An empty needle would be found at start again and again without advancing it, so the loop
    // would never end.
    if (what.empty()) return std::string(text);
    std::string out;
    std::size_t start = 0;
    for (std::size_t at = text.find(what); at != std::string_view::npos; at = text.find(what, start)) {
        out.append(text.substr(start, at - start));
        out.append(with);
        start = at + what.size();
    }
    out.append(text.substr(start));
    return out;
}

std::vector<std::string> trimmed_lines(std::string_view text) {
    std::vector<std::string> out;
    for (std::string_view line : split_at(text, '\n')) {
        if (line.ends_with('\r')) line.remove_suffix(1);
        line = trim_unicode_space(line);
        if (!line.empty()) out.emplace_back(line);
    }
    return out;
}

}  // namespace kg
