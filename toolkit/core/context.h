// The toolkit context: one per window. It takes a frame's input, holds what
// outlives a frame (memory per id, focus, open popups, area positions, the
// order of layers), hands out responses to widgets that ask for a rectangle,
// collects the shapes they paint on their layers, and returns the frame's
// output: the shapes in paint order, when to paint again, window commands
// and the records of the widgets shown.
//
// A context belongs to the thread that runs its frames. The exception is
// `RepaintHandle` (and the context's repaint requests, which use it): any
// thread may ask for a repaint now or after a delay.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <unordered_map>
#include <variant>
#include <utility>
#include <vector>

#include "base/json.h"
#include "toolkit/core/id.h"
#include "toolkit/core/input.h"
#include "toolkit/core/style.h"
#include "toolkit/core/window_frame.h"
#include "toolkit/fonts/font_set.h"
#include "toolkit/fonts/text_layout.h"
#include "toolkit/paint/paint_list.h"

namespace kg::toolkit {

// Layers, painted bottom up: the background (panels), windows in the middle,
// areas and pop-ups in the foreground, then tooltips and debug marks. Layers
// of one order are painted in the order the memory keeps (the last raised on
// top).
enum class Order : std::uint8_t { Background, Middle, Foreground, Tooltip, Debug };

struct LayerId {
    Order order = Order::Background;
    Id id;
    static LayerId background() { return {Order::Background, Id::make("background")}; }
    friend bool operator==(const LayerId&, const LayerId&) = default;
};

// What a rectangle reacts to: hover only, clicks (which also lets it take
// keyboard focus), drags, or focus without clicks (text fields). A widget
// with `keys` is chosen by Enter or Space while it holds the focus, as by a
// click, and keeps that press (and the space it types) for itself: a dialog
// it opens, a default button drawn after it or the cell behind it does not
// act on the same press. Widgets that read those keys themselves (a text
// field, a slider, the grid, a table's cells) sense clicks without `keys`.
struct Sense {
    bool click = false;
    bool drag = false;
    bool focusable = false;
    bool keys = false;
    // A press gives it the keyboard focus (off for a toolbar's buttons:
    // see `ToolbarScope`).
    bool focus_on_press = true;
    // Enter chooses it as Space does; off for one of a set of choices (a
    // check box, a radio button, a list's entry): in a modal dialog Enter
    // on a choice is the dialog's default action, as Space is the choice's.
    bool enter = true;
    static Sense hover() { return {}; }
    static Sense clickable() { return {true, false, true, true}; }
    static Sense draggable() { return {false, true, false, false}; }
    static Sense click_and_drag() { return {true, true, true, true}; }
    // The same, with Enter and Space left to the widget.
    Sense without_keys() const {
        Sense s = *this;
        s.keys = false;
        return s;
    }
    // The same for one of a set of choices (see `enter`).
    Sense choice() const {
        Sense s = *this;
        s.enter = false;
        return s;
    }
    bool interactive() const { return click || drag; }
};

// The role of a widget for accessibility and inspection.
enum class WidgetType : std::uint8_t {
    Other, Label, Button, Checkbox, TextEdit, Panel, Area, Popup, Modal, Tooltip, Grid, Separator,
    RadioButton, ComboBox, Slider, DragValue, ScrollArea, ScrollBar, MenuBar, Menu, MenuItem, Image, ColorSwatch,
    Table, TableRow, TabStrip, Tab,
};
const char* widget_type_name(WidgetType type);

// Where a key moves the highlight of a list of `count` entries of which
// `page` show at once: Up and Down one entry, PageUp and PageDown a page
// less one (at least one entry), Home and End to its ends; never round past
// an end, as a list does. With nothing highlighted (`at` past the entries)
// the keys step from `current`, the entry that is the list's value (Down to
// the one after it, Up to the one before), as if the list had opened on it;
// with no current entry either (`current` past the entries) every key but
// End goes to the first entry. Another key, or an empty list, leaves `at`
// as it is.
std::size_t list_key_step(std::size_t at, std::size_t count, std::size_t page, Key key,
                          std::size_t current = static_cast<std::size_t>(-1));

struct WidgetInfo {
    WidgetInfo(WidgetType type = WidgetType::Other, std::string label = {}, bool enabled = true)
        : type(type), label(std::move(label)), enabled(enabled) {}
    WidgetType type = WidgetType::Other;
    std::string label;
    bool enabled = true;
    std::optional<bool> selected;
    std::optional<std::string> value;
};

// One widget of a frame, as accessibility and inspection see it.
struct WidgetRecord {
    Id id;
    LayerId layer;
    Rect rect;
    Sense sense;
    std::optional<WidgetInfo> info;
    bool hovered = false;
    bool pressed = false;
    bool focused = false;
    // The region of the window it was made in (see `FocusRegion`); none: 0.
    Id region;
    // The command a click on it runs, by the program's own name for it
    // (the same in every language, unlike the label): what an automation
    // client's choices go by. Empty when the program names none.
    std::string command;
    // A click on it opens a pop-up (a menu, a list): noted by
    // `popup_below_widget` for the widget it opens below.
    bool has_popup = false;
};
// The records as JSON: [{"id", "layer", "name", "rect": [left, top, right,
// bottom], "role", "state": {"enabled", "focusable", "focused", "hovered",
// "pressed", "selected"?}, "value"?, "command"?, "hasPopup"?}] for the records that carry widget
// information, and for every focusable one (a control the keyboard reaches
// is in the tree even when nothing named it: role "other", name ""). A
// disabled control is not focusable: Tab passes it by.
Json widget_records_json(const std::vector<WidgetRecord>& records);

// An open pop-up as the last frame showed it, or the tooltip that frame
// showed. Its kind is what the keys do in it: a menu's walk of its entries
// (wrapping round), a list of choices (`Context::popup_is_list`), or a
// panel that walks its own (`Context::popup_takes_arrows`: a palette). `layer` is the one its
// widgets' records name; `rect` is none for a pop-up opened since (not
// shown yet); `opener` is the widget it opened from, when it names one
// (`Context::note_popup_opener`); `text` is a tooltip's.
struct ShownPopup {
    enum class Kind : std::uint8_t { Menu, List, Panel, Tooltip };
    Id id;
    LayerId layer;
    Kind kind = Kind::Menu;
    std::optional<Rect> rect;
    std::optional<Id> opener;
    std::string text;
};
const char* popup_kind_name(ShownPopup::Kind kind);
// The pop-ups as JSON, in their order: [{"id", "kind" ("menu", "list",
// "panel", "tooltip"), "layer" (as the widget records write it),
// "opener" (its id, or null), "rect": [left, top, right, bottom] or null,
// "text"? (a tooltip's)}].
Json popup_records_json(const std::vector<ShownPopup>& popups);

class Context;

// What a widget's rectangle did this frame.
class Response {
public:
    Id id;
    LayerId layer;
    Rect rect;
    Sense sense;
    bool enabled = true;

    bool contains_pointer() const { return contains_pointer_; }
    bool hovered() const { return hovered_; }
    // A button went down on the widget and is still held.
    bool is_pointer_button_down_on() const { return pressed_; }
    // A primary click, or keyboard activation (Enter or Space) while focused.
    bool clicked() const { return clicked_by(PointerButton::Primary) || keyboard_activated(); }
    bool clicked_by(PointerButton b) const { return clicked_[static_cast<int>(b)]; }
    bool secondary_clicked() const { return clicked_by(PointerButton::Secondary); }
    bool double_clicked() const { return double_clicked_; }
    bool keyboard_activated() const { return keyboard_activated_; }
    bool drag_started() const { return drag_started_; }
    bool dragged() const { return dragged_; }
    bool drag_stopped() const { return drag_stopped_; }
    Point drag_delta() const { return drag_delta_; }
    // Where the pointer is while the widget is pressed or dragged.
    std::optional<Point> interact_pointer_pos() const { return interact_pointer_pos_; }
    bool has_focus() const { return has_focus_; }
    bool gained_focus() const { return gained_focus_; }
    bool lost_focus() const { return lost_focus_; }
    bool changed() const { return changed_; }
    void mark_changed() { changed_ = true; }
    // A long touch (a finger held still, `touch.h`) completed on the widget
    // this frame: what a secondary click is to a mouse.
    bool long_touched() const { return long_touched_; }

    // Shows a tooltip once the pointer has rested on the widget for the
    // style's tooltip delay.
    Response& on_hover_text(const std::string& text);
    // Names the widget for accessibility and inspection.
    Response& widget_info(WidgetInfo info);
    // The command a click on the widget runs (`WidgetRecord::command`),
    // beside the name and state `widget_info` gives it.
    Response& widget_command(std::string command);
    void request_focus();

private:
    friend class Context;
    friend class Ui;
    friend class TextEdit;
    Context* ctx_ = nullptr;
    bool contains_pointer_ = false;
    bool hovered_ = false;
    bool pressed_ = false;
    bool clicked_[kPointerButtons] = {};
    bool double_clicked_ = false;
    bool long_touched_ = false;
    bool keyboard_activated_ = false;
    bool drag_started_ = false;
    bool dragged_ = false;
    bool drag_stopped_ = false;
    Point drag_delta_;
    std::optional<Point> interact_pointer_pos_;
    bool has_focus_ = false;
    bool gained_focus_ = false;
    bool lost_focus_ = false;
    bool changed_ = false;
    std::size_t record_ = static_cast<std::size_t>(-1);
};

// What outlives a frame, per window.
struct Memory {
    IdTypeMap data;  // temporary memory per id and type
    std::optional<Id> focused;
    // The open pop-ups, outermost first: each one above the last was opened
    // from inside it (a submenu, a palette in a menu). Closing one closes the
    // ones above it.
    std::vector<Id> popups;
    // A focused widget that keeps Tab for itself (a text edit with its focus
    // locked): Tab does not move the focus while this is the focused id.
    std::optional<Id> focus_lock;

    void request_focus(Id id) { focused = id; }
    void surrender_focus(Id id) {
        if (focused == id) focused.reset();
    }
    bool has_focus(Id id) const { return focused == id; }
    // Opens a pop-up alone, closing every other.
    void open_popup_(Id id) { popups.assign(1, id); }
    // Opens a pop-up above `parent` (the layer of the widget that opens it)
    // when that is an open pop-up, closing what was above it; alone otherwise.
    void open_popup_above(Id parent, Id id);
    // Closes every pop-up; or one and those above it. However a pop-up
    // closes (an entry chosen, Escape, a click outside, its opener gone,
    // a close by the application, in a frame or between frames), the
    // keyboard focus a widget of it held goes with it as the context's
    // frame ends: back to the widget that held it when the pop-up opened
    // (the combo box whose click or key opened its list), when that is
    // still shown outside every closed pop-up; else to none (a menu opened
    // over the sheet hands the keys back to it). Entries keep their ids
    // between openings: a focus left on one would greet the next.
    void close_popup() { popups.clear(); }
    void close_popup(Id id);
    // Closes the pop-ups above an open one (none when it is not open).
    void close_popups_above(Id id);
    void toggle_popup(Id id) {
        if (is_popup_open(id)) close_popup(id);
        else open_popup_(id);
    }
    void toggle_popup_above(Id parent, Id id) {
        if (is_popup_open(id)) close_popup(id);
        else open_popup_above(parent, id);
    }
    bool is_popup_open(Id id) const;
    bool any_popup_open() const { return !popups.empty(); }
    // The innermost open pop-up, which Escape closes first.
    std::optional<Id> top_popup() const {
        return popups.empty() ? std::nullopt : std::optional<Id>(popups.back());
    }
    // The pop-ups above an open one, innermost last (empty when it is not open).
    std::vector<Id> popups_above(Id id) const;
};

// A thread-safe handle to ask for repaints: now, or after a delay. Requests
// keep the earliest time asked for until the window takes them.
class RepaintHandle {
public:
    RepaintHandle();
    void request_repaint() const { request_repaint_after(0); }
    // Seconds from now (negative and NaN count as 0; infinite is ignored).
    void request_repaint_after(double seconds) const;
    // The window's side: the earliest delay asked for since the last take,
    // relative to when it was asked, and clears it.
    std::optional<double> take() const;
    // Waits until a repaint is asked for or the timeout passes; true when asked.
    bool wait_for(double timeout_seconds) const;

private:
    struct Shared {
        std::mutex mutex;
        std::condition_variable cv;
        std::optional<double> delay;
    };
    std::shared_ptr<Shared> shared_;
};

enum class CursorIcon : std::uint8_t {
    Default, PointingHand, Text, Crosshair, Move, Grab, Grabbing, NotAllowed, ResizeHorizontal, ResizeVertical,
    ResizeNwSe, ResizeNeSw, Cell,
};

// The window system's clipboard, reached through the host's callbacks (a
// context without them copies nothing and pastes nothing). `write` puts a
// text and, when not empty, its HTML form; `read_text` gives the text or
// none.
struct ClipboardHost {
    std::function<void(const std::string& text, const std::string& html)> write;
    std::function<std::optional<std::string>()> read_text;
    std::function<std::optional<std::string>()> read_html;
};

// Commands to the window that shows the context. Visible shows or hides
// it; OuterPosition and OuterSize place its frame (decorations included) on
// the desktop, in points of the display (the zoom left out); Raise puts it
// above the other windows without taking the keyboard focus from them (Focus
// does both, as the window system allows). MoveBy moves the frame by `pos`
// points (a custom title bar's drag); ToggleMaximized maximises a restored
// window and restores a maximised one.
struct ViewportCommand {
    enum class Kind : std::uint8_t {
        Focus, InnerSize, Close, Screenshot, Title, Visible, OuterPosition, OuterSize, Raise, MoveBy, ToggleMaximized,
        Minimize
    };
    Kind kind = Kind::Focus;
    Size size;                // InnerSize (in points of the zoomed frame), OuterSize
    std::uint64_t user_data = 0;  // Screenshot: delivered back with the picture
    std::string title;        // Title
    Point pos;                // OuterPosition; MoveBy (the offset)
    bool visible = true;      // Visible
    static ViewportCommand show(bool visible) {
        ViewportCommand c;
        c.kind = Kind::Visible;
        c.visible = visible;
        return c;
    }
    static ViewportCommand outer_position(Point pos) {
        ViewportCommand c;
        c.kind = Kind::OuterPosition;
        c.pos = pos;
        return c;
    }
    static ViewportCommand outer_size(Size size) {
        ViewportCommand c;
        c.kind = Kind::OuterSize;
        c.size = size;
        return c;
    }
    static ViewportCommand raise() {
        ViewportCommand c;
        c.kind = Kind::Raise;
        return c;
    }
    static ViewportCommand move_by(Point offset) {
        ViewportCommand c;
        c.kind = Kind::MoveBy;
        c.pos = offset;
        return c;
    }
    static ViewportCommand toggle_maximized() {
        ViewportCommand c;
        c.kind = Kind::ToggleMaximized;
        return c;
    }
    static ViewportCommand minimize() {
        ViewportCommand c;
        c.kind = Kind::Minimize;
        return c;
    }
    friend bool operator==(const ViewportCommand&, const ViewportCommand&) = default;
};

struct FullOutput {
    PaintList shapes;  // every layer in paint order, in points
    double pixels_per_point = 1;
    // Seconds until the next frame is wanted (0: at once); none: wait for input.
    std::optional<double> repaint_after;
    std::vector<ViewportCommand> viewport_commands;
    std::vector<WidgetRecord> widgets;
    CursorIcon cursor_icon = CursorIcon::Default;
    std::vector<LayerId> layers;  // in paint order
    // The caret of the focused text field (in points), where an input
    // method puts its candidate window; none when no field is focused.
    std::optional<Rect> text_cursor;
    // Web addresses widgets asked to open this frame, in order, that the
    // application left to the backend.
    std::vector<std::string> open_urls;
    // The frame a borderless window draws itself, as this frame laid it
    // out; none when the frame left it unsaid.
    std::optional<WindowFrame> window_frame;
};

class Context {
public:
    explicit Context(std::shared_ptr<FontSet> fonts);
    ~Context();
    Context(const Context&) = delete;
    Context& operator=(const Context&) = delete;

    // Runs one frame: takes the input, calls `app`, returns what it showed.
    FullOutput run(RawInput input, const std::function<void(Context&)>& app);
    void begin_frame(RawInput input);
    FullOutput end_frame();

    const InputState& input() const { return input_; }
    InputState& input_mut() { return input_; }
    Memory& memory() { return memory_; }
    const Memory& memory() const { return memory_; }
    // The widget that held the keyboard focus as this frame began (before a
    // press moved it, and before a field that ends its edit this frame let
    // it go), so that what runs after that field knows the keys were its.
    std::optional<Id> focus_at_frame_start() const { return focus_at_start_; }
    IdTypeMap& data() { return memory_.data; }
    std::uint64_t frame_number() const { return frame_; }

    // Style: one per theme; the current one follows the theme preference.
    const Style& style() const { return styles_[theme_ == Theme::Dark ? 1 : 0]; }
    Style& style_mut() { return styles_[theme_ == Theme::Dark ? 1 : 0]; }
    Style& style_of(Theme theme) { return styles_[theme == Theme::Dark ? 1 : 0]; }
    const Visuals& visuals() const { return style().visuals; }
    void set_visuals_of(Theme theme, const Visuals& visuals) { style_of(theme).visuals = visuals; }
    ThemePreference theme_preference() const { return theme_preference_; }
    void set_theme(ThemePreference preference);
    Theme theme() const { return theme_; }
    // The desktop's light or dark setting, as the application reports it
    // (read from the desktop's settings); none until it knows one. A System
    // preference takes it (light while there is none).
    std::optional<Theme> system_theme() const { return system_theme_; }
    void set_system_theme(std::optional<Theme> theme);

    // Fonts: a new set takes effect from the next frame.
    FontSet& fonts() { return *fonts_; }
    std::shared_ptr<FontSet> fonts_shared() const { return fonts_; }
    void set_fonts(std::shared_ptr<FontSet> fonts) { pending_fonts_ = std::move(fonts); }
    // A text laid out in the current fonts; layouts are kept while used.
    std::shared_ptr<const TextLayout> layout_text(const std::string& text, const FontRequest& font,
                                                  const LayoutOptions& options = {});
    // A text in several fonts broken into lines at a width (`wrap_runs`),
    // kept while used as layouts are: a frame that shows the same text again
    // measures nothing.
    std::shared_ptr<const std::vector<LineRange>> wrap_runs(std::span<const FontRun> runs, double max_width,
                                                            std::size_t max_lines);
    // A number measured from texts laid out in the current fonts (a length
    // found by laying a text out several times), kept under `key` while
    // used as layouts are: `measure` runs only when the key is not kept.
    double kept_measure(std::string key, const std::function<double()>& measure);

    // Zoom: points are zoom x the window's points; pixels per point is the
    // display's scale times the zoom.
    double zoom_factor() const { return zoom_factor_; }
    void set_zoom_factor(double zoom);
    double pixels_per_point() const { return native_pixels_per_point_ * zoom_factor_; }
    double native_pixels_per_point() const { return native_pixels_per_point_; }

    // Repaints, from any thread.
    void request_repaint() const { repaint_.request_repaint(); }
    void request_repaint_after(double seconds) const { repaint_.request_repaint_after(seconds); }
    RepaintHandle repaint_handle() const { return repaint_; }

    void send_viewport_cmd(ViewportCommand command) { commands_.push_back(std::move(command)); }
    // Asks for a web address to be opened after the frame (by the backend,
    // unless the application takes the address first).
    void open_url(std::string url) { open_urls_.push_back(std::move(url)); }
    // The addresses asked for so far this frame, which the backend then
    // does not open.
    std::vector<std::string> take_open_urls() { return std::exchange(open_urls_, {}); }
    void set_cursor_icon(CursorIcon icon) { cursor_ = icon; }
    void set_text_cursor(Rect rect) { text_cursor_ = rect; }
    // Where this frame's title band and its controls lie, for a window that
    // draws its own frame (the window system drags and resizes by it).
    void set_window_frame(WindowFrame frame) { window_frame_ = std::move(frame); }
    void set_clipboard(ClipboardHost host) { clipboard_ = std::move(host); }
    const ClipboardHost& clipboard() const { return clipboard_; }
    // Copies a text (and its HTML form) through the host; false without one.
    bool copy_text(const std::string& text, const std::string& html = {}) const;
    // The clipboard's text through the host; none without one or without text.
    std::optional<std::string> paste_text() const;

    // The whole window and what panels have left of it.
    Rect screen_rect() const { return input_.screen_rect(); }
    Rect available_rect() const { return available_; }
    void set_available_rect(Rect rect) { available_ = rect; }

    // Interaction: the response of a rectangle on a layer. Hit tests use the
    // widgets and layers of the last frame, so a widget on top takes the
    // pointer from those under it.
    Response interact(Rect rect, Id id, Sense sense, LayerId layer, bool enabled = true);
    // The topmost layer under a point (last frame's rectangles).
    std::optional<LayerId> layer_at(Point pos) const;
    // Records a layer's rectangle for this frame's hit tests (areas, pop-ups,
    // modal backdrops); interactable rectangles take the pointer.
    void register_layer_rect(LayerId layer, Rect rect, bool interactable);
    // Raises a layer above the others of its order.
    void move_to_top(LayerId layer);
    // A pop-up open as the frame began that is not shown in it closes (with
    // those above it) as the frame ends: its opener is gone.
    void note_popup_shown(Id popup) { popups_shown_.push_back(popup); }
    // A pop-up that moves through its entries with the arrow keys itself (a
    // palette's grid of colours) says so each frame it shows: the keys'
    // walk of the open pop-up's entries then leaves it alone.
    void popup_takes_arrows(Id popup) { arrow_popups_.push_back(popup); }
    // A pop-up that is a list of choices (a combo box's) says so each frame
    // it shows: the keys' walk of its entries then stops at its ends, as a
    // list does, and PageUp and PageDown move by a page of it; a menu's walk
    // wraps round.
    void popup_is_list(Id popup) { list_popups_.push_back(popup); }
    // An area its owner shows as a pop-up of its own each frame it shows
    // (opened and closed by its owner, not on the pop-up stack: the formula
    // editor's function list, a cell's note) says so with the area's
    // response, what it is and the widget it opened from: `shown_popups`
    // lists it after the stack's pop-ups, with `text` for a tip.
    void note_area_popup(const Response& area, ShownPopup::Kind kind, std::optional<Id> opener = std::nullopt,
                         std::string text = {}) {
        area_popups_.push_back({area.id, area.layer, kind, area.rect, opener, std::move(text)});
    }
    // Whether an open pop-up lies over a layer: one of the pop-up stack (one
    // never shown yet lies over every layer), or an area
    // shown as a menu, list or panel (`note_area_popup`; a tip is none),
    // ranked above it. A tooltip tells of the control the pointer rests on;
    // while a menu or list is open over that control (the list its own box
    // opened) the tooltip is not shown: only the top pop-up's own widgets,
    // and those above it, show theirs.
    bool popup_over(LayerId layer) const;
    // A pop-up opened from a widget (a combo box's list, a palette) names
    // that widget each frame it shows. While it is the innermost pop-up and
    // its opener lies on the open modal layer (a dialog's drop-down), or it
    // is a list of choices (`popup_is_list`) and no modal is open, it is
    // part of the opener's stop in the Tab order: Tab and Shift+Tab close
    // it and move the focus on from the opener. A list whose
    // highlighted entry Tab chooses (a combo box's, as a dialog's drop-down
    // lists do) says `tab_chooses`: the entry that holds the focus is then
    // chosen as by Enter, in the frame of the Tab.
    void note_popup_opener(Id popup, Id opener, bool tab_chooses = false);
    // Moves the keyboard focus as the keys' walk does, the focus drawn (a
    // pop-up that walks its own entries).
    void focus_by_keys(Id id) {
        memory_.focused = id;
        focus_visible_ = true;
        request_repaint();
    }
    // A single-line field of a layer that Enter ended (its text committed,
    // the dialog's default control pressed). When that layer is the top
    // modal and still shows at the frame's end with nothing focused (its OK
    // failed, or Enter was its own action), the field takes the focus back:
    // the dialog never stays open with the keys nowhere.
    void note_field_left_by_enter(LayerId layer, Id id) { field_left_by_enter_ = std::make_pair(layer, id); }
    // A modal layer (a dialog over its backdrop) says so each frame it shows.
    // While one is open, Tab and Shift+Tab walk only the widgets of the top
    // one, wrapping at its ends. When it opens, the focus moves into it (to
    // the control marked to take it first, else its default control, else
    // its first focusable one) unless it is there already; when it closes,
    // the focus goes back to the widget that held it before, if that is
    // still shown. A control of an open one that holds
    // the focus and is gone from a frame (a choice changed the dialog's
    // rows) hands it to the control now at its place in the dialog's order.
    void note_modal(LayerId layer);
    // The control Enter chooses in a modal layer (its OK): the focus starts
    // on it when the layer opens.
    void mark_default_control(const Response& response);
    // The control a modal layer's keys start in, ahead of its default
    // control (a form's first text box, so what is typed as it opens goes
    // there, and Enter still reaches the default control).
    void mark_first_focus(const Response& response);
    // Whether keyboard focus should be drawn: it came by Tab, not by a press.
    bool focus_visible() const { return focus_visible_; }
    // The whole rectangle of the focused widget as this frame laid it out,
    // before any clip cut it (its record keeps only the part that takes the
    // pointer): a scroll area brings it into view. None until it is shown.
    std::optional<Rect> focused_rect() const { return focused_rect_; }
    void note_focused_rect(Rect rect) { focused_rect_ = rect; }
    // Asks the innermost scroll area being shown to bring this rectangle of
    // its content into view this frame, as it does a newly focused widget
    // (a list opening on its value). The scroll area takes the request.
    void reveal_rect(Rect rect) { reveal_rect_ = rect; }
    std::optional<Rect> take_reveal_rect() { return std::exchange(reveal_rect_, std::nullopt); }
    // While on, a Tab or Shift+Tab pressed while no widget holds the
    // keyboard focus (and no modal layer is open) is the application's: it
    // stays in the frame's events and starts no walk of the focus (a sheet's
    // cells move their cursor with it). From a focused widget Tab walks as
    // ever. The setting holds until changed: what a frame sets rules the Tabs
    // of the frames after it. Off by default.
    void set_unfocused_tab_to_app(bool on) { unfocused_tab_to_app_ = on; }
    // The region (see `FocusRegion`) of the widget that holds the keyboard
    // focus, as the last frame showed it; none when nothing is focused or
    // the focused widget lies outside every region.
    std::optional<Id> focused_region() const;
    // Moves the keyboard to the next region of `cycle` (the previous one
    // when `back`) that showed a focusable widget in the last frame, and
    // draws the focus on that region's first one. Leaving the cycle's end
    // (or its start, going back) lands on no focus at all: the
    // application's own place, which the cycle counts as a stop before its
    // first region. From a focus outside every region the step starts at
    // that place too. The region reached, none for the application's place.
    std::optional<Id> cycle_focus_regions(std::span<const Id> cycle, bool back);
    bool is_being_dragged(Id id) const { return drag_id_ == id; }

    // Painting: shapes go to a layer, under a clip rectangle.
    void paint(LayerId layer, const Rect& clip, Shape shape);
    // The index a shape will get on a layer, and replacing it (frames paint
    // their background after laying out their content).
    std::size_t shape_count(LayerId layer);
    void set_shape(LayerId layer, std::size_t index, Shape shape);
    // Drops what a layer painted this frame (an area's sizing pass).
    void discard_layer(LayerId layer, std::size_t from);
    // Changes what a layer painted this frame from an index on (clips
    // included); the next shape starts under its own clip again.
    void change_shapes(LayerId layer, std::size_t from, const std::function<void(Shape&)>& change);

    // Every open pop-up, outermost first, as the last frame showed it, then
    // the areas that frame showed as pop-ups (`note_area_popup`) and the
    // tooltip it showed, if any: what a client that drives the window sees
    // over it. Asked during a frame (the last frame is the one
    // before it), as `previous_widgets` is.
    std::vector<ShownPopup> shown_popups() const;

    // Widget records of this frame so far, and of the last frame.
    const std::vector<WidgetRecord>& widgets() const { return records_; }
    const std::vector<WidgetRecord>& previous_widgets() const { return previous_records_; }
    void set_widget_info(std::size_t record, WidgetInfo info);
    void set_widget_command(std::size_t record, std::string command);
    // Notes that the widget of `response` opens a pop-up (`WidgetRecord::has_popup`).
    void note_widget_opens_popup(const Response& response);

    // Tooltips: called by Response::on_hover_text.
    void hover_text(const Response& response, const std::string& text);

private:
    friend class ToolbarScope;
    friend class FocusRegion;
    int toolbar_depth_ = 0;  // open ToolbarScopes
    std::vector<Id> regions_;  // open FocusRegions, innermost last
    struct LayerPaint {
        LayerId layer;
        PaintList list;
        std::optional<Rect> clip;  // the clip pushed last, when one is pushed
        std::uint64_t frame = 0;
    };
    struct LayerArea {
        LayerId layer;
        Rect rect;
        bool interactable = true;
    };
    LayerPaint& layer_paint(LayerId layer);
    std::optional<Id> top_widget_at(Point pos) const;
    void walk_menu_entries();
    bool leave_drop_down(const WidgetRecord* focused);
    void escape_focus();
    void take_activation_key(Key used);
    void settle_modal_focus();
    void settle_popup_focus();
    std::optional<Id> focus_after_popups(const std::vector<Id>& closed, const std::vector<WidgetRecord>& shown,
                                         Id held_in) const;
    void keep_modal_focus_in_place();
    void give_focus_back_to_entered_field();
    std::optional<LayerId> top_modal() const;
    bool owns_point(Id id, LayerId layer, Rect rect, Point pos) const;
    std::size_t layer_rank(LayerId layer) const;
    void show_tooltip();

    std::shared_ptr<FontSet> fonts_;
    std::shared_ptr<FontSet> pending_fonts_;
    InputState input_;
    InputOptions input_options_;
    Memory memory_;
    Style styles_[2];
    ThemePreference theme_preference_ = ThemePreference::Light;
    Theme theme_ = Theme::Light;
    std::optional<Theme> system_theme_;
    double zoom_factor_ = 1;
    double native_pixels_per_point_ = 1;
    RepaintHandle repaint_;
    std::vector<ViewportCommand> commands_;
    std::vector<std::string> open_urls_;
    CursorIcon cursor_ = CursorIcon::Default;
    std::optional<Rect> text_cursor_;
    std::optional<WindowFrame> window_frame_;
    ClipboardHost clipboard_;
    Rect available_;
    std::uint64_t frame_ = 0;

    std::vector<LayerPaint> layers_;
    std::vector<LayerId> layer_order_;  // raising order within an order
    std::vector<LayerArea> layer_rects_, previous_layer_rects_;
    std::vector<WidgetRecord> records_, previous_records_;
    std::vector<Id> popups_at_start_, popups_shown_;
    std::vector<Id> popups_at_end_;  // open as the last frame ended
    // The open pop-ups, each with the widget that held the keyboard focus
    // as it opened (none: nothing did, or nothing shown then).
    struct PopupFocus {
        Id popup;
        std::optional<Id> before;
    };
    std::vector<PopupFocus> popup_focus_before_;
    std::vector<Id> arrow_popups_, previous_arrow_popups_;
    std::vector<Id> list_popups_, previous_list_popups_;
    std::vector<ShownPopup> area_popups_, previous_area_popups_;
    struct PopupOpener {
        Id popup;
        Id opener;
        bool tab_chooses = false;
    };
    std::vector<PopupOpener> popup_openers_, previous_popup_openers_;
    // Set by a Tab out of a dialog's drop-down: the entry it chooses (taken
    // as a keyboard activation when that entry is shown) and the pop-up it
    // closes as the frame ends.
    std::optional<Id> tab_chosen_entry_;
    std::optional<Id> tab_closed_popup_;
    // The modal layers open as the last frame ended, each with the focus it
    // returns to; those shown this frame and their default controls.
    struct OpenModal {
        LayerId layer;
        std::optional<Id> focus_before;
    };
    std::vector<OpenModal> modals_;
    // Modal layers that closed while another stayed or came open (a dialog
    // that waits behind the one it opened), oldest first, each with the
    // widget on it that held the focus and the focus it returns to: when
    // one shows again it takes both back. Dropped once no modal is open.
    struct WaitingModal {
        LayerId layer;
        std::optional<Id> focused;
        std::optional<Id> focus_before;
    };
    std::vector<WaitingModal> waiting_modals_;
    std::optional<LayerId> modal_at_start_;  // the top one as this frame began
    std::vector<LayerId> modals_shown_;
    std::vector<std::pair<LayerId, Id>> default_controls_;
    std::vector<std::pair<LayerId, Id>> first_focus_controls_;
    std::optional<std::pair<LayerId, Id>> field_left_by_enter_;

    // Interaction state across frames.
    std::optional<Id> press_id_;
    std::optional<Id> drag_id_;
    std::optional<Id> drag_stopped_id_;
    bool drag_started_now_ = false;
    std::optional<Id> focus_at_start_;
    // The frame began with a press, release, key, typed text or wheel step.
    bool input_acted_ = false;
    bool focus_visible_ = false;
    bool unfocused_tab_to_app_ = false;
    std::optional<Rect> focused_rect_;
    std::optional<Rect> reveal_rect_;

    // Tooltip: the widget the pointer rests on and since when.
    std::optional<Id> tooltip_id_;
    LayerId tooltip_layer_;  // the layer of the widget the tooltip tells of
    double tooltip_since_ = 0;
    std::optional<std::string> tooltip_text_;
    bool tooltip_wanted_ = false;

    struct CachedLayout {
        std::shared_ptr<const TextLayout> layout;
        std::uint64_t used = 0;
    };
    std::unordered_map<std::string, CachedLayout> layouts_;
    struct CachedLines {
        std::shared_ptr<const std::vector<LineRange>> lines;
        std::uint64_t used = 0;
    };
    std::unordered_map<std::string, CachedLines> wrapped_runs_;
    struct CachedMeasure {
        double value = 0;
        std::uint64_t used = 0;
    };
    std::unordered_map<std::string, CachedMeasure> measures_;
};

// While it lives, the widgets made are a toolbar's (a ribbon, a quick access
// bar, a status bar): a press on one of its buttons runs it without giving
// it the keyboard focus, so the keys stay with the sheet (Enter after a
// click on Bold moves the cell cursor, it does not press Bold again). A text
// field among them still takes the focus its typing needs; Tab from a
// focused widget still stops on the buttons.
class ToolbarScope {
public:
    explicit ToolbarScope(Context& ctx) : ctx_(ctx) { ++ctx_.toolbar_depth_; }
    ~ToolbarScope() { --ctx_.toolbar_depth_; }
    ToolbarScope(const ToolbarScope&) = delete;
    ToolbarScope& operator=(const ToolbarScope&) = delete;

private:
    Context& ctx_;
};

// While it lives, the widgets made belong to one region of the window (the
// ribbon, a task pane, the status bar): Tab and Shift+Tab from a focused
// widget of a region walk only that region's widgets, wrapping at its ends,
// and `Context::cycle_focus_regions` moves the keyboard between regions.
// Regions do not nest: an inner one rules its widgets.
class FocusRegion {
public:
    FocusRegion(Context& ctx, Id id) : ctx_(ctx) { ctx_.regions_.push_back(id); }
    ~FocusRegion() { ctx_.regions_.pop_back(); }
    FocusRegion(const FocusRegion&) = delete;
    FocusRegion& operator=(const FocusRegion&) = delete;

private:
    Context& ctx_;
};

// While it lives, the widgets made draw with the visuals of `theme`
// whatever the window's theme is: the contents of a panel whose fill stays
// light in a dark window (a card, a page) keep their text readable. The
// window's own visuals come back when it ends.
class VisualsScope {
public:
    VisualsScope(Context& ctx, Theme theme) : ctx_(ctx), saved_(ctx.visuals()) {
        ctx_.style_mut().visuals = ctx_.style_of(theme).visuals;
    }
    ~VisualsScope() { ctx_.style_mut().visuals = saved_; }
    VisualsScope(const VisualsScope&) = delete;
    VisualsScope& operator=(const VisualsScope&) = delete;

private:
    Context& ctx_;
    Visuals saved_;
};

}  // namespace kg::toolkit
