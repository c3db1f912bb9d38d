#include "src-pptx-com-addin/ui-model/chart_writes/quick_styles.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <span>
#include <unordered_map>
#include <vector>

#include "base/ascii_text.h"
#include "base/unicode_text.h"
#include "src-pptx-com-addin/ui-model/chart_writes/edit_lists.h"
#include "src-pptx-com-addin/ui-model/settings/setting_checks.h"
#include "src-pptx-com-addin/ui-model/settings/value_text.h"

namespace kg::addin {
namespace {

bool word_char(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

void collect(const Json& value, const std::string& path, std::string_view key,
             std::vector<std::pair<std::string, Json>>& out) {
    const auto visit = [&](const std::string& child_path, std::string_view name, const Json& child) {
        if (name == key && (child.is_boolean() || child.is_number() || child.is_string())) {
            out.emplace_back(child_path, child);
            return;
        }
        if (child.is_object() || child.is_array()) collect(child, child_path, key, out);
    };
    const std::string prefix = path.empty() ? path : path + ".";
    if (value.is_object()) {
        for (const auto& [name, child] : value.items()) {
            if (name == "canvas" || name == "rowData" || name == "seriesData" || name.starts_with('_')) continue;
            visit(prefix + name, name, child);
        }
    } else if (value.is_array()) {
        for (std::size_t i = 0; i < value.size(); ++i) {
            const std::string index = std::to_string(i);
            visit(prefix + index, index, value[i]);
        }
    }
}

// White space (Unicode White_Space) skipped from `pos`.
std::size_t skip_space(std::string_view text, std::size_t pos) {
    while (pos < text.size()) {
        std::size_t next = pos;
        if (!is_unicode_white_space(next_scalar(text, next))) break;
        pos = next;
    }
    return pos;
}

// A "255" component of an rgb() colour starting at `pos`, white space
// before it and before the following comma allowed; the position after.
std::optional<std::size_t> white_component(std::string_view text, std::size_t pos, bool last) {
    pos = skip_space(text, pos);
    if (text.substr(pos, 3) != "255") return std::nullopt;
    pos += 3;
    if (last) {
        if (pos < text.size() && word_char(text[pos])) return std::nullopt;
        return pos;
    }
    pos = skip_space(text, pos);
    if (pos >= text.size() || text[pos] != ',') return std::nullopt;
    return pos + 1;
}

// A quoted attribute value of a tag: the attribute's lower-case name and
// where its value lies between the quotes.
struct TagAttribute {
    std::string_view name;
    std::size_t begin = 0;
    std::size_t end = 0;
};

// Walks the tags of a rich text once, calling fn(tag name, attributes) with
// lower-case names. A '<' and a letter open a tag; inside it a '>' between
// quotes is part of a value, and the first '>' outside them (or the text's
// end) closes it. Attributes are `name="value"` with a closing quote; a
// '<' inside a tag opens nothing. Every replacement the callers make stays
// inside one value and adds no quote, so a text reads as the same tags and
// attributes after it: a change made twice changes nothing the second time.
template <typename Fn>
void for_each_tag(std::string_view lower, Fn&& fn) {
    const auto letter = [](char c) { return c >= 'a' && c <= 'z'; };
    const auto name_char = [](char c) { return word_char(c) || c == '-'; };
    std::vector<TagAttribute> attributes;
    std::size_t at = 0;
    const std::size_t n = lower.size();
    while ((at = lower.find('<', at)) != std::string_view::npos) {
        std::size_t pos = at + 1;
        if (pos >= n || !letter(lower[pos])) {
            at = pos;
            continue;
        }
        const std::size_t name_begin = pos;
        while (pos < n && word_char(lower[pos])) ++pos;
        const std::string_view tag = lower.substr(name_begin, pos - name_begin);
        attributes.clear();
        while (pos < n && lower[pos] != '>') {
            if (lower[pos] == '"') {
                // A quoted text that follows no name: skipped whole.
                const std::size_t close = lower.find('"', pos + 1);
                pos = close == std::string_view::npos ? n : close + 1;
                continue;
            }
            if (!name_char(lower[pos])) {
                ++pos;
                continue;
            }
            const std::size_t attribute_begin = pos;
            while (pos < n && name_char(lower[pos])) ++pos;
            const std::string_view name = lower.substr(attribute_begin, pos - attribute_begin);
            if (pos + 1 < n && lower[pos] == '=' && lower[pos + 1] == '"') {
                const std::size_t close = lower.find('"', pos + 2);
                if (close == std::string_view::npos) {
                    pos = n;
                    break;
                }
                attributes.push_back(TagAttribute{name, pos + 2, close});
                pos = close + 1;
            }
        }
        fn(tag, std::span<const TagAttribute>(attributes));
        at = pos;
    }
}

// The font-tag scan over a text and its lower-case form: the value of the
// last `attribute` of each font tag handed to `replace`, which gives the
// text put in its place. With `lower_out`, the new text's lower-case form
// too, made of the pieces already lowered and the replacements, so that a
// later pass need not lower the whole text again.
template <typename Replace>
std::string scan_font_tags(std::string_view text, std::string_view lower, std::string_view attribute, Replace replace,
                           std::string* lower_out = nullptr) {
    std::string out;
    std::size_t copied = 0;
    for_each_tag(lower, [&](std::string_view tag, std::span<const TagAttribute> attributes) {
        if (tag != "font") return;
        const TagAttribute* last = nullptr;
        for (const TagAttribute& a : attributes)
            if (a.name == attribute) last = &a;
        if (last == nullptr) return;
        const std::string replacement = replace(text.substr(last->begin, last->end - last->begin));
        out.append(text.substr(copied, last->begin - copied));
        out.append(replacement);
        if (lower_out != nullptr) {
            lower_out->append(lower.substr(copied, last->begin - copied));
            const std::size_t from = lower_out->size();
            lower_out->append(replacement);
            for (std::size_t i = from; i < lower_out->size(); ++i) (*lower_out)[i] = ascii_lower((*lower_out)[i]);
        }
        copied = last->end;
    });
    out.append(text.substr(copied));
    if (lower_out != nullptr) lower_out->append(lower.substr(copied));
    return out;
}

// Pass 2 of a colour change, over a text and its lower-case form: in the
// style attribute of every tag, the last colour declaration replaced unless
// it is white.
std::string replace_style_colours(std::string_view text, std::string_view lower, std::string_view colour) {
    std::string out;
    std::size_t copied = 0;
    for_each_tag(lower, [&](std::string_view, std::span<const TagAttribute> attributes) {
        for (const TagAttribute& a : attributes) {
            if (a.name != "style") continue;
            const std::size_t end = a.end;
            std::optional<std::pair<std::size_t, std::size_t>> last;
            const std::string_view attribute = lower.substr(0, end);
            // The ';' found last ends every declaration that starts before it.
            std::size_t semicolon = 0;
            bool semicolon_known = false;
            for (std::size_t c = attribute.find("color", a.begin); c != std::string::npos;
                 c = attribute.find("color", c + 1)) {
                std::size_t p = skip_space(attribute, c + 5);
                if (p >= end || lower[p] != ':') continue;
                const std::size_t value_begin = skip_space(attribute, p + 1);
                if (!semicolon_known || (semicolon != std::string_view::npos && semicolon < value_begin)) {
                    semicolon = attribute.find(';', value_begin);
                    semicolon_known = true;
                }
                const std::size_t value_end = semicolon == std::string::npos ? end : semicolon;
                if (value_end > value_begin) last = std::pair{value_begin, value_end};
            }
            if (!last) continue;
            const std::string_view value = text.substr(last->first, last->second - last->first);
            if (is_white_color(trim_unicode_space(value))) continue;
            out.append(text.substr(copied, last->first - copied));
            out.append(colour);
            copied = last->second;
        }
    });
    out.append(text.substr(copied));
    return out;
}

std::optional<double> font_size_of(const Json& value) {
    if (value.is_number()) return value.get<double>();
    if (value.is_string()) return parse_number_text(value.get_ref<const std::string&>());
    return std::nullopt;
}

}  // namespace

std::vector<std::pair<std::string, Json>> collect_key_occurrences(const Json& document, std::string_view key) {
    std::vector<std::pair<std::string, Json>> out;
    collect(document, "", key, out);
    return out;
}

// Lowering changes only A-Z, which neither white space, digits nor commas
// are, so the components are read from the text as it stands.
bool is_white_color(std::string_view text) {
    if (ascii_istarts_with(text, "#fff") || ascii_istarts_with(text, "white")) return true;
    std::size_t pos = 0;
    if (ascii_istarts_with(text, "rgb(")) pos = 4;
    else if (ascii_istarts_with(text, "rgba(")) pos = 5;
    else return false;
    for (int i = 0; i < 3; ++i) {
        const auto next = white_component(text, pos, i == 2);
        if (!next) return false;
        pos = *next;
    }
    return true;
}

std::optional<std::string> quick_style_current_value(const Json& document, std::string_view key) {
    std::vector<std::pair<std::string, std::size_t>> counts;
    std::unordered_map<std::string, std::size_t> slot;  // text -> its entry in `counts`
    for (const auto& [path, value] : collect_key_occurrences(document, key)) {
        if (!value.is_string()) continue;
        const std::string& text = value.get_ref<const std::string&>();
        if (key == "fontColor" && is_white_color(text)) continue;
        const auto [it, fresh] = slot.try_emplace(text, counts.size());
        if (fresh) counts.emplace_back(text, 1);
        else ++counts[it->second].second;
    }
    if (counts.empty()) return std::nullopt;
    auto best = counts.begin();
    for (auto it = counts.begin(); it != counts.end(); ++it)
        if (it->second > best->second) best = it;
    return best->first;
}

std::vector<RichText> rich_text_entries(const Json& document) {
    std::vector<RichText> entries;
    for (auto& [path, value] : collect_key_occurrences(document, "text")) {
        if (!value.is_string()) continue;
        std::string& text = value.get_ref<std::string&>();
        std::string lower = ascii_lower(text);
        bool entry = false;
        for (std::size_t at = lower.find("<font"); at != std::string::npos && !entry; at = lower.find("<font", at + 5))
            entry = at + 5 >= lower.size() || !word_char(lower[at + 5]);
        for (std::size_t at = lower.find("style=\""); at != std::string::npos && !entry;
             at = lower.find("style=\"", at + 1)) {
            const std::size_t begin = at + 7;
            const std::size_t end = lower.find('"', begin);
            entry = std::string_view(lower).substr(begin, end == std::string::npos ? std::string::npos : end - begin)
                        .find("color") != std::string_view::npos;
        }
        // The collected values are copies: the text moves out of its own.
        if (entry) entries.push_back(RichText{std::move(path), std::move(text), std::move(lower)});
    }
    return entries;
}

std::vector<DocumentWrite> font_color_writes(const Json& document, std::string_view colour) {
    std::vector<DocumentWrite> writes;
    for (auto& [path, value] : recolor_style_entries(collect_key_occurrences(document, "fontColor"), colour))
        writes.push_back(DocumentWrite{std::move(path), std::move(value)});
    for (RichText& rich : rich_text_entries(document)) {
        std::string tagged_lower;
        const std::string tagged = scan_font_tags(
            rich.text, rich.lower, "color",
            [&](std::string_view value) { return is_white_color(value) ? std::string(value) : std::string(colour); },
            &tagged_lower);
        std::string().swap(rich.lower);  // not read again; freed before the style pass's text is made
        std::string styled = replace_style_colours(tagged, tagged_lower, colour);
        if (styled != rich.text) writes.push_back(DocumentWrite{rich.path, Json(std::move(styled))});
    }
    return writes;
}

std::vector<DocumentWrite> font_family_writes(const Json& document, std::string_view family) {
    std::vector<DocumentWrite> writes;
    for (auto& [path, value] : refamily_style_entries(collect_key_occurrences(document, "fontFamily"), family))
        writes.push_back(DocumentWrite{std::move(path), std::move(value)});
    for (const std::string_view member : {"title", "subtitle", "footnote"}) {
        if (!document.is_object()) break;
        const auto it = document.find(member);
        if (it == document.end() || !it->is_object()) continue;
        const auto own = it->find("fontFamily");
        if (own == it->end() || own->is_null())
            writes.push_back(DocumentWrite{std::string(member) + ".fontFamily", Json(family)});
    }
    std::string escaped;
    for (const char c : family) {
        if (c == '"') escaped += "&quot;";
        else escaped += c;
    }
    for (const RichText& rich : rich_text_entries(document)) {
        std::string rewritten = scan_font_tags(rich.text, rich.lower, "face", [&](std::string_view) { return escaped; });
        if (rewritten != rich.text) writes.push_back(DocumentWrite{rich.path, Json(std::move(rewritten))});
    }
    return writes;
}

std::vector<DocumentWrite> font_size_step_writes(const Json& document, std::int32_t step) {
    std::vector<DocumentWrite> writes;
    for (const auto& [path, value] : collect_key_occurrences(document, "fontSize")) {
        const std::optional<double> size = font_size_of(value);
        if (!size || !std::isfinite(*size) || *size < 6 || *size > 96) continue;
        const double stepped = std::floor((*size + step) * 2 + 0.5) / 2;
        const double next = std::fmin(96.0, std::fmax(6.0, stepped));
        if (next == *size) continue;
        const Json stored = next == std::floor(next) ? Json(std::int64_t(next)) : Json(next);
        writes.push_back(DocumentWrite{path, stored});
    }
    return writes;
}

bool font_size_step_possible(const Json& document, std::int32_t step) {
    return !font_size_step_writes(document, step).empty();
}

std::optional<EditCommand> quick_style_command(const Json& document, const std::vector<DocumentWrite>& writes) {
    std::optional<std::string_view> chart_type;
    if (document.is_object()) {
        const auto it = document.find("chartType");
        if (it != document.end() && it->is_string()) chart_type = it->get_ref<const std::string&>();
    }
    std::vector<std::pair<std::string, Json>> pairs;
    for (const DocumentWrite& write : writes) pairs.emplace_back(write.path, write.value);
    std::vector<EditCommand> children;
    for (auto& [path, value] : settings_passing_writes(std::move(pairs), chart_type))
        children.push_back(make_set_property_command(std::move(path), std::move(value)));
    if (children.empty()) return std::nullopt;
    return make_composite_command(std::move(children));
}

}  // namespace kg::addin
