/*
 * Works out the font and colour a title is shown with by reading the markup inside its text before
 * its JSON members. title_text_styles walks a fixed list of document paths, cuts the first font
 * tag out of the text and gives it to markup_attribute, while style_property searches the whole
 * text. Both finders return an empty optional when they find nothing, which is what lets the next
 * source in the chain take over. Nothing is kept between calls.
 */
#include "src-pptx-com-addin/ui-model/menu/title_text_styles.h"

#include <charconv>
#include <vector>

#include "base/ascii_text.h"
#include "src-pptx-com-addin/ui-model/chart_writes/per_item_writes.h"
#include "src-pptx-com-addin/ui-model/menu/element_lookup.h"
#include "src-pptx-com-addin/ui-model/overlay/view/overlay_helpers.h"

namespace kg::addin::menu {

namespace {

// A style's "#rgb" or "#rrggbb" colour as "rgb(r, g, b)"; anything else as written.
std::string style_colour(const std::string& c) {
    // Three digits are doubled one by one, then the six are split into bytes: "#0a8" becomes
    // "00aa88" and gives "rgb(0, 170, 136)".
    if (!c.starts_with('#')) return c;
    std::string hex = c.substr(1);
    if (c.size() == 4) hex = {c[1], c[1], c[2], c[2], c[3], c[3]};
    if (hex.size() != 6) return c;
    std::string_view digits = hex;
    // from_chars accepts no leading plus sign and stops quietly at the first character it cannot
    // read. Hence the sign is dropped here and the end pointer is compared below, so "#12345g"
    // comes back as written.
    if (digits.starts_with('+')) digits.remove_prefix(1);
    std::uint32_t n = 0;
    auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), n, 16);
    if (digits.empty() || ec != std::errc() || end != digits.data() + digits.size()) return c;
    return "rgb(" + std::to_string((n >> 16) % 256) + ", " + std::to_string((n >> 8) % 256) + ", " + std::to_string(n % 256) + ")";
}

}  // namespace

// Searches a lowered copy but cuts the value out of the original, so the value keeps its case.
// This works only while ascii_lower leaves byte positions unchanged.
std::optional<std::string> markup_attribute(std::string_view markup, std::string_view name) {
    const std::string needle = ascii_lower(name) + "=\"";
    const std::string lower = ascii_lower(markup);
    std::vector<std::size_t> matches;
    for (std::size_t at = lower.find(needle); at != std::string::npos; at = lower.find(needle, at + 1)) matches.push_back(at);
    const std::optional<std::size_t> at = find_attribute_assignment(matches, markup, needle.size());
    if (!at) return std::nullopt;
    const std::string_view rest = markup.substr(*at + needle.size());
    return std::string(rest.substr(0, rest.find('"')));
}

std::optional<std::string> style_property(std::string_view markup, std::string_view property) {
    constexpr std::string_view kStyle = "style=\"";
    for (std::size_t at = markup.find(kStyle); at != std::string_view::npos; at = markup.find(kStyle, at + 1)) {
        std::string_view declarations = markup.substr(at + kStyle.size());
        // Cutting at the next style attribute first keeps one without a closing quote from
        // swallowing the declarations of its successor.
        if (const auto next = declarations.find(kStyle); next != std::string_view::npos) declarations = declarations.substr(0, next);
        declarations = declarations.substr(0, declarations.find('"'));
        while (!declarations.empty()) {
            const auto semi = declarations.find(';');
            const std::string_view declaration = declarations.substr(0, semi);
            declarations = semi == std::string_view::npos ? std::string_view() : declarations.substr(semi + 1);
            if (std::optional<std::string> value = overlay::style_declaration_value(property, declaration)) return value;
        }
    }
    return std::nullopt;
}

std::map<std::string, TitleTextStyle> title_text_styles(const Json& document) {
    std::map<std::string, TitleTextStyle> out;
    for (std::string_view path : {"/title", "/subtitle", "/footnote", "/axes/left/axisTitle", "/axes/right/axisTitle",
                                  "/axes/bottom/axisTitle", "/axes/top/axisTitle"}) {
        const Json* object = json_at_pointer(document, path);
        if (!object) continue;
        const Json* id = json_member(object, "id");
        // The id is the key of the result, so an object without a text id is skipped. A missing
        // text merely counts as empty and still gets a style.
        if (!id || !id->is_string()) continue;
        const Json* stored = json_member(object, "text");
        const std::string text = stored && stored->is_string() ? stored->get<std::string>() : std::string();
        std::optional<std::string_view> tag;
        // Only the first font tag counts; without a closing bracket it runs to the end of the
        // text.
        if (const auto open = text.find("<font"); open != std::string::npos) {
            const std::string_view rest = std::string_view(text).substr(open);
            tag = rest.substr(0, rest.find('>'));
        }
        TitleTextStyle style;
        if (auto face = tag ? markup_attribute(*tag, "face") : std::nullopt) {
            style.font_family = *face;
        } else if (auto family = style_property(text, "font-family")) {
            // CSS quotes are not part of the family name: 'Open Sans' is stored as Open Sans.
            std::string bare;
            for (char c : *family)
                if (c != '"' && c != '\'') bare.push_back(c);
            style.font_family = bare;
        } else if (const Json* f = json_member(object, "fontFamily"); f && f->is_string()) {
            style.font_family = *f;
        } else {
            style.font_family = "Arial";
        }
        // A colour from the font tag is stored as written; only one from a style attribute passes
        // through style_colour.
        if (auto colour = tag ? markup_attribute(*tag, "color") : std::nullopt) {
            style.font_color = *colour;
        } else if (auto c = style_property(text, "color")) {
            style.font_color = style_colour(*c);
        } else if (const Json* f = json_member(object, "fontColor"); f && f->is_string()) {
            style.font_color = *f;
        } else {
            style.font_color = "#000000";
        }
        // Size and line limit have no default, so they stay unset when the object lacks them.
        if (const Json* size = json_member(object, "fontSize")) style.font_size = *size;
        if (const Json* lines = json_member(object, "maxLines")) style.max_lines = *lines;
        // Should two objects share an id, the later path in the list replaces the earlier one.
        out[id->get<std::string>()] = std::move(style);
    }
    return out;
}

}  // namespace kg::addin::menu
