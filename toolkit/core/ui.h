// Regions of a frame (`Ui`): a rectangle to fill, a layout that places one
// item after the other (left to right, right to left, top down, bottom up,
// centred, wrapping, or a grid of columns), the spacing between items, a
// painter on the region's layer, and the widgets built on them: labels,
// buttons, separators and a single-line text field (the text edit of
// text_edit.h).
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "toolkit/core/context.h"

namespace kg::toolkit {

enum class Align : std::uint8_t { Min, Center, Max };

struct Align2 {
    Align x = Align::Min;
    Align y = Align::Min;
    static constexpr Align2 left_top() { return {Align::Min, Align::Min}; }
    static constexpr Align2 center_top() { return {Align::Center, Align::Min}; }
    static constexpr Align2 right_top() { return {Align::Max, Align::Min}; }
    static constexpr Align2 left_center() { return {Align::Min, Align::Center}; }
    static constexpr Align2 center_center() { return {Align::Center, Align::Center}; }
    static constexpr Align2 right_center() { return {Align::Max, Align::Center}; }
    // The rectangle of a size whose point at this alignment lies at `pos`.
    Rect anchor_size(Point pos, Size size) const;
    // A rectangle of a size aligned inside a frame.
    Rect align_size_within(Rect frame, Size size) const;
    friend bool operator==(const Align2&, const Align2&) = default;
};

enum class Direction : std::uint8_t { LeftToRight, RightToLeft, TopDown, BottomUp };

struct Layout {
    Direction main_dir = Direction::TopDown;
    bool main_wrap = false;
    Align cross_align = Align::Min;

    static Layout left_to_right(Align valign) { return {Direction::LeftToRight, false, valign}; }
    static Layout right_to_left(Align valign) { return {Direction::RightToLeft, false, valign}; }
    static Layout top_down(Align halign) { return {Direction::TopDown, false, halign}; }
    static Layout bottom_up(Align halign) { return {Direction::BottomUp, false, halign}; }
    Layout with_main_wrap(bool wrap) const {
        Layout l = *this;
        l.main_wrap = wrap;
        return l;
    }
    bool horizontal() const { return main_dir == Direction::LeftToRight || main_dir == Direction::RightToLeft; }
};

// Paints on one layer under one clip rectangle, in points.
class Painter {
public:
    Painter(Context& ctx, LayerId layer, Rect clip) : ctx_(&ctx), layer_(layer), clip_(clip) {}
    Context& ctx() const { return *ctx_; }
    LayerId layer() const { return layer_; }
    Rect clip_rect() const { return clip_; }
    Painter with_clip_rect(Rect rect) const;
    // The same painter, its shapes appended to `out` instead of its layer
    // (what draws the same shapes again and again keeps them so).
    Painter recording_into(std::vector<Shape>& out) const {
        Painter p = *this;
        p.record_ = &out;
        return p;
    }

    void add(Shape shape) const {
        if (record_) record_->push_back(std::move(shape));
        else ctx_->paint(layer_, clip_, std::move(shape));
    }
    void rect_filled(Rect rect, double rounding, Color fill) const;
    // An outline inside the rectangle.
    void rect_stroke(Rect rect, double rounding, StrokeStyle stroke) const;
    void circle_filled(Point center, double radius, Color fill) const;
    void line_segment(Point from, Point to, StrokeStyle stroke) const;
    // A text with its anchor point at `pos`; returns its rectangle. With a
    // `max_width` above 0 the text stays on one line that wide at most, cut
    // with an ellipsis when it is longer (a fixed-width face or caption
    // shows where its text goes on, never a word cut off by the clip).
    Rect text(Point pos, Align2 anchor, const std::string& text, const FontRequest& font, Color color,
              double max_width = 0) const;

private:
    Context* ctx_;
    LayerId layer_;
    Rect clip_;
    std::vector<Shape>* record_ = nullptr;
};

template <class R>
struct InnerResponse {
    R inner;
    Response response;
};

class Ui;

// Column widths and row heights of a grid, remembered from the last frame.
struct GridState {
    std::vector<double> col_widths;
    std::vector<double> row_heights;
    friend bool operator==(const GridState&, const GridState&) = default;
};

struct LabelOptions {
    LabelOptions(std::string text, TextStyle style = TextStyle::Body) : text(std::move(text)), style(style) {}
    std::string text;
    TextStyle style = TextStyle::Body;
    std::optional<FontRequest> font;  // overrides the style's font
    std::optional<Color> color;
    bool wrap = false;            // wrap to the room left
    std::optional<double> wrap_width;
    bool sense_click = false;     // a label that can be clicked
};

struct ButtonOptions {
    ButtonOptions(std::string text, Size min_size = {}, bool frame = true)
        : text(std::move(text)), min_size(min_size), frame(frame) {}
    std::string text;
    Size min_size;
    bool frame = true;  // paint the button's fill and outline while inactive
    std::optional<Color> fill;        // the face while inactive, and (with text_color) in every state
    std::optional<Color> text_color;  // a default button's own colours: the fill stays when hovered
    std::optional<FontRequest> font;
    bool selected = false;
    bool draggable = false;  // senses drags as well as clicks (a drag is no click)
    bool text_at_left = false;  // the text at the left padding (rows of a list), else centred
    // A stop of Tab that Enter and Space choose; off for a control the
    // pointer alone uses (a title bar's close button, whose work Escape does).
    bool focusable = true;
    // One of a set of choices (a list's entry, a page's tab): in a dialog,
    // Enter on it is the dialog's default action and Space chooses it.
    bool choice = false;
    // What the button is to the inspection and screen readers: a page's tab
    // drawn as a button is a tab, not a second button of its name.
    WidgetType role = WidgetType::Button;
};

class Ui {
public:
    // A region of a layer filling `max_rect`.
    Ui(Context& ctx, LayerId layer, Id id, Rect max_rect, Layout layout = {});

    Context& ctx() const { return *ctx_; }
    const InputState& input() const { return ctx_->input(); }
    Memory& memory() const { return ctx_->memory(); }
    const Style& style() const { return ctx_->style(); }
    const Visuals& visuals() const { return ctx_->visuals(); }
    Spacing& spacing() { return spacing_; }
    Id id() const { return id_; }
    LayerId layer_id() const { return layer_; }
    Painter painter() const { return Painter(*ctx_, layer_, clip_); }
    Rect clip_rect() const { return clip_; }
    void set_clip_rect(Rect rect) { clip_ = rect; }
    const Layout& layout() const { return layout_; }
    bool is_enabled() const { return enabled_; }
    void set_enabled(bool enabled) { enabled_ = enabled; }

    // Ids: a persistent id made from this region's id and a salt, and the
    // id of the next widget that has none of its own (a counter per region),
    // used up (for widgets that interact by hand).
    Id make_persistent_id(std::string_view salt) const { return id_.with(salt); }
    Id take_auto_id() { return id_.with(auto_counter_++); }

    Rect max_rect() const { return max_rect_; }
    // The part of the region used so far.
    Rect min_rect() const { return min_rect_; }
    // The room left for the next item (before wrapping).
    Rect available_rect_before_wrap() const;
    Size available_size() const {
        const Rect r = available_rect_before_wrap();
        return {r.width, r.height};
    }

    // Places an item of a size and returns its rectangle (a justified layout
    // may make it larger); `allocate_exact_size` keeps the size.
    Rect allocate_space(Size desired);
    std::pair<Rect, Response> allocate_exact_size(Size size, Sense sense);
    // Marks a rectangle as used (for things placed by hand) and interacts with it.
    Response allocate_rect(Rect rect, Sense sense);
    Response interact(Rect rect, Id id, Sense sense);
    void add_space(double amount);
    // Starts a new row of a grid or a wrapping layout.
    void end_row();

    // Child regions; each takes the room its content used in this region.
    // Rows start one interactive widget high and grow with their items.
    template <class F>
    auto horizontal(F&& add) {
        return scope_with(Layout::left_to_right(Align::Center), std::forward<F>(add), spacing_.interact_size_y);
    }
    template <class F>
    auto horizontal_wrapped(F&& add) {
        return scope_with(Layout::left_to_right(Align::Center).with_main_wrap(true), std::forward<F>(add),
                          spacing_.interact_size_y);
    }
    template <class F>
    auto vertical(F&& add) { return scope_with(Layout::top_down(Align::Min), std::forward<F>(add)); }
    template <class F>
    auto with_layout(Layout layout, F&& add) { return scope_with(layout, std::forward<F>(add)); }
    // A region with a layout over the room left; a horizontal one aligns its
    // items within that whole height unless `row_height` is given.
    template <class F>
    auto scope_with(Layout layout, F&& add, std::optional<double> row_height = std::nullopt) {
        Ui child = child_ui(available_rect_before_wrap(), layout);
        if (row_height) child.row_min_ = *row_height;
        using R = decltype(add(child));
        if constexpr (std::is_void_v<R>) {
            add(child);
            return InnerResponse<bool>{true, finish_child(child)};
        } else {
            R inner = add(child);
            return InnerResponse<R>{std::move(inner), finish_child(child)};
        }
    }
    // A region placed by hand at a rectangle (this region's cursor is not moved).
    Ui child_ui(Rect max_rect, Layout layout) const;
    // Takes a child's used rectangle as this region's next item.
    Response finish_child(const Ui& child);

    // Widgets.
    Response label(const std::string& text) { return add_label({text}); }
    Response heading(const std::string& text) { return add_label({text, TextStyle::Heading}); }
    Response small(const std::string& text) { return add_label({text, TextStyle::Small}); }
    Response strong(const std::string& text);
    Response add_label(const LabelOptions& options);
    Response button(const std::string& text) { return add_button({text}); }
    Response add_button(const ButtonOptions& options);
    Response separator();

    // The visuals of an interactive widget in its state.
    const WidgetVisuals& widget_visuals(const Response& response) const;

    // Grid support (used by Grid::show).
    void begin_grid(Id id, Point spacing, double min_col_width, bool striped = false);
    void end_grid();

private:
    Rect next_item_rect(Size size);
    void advance_after(Rect frame);
    void paint_grid_stripe();

    Context* ctx_;
    LayerId layer_;
    Id id_;
    Rect max_rect_;
    Rect clip_;
    Layout layout_;
    Spacing spacing_;
    bool enabled_ = true;
    Rect min_rect_;
    bool has_items_ = false;
    std::uint64_t auto_counter_ = 0;
    // The cursor: where the next item goes along the main direction, and the
    // current row (horizontal layouts) or column (vertical).
    double cursor_ = 0;
    double row_start_ = 0;
    double row_size_ = 0;
    double row_min_ = 0;  // a horizontal row's least height (cross alignment)
    bool row_empty_ = true;

    struct GridCursor {
        Id id;
        Point spacing;
        double min_col_width = 0;
        bool striped = false;
        GridState previous;
        GridState current;
        std::size_t col = 0;
        std::size_t row = 0;
        double row_top = 0;
    };
    std::unique_ptr<GridCursor> grid_;
};

// A grid of columns: items go into cells left to right; `Ui::end_row` starts
// the next row. Column widths and row heights are those of the last frame
// (the grid settles on its second frame, and asks for it).
class Grid {
public:
    explicit Grid(std::string_view id_salt) : salt_(id_salt) {}
    Grid& spacing(Point s) {
        spacing_ = s;
        return *this;
    }
    Grid& min_col_width(double w) {
        min_col_width_ = w;
        return *this;
    }
    // Every second row (the second, fourth, ...) on the faint background,
    // across all columns; a row's stripe follows the last frame's sizes.
    Grid& striped(bool on) {
        striped_ = on;
        return *this;
    }
    template <class F>
    Response show(Ui& ui, F&& add) {
        Ui child = ui.child_ui(ui.available_rect_before_wrap(), Layout::left_to_right(Align::Center));
        child.begin_grid(ui.make_persistent_id(salt_), spacing_.value_or(ui.style().spacing.item_spacing),
                         min_col_width_, striped_);
        add(child);
        child.end_grid();
        return ui.finish_child(child);
    }

private:
    std::string salt_;
    std::optional<Point> spacing_;
    double min_col_width_ = 0;
    bool striped_ = false;
};

}  // namespace kg::toolkit
