/*
 * Maps between the text names used by the drawing and by the text editor, and changes those texts
 * in the chart's JSON document. An element id leads to its object through the engine's lookup, and
 * style edits are then written as plain keys of that object. A new font colour also runs the
 * stored markup through strip_inline_colors. Failures come back as "invalid_property" results, and
 * style edits are checked as a whole before the document is touched.
 */
#include "src-pptx-com-addin/src/native/text_edits.h"

#include <charconv>
#include <utility>

#include "base/ascii_text.h"
#include "base/hex_colour.h"
#include "src-pptx-com-addin/engine/markup/text_targets.h"

namespace kg::addin {

namespace {

constexpr std::string_view kAxisTitle = "axisTitle-";
constexpr std::string_view kTextBox = "textBox-";

bool shown(const Json& object) {
    if (!object.is_object()) return false;
    auto visible = object.find("visible");
    // A missing or non-boolean "visible" counts as shown; only an explicit false hides the text.
    return visible == object.end() || !visible->is_boolean() || visible->get<bool>();
}

bool is_hex_colour(const Json& v) {
    if (!v.is_string()) return false;
    return kg::hash_rrggbb_value(v.get_ref<const std::string&>()).has_value();
}

// The message for a value the key does not take; empty when it takes it.
std::string style_value_problem(const TextStyleEdit& e) {
    // The type is tested first, so a number or null is refused before any comparison with the two
    // words.
    auto one_of = [&](std::string_view a, std::string_view b) {
        return e.value.is_string() && (e.value == a || e.value == b);
    };
    if (e.key == "fontFamily") return e.value.is_string() && !e.value.get_ref<const std::string&>().empty() ? "" : "fontFamily takes a font name";
    if (e.key == "fontSize") return e.value.is_number() && e.value.get<double>() > 0 ? "" : "fontSize takes a number above 0";
    if (e.key == "fontWeight") return one_of("bold", "normal") ? "" : "fontWeight takes \"bold\" or \"normal\"";
    if (e.key == "fontStyle") return one_of("italic", "normal") ? "" : "fontStyle takes \"italic\" or \"normal\"";
    if (e.key == "textDecoration") return one_of("underline", "none") ? "" : "textDecoration takes \"underline\" or \"none\"";
    if (e.key == "fontColor") return is_hex_colour(e.value) ? "" : "fontColor takes a colour such as #1F4E79";
    // Refusing unknown keys matters because the key is later written into the object exactly as
    // given.
    return e.key + " is not a text style";
}

}  // namespace

std::vector<std::string> list_chart_text_elements(const Json& document) {
    std::vector<std::string> out = {"title", "subtitle", "footnote", "axisTitle-left", "axisTitle-right", "axisTitle-bottom",
                                    "axisTitle-top"};
    if (!document.is_object()) return out;
    // Entries without a text id are skipped, so a text box's place in this list need not match its
    // index in "multilines".
    if (auto items = document.find("multilines"); items != document.end() && items->is_array())
        for (const Json& item : *items)
            if (item.is_object())
                if (auto id = item.find("id"); id != item.end() && id->is_string())
                    out.push_back(std::string(kTextBox) + id->get<std::string>());
    return out;
}

std::vector<std::string> shown_chart_text_elements(const Json& document) {
    std::vector<std::string> out;
    // The list is a temporary that lives until the loop ends, so its strings can be moved out.
    for (std::string& id : list_chart_text_elements(document)) {
        const Json* object = text_element_object(document, id);
        if (object && shown(*object)) out.push_back(std::move(id));
    }
    return out;
}

const Json* text_element_object(const Json& document, std::string_view element_id) {
    return chart::text_target_object_for_id(document, element_id);
}

Json* text_element_object(Json& document, std::string_view element_id) {
    return chart::text_target_object_for_id(document, element_id);
}

std::optional<std::string> element_id_of_text_target(const Json& document, std::string_view target) {
    if (target == "title" || target == "subtitle" || target == "footnote") return std::string(target);
    constexpr std::string_view axes = "axes.", axis_title = ".axisTitle", lines = "multilines.", text = ".text";
    // The size test demands a side between the two parts. In "axes.axisTitle" they share a dot,
    // and the length below would wrap to 14 - 5 - 10. For "axes.left.axisTitle" it is 19 - 5 - 10
    // = 4, giving "axisTitle-left".
    if (target.starts_with(axes) && target.ends_with(axis_title) && target.size() > axes.size() + axis_title.size())
        return std::string(kAxisTitle) +
               std::string(target.substr(axes.size(), target.size() - axes.size() - axis_title.size()));
    if (target.starts_with(lines) && target.ends_with(text) && target.size() > lines.size() + text.size()) {
        const std::string_view digits = target.substr(lines.size(), target.size() - lines.size() - text.size());
        std::size_t i = 0;
        auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), i);
        // from_chars stops at the first non-digit, so the end must be checked too: "2x" parses as
        // 2 but is refused here. An index too large for size_t sets ec.
        if (ec != std::errc{} || end != digits.data() + digits.size()) return std::nullopt;
        auto items = document.find("multilines");
        if (items == document.end() || !items->is_array() || i >= items->size()) return std::nullopt;
        const Json& item = (*items)[i];
        if (!item.is_object()) return std::nullopt;
        auto id = item.find("id");
        if (id == item.end() || !id->is_string()) return std::nullopt;
        // The target counts by position but the element id uses the entry's own id:
        // "multilines.0.text" with id "a7" gives "textBox-a7".
        return std::string(kTextBox) + id->get<std::string>();
    }
    return std::nullopt;
}

OpResult<void> apply_text_style_edits(Json& document, std::string_view element_id,
                                      const std::vector<TextStyleEdit>& edits) {
    // Tested before the lookup, so an empty list succeeds even for an element that has no object.
    if (edits.empty()) return {};
    Json* object = text_element_object(document, element_id);
    if (!object) return op_error_new("invalid_property", "no text object for '" + std::string(element_id) + "'");
    // A separate pass ahead of the writes: if the third edit is bad, the first two have not been
    // applied either.
    for (const TextStyleEdit& e : edits)
        if (std::string problem = style_value_problem(e); !problem.empty()) return op_error_new("invalid_property", problem);
    for (const TextStyleEdit& e : edits) {
        (*object)[e.key] = e.value;
        // A colour written inline in the markup would hide the new one.
        if (e.key == "fontColor" && object->contains("text") && (*object)["text"].is_string())
            (*object)["text"] = strip_inline_colors((*object)["text"].get<std::string>());
    }
    return {};
}

OpResult<void> write_editable_text(Json& document, std::string_view element_id, std::string_view text) {
    // The chart:: prefix is needed, since the bare name is this function.
    if (auto problem = chart::write_editable_text(document, element_id, text)) return op_error_new("invalid_property", *problem);
    return {};
}

std::string style_edits_text(const std::vector<TextStyleEdit>& edits) {
    Json list = Json::array();
    for (const TextStyleEdit& e : edits) list.push_back(e.key + "=" + e.value.dump());
    return list.dump();
}

namespace {

// The first "color" in any ASCII case at or after `from`.
std::size_t find_color_word(std::string_view text, std::size_t from) {
    constexpr std::string_view kWord = "color";
    // Written as a sum because text.size() - 5 would wrap for texts shorter than the word.
    for (std::size_t i = from; i + kWord.size() <= text.size(); ++i)
        if (ascii_istarts_with(text.substr(i), kWord)) return i;
    return std::string_view::npos;
}

}  // namespace

// Each turn handles one "color" and cuts the consumed part off `rest`, so the loop ends. For <font
// color="red">Hi, `before` is "<font " and the removed part runs to the closing quote; "<font"
// goes to `out` and ">Hi" remains, giving <font>Hi.
std::string strip_inline_colors(std::string_view markup) {
    std::string out;
    std::string_view rest = markup;
    // Whether the text so far ends inside a tag: the last of "<" and ">" is "<".
    auto inside_tag = [](std::string_view done, std::string_view before) {
        const std::size_t a = before.find_last_of("<>");
        if (a != std::string_view::npos) return before[a] == '<';
        // The tag's "<" may already have moved to `out` in an earlier turn, as with a second
        // colour in the same tag.
        const std::size_t b = done.find_last_of("<>");
        return b != std::string_view::npos && done[b] == '<';
    };
    while (true) {
        const std::size_t at = find_color_word(rest, 0);
        if (at == std::string_view::npos) {
            out.append(rest);
            return out;
        }
        const std::string_view before = rest.substr(0, at);
        std::size_t after = at + 5;
        // Kept apart from `after`: spaces are only looked past here, and stay in `rest` if the
        // word is kept.
        std::size_t look = after;
        while (look < rest.size() && is_ascii_space(rest[look])) ++look;
        std::optional<std::size_t> removed_end;  // end of the removed part in `rest`
        if (inside_tag(out, before) && look < rest.size()) {
            if (rest[look] == ':') {
                const std::size_t stop = rest.find_first_of(";\"'", look + 1);
                // The ";" goes with its declaration, but a quote stays because it closes the style
                // attribute.
                removed_end = stop == std::string_view::npos ? rest.size() : (rest[stop] == ';' ? stop + 1 : stop);
            } else if (rest[look] == '=') {
                std::size_t v = look + 1;
                while (v < rest.size() && is_ascii_space(rest[v])) ++v;
                if (v < rest.size() && (rest[v] == '"' || rest[v] == '\'')) {
                    // Searches for the same kind of quote that opened the value. Without a closing
                    // one nothing is removed and the word is kept.
                    const std::size_t close = rest.find(rest[v], v + 1);
                    if (close != std::string_view::npos) removed_end = close + 1;
                } else {
                    // The space or ">" that ends an unquoted value is left in place, so the tag
                    // still closes.
                    const std::size_t stop = rest.find_first_of(" >", v);
                    removed_end = stop == std::string_view::npos ? rest.size() : stop;
                }
            }
        }
        // Copies through the end of the word, so the next search starts behind it and cannot find
        // it again.
        if (!removed_end) {
            out.append(rest.substr(0, after));
            rest.remove_prefix(after);
            continue;
        }
        std::string_view kept = before;
        while (!kept.empty() && kept.back() == ' ') kept.remove_suffix(1);
        out.append(kept);
        rest.remove_prefix(*removed_end);
    }
}

}  // namespace kg::addin
