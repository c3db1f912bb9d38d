// Quick styles: one font property (colour, family, size) changed across the
// whole chart at once. Every "fontColor", "fontFamily" and "fontSize"
// member of the document is found, the font tags and style attributes of
// rich texts are edited in place, white text stays white, and the writes
// that pass the settings check become one command. Reads only.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/json.h"
#include "src-pptx-com-addin/ui-model/commands/edit_command.h"

namespace kg::addin {

// Every member named `key` holding a boolean, number or text, depth first
// in key order, as (dotted path, value); "canvas", "rowData", "seriesData"
// and keys beginning with "_" are not entered.
std::vector<std::pair<std::string, Json>> collect_key_occurrences(const Json& document, std::string_view key);
// "#fff…", "white…" or rgb(a) with three components of 255.
bool is_white_color(std::string_view text);
// The text value of `key` met most often (the first met on a tie; white
// colours not counted for "fontColor"); none without one.
std::optional<std::string> quick_style_current_value(const Json& document, std::string_view key);
// A "text" member whose text holds a font tag or a style with a colour,
// with its text lowered once for every pass of a font edit over it.
struct RichText {
    std::string path;
    std::string text;
    std::string lower;
};
std::vector<RichText> rich_text_entries(const Json& document);

std::vector<DocumentWrite> font_color_writes(const Json& document, std::string_view colour);
std::vector<DocumentWrite> font_family_writes(const Json& document, std::string_view family);
// Sizes from 6 to 96 stepped and rounded to the nearest half point, kept
// within 6 to 96.
std::vector<DocumentWrite> font_size_step_writes(const Json& document, std::int32_t step);
bool font_size_step_possible(const Json& document, std::int32_t step);
// The writes that pass the settings check on the "ui" surface as one
// composite of set commands; none when none passes.
std::optional<EditCommand> quick_style_command(const Json& document, const std::vector<DocumentWrite>& writes);

}  // namespace kg::addin
