// In-place editing of a chart text on the overlay: a double-click (or F2,
// or Enter) on a title, subtitle, footnote, axis title or free text box of
// the shown chart begins it, and the user types into the element's own
// shape with the host's own text editing (its caret, selection and keys).
// The add-in prepares the shape, watches the edit every 100 ms (the shape
// grows and keeps its anchor, a free text box is laid out with the chart,
// the overlay follows the shape's box and look) and, when the edit ends,
// reads the typed text back and stores it in the chart document as one
// undoable change. Keys are the host's own while the edit runs (Enter
// makes a new paragraph; Escape leaves the text, its shape selected);
// leaving the text, by Escape or by a press elsewhere, stores it. The text
// toolbar's commands change the edited text's style on the shape at once
// and are stored with the text.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>

#include "base/json.h"
#include "src-pptx-com-addin/com/dispatch_call.h"
#include "src-pptx-com-addin/src/overlay/overlay_state.h"
#include "src-pptx-com-addin/src/overlay/selection_follower.h"
#include "src-pptx-com-addin/ui-model/keys/key_commands.h"
#include "src-pptx-com-addin/ui-model/overlay/paint_list/text_edit_layer.h"
#include "src-pptx-com-addin/ui-model/text_edit/text_edit_state.h"

namespace kg::addin {

inline constexpr std::uint32_t kOverlayTextToolbar = platform::window::WM_APP + 40;
// The begin step of an edit begun by a double-click, and the caret put at
// a character position (wParam) of the edited text.
inline constexpr std::uint32_t kOverlayTextEditBegin = platform::window::WM_APP + 11;
inline constexpr std::uint32_t kOverlayTextEditCaret = platform::window::WM_APP + 15;
// The 100 ms watch of the edited shape while an edit runs.
inline constexpr std::uintptr_t kTextEditTimer = 6;

// The element's own shape in the chart group (its KGNATIVEEL tag is the
// element id); none when the chart or the shape is not found. Given a
// presentation, the chart is looked for there only.
std::optional<ComPtr<IDispatch>> element_text_shape(IDispatch* application, std::string_view chart_ref,
                                                    std::string_view key, IDispatch* presentation = nullptr);
// The host's line breaks inside a text range are CR.
std::string host_line_breaks(std::string_view text);
std::optional<std::string> read_shape_text(IDispatch* shape);
// The caret position (UTF-16 units from 0) under a slide point in the
// shape's text as the host lays it out: the pressed line is the first whose
// bottom lies below the point (else the last), and within it the caret
// goes before the first character whose middle lies right of the point,
// else after its last character (its break not counted). None when the
// shape is turned at all or a call of the lookup fails.
std::optional<std::size_t> text_position_under(IDispatch* shape, double x_pt, double y_pt);
// Sets the shape's text (LF line breaks become the host's CR).
bool write_shape_text(IDispatch* shape, std::string_view text);

// The element's text as the host shows it (its paragraph and line breaks
// as LF); none when the chart, the shape or the text cannot be read.
std::optional<std::string> read_element_text(IDispatch* application, std::string_view chart_ref, std::string_view key,
                                             IDispatch* presentation = nullptr);

// Begins an edit of `element` of the shown chart; false (nothing begins)
// when the element carries no editable text or an edit runs already.
// Begun by a double-click at `press_px` (screen pixels), the begin step
// selects the element's shape in the host and hands the slide pane a plain
// press there, so that the host's editing starts with the caret under it
// (when the host does not take it, the caret goes in by hand); begun by a
// key, the begin step selects the whole text. +11 follows.
bool begin_overlay_text_edit(OverlayState& s, const std::string& element,
                             std::optional<platform::window::Point> press_px = std::nullopt);
// +11: the begin step (re-posted while the overlay state is busy): the
// start text, the shape, the full text of a text drawn cut short, growing.
void run_text_edit_begin_step();
// +15: the host's caret at a character position (UTF-16 units) of the
// edited text.
void put_text_edit_caret(std::size_t position);
bool overlay_text_edit_running();
// The chart_ref of the running edit; none without one.
std::optional<std::string> overlay_text_edit_chart();

// Whether the keyboard hook passes every key on: an edit runs and no end
// was asked for it (the host's own editing takes them all, Enter and
// Escape too).
bool overlay_text_edit_passes_keys();
// The caret of the running edit moves (a caret key, a press in the text):
// the typing before it was an undo entry of the host's.
void note_text_edit_caret_move();
// A key pressed while the edit passes keys on, before the host's editing
// takes it: a caret key (Ctrl+A too) as above; the host's Undo key
// (`host_undo`: Ctrl+Z, Alt+Backspace) inside the text is noted for the
// end's walk back through the host's entries (the entries it takes back
// are the edit's no longer).
void note_text_edit_key(std::uint32_t vk, bool ctrl, bool host_undo);

// Whether a press at a slide point lands on the edited text: inside its
// box (the shape's as the watch last saw it, else the element's) widened
// by 2 points on every side. False without an edit of the shown chart.
bool press_inside_overlay_text_edit(const OverlayState& state, double x_pt, double y_pt);
// A press that reaches a host window while an edit may run, against the
// edited text: no edit (none runs, or the press is off the slide pane),
// outside the text (no edit state yet, or beyond its box widened by 2
// points) or inside it.
enum class PressAgainstTextEdit { outside, inside, no_edit };
PressAgainstTextEdit classify_press_against_text_edit(platform::window::Hwnd window, platform::window::Point p);
// A host-window press outside the edited text: the edit is asked to end
// ("a press outside the text"); true when a left press lands on the edited
// chart and is kept, to reach the chart as drawn once the edit has ended. A
// right press is never kept: it goes on at once as with no edit (its
// release opens a menu after the end has run).
bool end_text_edit_for_host_press(platform::window::Hwnd window, platform::window::Point p, bool right);
// A press on the edited text goes on to the host's slide pane (its caret
// goes there); in the slack about the text's box it only keeps the edit.
void hand_press_to_host(const OverlayState& s, platform::window::Point p);

// Asks the running edit to end (the first request counts; End::none: a
// commit once the host edits the text, else a cancel) and posts the end
// message; nothing without an edit.
void request_overlay_text_edit_end(TextEditRecord::End kind, std::string_view reason);
// The end message: stores or cancels the edit, records the outcome, draws
// the chart again where the slide no longer matches its document, and
// syncs the overlay.
void end_overlay_text_edit();

// The overlay is going away (its window closed, the add-in unloaded, the
// user signed out): a running edit ends now as the end message ends it,
// asked to end "the overlay went away" (stored once the host edits the
// text, else cancelled; an end asked for before keeps its kind), and its
// mark is taken off the chart; the overlay does not follow the chart after
// it. Nothing without an edit; while the overlay's state is held the end is
// posted as the end message does.
void end_overlay_text_edit_before_teardown();

// The watch's tick: the host's selection followed (editing began, the text
// was left), the caret put in by hand when the host ignored the press, the
// typing followed; the end when one was asked for.
void text_edit_tick();

// The format bar over the running edit: the (kind, value) of its button
// under a screen point, whether its panel holds the point, and a press
// there (true when the bar took it; a button posts its command).
std::optional<std::pair<std::uint32_t, std::uint32_t>> text_format_bar_at(platform::window::Point p);
bool text_format_bar_holds(platform::window::Point p);
bool press_text_format_bar(platform::window::Point p);
// A press on one of the bar's buttons (the mouse hook's, off the overlay
// window): its command is posted; false elsewhere.
bool press_text_format_bar_button(platform::window::Point p);

// The text toolbar message: one style command on the edited text.
void run_text_toolbar_command(std::uint64_t wparam);

// Before the host saves or closes the presentation: the typed text and
// style changes are stored in the chart document while the edit goes on
// (also when its end was asked for and has not stored them yet, and when
// its end is storing them: the host raised the event inside that store's
// calls). It needs nothing of the overlay's state: the host may deliver
// the event while a step of the overlay holds it. Nothing happens when
// `presentation` (the event's, null when not known) is another than the
// edit's. A text that cannot be stored is not lost unseen: what was typed
// goes onto the clipboard, and the user is told on the chart before a
// save, in a message box before a close; when the host takes a refusal of
// the close (`can_refuse`), the box asks whether to close anyway, and "No"
// gives back_to_edit: the close is to be refused, the edit goes on.
enum class TextEditCheckpoint { save, close };
enum class TextEditCheckpointOutcome { done, back_to_edit };
TextEditCheckpointOutcome text_edit_checkpoint(TextEditCheckpoint before, IDispatch* presentation = nullptr,
                                               bool can_refuse = false);

// The snapshot's `text_edit` object; its journal's `last` is the last
// ended edit's record {outcome, chart_ref, key} (null before the first).
Json text_edit_report();

// The running edit over the shown chart as the paint list's text-edit
// layer needs it (none without one), and the format bar as the list laid
// it out (presses hit it).
std::optional<overlay::TextEditPaintSnapshot> text_edit_paint_snapshot(const OverlayState& state);
void store_text_edit_format_bar(FormatBarLayout bar);

// Tells this thread's chart changes about the running edit: a change to the
// edited chart waits for its end, a linked chart's redraw is put off until
// then (and drawn when the edit ends); a notice they tell of a chart is the
// edit's notice on that chart.
void install_overlay_text_edit_watch();

// Forgets the edit without storing it and takes the watch away (the overlay
// is going away).
void reset_overlay_text_edit();

}  // namespace kg::addin
