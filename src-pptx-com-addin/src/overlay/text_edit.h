// In-place editing of a chart text on the overlay: a double-click (or F2,
// or Enter) on a title, subtitle, footnote, axis title or free text box of
// the shown chart begins it; keys and typed characters go to the edit
// while it runs (the text is shown live in the element's own shape);
// Enter stores the text in the chart document as one undoable change and
// the chart is drawn again; Escape (or leaving the chart) cancels and puts
// the text back, leaving the document unchanged. The text toolbar's
// commands change the edited text's style and are stored with the text.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>

#include "base/json.h"
#include "src-pptx-com-addin/src/com/dispatch_call.h"
#include "src-pptx-com-addin/src/overlay/overlay_state.h"
#include "src-pptx-com-addin/ui-model/keys/key_commands.h"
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
// element id); none when the chart or the shape is not found.
std::optional<ComPtr<IDispatch>> element_text_shape(IDispatch* application, std::string_view chart_ref,
                                                    std::string_view key);
// The host's line breaks inside a text range are CR.
std::string host_line_breaks(std::string_view text);
std::optional<std::string> read_shape_text(IDispatch* shape);
// Sets the shape's text (LF line breaks become the host's CR).
bool write_shape_text(IDispatch* shape, std::string_view text);

// Begins an edit of `element` of the shown chart; false (nothing begins)
// when the element carries no editable text or an edit runs already.
// Begun by a key (no press), the whole text is selected; begun by a
// double-click at `press_px` (screen pixels), +11 follows, whose begin step
// finds the character under the press and posts +15 to put the caret there.
bool begin_overlay_text_edit(OverlayState& s, const std::string& element,
                             std::optional<platform::window::Point> press_px = std::nullopt);
// +11: the begin step (re-posted while the overlay state is busy).
void run_text_edit_begin_step();
// +15: the caret at a character position (code points) of the edited text.
void put_text_edit_caret(std::size_t position);
bool overlay_text_edit_running();
// The chart_ref of the running edit; none without one.
std::optional<std::string> overlay_text_edit_chart();

// A key while an edit runs: whether it is taken (swallowed). None: no edit.
std::optional<bool> overlay_text_edit_key(std::uint32_t key, bool pressed, KeyModifiers mods);
// A typed character while an edit runs: whether it is taken.
bool overlay_text_edit_char(char32_t c);

// Whether a press at a slide point lands on the edited text: inside its
// box (the shape's as the watch last saw it, else the element's) widened
// by 2 points on every side. False without an edit of the shown chart.
bool press_inside_overlay_text_edit(const OverlayState& state, double x_pt, double y_pt);

// Asks the running edit to end (the first request counts) and posts the
// end message; nothing without an edit.
void request_overlay_text_edit_end(std::optional<TextEditEndKind> kind, std::string_view reason);
// The end message: stores or cancels the edit, records the outcome and
// syncs the overlay.
void end_overlay_text_edit();

// The watch's tick: the edited shape's box read again; the overlay is
// presented anew when it moved or changed size.
void text_edit_tick();

// The format bar over the running edit: the (kind, value) of its button
// under a screen point, whether its panel holds the point, and a press
// there (true when the bar took it; a button posts its command).
std::optional<std::pair<std::uint32_t, std::uint32_t>> text_format_bar_at(platform::window::Point p);
bool text_format_bar_holds(platform::window::Point p);
bool press_text_format_bar(platform::window::Point p);

// The text toolbar message: one style command on the edited text.
void run_text_toolbar_command(std::uint64_t wparam);

// Before the host saves or closes the presentation: the typed text and
// style changes are stored in the chart document while the edit goes on.
void text_edit_checkpoint(IDispatch* application, std::string_view event_text);

// The snapshot's `text_edit` object and the `last_commit` record (null
// before the first edit ended).
Json text_edit_report();
Json last_text_edit_commit();

// The running edit over the shown chart: the typed text (or its prompt
// when empty) on a white sheet over the element, its selection and caret.
struct OverlayPaint;
void add_text_edit_paint(const OverlayState& state, OverlayPaint& out);

// Tells this thread's chart changes about the running edit: a change to the
// edited chart waits for its end, a linked chart's redraw is put off until
// then (and drawn when the edit ends).
void install_overlay_text_edit_watch();

// Forgets the edit without storing it and takes the watch away (the overlay
// is going away).
void reset_overlay_text_edit();

}  // namespace kg::addin
