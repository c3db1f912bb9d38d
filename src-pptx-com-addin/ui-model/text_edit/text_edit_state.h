// An in-place edit of one chart text, as values: how the text read back
// from the element's shape compares with the text the edit began with,
// whether the shape showed the element's text cut short or wrapped (the
// edit then begins from the full text), where a caret in the drawn text
// lies in the full text, and the prompt of a blank text.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace kg::addin {

// The typed text against the text the edit began with and, when a save
// or close stored the text during the edit, that text: unreadable (nothing
// read), unchanged (equal to both) or changed. `store_anyway` (the start
// text could not be read) turns unchanged into changed.
enum class EditedTextClass { unreadable, unchanged, changed };
EditedTextClass classify_edited_text(const std::optional<std::string>& typed, const std::optional<std::string>& start,
                                     const std::optional<std::string>& stored_before_close, bool store_anyway);

std::string_view edited_text_class_name(EditedTextClass c);

// Whether the shape shows the element's full text cut short (its text ends
// with "…" and its words differ from the full text's words) or wrapped
// (the same words, broken into lines differently). Words are split at
// white space and line breaks.
bool is_drawn_cut_or_wrapped(std::string_view drawn, std::string_view full);

// A caret at `drawn_caret` (UTF-16 units) of the drawn text carried over
// to the full text: after as many characters other than white space and
// line breaks as lie before it in the drawn text ("…" not counted), at the
// full text's end when it has fewer. UTF-16 units.
std::size_t map_caret_to_full_text(std::string_view drawn, std::string_view full, std::size_t drawn_caret);

// The prompt an empty chart text shows while it is edited: "Add a title",
// "Add a subtitle", "Add a footnote", "Add an axis title", else "Add text".
std::string text_placeholder_prompt(std::string_view target);

}  // namespace kg::addin
