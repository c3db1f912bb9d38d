// The style in effect of the chart's titles and axis titles, as their
// toolbar shows it: the markup of the text wins (a font element's face and
// color, a style attribute's font-family and color), then the text object's
// own members, then Arial and black.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "base/json.h"

namespace kg::addin::menu {

struct TitleTextStyle {
    Json font_family;  // always a text
    Json font_color;   // as found, or "rgb(r, g, b)" from a style's hex colour
    std::optional<Json> font_size;
    std::optional<Json> max_lines;
    friend bool operator==(const TitleTextStyle&, const TitleTextStyle&) = default;
};

// By the text's element id (its object's "id").
std::map<std::string, TitleTextStyle> title_text_styles(const Json& document);

// The value of name="..." in the markup, the name in any case and not the
// end of a longer name (bgcolor is no color); none when no such value is
// closed by a quote.
std::optional<std::string> markup_attribute(std::string_view markup, std::string_view name);
// The trimmed value of the first declaration `property: value` in the
// markup's style="..." attributes.
std::optional<std::string> style_property(std::string_view markup, std::string_view property);

}  // namespace kg::addin::menu
