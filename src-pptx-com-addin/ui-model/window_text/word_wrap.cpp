/*
 * Wraps text by counting characters and derives row heights from the number of lines. UTF-8 is
 * decoded into 32-bit words, packed greedily into lines, cut to the line limit and encoded again,
 * so a cut cannot fall inside a character's bytes.
 */
#include "src-pptx-com-addin/ui-model/window_text/word_wrap.h"

#include <algorithm>

#include "base/utf8.h"

namespace kg::addin::ui_model {

namespace {

bool is_white_space(char32_t c) {
    return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0x85 || c == 0xA0 || c == 0x1680 ||
           (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F || c == 0x3000;
}

std::string encode(const std::u32string& text) {
    std::string out;
    for (char32_t c : text) append_utf8(out, c);
    return out;
}

}  // namespace

std::vector<std::string> wrap_words_to_lines(std::string_view text, std::size_t width, std::size_t max_lines) {
    std::vector<std::u32string> words;
    std::u32string word;
    for (std::size_t pos = 0; pos < text.size();) {
        const char32_t c = next_scalar(text, pos);
        // Line breaks are white space like the rest: they end a word but do not force a new line.
        if (is_white_space(c)) {
            if (!word.empty()) words.push_back(std::move(word));
            word.clear();
        } else {
            word += c;
        }
    }
    if (!word.empty()) words.push_back(std::move(word));

    std::vector<std::u32string> lines;
    std::u32string line;
    for (std::u32string w : words) {
        while (true) {
            const std::size_t m = line.size();
            // The joining space counts only on a line that has text: 5 + 1 + 4 just fits a width
            // of 10.
            if (width >= m + (m > 0 ? 1 : 0) + w.size()) {
                if (m > 0) line += U' ';
                line += w;
                break;
            }
            if (m > 0) {
                lines.push_back(std::move(line));
                line.clear();
                // The same word is tried again, now on an empty line.
                continue;
            }
            // At least one character is taken each time, so the loop ends even at width 0. At
            // width 4, ten letters give lines of 4 and 4, and the last 2 start a line that later
            // words may join.
            const std::size_t cut = std::max<std::size_t>(width, 1);
            lines.push_back(w.substr(0, cut));
            w.erase(0, cut);
            if (w.empty()) break;
        }
    }
    if (!line.empty()) lines.push_back(std::move(line));

    if (lines.size() > max_lines) {
        lines.resize(max_lines);
        // With max_lines 0 there is no last line to mark.
        if (!lines.empty()) {
            std::u32string& last = lines.back();
            last = last.substr(0, width == 0 ? 0 : width - 1) + U"\u2026";
        }
    }
    std::vector<std::string> out;
    for (const std::u32string& l : lines) out.push_back(encode(l));
    return out;
}

std::vector<ClientRowBox> client_row_boxes(const std::vector<std::string>& statuses, double top) {
    std::vector<ClientRowBox> out;
    out.reserve(statuses.size());
    for (const std::string& status : statuses) {
        // An empty status wraps to no lines but counts as one: 16 + 42 = 58.
        const std::size_t lines = std::max<std::size_t>(wrap_words_to_lines(status, 44, 4).size(), 1);
        const double height = std::max(58.0, 16.0 * double(lines) + 42.0);
        out.push_back({top, height});
        top += height;
    }
    return out;
}

}  // namespace kg::addin::ui_model
