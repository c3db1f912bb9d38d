// Checks before a chart change, and the undo entry that wraps it.
//
// Order in an edit: check_series_data_shape (when the edit brings series
// data), wait_for_text_edit_end, resolve_chart_ref, check_stored_format,
// check_presentation_editable, then the change, with start_undo_entry right
// before the first write into the slide. No check changes the presentation.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/json.h"
#include "platform/com/variant.h"
#include "src-pptx-com-addin/src/native/native_tags.h"

namespace kg::addin {

// Format 1 passes; an empty marker is "not_found"; a newer format is
// "newer_version" (logged at WARN); anything else "unreadable_chart".
OpResult<bool> check_stored_format(const NativeTags& tags, std::string_view chart_id);

// No slide show running, the presentation neither read-only (-1) nor final.
OpResult<bool> check_presentation_editable(IDispatch* application, IDispatch* presentation);

// What chart changes ask of the overlay's text editing and the message
// loop: the text-edit wait, the redraws it puts off, a chart's notice.
struct TextEditWatch {
    // Whether this thread's in-place text edit is open on the chart_ref.
    std::function<bool(std::string_view chart_ref)> text_edit_open;
    // Notes a chart rewritten while its text is edited: its shapes wait
    // for the edit's end, which draws it.
    std::function<void(std::string_view chart_ref)> chart_changed;
    // Whether the overlay's per-thread state is held by the caller right now.
    std::function<bool()> overlay_state_in_use;
    // The text target ids of the chart_ref whose in-place edits this thread
    // stored lately, oldest first: the user types there, and typing done
    // straight into their slide shapes is taken into the chart.
    std::function<std::vector<std::string>(std::string_view chart_ref)> stored_edit_targets;
    // Waits up to 50 ms for input and handles it; false on a quit message.
    std::function<bool()> pump_messages_once;
    // Shows the message on the chart for 6 seconds, as the text edit's own
    // notices are shown (one at a time: it replaces an earlier one).
    std::function<void(std::string_view chart_ref, std::string_view message)> show_chart_notice;
};
inline constexpr double kTextEditWaitMs = 60000.0;

// This thread's watch, installed by the overlay when it starts; empty (no
// text edit is ever open) until then.
TextEditWatch& text_edit_watch_tls();

// Puts off the redraw of a chart whose text this thread edits, through the
// watch's chart_changed (nothing without one). The shapes of a chart being
// edited stay as the user types; its new document already sits in its tag.
void defer_redraw_until_text_edit_ends(std::string_view chart_ref);

// Tells the user something of a chart on the chart itself, through the
// watch (the command line and tests without an overlay only log it).
void show_chart_notice(std::string_view chart_ref, std::string_view message);

// Waits (up to 60 s, pumping messages) while the chart's text is edited.
OpResult<bool> wait_for_text_edit_end(std::string_view chart_ref, const TextEditWatch& watch);

// A seriesData value must be a non-empty list of rows, each a list; a
// missing value is passed as nullptr.
OpResult<bool> check_series_data_shape(const Json* value);

// Per thread: the undo entries this add-in started (attempts count too).
std::uint64_t& undo_entry_count_tls();
// Counts, then calls Application.StartNewUndoEntry.
ComResult<bool> start_undo_entry(IDispatch* application);

// The value as a Boolean; none when it does not convert. Clears the value.
std::optional<bool> variant_is_true(platform::com::Variant value);

// A tag text quoted for a message: in double quotes, with \" \\ \0 \t \r \n
// escapes and other unprintable characters as \u{hex}.
std::string quote_tag_text(std::string_view text);

}  // namespace kg::addin
