// A press on a control of the module toolbar: a command control's edit is
// written to the chart as one undo entry when +17 arrives; a choice control
// opens its list of options, which the keys walk (Down, Up), choose (Enter)
// or close (Escape), the chosen option written the same way; a text item
// opens a text field that takes the typed characters, written on Enter,
// dropped on Escape. The open list or field, the last press and the
// controls' boxes go into the overlay-state snapshot.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "base/json.h"
#include "toolkit/core/line_edit.h"
#include "platform/window/windows.h"
#include "src-pptx-com-addin/ui-model/commands/edit_command.h"

namespace kg::addin {

// +17: write the pressed control's edit.
inline constexpr std::uint32_t kOverlayToolbarPress = platform::window::WM_APP + 17;

// The press on the control with the id (of the toolbar of the selected
// element of the shown chart). Nothing without a shown chart, or for a
// control that carries nothing. A choice opens its popup at the control
// (the colour picker when every option is a colour, else the kit's list
// headed by the control's title) and a table its panel, each in its own
// modal loop; what is chosen there is written at once. `from_keyboard`:
// a key pressed it (the popup starts with the keyboard focus).
void press_module_toolbar_control(const std::string& id, bool from_keyboard = false);

// The one executor of a toolbar item's edit: the item with the id (a
// command, or a list's option) written at once, as a press's edit is.
// True when a change was written.
bool run_module_toolbar_item(const std::string& id, std::optional<std::size_t> option);

// "Same scale" on the toolbar of several charts: the selected charts are
// linked under one new scale link (the last press records the link, or its
// error); a disabled item records "disabled" and writes nothing. True when
// linked.
bool press_module_toolbar_same_scale();

// Opens the text field of the text item with the id (also an item with no
// box on screen, such as a cell of a table panel); false for an item that
// takes no text. The field only opens: `edit_module_toolbar_text` runs it.
bool open_module_toolbar_text_field(const std::string& id);
// The text field's own modal loop, lent by the toolbar window that shows
// the field: it runs until Enter (true) or until the field is cancelled
// (Escape, a press on another window, the keyboard focus going elsewhere,
// the desktop's input running out). Empty: no window to run it in.
void set_module_toolbar_text_field_loop(std::function<bool()> loop);
// A press on a text item: its field opens on the item's text, all of it
// selected, and runs its loop; the text Enter took is written as one undo
// entry (the last press records it as "typed"), a cancel writes nothing
// ("typed" null). False for an item that takes no text, or when no window
// can run the field.
bool edit_module_toolbar_text(const std::string& id);
// A typed character: whether an open text field took it (it types over
// the selection).
bool module_toolbar_text_char(char32_t c);
// An edit key for the open field, as an edit box takes it (the arrows,
// Home, End, Backspace, Delete, Ctrl+A; Shift extends the selection, Ctrl
// goes by words): whether it changed the field.
bool module_toolbar_text_edit_key(std::uint32_t key);
// The open text field: its item's id, its text, cursor and selection;
// none while closed.
struct ModuleToolbarTextField {
    std::string control;
    toolkit::LineEdit edit;
    bool combo = false;  // an editable combo's field (over its item, its list open under it)
};
std::optional<ModuleToolbarTextField> module_toolbar_text_field();
// A press in the open field: the cursor to that character (Shift: the
// selection extended to it).
void place_module_toolbar_text_cursor(std::size_t index, bool extend);
// The toolbar window's side of the field: where it shows the open field
// on the screen (none: nowhere), and what it does when the field opens,
// changes or closes (repaints it).
void set_module_toolbar_text_field_box(std::optional<platform::window::Rect> box);
void set_module_toolbar_text_field_sink(std::function<void()> changed);

// Keys while a choice list is open; none: no list is open.
std::optional<bool> module_toolbar_choice_key(std::uint32_t key, bool pressed);
bool module_toolbar_choice_open();
void close_module_toolbar_choice();

// Writes the prepared edit (the +17 message).
void apply_module_toolbar_press();

// The one road of a toolbar control's edit, for presses and for items run
// by index: written to the shown chart as one undo entry, recorded as the
// last press (a refusal logged at WARN), the overlay synced with the chart.
// True when written.
bool write_module_toolbar_edit(const std::string& chart_ref, const std::string& control,
                               std::optional<std::size_t> option, const std::optional<std::string>& typed,
                               const EditCommand& command);

// Live sliders (the shaded region's opacity, an area's fill opacity, the
// marker size): dragged or stepped by keys, never opened as a list. Each
// changed step is written at once; the steps of one drag or of keys in a
// row join one undo entry while the last live value names the same chart
// and control and no other undo entry started since.
struct ModuleToolbarSlider {
    std::size_t value = 0, max = 0;  // the current option, the last option
};
// The slider of the control with the id on the shown toolbar; none for
// any other control.
std::optional<ModuleToolbarSlider> module_toolbar_slider(const std::string& id);
// One live step to option `value` (clamped to the slider's range); nothing
// when it is the current one. True when written.
bool apply_module_toolbar_slider_step(const std::string& id, std::size_t value);
// Forgets the last live value: the next step starts an undo entry (a
// press, a release, a focus change, a hide).
void clear_module_toolbar_live_value();

// The toolbar window's control boxes in screen pixels, by control id, as
// last shown (empty when hidden).
void set_module_toolbar_control_boxes(std::vector<std::pair<std::string, platform::window::Rect>> boxes);

// What the toolbar window shows of the pointer and the keys: the control
// under the pointer, the one pressed, the one holding the keyboard focus
// (ids; none when none) and why keyboard navigation last ended ("press",
// "sys_key", "foreground", "alt", "key", "quit", "get_message"; empty
// before it first ended).
struct ModuleToolbarPointerKeys {
    std::optional<std::string> hovered, pressed, focused;
    std::string focus_end;
};
void set_module_toolbar_pointer_keys(ModuleToolbarPointerKeys keys);
// The kit keyboard hook's counters as the toolbar window reads them (set
// while the window is installed): the snapshot's "keys", null without one.
void set_module_toolbar_keys_source(std::function<Json()> source);
Json module_toolbar_keys_report();

// What the toolbar window shows: its status ("starting" before the first
// show or hide, "" while shown, else why it is hidden), the toolbar's
// rectangle on the screen and the kind it was placed for ("general" for
// the chart itself, "charts" for several) while shown.
struct ModuleToolbarShown {
    std::string status = "starting";
    std::optional<platform::window::Rect> rect;
    std::string kind;
    double scale = 1;  // the UI scale it was laid out at
};
void set_module_toolbar_shown(ModuleToolbarShown shown);
const ModuleToolbarShown& module_toolbar_shown();

// {"controls_px", "choice" (null or {"control", "options", "highlighted"}),
//  "text_field" (null or {"control", "combo", "text", "caret", "selection" {"start",
//  "end"}, "selected_text", "rect_px": the field's box on the screen, null
//  while the window shows it nowhere}),
//  "last_press" (null or {"control", "option", "writes", "error"}, with
//  "typed" after a text field: the text, or null when it was dropped, and
//  "slider" true and "joined" after a live slider's step),
//  "hovered", "pressed", "keyboard_focus", "focus_end"}.
Json module_toolbar_press_report();
// Forgets open lists and fields, a waiting press and the last one (the
// overlay is going away).
void reset_module_toolbar_press();

}  // namespace kg::addin
