// An in-place edit of one chart text, as values: how the text read back
// from the element's shape compares with the text the edit began with, and
// the prompt of a blank text.
#pragma once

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

// The prompt an empty chart text shows while it is edited: "Add a title",
// "Add a subtitle", "Add a footnote", "Add an axis title", else "Add text".
std::string text_placeholder_prompt(std::string_view target);

}  // namespace kg::addin
