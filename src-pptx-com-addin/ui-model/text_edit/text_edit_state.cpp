#include "src-pptx-com-addin/ui-model/text_edit/text_edit_state.h"

#include <algorithm>

#include "base/unicode_text.h"
#include "base/utf8.h"

namespace kg::addin {

TextEditBuffer::TextEditBuffer(std::string_view utf8_text) {
    type(utf8_text);
    anchor_ = caret_ = text_.size();
}

std::string TextEditBuffer::text() const { return utf32_to_utf8(text_); }

void TextEditBuffer::erase_selection() {
    const std::size_t from = std::min(caret_, anchor_), to = std::max(caret_, anchor_);
    text_.erase(from, to - from);
    caret_ = anchor_ = from;
}

void TextEditBuffer::type(std::string_view utf8_text) {
    std::u32string add;
    const std::u32string in = utf8_to_utf32(utf8_text);
    for (std::size_t i = 0; i < in.size(); ++i) {
        const char32_t c = in[i];
        if (c == U'\r') {
            add.push_back(U'\n');
            if (i + 1 < in.size() && in[i + 1] == U'\n') ++i;
        } else if (c == U'\n' || c == U'\t' || !(c < 0x20 || c == 0x7F)) {
            add.push_back(c);
        }
    }
    erase_selection();
    const std::size_t room = kMaxEditedTextLength - std::min(kMaxEditedTextLength, text_.size());
    if (add.size() > room) add.resize(room);
    text_.insert(caret_, add);
    caret_ += add.size();
    anchor_ = caret_;
}

void TextEditBuffer::select_all() {
    anchor_ = 0;
    caret_ = text_.size();
}

void TextEditBuffer::move_to(std::size_t position, bool extend) {
    caret_ = std::min(position, text_.size());
    if (!extend) anchor_ = caret_;
}

std::size_t TextEditBuffer::word_left(std::size_t from) const {
    while (from > 0 && is_unicode_white_space(text_[from - 1])) --from;
    while (from > 0 && !is_unicode_white_space(text_[from - 1])) --from;
    return from;
}

std::size_t TextEditBuffer::word_right(std::size_t from) const {
    while (from < text_.size() && !is_unicode_white_space(text_[from])) ++from;
    while (from < text_.size() && is_unicode_white_space(text_[from])) ++from;
    return from;
}

TextEditBuffer::KeyOutcome TextEditBuffer::key(std::uint32_t key, KeyModifiers mods) {
    using enum KeyOutcome;
    switch (key) {
        case vk::enter:
            if (!mods.shift) return commit;
            type("\n");
            return handled;
        case vk::escape: return cancel;
        case vk::back:
            if (!has_selection() && caret_ > 0) anchor_ = mods.ctrl ? word_left(caret_) : caret_ - 1;
            erase_selection();
            return handled;
        case vk::del:
            if (!has_selection() && caret_ < text_.size()) anchor_ = mods.ctrl ? word_right(caret_) : caret_ + 1;
            erase_selection();
            return handled;
        case vk::left:
            if (has_selection() && !mods.shift) move_to(std::min(caret_, anchor_), false);
            else move_to(mods.ctrl ? word_left(caret_) : caret_ == 0 ? 0 : caret_ - 1, mods.shift);
            return handled;
        case vk::right:
            if (has_selection() && !mods.shift) move_to(std::max(caret_, anchor_), false);
            else move_to(mods.ctrl ? word_right(caret_) : caret_ + 1, mods.shift);
            return handled;
        case vk::home:
        case vk::up: move_to(0, mods.shift); return handled;
        case vk::end:
        case vk::down: move_to(text_.size(), mods.shift); return handled;
        case 'A':
            if (!mods.ctrl) return not_handled;
            select_all();
            return handled;
        default: return not_handled;
    }
}

bool TextEditProgress::request_end(std::optional<TextEditEndKind> kind, std::string_view reason) {
    if (end) return false;
    const TextEditEndKind chosen =
        kind.value_or(start_state == TextEditStart::editing ? TextEditEndKind::commit : TextEditEndKind::cancel);
    end = TextEditEndRequest{chosen, std::string(reason)};
    return true;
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
