/*
 * Turns the element id of a drawn chart text into a place in the chart's JSON, reads or rewrites
 * the text there, and compares a slide shape's text with stored markup. Lookups and writes by id
 * go through parse_text_target_id, whose target leads text_target_holder to the JSON value. Edits
 * end in write_editable_text, which hides or removes on blank input and otherwise hands the old
 * markup to plain_text_to_chart_markup so that its wrapping tags survive. The comparisons split
 * both sides into words, so spacing and line breaks make no difference. No state is kept between
 * calls, and returned pointers point into the caller's document.
 */
#include "src-pptx-com-addin/engine/markup/text_targets.h"

#include <algorithm>

#include "base/unicode_text.h"
#include "base/utf8.h"
#include "src-pptx-com-addin/engine/markup/chart_text_markup.h"

namespace kg::chart {
namespace {

constexpr std::string_view kTextTargetAxisTitle = "axisTitle-";
constexpr std::string_view kTextTargetTextBox = "textBox-";

// Null in gives null out, so lookups can be nested without a test at each level. It uses find
// rather than operator[], which would insert a missing key into a document that is only being
// read.
Json* text_target_member(Json* object, std::string_view key) {
    if (object == nullptr || !object->is_object()) return nullptr;
    const auto it = object->find(key);
    return it == object->end() ? nullptr : &*it;
}

// The holder of the target's text, whatever kind of value it is.
Json* text_target_holder(Json& document, const TextTarget& target) {
    switch (target.kind) {
        case TextTarget::Kind::TopLevel:
            return text_target_member(&document, target.name);
        case TextTarget::Kind::AxisTitle:
            return text_target_member(text_target_member(text_target_member(&document, "axes"), target.name),
                                      "axisTitle");
        case TextTarget::Kind::TextBox: {
            Json* lines = text_target_member(&document, "multilines");
            if (lines == nullptr || !lines->is_array()) return nullptr;
            // The first entry with the id wins here, while remove_text_box_entries drops every
            // duplicate. Elements that are not objects, or whose id is not a string, are passed
            // over.
            for (Json& entry : *lines) {
                const Json* id = text_target_member(&entry, "id");
                if (id != nullptr && id->is_string() && id->get_ref<const std::string&>() == target.name) return &entry;
            }
            return nullptr;
        }
    }
    return nullptr;
}

}  // namespace

// The name kept in the target is the bare key: "axisTitle-left" gives AxisTitle with "left", and
// "textBox-a-b" gives TextBox with "a-b", since only the prefix is cut off.
std::optional<TextTarget> parse_text_target_id(std::string_view id) {
    if (id == "title" || id == "subtitle" || id == "footnote") return TextTarget{TextTarget::Kind::TopLevel, std::string(id)};
    if (id.starts_with(kTextTargetAxisTitle)) {
        const std::string_view side = id.substr(kTextTargetAxisTitle.size());
        if (side == "top" || side == "left" || side == "right" || side == "bottom")
            return TextTarget{TextTarget::Kind::AxisTitle, std::string(side)};
        return std::nullopt;
    }
    // The size test turns down the bare prefix, which would otherwise give a target with an empty
    // name.
    if (id.starts_with(kTextTargetTextBox) && id.size() > kTextTargetTextBox.size())
        return TextTarget{TextTarget::Kind::TextBox, std::string(id.substr(kTextTargetTextBox.size()))};
    return std::nullopt;
}

// "axisTitle-" is itself 10 characters long, so the bare prefix and an unknown side such as
// "axisTitle-middle" pass here although parse_text_target_id gives none for them. A true answer
// therefore does not promise a target.
bool is_editable_text_id(std::string_view id) {
    return id == "title" || id == "subtitle" || id == "footnote" ||
           (id.size() >= 10 && id.starts_with(kTextTargetAxisTitle)) || id.starts_with(kTextTargetTextBox);
}

bool is_editable_title_id(std::string_view id) {
    return is_editable_text_id(id) && !id.starts_with(kTextTargetTextBox);
}

// The object test matters for titles, whose key may hold any type; a text box entry was found
// through its id member and so is already an object.
Json* text_target_object(Json& document, const TextTarget& target) {
    Json* holder = text_target_holder(document, target);
    return holder != nullptr && holder->is_object() ? holder : nullptr;
}

Json* text_target_object_for_id(Json& document, std::string_view id) {
    const auto target = parse_text_target_id(id);
    return target ? text_target_object(document, *target) : nullptr;
}

// The cast also picks the overload: with a const argument this call would resolve to itself and
// never end.
const Json* text_target_object_for_id(const Json& document, std::string_view id) {
    // Reads only: the holder is searched on the const document.
    return text_target_object_for_id(const_cast<Json&>(document), id);
}

// The id is the bare text box id, without the "textBox-" prefix. The array's content is replaced
// at the end, so pointers into it taken earlier, such as one from text_target_object, must not be
// used afterwards.
void remove_text_box_entries(Json& array, std::string_view id) {
    if (!array.is_array()) return;
    Json kept = Json::array();
    for (Json& e : array) {
        const Json* entry_id = text_target_member(&e, "id");
        const bool named = entry_id != nullptr && entry_id->is_string() && entry_id->get_ref<const std::string&>() == id;
        // Entries without a string id do not count as named and are kept.
        if (!named) kept.push_back(std::move(e));
    }
    array = std::move(kept);
}

std::optional<std::string> editable_text_value(const Json& document, std::string_view id) {
    const auto target = parse_text_target_id(id);
    if (!target) return std::nullopt;
    // Reads only: the holder is searched on the const document.
    Json* holder = text_target_holder(const_cast<Json&>(document), *target);
    // The holder may be null or not an object here; text_target_member answers null for both, so
    // no separate check is needed.
    const Json* text = text_target_member(holder, "text");
    if (text == nullptr || !text->is_string()) return std::nullopt;
    return text->get<std::string>();
}

// Builds the escaped text first, then measures the old markup's leading and trailing tags, and
// falls back to the escaped text alone whenever the wrapping is not clear. With text "A & B\n" and
// old markup "<b>Old</b>", the final break is dropped, the prefix is "<b>", the suffix "</b>", and
// the result "<b>A &amp; B</b>".
std::string plain_text_to_chart_markup(std::string_view text, std::string_view old_markup) {
    while (!text.empty() && (text.back() == '\n' || text.back() == '\v' || text.back() == '\r')) text.remove_suffix(1);
    std::string escaped;
    escaped.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        switch (c) {
            case '\t': escaped += ' '; break;
            case '\n':
            case '\v': escaped += "<br>"; break;
            case '\r':
                escaped += "<br>";
                // A "\r\n" pair is one line break, so its second character is skipped.
                if (i + 1 < text.size() && text[i + 1] == '\n') ++i;
                break;
            case '&': escaped += "&amp;"; break;
            case '<': escaped += "&lt;"; break;
            case '>': escaped += "&gt;"; break;
            default: escaped += c;
        }
    }
    // The old text's leading opening tags (a line break or a block ends them).
    std::size_t prefix_end = 0, opening = 0;
    while (prefix_end < old_markup.size() && old_markup[prefix_end] == '<') {
        if (old_markup.substr(prefix_end, 2) == "</") break;
        const std::size_t close = old_markup.find('>', prefix_end);
        if (close == std::string_view::npos) return escaped;
        std::size_t name = prefix_end;
        while (name < close && (old_markup[name] == '<' || old_markup[name] == '/')) ++name;
        // The tag text keeps its ">", so "<b>" is compared as "b>" and is not taken for a "br"
        // tag.
        const std::string tag = ascii_lower(old_markup.substr(name, close + 1 - name));
        if (tag.starts_with("br") || tag.starts_with("div")) break;
        ++opening;
        prefix_end = close + 1;
    }
    // Its trailing closing tags, none of them inside the prefix.
    std::size_t suffix_start = old_markup.size(), closing = 0;
    while (suffix_start > 0 && old_markup[suffix_start - 1] == '>') {
        const std::size_t open = old_markup.rfind('<', suffix_start - 1);
        if (open == std::string_view::npos) return escaped;
        // Stopping at prefix_end keeps the two ranges from overlapping, so no part of the old
        // markup is copied twice.
        if (old_markup.substr(open, 2) != "</" || open < prefix_end) break;
        ++closing;
        suffix_start = open;
    }
    if (opening == 0 || opening != closing || suffix_start < prefix_end) return escaped;
    // Equal counts are not enough: "<b>a</b><i>b</i>" has one leading and one trailing tag, but
    // "a</b><i>b" between them shows that they are not a pair.
    if (old_markup.substr(prefix_end, suffix_start - prefix_end).find('<') != std::string_view::npos) return escaped;
    return std::string(old_markup.substr(0, prefix_end)) + escaped + std::string(old_markup.substr(suffix_start));
}

std::string chart_markup_to_edit_text(std::string_view markup) {
    std::string out;
    for (const std::string& line : html_text_to_lines(markup)) {
        // The "\r" used here is one of the breaks plain_text_to_chart_markup turns back into
        // "<br>".
        if (!out.empty()) out += '\r';
        out += line;
    }
    return out;
}

bool is_whitespace_only(std::string_view text) {
    for (char32_t c : utf8_to_utf32(text))
        if (!is_unicode_white_space(c)) return false;
    return true;
}

namespace {

std::vector<std::string> text_words(std::string_view text) {
    std::vector<std::string> out;
    std::string word;
    std::size_t pos = 0;
    while (pos < text.size()) {
        const std::size_t at = pos;
        const char32_t c = next_scalar(text, pos);
        if (is_unicode_white_space(c)) {
            if (!word.empty()) out.push_back(std::move(word));
            // A moved-from string has an unspecified value, so it is cleared before the next word
            // is collected.
            word.clear();
        } else {
            word.append(text.substr(at, pos - at));
        }
    }
    if (!word.empty()) out.push_back(std::move(word));
    return out;
}

std::string_view trim_end_white_space(std::string_view text) {
    while (!text.empty()) {
        // Steps back over UTF-8 continuation bytes (10xxxxxx) to the first byte of the last
        // character, so that white space of several bytes, such as U+3000, is recognised and
        // removed whole.
        std::size_t start = text.size() - 1;
        while (start > 0 && (static_cast<unsigned char>(text[start]) & 0xC0) == 0x80) --start;
        std::size_t pos = start;
        if (!is_unicode_white_space(next_scalar(text, pos))) break;
        text = text.substr(0, start);
    }
    return text;
}

}  // namespace

bool same_words(std::string_view shape_text, std::string_view stored_markup) {
    return text_words(shape_text) == text_words(chart_markup_to_edit_text(stored_markup));
}

bool shows_cut_text(std::string_view shape_text, std::string_view stored_markup) {
    // The word comparison keeps a stored text that itself ends in "…" from being taken for a cut
    // one.
    return trim_end_white_space(shape_text).ends_with("\u2026") && !same_words(shape_text, stored_markup);
}

// Both sides are joined with single spaces and compared as a plain prefix, which lets the last
// word be incomplete. For the stored text "Revenue by region", "Revenue by re…" is a cut and
// "Sales by re…" is not. A shape showing only "…" leaves no words, and the empty prefix matches
// any stored text.
bool cuts_stored_text(std::string_view shape_text, std::string_view stored_markup) {
    constexpr std::string_view kEllipsis = "\u2026";
    std::string_view shown = trim_end_white_space(shape_text);
    if (!shown.ends_with(kEllipsis)) return false;
    shown.remove_suffix(kEllipsis.size());
    const auto joined = [](const std::vector<std::string>& words) {
        std::string out;
        for (const std::string& w : words) {
            if (!out.empty()) out += ' ';
            out += w;
        }
        return out;
    };
    return joined(text_words(chart_markup_to_edit_text(stored_markup))).starts_with(joined(text_words(shown)));
}

std::optional<std::string> write_editable_text(Json& document, std::string_view id, std::string_view text) {
    const auto target = parse_text_target_id(id);
    if (!target) return std::string(id) + " is not text that can be edited";
    if (is_whitespace_only(text)) {
        if (target->kind == TextTarget::Kind::TextBox) {
            Json* lines = text_target_member(&document, "multilines");
            if (lines == nullptr || !lines->is_array()) return "the chart has no text box " + target->name;
            remove_text_box_entries(*lines, target->name);
            return std::nullopt;
        }
        Json* holder = text_target_object(document, *target);
        if (holder == nullptr) return "the chart document has no " + std::string(id);
        (*holder)["visible"] = false;
        return std::nullopt;
    }
    Json* holder = text_target_object(document, *target);
    if (holder == nullptr) return "the chart document has no " + std::string(id);
    const Json* old = text_target_member(holder, "text");
    // A missing or non-string text counts as empty markup, which has no tags to keep, so the new
    // text is stored merely escaped.
    const std::string old_markup = old != nullptr && old->is_string() ? old->get<std::string>() : std::string();
    (*holder)["text"] = plain_text_to_chart_markup(text, old_markup);
    return std::nullopt;
}

}  // namespace kg::chart
