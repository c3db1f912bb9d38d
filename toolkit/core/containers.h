// Containers of a frame: frames (margin, fill, outline), panels along the
// window's edges and in its centre, areas on layers of their own placed by a
// pivot, pop-ups that close on a click outside or Escape, modal windows over
// a backdrop that blocks what lies under it, and tooltips.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "toolkit/core/ui.h"

namespace kg::toolkit {

struct Margin {
    double left = 0, right = 0, top = 0, bottom = 0;
    static Margin same(double m) { return {m, m, m, m}; }
    static Margin symmetric(double x, double y) { return {x, x, y, y}; }
};

struct Frame {
    Margin inner_margin;
    std::optional<Color> fill;
    StrokeStyle stroke;
    double rounding = 0;
    std::optional<Color> shadow;

    static Frame none() { return {}; }
    static Frame panel(const Style& style);
    static Frame central_panel(const Style& style);
    static Frame popup(const Style& style);
    static Frame window(const Style& style);
    Frame& with_fill(Color c) {
        fill = c;
        return *this;
    }
    Frame& with_margin(Margin m) {
        inner_margin = m;
        return *this;
    }
    // Lays out `add` inside the margins of a region made in `ui`, then paints
    // the frame under it. The response covers the frame.
    Response show(Ui& ui, const std::function<void(Ui&)>& add) const;
};

// Panels take their room from the window's available rectangle, in the order
// they are shown; the central panel takes what is left.
class TopBottomPanel {
public:
    static TopBottomPanel top(std::string_view id_salt) { return TopBottomPanel(id_salt, true); }
    static TopBottomPanel bottom(std::string_view id_salt) { return TopBottomPanel(id_salt, false); }
    TopBottomPanel& exact_height(double h) {
        exact_ = h;
        return *this;
    }
    TopBottomPanel& min_height(double h) {
        min_ = h;
        return *this;
    }
    TopBottomPanel& show_separator_line(bool show) {
        separator_ = show;
        return *this;
    }
    TopBottomPanel& frame(Frame f) {
        frame_ = f;
        return *this;
    }
    Response show(Context& ctx, const std::function<void(Ui&)>& add) const;

private:
    TopBottomPanel(std::string_view salt, bool top) : salt_(salt), top_(top) {}
    std::string salt_;
    bool top_;
    std::optional<double> exact_;
    double min_ = 20;
    bool separator_ = true;
    std::optional<Frame> frame_;
};

class SidePanel {
public:
    static SidePanel left(std::string_view id_salt) { return SidePanel(id_salt, true); }
    static SidePanel right(std::string_view id_salt) { return SidePanel(id_salt, false); }
    SidePanel& exact_width(double w) {
        exact_ = w;
        return *this;
    }
    SidePanel& show_separator_line(bool show) {
        separator_ = show;
        return *this;
    }
    SidePanel& frame(Frame f) {
        frame_ = f;
        return *this;
    }
    // The user drags the panel's inner edge to change its width, kept per id
    // between frames within [min, max]; it starts at the default width.
    SidePanel& resizable(bool on) {
        resizable_ = on;
        return *this;
    }
    SidePanel& default_width(double w) {
        default_ = w;
        return *this;
    }
    SidePanel& width_range(double min, double max) {
        min_ = min;
        max_ = max;
        return *this;
    }
    Response show(Context& ctx, const std::function<void(Ui&)>& add) const;

private:
    SidePanel(std::string_view salt, bool left) : salt_(salt), left_(left) {}
    double resizable_width(Context& ctx, Id id, Rect avail) const;
    void resize_handle(Context& ctx, Id id, Rect rect) const;
    std::string salt_;
    bool left_;
    std::optional<double> exact_;
    bool separator_ = true;
    std::optional<Frame> frame_;
    bool resizable_ = false;
    double default_ = 200;
    double min_ = 96;
    double max_ = 480;
};
// The width of the strip along a resizable panel's edge that takes the drag.
inline constexpr double kResizeGrip = 6;

class CentralPanel {
public:
    CentralPanel& frame(Frame f) {
        frame_ = f;
        return *this;
    }
    Response show(Context& ctx, const std::function<void(Ui&)>& add) const;

private:
    std::optional<Frame> frame_;
};

// A region on a layer of its own, placed so that its `pivot` point lies at
// the position and moved as little as needed to lie on the screen (or in
// the room `within` gives). Its size is the last frame's; an area shown for
// the first time with a pivot other than the top-left is laid out without
// being painted (a sizing pass) and asks for another frame.
class Area {
public:
    explicit Area(Id id) : id_(id) {}
    Area& order(Order o) {
        order_ = o;
        return *this;
    }
    Area& fixed_pos(Point p) {
        pos_ = p;
        return *this;
    }
    Area& pivot(Align2 a) {
        pivot_ = a;
        return *this;
    }
    Area& interactable(bool i) {
        interactable_ = i;
        return *this;
    }
    // Where the area is kept (the screen when not given): a list under a
    // field stays above the window's bottom bars.
    Area& within(Rect r) {
        within_ = r;
        return *this;
    }
    Area& fixed_width(double w) {
        width_ = w;
        return *this;
    }
    LayerId layer() const { return {order_, id_}; }
    Response show(Context& ctx, const std::function<void(Ui&)>& add) const;

private:
    Id id_;
    Order order_ = Order::Foreground;
    Point pos_;
    Align2 pivot_ = Align2::left_top();
    bool interactable_ = true;
    std::optional<Rect> within_;
    std::optional<double> width_;
};

enum class PopupCloseBehavior : std::uint8_t { CloseOnClick, CloseOnClickOutside, IgnoreClicks };

// Shows the pop-up `popup_id` while it is open (Memory::open_popup_), below
// the widget that opens it. It closes on Escape and, by `close`, on a click
// outside it (the opening widget's own click does not count) or on any click.
// The widget is noted as its opener (`Context::note_popup_opener`) and, in
// its record, as a widget that opens a pop-up. True when it was shown.
bool popup_below_widget(Ui& ui, Id popup_id, const Response& widget, const std::function<void(Ui&)>& add,
                        PopupCloseBehavior close = PopupCloseBehavior::CloseOnClickOutside);
// The same at a point with a pivot (context menus).
bool popup_at(Context& ctx, Id popup_id, Point pos, Align2 pivot, const std::function<void(Ui&)>& add,
              PopupCloseBehavior close = PopupCloseBehavior::CloseOnClickOutside, std::optional<Rect> opener = std::nullopt);

struct ModalResponse {
    Response response;           // the content's frame
    Response backdrop_response;  // the dimmed window around it
    bool backdrop_clicked = false;
    bool escape_pressed = false;
};

// A modal window: a backdrop over the whole window in `backdrop_color` that
// takes every pointer event outside the content, and the content centred
// above it (above every pop-up and area).
class Modal {
public:
    explicit Modal(Id id) : id_(id) {}
    Modal& backdrop_color(Color c) {
        backdrop_ = c;
        return *this;
    }
    Modal& content_width(double w) {
        width_ = w;
        return *this;
    }
    Modal& frame(Frame f) {
        frame_ = f;
        return *this;
    }
    // The content's least height: shorter content leaves room below it.
    Modal& content_min_height(double h) {
        min_height_ = h;
        return *this;
    }
    // Moves the content from the centre of the window (a dialog sits a
    // little above it).
    Modal& offset(double dx, double dy) {
        offset_ = {dx, dy};
        return *this;
    }
    ModalResponse show(Context& ctx, const std::function<void(Ui&)>& add) const;

private:
    Id id_;
    Color backdrop_{0, 0, 0, 100.0f / 255.0f};
    std::optional<double> width_;
    std::optional<double> min_height_;
    std::optional<Frame> frame_;
    Point offset_{0, 0};
};

// A tooltip at the pointer, on the tooltip layer, now (no delay): its
// area's response, none while the pointer is away or a pop-up lies over
// `under`, the layer of what it tells of (`Context::popup_over`).
std::optional<Response> show_tooltip_at_pointer(Context& ctx, Id id, const std::function<void(Ui&)>& add,
                                                LayerId under = LayerId::background());

}  // namespace kg::toolkit
