// The chart texts a user edits in place, named by the element ids of their
// drawn text: "title", "subtitle", "footnote", "axisTitle-<side>" (top,
// left, right or bottom) and "textBox-<id>" (an entry of `multilines`).
// Finding a text's holder in the document, reading its stored markup, and
// writing a typed plain text back as markup (line breaks as "<br>", the
// three markup characters escaped, the old text's wrapping tags kept);
// a blank text hides the title or removes the text box instead.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "base/json.h"

namespace kg::chart {

struct TextTarget {
    enum class Kind : std::uint8_t { TopLevel, AxisTitle, TextBox };
    Kind kind = Kind::TopLevel;
    std::string name;  // "title" / "subtitle" / "footnote", the side, or the text box id
    friend bool operator==(const TextTarget&, const TextTarget&) = default;
};

// The strict grammar above; none for anything else ("textBox-" alone, an
// axis title of another side).
std::optional<TextTarget> parse_text_target_id(std::string_view id);
// The looser test on drawing ids: the three top-level ids, any id of at
// least 10 characters beginning "axisTitle-", any beginning "textBox-".
bool is_editable_text_id(std::string_view id);
// An editable id that is no text box.
bool is_editable_title_id(std::string_view id);

// The JSON object that holds the target's `text`; none when missing or not
// an object (a text box: the first `multilines` entry with that id).
Json* text_target_object(Json& document, const TextTarget& target);
// The same from an element id; none when the id is no target.
Json* text_target_object_for_id(Json& document, std::string_view id);
const Json* text_target_object_for_id(const Json& document, std::string_view id);
// Removes, in place, every object of the array whose `id` is a string equal
// to id, keeping the order of the rest (a text box's entries in
// `multilines`); anything but an array is left as it is.
void remove_text_box_entries(Json& array, std::string_view id);
// The target's stored markup (an empty string is a text); none for no
// target or no string `text`.
std::optional<std::string> editable_text_value(const Json& document, std::string_view id);

// A typed text as markup, re-wrapped in the old markup's tags when the old
// text is wholly wrapped (as many closing as opening tags, no tag between).
std::string plain_text_to_chart_markup(std::string_view text, std::string_view old_markup);
// The markup's lines joined by "\r", the form a slide text shape holds.
std::string chart_markup_to_edit_text(std::string_view markup);
// Every character Unicode white space (true for the empty text).
bool is_whitespace_only(std::string_view text);

// A slide shape's text against the stored markup of its chart text. The
// shape's words (runs of characters that are not Unicode white space) are
// the markup's edit text's words, in order.
bool same_words(std::string_view shape_text, std::string_view stored_markup);
// The shape shows a cut copy of the stored text, never the user's change:
// it ends with "…" (trailing white space aside) and its words differ.
bool shows_cut_text(std::string_view shape_text, std::string_view stored_markup);
// The shape's text ends with "…" (trailing white space aside) and the
// stored text begins with the words before it, the last of them possibly
// cut short: the way a drawing cuts a text that does not fit. A text that
// ends in "…" but changes or adds words is not such a cut.
bool cuts_stored_text(std::string_view shape_text, std::string_view stored_markup);

// Writes the typed text; the error text when nothing was written: "<id> is
// not text that can be edited", "the chart document has no <id>", "the
// chart has no text box <text box id>". The document changes only on
// success.
std::optional<std::string> write_editable_text(Json& document, std::string_view id, std::string_view text);

}  // namespace kg::chart
