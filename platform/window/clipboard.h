// The clipboard's text, as the system keeps it for every program: one
// process-wide slot of CF_UNICODETEXT. Putting text is OpenClipboard (no
// owner), EmptyClipboard, SetClipboardData with a movable block of UTF-16
// text, CloseClipboard; a test can play another program that holds the
// clipboard open, or a block that cannot be locked.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace kg::platform::window {

// None when the text is on the clipboard; else what failed, as the calls
// report it: "the clipboard is open in another program" or "out of memory"
// (the block could not be locked).
std::optional<std::string> PutClipboardText(std::u16string_view text);
// The clipboard's text; none when it holds none.
std::optional<std::u16string> ClipboardText();

// Tests: the failure the next puts meet (none: they succeed), and an empty
// clipboard.
enum class ClipboardFault { none, held_open, no_memory };
void SetClipboardFault(ClipboardFault fault);
void ClearClipboard();

}  // namespace kg::platform::window
