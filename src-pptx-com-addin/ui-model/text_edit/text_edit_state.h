// An in-place edit of one chart text, as values: the text being typed with
// its caret and selection, what the keys do to it (Enter commits, Escape
// cancels, Shift+Enter breaks the line), the request to end the edit (the
// first one counts), the style changes of the text toolbar, and how the
// typed text compares with the text the edit began with.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "src-pptx-com-addin/ui-model/keys/key_commands.h"
#include "src-pptx-com-addin/ui-model/text_edit/text_toolbar.h"

namespace kg::addin {

enum class TextEditEndKind { commit, cancel };

struct TextEditEndRequest {
    TextEditEndKind kind = TextEditEndKind::cancel;
    std::string reason;
    friend bool operator==(const TextEditEndRequest&, const TextEditEndRequest&) = default;
};

// The text typed so far. Positions count code points; the selection runs
// between `anchor` and `caret` (empty when they are equal).
class TextEditBuffer {
public:
    TextEditBuffer() = default;
    explicit TextEditBuffer(std::string_view utf8_text);  // the caret at the end

    std::string text() const;  // UTF-8
    std::size_t caret() const { return caret_; }
    std::size_t anchor() const { return anchor_; }
    std::size_t length() const { return text_.size(); }
    bool has_selection() const { return caret_ != anchor_; }

    // Replaces the selection by the typed text (control characters other
    // than line breaks are dropped; CR LF and CR become one LF).
    void type(std::string_view utf8_text);
    void select_all();
    // Puts the caret at `position` (clamped); with `extend` the anchor stays.
    void move_to(std::size_t position, bool extend);

    enum class KeyOutcome { not_handled, handled, commit, cancel };
    // Enter commits, Escape cancels, Shift+Enter breaks the line; Backspace,
    // Delete, Left, Right, Home, End (Shift extends, Ctrl on Left and Right
    // moves by word), Ctrl+A select all.
    KeyOutcome key(std::uint32_t key, KeyModifiers mods);

private:
    void erase_selection();
    std::size_t word_left(std::size_t from) const;
    std::size_t word_right(std::size_t from) const;

    std::u32string text_;
    std::size_t caret_ = 0, anchor_ = 0;
};

// The longest text an edit takes: typing beyond it is dropped.
inline constexpr std::size_t kMaxEditedTextLength = 100'000;

// Where the host's own editing stands: 0 waiting, 1 caret put in by hand,
// 2 editing.
enum class TextEditStart : std::uint8_t { waiting = 0, caret_by_hand = 1, editing = 2 };

// How one edit stands: the end request, once set, is not replaced; an
// end asked for without a kind is a commit once editing began, else a
// cancel.
struct TextEditProgress {
    std::string chart_ref, key;
    double started_ms = 0;
    TextEditStart start_state = TextEditStart::waiting;
    std::optional<TextEditEndRequest> end;

    // True when this request was taken (no earlier one).
    bool request_end(std::optional<TextEditEndKind> kind, std::string_view reason);
};

// The typed text against the text the edit began with and, when a save
// or close stored the text during the edit, that text: unreadable (nothing
// read), unchanged (equal to both) or changed. `store_anyway` (the start
// text could not be read) turns unchanged into changed.
enum class EditedTextClass { unreadable, unchanged, changed };
EditedTextClass classify_edited_text(const std::optional<std::string>& typed, const std::optional<std::string>& start,
                                     const std::optional<std::string>& stored_before_close, bool store_anyway);

std::string_view edited_text_class_name(EditedTextClass c);

// The prompt an empty chart text shows while it is edited: "Add a title",
// "Add a subtitle", "Add a footnote", "Add an axis title", else "Add text".
std::string text_placeholder_prompt(std::string_view target);

}  // namespace kg::addin
