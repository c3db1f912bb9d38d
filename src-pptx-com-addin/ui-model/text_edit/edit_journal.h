// What the in-place edit of a chart text keeps between its steps on the
// overlay's thread (the chart being edited, charts rewritten meanwhile, one
// short-lived notice, the texts stored lately, the journal of outcomes) and
// the text comparisons it decides with: whether a slide shape shows a cut
// copy of the stored text, whether it needs the full text back, where the
// caret goes then. All state is per thread.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/json.h"

namespace kg::addin {

class SlideActions;

// A text with one line-break encoding: CR LF, then LF and vertical tab,
// become CR; trailing CRs are dropped. Texts are compared after this.
std::string normalize_line_breaks(std::string_view text);

// What a click that starts an in-place text edit hands on: its kind (always
// 2, a text edit), owned copies of both texts, a value passed through
// untouched and a flag word that starts clear.
struct TextEditStartRecord {
    std::uint64_t kind = 2;
    std::string first;
    std::string second;
    std::uint64_t value = 0;
    std::uint64_t flags = 0;
    friend bool operator==(const TextEditStartRecord&, const TextEditStartRecord&) = default;
};
TextEditStartRecord text_edit_start_record(std::string_view first, std::string_view second, std::uint64_t value);

// The edit in progress (none: no edit), and whether a chart is the one
// being edited: never while `storing` (the add-in writes the edit itself).
void set_editing_chart(std::optional<std::string> chart_ref);
bool is_editing_chart(std::string_view chart_ref, bool storing);

// Charts rewritten while an edit ran, each once, in order.
void note_chart_changed(std::string_view chart_ref);
// Whether the chart was noted (the mark is taken away).
bool take_chart_changed(std::string_view chart_ref);

// One notice at a time, for 6 seconds from `now_ms` (a monotonic clock).
void show_notice(std::string_view chart_ref, std::string_view message, double now_ms);
inline constexpr std::string_view kTextPutBackNotice = "The text could not be saved in the chart; it was put back";
// A text the chart's stored document could not hold (its size bound): the
// stored text is put back in the chart, what was typed kept on the
// clipboard (the second notice when the clipboard refused it).
inline constexpr std::string_view kTextTooLargeClipboardNotice =
    "The text would make the chart larger than 1 MiB; it was put back and what you typed is on the clipboard";
inline constexpr std::string_view kTextTooLargeNotice =
    "The text would make the chart larger than 1 MiB; it was put back";
void show_text_put_back_notice(std::string_view chart_ref, double now_ms);
// What the user is told of a running edit's text that a save or close
// could not store in the chart: too large for it, refused otherwise, or
// not even read back; and whether what was typed is on the clipboard.
std::string text_checkpoint_notice(bool closing, bool too_large, bool read, bool on_clipboard);
// Asked after that notice before a close the add-in can refuse: Yes
// closes, No keeps the presentation open and the edit running.
inline constexpr std::string_view kCloseWithoutTextQuestion =
    ".\n\nClose the presentation anyway? Choose No to go back to the text.";
// The live notice's message for the chart; an expired notice is dropped.
std::optional<std::string> notice_for(std::string_view chart_ref, double now_ms);
// When the notice held now ends (none without one).
std::optional<double> notice_deadline_ms();
// The notice of a chart that took a new reference moves to that reference.
void rename_notice_chart(std::string_view old_ref, std::string_view new_ref);

// The last eight (chart, text target) pairs stored, oldest first; a pair
// stored again moves to the newest place.
void remember_stored_edit(std::string_view chart_ref, std::string_view target);
std::vector<std::string> stored_edit_targets(std::string_view chart_ref);

// The journal of ended edits: the count and the last outcome
// {"outcome", "chart_ref", "key"} (null before the first).
void record_edit_outcome(std::string_view outcome, std::string_view chart_ref, std::string_view target);
Json edit_journal_snapshot();

// Puts the stored text of a chart text back into its slide shape: the
// target's stored markup read from the chart's document, written to the
// shape as its edit text in a new undo entry. False when the document
// cannot be read, the target has no text, or the host did not set it.
bool put_back_stored_text(SlideActions& host, const std::string& chart_ref, std::string_view target);

// Forgets everything this thread kept (the overlay went away; tests).
void reset_edit_journal();

// The shape needs the stored text written back: a cut copy
// (chart::shows_cut_text), or the same words with other line breaks; not
// when the user changed the words.
bool shape_needs_full_text(std::string_view shape_text, std::string_view stored_markup);
// A caret in the shape's text (UTF-16 units) at the matching place of the
// stored text's edit text (UTF-16 units).
std::size_t map_caret_to_stored(std::string_view shape_text, std::string_view stored_markup, std::size_t caret);

}  // namespace kg::addin
