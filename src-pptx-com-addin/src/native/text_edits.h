// Chart texts in the document: which elements carry editable text, the
// document object of each, style edits on it and new texts for it.
//
// Element ids are the drawing's ("title", "subtitle", "footnote",
// "axisTitle-<side>", "textBox-<id>"); targets are the text editor's names
// ("title", "subtitle", "footnote", "axes.<side>.axisTitle",
// "multilines.<i>.text").
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/json.h"
#include "src-pptx-com-addin/src/native/op_error.h"

namespace kg::addin {

// One style edit of a text: "fontFamily" (text), "fontSize" (number above
// 0), "fontWeight" ("bold" or "normal"), "fontStyle" ("italic" or
// "normal"), "textDecoration" ("underline" or "none"), "fontColor"
// ("#RRGGBB").
struct TextStyleEdit {
    std::string key;
    Json value;
    friend bool operator==(const TextStyleEdit&, const TextStyleEdit&) = default;
};

// The text elements a chart document can carry, whether it shows them or
// not: "title", "subtitle", "footnote", "axisTitle-left", "axisTitle-right",
// "axisTitle-bottom", "axisTitle-top", then "textBox-<id>" for each entry of
// "multilines" with a text id, in array order.
std::vector<std::string> list_chart_text_elements(const Json& document);

// Those of list_chart_text_elements that the document shows: the element
// has its object and that object's "visible" is not false.
std::vector<std::string> shown_chart_text_elements(const Json& document);

// The element's object in the document (the holder of the chart text
// target the id names), or null when it has none.
Json* text_element_object(Json& document, std::string_view element_id);
const Json* text_element_object(const Json& document, std::string_view element_id);

// The element id a text target names, or nothing for an unknown target.
std::optional<std::string> element_id_of_text_target(const Json& document, std::string_view target);

// The stored markup of a text without its inline colour settings, so that a
// colour set on the text's object shows: inside tags, "color: …" up to the
// next ";" or quote (the ";" with it) and color="…" / color=… are removed
// (the spaces before them too); the letters are matched in any case and
// anywhere, so background-color and border-color go the same way. The
// word outside a tag stays.
std::string strip_inline_colors(std::string_view markup);

// Applies the edits in order to the element's object; the first bad edit
// gives "invalid_property" and leaves the document as it was.
OpResult<void> apply_text_style_edits(Json& document, std::string_view element_id,
                                      const std::vector<TextStyleEdit>& edits);

// Writes a typed text into the element's "text" as chart markup
// (`chart::write_editable_text`: line breaks as <br>, markup characters
// escaped, the old text's wrapping tags kept; a blank text hides the title
// or removes the text box); its error as "invalid_property".
OpResult<void> write_editable_text(Json& document, std::string_view element_id, std::string_view text);

// The style edits as the log shows them: ["fontWeight=\"bold\"", …].
std::string style_edits_text(const std::vector<TextStyleEdit>& edits);

}  // namespace kg::addin
