#include "src-pptx-com-addin/ui-model/text_edit/text_edit_state.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "base/unicode_text.h"
#include "base/utf8.h"

namespace kg::addin {

namespace {

bool is_space(char32_t c) { return c == U' ' || c == U'\t' || c == U'\r' || c == U'\n' || c == U'\v' || c == 0xA0; }

std::vector<std::u32string> words_of(std::u32string_view text) {
    std::vector<std::u32string> out;
    std::u32string word;
    for (char32_t c : text) {
        if (is_space(c)) {
            if (!word.empty()) out.push_back(std::exchange(word, {}));
        } else {
            word.push_back(c);
        }
    }
    if (!word.empty()) out.push_back(std::move(word));
    return out;
}

}  // namespace

bool is_drawn_cut_or_wrapped(std::string_view drawn, std::string_view full) {
    if (drawn == full) return false;
    const std::u32string d = utf8_to_utf32(drawn);
    const bool ellipsis = !d.empty() && d.back() == U'\u2026';
    const auto drawn_words = words_of(d), full_words = words_of(utf8_to_utf32(full));
    if (ellipsis && drawn_words != full_words) return true;
    return drawn_words == full_words;
}

std::size_t map_caret_to_full_text(std::string_view drawn, std::string_view full, std::size_t drawn_caret) {
    std::size_t seen = 0, units = 0;
    for (char32_t c : utf8_to_utf32(drawn)) {
        if (units >= drawn_caret) break;
        units += c > 0xFFFF ? 2 : 1;
        if (!is_space(c) && c != U'\u2026') ++seen;
    }
    std::size_t at = 0;
    for (char32_t c : utf8_to_utf32(full)) {
        if (seen == 0) break;
        at += c > 0xFFFF ? 2 : 1;
        if (!is_space(c)) --seen;
    }
    return at;
}

EditedTextClass classify_edited_text(const std::optional<std::string>& typed, const std::optional<std::string>& start,
                                     const std::optional<std::string>& stored_before_close, bool store_anyway) {
    if (!typed) return EditedTextClass::unreadable;
    const bool same = start && *typed == *start && (!stored_before_close || *typed == *stored_before_close);
    return same && !store_anyway ? EditedTextClass::unchanged : EditedTextClass::changed;
}

std::string_view edited_text_class_name(EditedTextClass c) {
    switch (c) {
        case EditedTextClass::unreadable: return "unreadable";
        case EditedTextClass::unchanged: return "unchanged";
        case EditedTextClass::changed: return "changed";
    }
    return "";
}

std::string text_placeholder_prompt(std::string_view target) {
    if (target == "title") return "Add a title";
    if (target == "subtitle") return "Add a subtitle";
    if (target == "footnote") return "Add a footnote";
    if (target.starts_with("axisTitle-")) return "Add an axis title";
    return "Add text";
}

}  // namespace kg::addin
