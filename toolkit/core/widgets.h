// The standard widgets over the core: check boxes, radio buttons, combo
// boxes, sliders, drag values, scroll areas with bars, menu bars and menus
// (and context menus), images, colour swatches and tables of rows. Each
// takes its region first, paints with the region's painter in the current
// visuals, names itself for accessibility (`WidgetInfo`) and returns the
// response of its rectangle (`changed` when it changed the value it edits).
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <string_view>
#include <vector>

#include "toolkit/core/containers.h"
#include "toolkit/image/image.h"

namespace kg::toolkit {

// A box with a tick and its label (in the body font unless given); a click
// (or Enter or Space) toggles it.
Response checkbox(Ui& ui, bool& checked, const std::string& text, const std::optional<FontRequest>& font = std::nullopt);

// A round button of a group; `clicked` says it was chosen.
Response radio_button(Ui& ui, bool selected, const std::string& text);
template <class T>
Response radio_value(Ui& ui, T& current, const T& value, const std::string& text) {
    Response r = radio_button(ui, current == value, text);
    if (r.clicked() && !(current == value)) {
        current = value;
        r.mark_changed();
    }
    return r;
}

// A button showing the chosen item that opens a list of the items below it;
// Up and Down choose the previous or next item while it has the focus. An
// index past the items shows nothing chosen. `name` is what accessibility
// calls it (the label beside it); without one, the id salt.
Response combo_box(Ui& ui, std::string_view id_salt, std::size_t& selected, const std::vector<std::string>& items,
                   double width = 140, std::string_view name = {});
// The same box for a place where choosing the shown item again means
// something (a command rerun, a view reset): the item chosen in this frame,
// from the list (the shown one included) or by Up and Down; none otherwise.
std::optional<std::size_t> combo_box_pick(Ui& ui, std::string_view id_salt, std::size_t& selected,
                                          const std::vector<std::string>& items, double width = 140,
                                          std::string_view name = {});
// The width a combo box needs to show the widest of its items whole on its
// face (the text's margin and the arrow's room included), and never less
// than `min_width`: a box whose items are translated takes its width from
// them rather than from the English texts' width.
double combo_box_width_for(Ui& ui, const std::vector<std::string>& items, double min_width);
// A combo box's closed face: its frame, the shown text clipped before the
// drop-down arrow, and the arrow (the searchable list's face too).
void paint_combo_box_face(const Painter& p, Rect rect, const WidgetVisuals& wv, const std::string& shown,
                          const FontRequest& font);

struct SliderOptions {
    double min = 0;
    double max = 1;
    double width = 160;  // of the rail
    int decimals = 2;    // the value is rounded to these and shown with them
    bool show_value = true;
    std::string name;    // what accessibility calls it (the label beside it)
};
// A rail with a handle: a press or a drag puts the value under the pointer,
// Left and Right (Down and Up) step it by one hundredth of the range.
Response slider(Ui& ui, double& value, const SliderOptions& options);

struct DragValueOptions {
    double speed = 1;  // value per point dragged
    double min = -1e300;
    double max = 1e300;
    int decimals = 0;
    std::string prefix;
    std::string suffix;
    std::string name;  // what accessibility calls it (the label beside it)
};
// A number that changes as the pointer drags across it (and by one step per
// Left or Right key while focused); a number typed while it is focused
// replaces it on Enter or as the focus leaves (Escape drops what was typed).
Response drag_value(Ui& ui, double& value, const DragValueOptions& options);

// A region that shows a window onto its content and scrolls it: by the wheel
// while the pointer is over it, and by dragging the bar's thumb.
class ScrollArea {
public:
    static ScrollArea vertical(std::string_view id_salt) { return ScrollArea(id_salt); }
    ScrollArea& max_height(double h) {
        max_height_ = h;
        return *this;
    }
    ScrollArea& width(double w) {
        width_ = w;
        return *this;
    }
    // The frame a list opens in (`opening`): it starts from its top, not
    // where it was left when it last closed, and the row its content asks
    // to reveal (`Context::reveal_rect`: the row of the list's value) comes
    // to the top of the view, as far as the rows below it reach, rather
    // than to the nearest edge.
    ScrollArea& opening(bool opening) {
        opening_ = opening;
        return *this;
    }
    Response show(Ui& ui, const std::function<void(Ui&)>& add) const;

private:
    explicit ScrollArea(std::string_view salt) : salt_(salt) {}
    std::string salt_;
    double max_height_ = 200;
    std::optional<double> width_;
    bool opening_ = false;
};
// What a scroll area keeps: its offset and the height of its content.
struct ScrollState {
    double offset = 0;
    double content_height = 0;
    double viewport_height = 0;
};
inline constexpr double kScrollBarWidth = 8;

// A row of menus along the top of a panel.
Response menu_bar(Ui& ui, const std::function<void(Ui&)>& add);
// A button of a menu bar that opens its menu below; true while it is open.
bool menu_button(Ui& ui, const std::string& title, const std::function<void(Ui&)>& add);
// An entry of a menu with an optional shortcut text, as wide as the room
// left (a menu's column); a click closes the menu.
Response menu_item(Ui& ui, const std::string& text, const std::string& shortcut = {}, bool enabled = true);
// A menu at the pointer, opened by a secondary click on the widget; true while open.
bool context_menu(Ui& ui, const Response& widget, const std::function<void(Ui&)>& add);

// An image stretched into a rectangle of the given size.
Response image(Ui& ui, std::shared_ptr<const Image> picture, Size size);

// A text in the link colour, underlined while hovered; a click asks for the
// address to be opened (`Context::open_url`).
Response hyperlink(Ui& ui, const std::string& text, const std::string& url);

// A rectangle of a colour; clickable, outlined while hovered or selected.
Response color_swatch(Ui& ui, Color color, Size size = {24, 16}, bool selected = false, const std::string& name = {});

// A section that opens and closes by a click on its title row (a triangle
// pointing right when closed, down when open), closed at first; whether it
// is open is remembered under `id`. While open, `add` fills the body below
// the row, indented. The widget is named by its title and selected while
// open. True while open.
bool collapsing_header(Ui& ui, Id id, const std::string& title, const std::function<void(Ui&)>& add);

struct TableColumn {
    TableColumn(std::string title, double width = 80, Align align = Align::Min)
        : title(std::move(title)), width(width), align(align) {}
    std::string title;
    double width = 80;
    Align align = Align::Min;  // the column's texts at its left (Min) or right (Max)
    // The column the rows are sorted by: a triangle after its title,
    // pointing down when the order is descending.
    std::optional<bool> sorted_descending;
};
struct TableResponse {
    Response response;                         // the whole table
    std::optional<std::size_t> clicked;         // the row clicked this frame
    std::optional<std::size_t> double_clicked;  // the row double-clicked this frame
    std::optional<std::size_t> title_clicked;   // the column whose title was clicked
};
// A header of column titles over rows of texts, striped; a row is chosen by
// a click; `selected` is painted chosen. Texts are cut to their column. A
// title is a button named by its title (selected while it sorts the rows).
// Without `titles` the rows stand alone (their titles above a scrolled
// area, `table_titles`).
TableResponse table(Ui& ui, std::string_view id_salt, const std::vector<TableColumn>& columns,
                    const std::vector<std::vector<std::string>>& rows, std::optional<std::size_t> selected,
                    bool titles = true);
// The title row alone; the column whose title was clicked this frame.
std::optional<std::size_t> table_titles(Ui& ui, std::string_view id_salt, const std::vector<TableColumn>& columns);

// A row of a list chosen as a whole by a click (or Enter or Space on it),
// filled while `selected` or hovered, at least `min_size`. Its texts stand
// side by side in columns, each from its column's left edge in `stops`
// (points from the row's text inset; a text without a stop at 0), so that
// the rows of a list line them up. Named `name`, or where that is empty its
// texts joined by spaces.
Response list_row(Ui& ui, bool selected, std::span<const std::string> texts, std::span<const double> stops,
                  Size min_size, const std::string& name = {});
// The columns' left edges for such rows: the first at 0, each next one
// `gap` past the widest text of the column before it among `rows`, in the
// body font. As many as the longest row has texts.
std::vector<double> list_column_stops(Ui& ui, std::span<const std::vector<std::string>> rows, double gap);

}  // namespace kg::toolkit
