/*
 * Places items one after another in a region, hit-tests them and paints them. A widget measures
 * its text, takes a rectangle from allocate_space, interacts with it and then picks its colours
 * from the response, so paint shows this frame's state. Within allocate_space, next_item_rect
 * chooses the place and advance_after records it and moves the cursor; the two share the cursor,
 * row and grid fields and must run in that order. A child region works on its own copy of the
 * settings and reports its used rectangle back through finish_child. Grids carry their measured
 * sizes from frame to frame in the context's data.
 */
#include "toolkit/core/ui.h"

#include <algorithm>
#include <cmath>

namespace kg::toolkit {
namespace {

// The share of a length that lies before the aligned point: 0 for Min, 0.5 for Center, 1 for Max.
double factor(Align a) { return a == Align::Min ? 0.0 : a == Align::Center ? 0.5 : 1.0; }

}  // namespace

// With right_top, pos (100, 20) and size 40 by 10, x is 100 - 1 * 40 = 60 and y stays 20.
Rect Align2::anchor_size(Point pos, Size size) const {
    return {pos.x - factor(x) * size.width, pos.y - factor(y) * size.height, size.width, size.height};
}

// The share applies to the free room, frame minus size. When the size exceeds the frame that room
// is negative, so a centred item spills equally over both sides.
Rect Align2::align_size_within(Rect frame, Size size) const {
    return {frame.x + factor(x) * (frame.width - size.width), frame.y + factor(y) * (frame.height - size.height),
            size.width, size.height};
}

// Intersecting means a clip can only shrink, never reach outside the current one. The copy keeps
// the recording target too, so a recording painter goes on recording.
Painter Painter::with_clip_rect(Rect rect) const {
    Painter p = *this;
    p.clip_ = intersect(clip_, rect);
    return p;
}

void Painter::rect_filled(Rect rect, double rounding, Color fill) const {
    RectShape r;
    r.rect = rect;
    r.radii = CornerRadii::all(rounding);
    r.fill = fill;
    add(std::move(r));
}

void Painter::rect_stroke(Rect rect, double rounding, StrokeStyle stroke) const {
    if (!stroke.visible()) return;
    RectShape r;
    r.rect = rect;
    r.radii = CornerRadii::all(rounding);
    r.stroke = stroke.stroke(StrokePosition::Inside);
    add(std::move(r));
}

void Painter::circle_filled(Point center, double radius, Color fill) const {
    CircleShape c;
    c.center = center;
    c.radius = radius;
    c.fill = fill;
    add(std::move(c));
}

void Painter::line_segment(Point from, Point to, StrokeStyle stroke) const {
    if (!stroke.visible()) return;
    add(LineShape{from, to, stroke.stroke()});
}

Rect Painter::text(Point pos, Align2 anchor, const std::string& text, const FontRequest& font, Color color,
                   double max_width) const {
    LayoutOptions options;
    // Zero, negative and infinite widths all mean no limit; the text is then laid out at its
    // natural width.
    if (max_width > 0 && std::isfinite(max_width)) {
        options.max_width = max_width;
        options.ellipsis = true;
    }
    const auto layout = ctx_->layout_text(text, font, options);
    const Rect rect = anchor.anchor_size(pos, layout->size());
    // The shape carries the same options that were measured, so the painted text is cut where the
    // returned rectangle ends.
    add(TextShape{text, font, options, {rect.x, rect.y}, color, 0, std::nullopt});
    return rect;
}

Ui::Ui(Context& ctx, LayerId layer, Id id, Rect max_rect, Layout layout)
    : ctx_(&ctx), layer_(layer), id_(id), max_rect_(max_rect), clip_(max_rect), layout_(layout),
      spacing_(ctx.style().spacing) {
    // The cursor starts at the edge the layout runs away from; for right to left and bottom up it
    // marks the far edge of the next item.
    switch (layout_.main_dir) {
        case Direction::LeftToRight: cursor_ = max_rect.left(); break;
        case Direction::RightToLeft: cursor_ = max_rect.right(); break;
        case Direction::TopDown: cursor_ = max_rect.top(); break;
        case Direction::BottomUp: cursor_ = max_rect.bottom(); break;
    }
    row_start_ = layout_.horizontal() ? max_rect.top() : max_rect.left();
    // A single row aligns its items in the whole height; wrapping rows start
    // one interactive widget high.
    row_min_ = !layout_.horizontal() ? 0 : layout_.main_wrap ? spacing_.interact_size_y : max_rect.height;
    // Until an item is placed, the used part is an empty rectangle at the starting corner, which
    // is what a child without content reports to its parent.
    const double x = layout_.main_dir == Direction::RightToLeft ? max_rect.right() : max_rect.left();
    const double y = layout_.main_dir == Direction::BottomUp ? max_rect.bottom() : max_rect.top();
    min_rect_ = {x, y, 0, 0};
}

// The room runs from the cursor to the region's far edge, and in a horizontal layout from the
// current row's start to the bottom. Grid cells do not move cursor_, so they do not reduce it.
Rect Ui::available_rect_before_wrap() const {
    Rect r;
    switch (layout_.main_dir) {
        case Direction::LeftToRight: r = {cursor_, row_start_, max_rect_.right() - cursor_, max_rect_.bottom() - row_start_}; break;
        case Direction::RightToLeft: r = {max_rect_.left(), row_start_, cursor_ - max_rect_.left(), max_rect_.bottom() - row_start_}; break;
        case Direction::TopDown: r = {max_rect_.left(), cursor_, max_rect_.width, max_rect_.bottom() - cursor_}; break;
        case Direction::BottomUp: r = {max_rect_.left(), max_rect_.top(), max_rect_.width, cursor_ - max_rect_.top()}; break;
    }
    // Items may run past the region's edge, which would make the remainder negative; callers get
    // zero instead.
    r.width = std::max(0.0, r.width);
    r.height = std::max(0.0, r.height);
    return r;
}

// The id comes from the counter, which moves in finish_child and not here: children made in a row
// with no finish or widget between them share an id. Finish each child before making the next one.
Ui Ui::child_ui(Rect max_rect, Layout layout) const {
    Ui child(*ctx_, layer_, id_.with(auto_counter_ + 0x5EED), max_rect, layout);
    // The constructor clips to max_rect; the parent's clip replaces that, so a child whose content
    // outgrows its rectangle still shows as far as the parent does.
    child.clip_ = clip_;
    child.enabled_ = enabled_;
    child.spacing_ = spacing_;
    return child;
}

// Goes straight to advance_after, since the child's place was fixed when it was made. The cursor
// moves past what the child used, not past the whole rectangle it was offered.
Response Ui::finish_child(const Ui& child) {
    ++auto_counter_;
    const Rect used = child.min_rect_;
    advance_after(used);
    return ctx_->interact(used, child.id_, Sense::hover(), layer_, enabled_);
}

// Only proposes a place: nothing is marked as used until advance_after. The one state it changes
// is the row, when the item wraps.
Rect Ui::next_item_rect(Size size) {
    const double w = size.width, h = size.height;
    if (grid_) {
        GridCursor& g = *grid_;
        double x = max_rect_.left();
        for (std::size_t c = 0; c < g.col; ++c) {
            // Each earlier column counts with the wider of this frame's and the last frame's
            // width, so a cell clears both. With widths 50 and 80 and spacing 8, the third column
            // starts at 58 + 88 = 146 from the left.
            double cw = c < g.current.col_widths.size() ? g.current.col_widths[c] : 0;
            if (c < g.previous.col_widths.size()) cw = std::max(cw, g.previous.col_widths[c]);
            x += cw + g.spacing.x;
        }
        // Cells are centred in the last frame's row height: a cell 20 high in a row of 30 sits 5
        // down. With no height remembered it sits at the row's top.
        double row_h = h;
        if (g.row < g.previous.row_heights.size()) row_h = std::max(row_h, g.previous.row_heights[g.row]);
        return {x, g.row_top + (row_h - h) / 2, w, h};
    }
    if (layout_.horizontal()) {
        const bool rtl = layout_.main_dir == Direction::RightToLeft;
        double x = rtl ? cursor_ - w : cursor_;
        // In a region 200 wide with the cursor at 150, an item of 60 would end at 210 and wraps.
        // The row_empty_ test lets an item wider than the region stay in a fresh row instead of
        // leaving a blank one above it.
        if (layout_.main_wrap && !row_empty_ && (rtl ? x < max_rect_.left() : x + w > max_rect_.right())) {
            row_start_ += row_size_ + spacing_.item_spacing.y;
            row_size_ = 0;
            row_empty_ = true;
            cursor_ = rtl ? max_rect_.right() : max_rect_.left();
            x = rtl ? cursor_ - w : cursor_;
        }
        // Alignment uses the row's least height, not the tallest item so far, because items
        // already placed cannot move. With a least height of 24, a centred item 16 high sits 4
        // down; one taller than 24 starts at the row's top.
        const double frame_h = std::max(row_min_, h);
        return {x, row_start_ + (frame_h - h) * factor(layout_.cross_align), w, h};
    }
    const bool up = layout_.main_dir == Direction::BottomUp;
    const double x = max_rect_.left() + (max_rect_.width - w) * factor(layout_.cross_align);
    return {x, up ? cursor_ - h : cursor_, w, h};
}

void Ui::advance_after(Rect frame) {
    // The first item replaces the empty starting rectangle; uniting with it would stretch the used
    // part to the corner even when the item is centred elsewhere.
    min_rect_ = has_items_ ? unite(min_rect_, frame) : frame;
    has_items_ = true;
    if (grid_) {
        GridCursor& g = *grid_;
        if (g.current.col_widths.size() <= g.col) g.current.col_widths.resize(g.col + 1, 0);
        if (g.current.row_heights.size() <= g.row) g.current.row_heights.resize(g.row + 1, 0);
        // Records the cell's own size, not the remembered one, so a column can shrink again once
        // its content does.
        g.current.col_widths[g.col] = std::max({g.current.col_widths[g.col], frame.width, g.min_col_width});
        g.current.row_heights[g.row] = std::max(g.current.row_heights[g.row], frame.height);
        ++g.col;
        return;
    }
    switch (layout_.main_dir) {
        case Direction::LeftToRight: cursor_ = frame.right() + spacing_.item_spacing.x; break;
        case Direction::RightToLeft: cursor_ = frame.left() - spacing_.item_spacing.x; break;
        case Direction::TopDown: cursor_ = frame.bottom() + spacing_.item_spacing.y; break;
        case Direction::BottomUp: cursor_ = frame.top() - spacing_.item_spacing.y; break;
    }
    // Counting the least height here keeps the next row clear of the full row even when its items
    // are low.
    if (layout_.horizontal()) row_size_ = std::max(row_size_, std::max(row_min_, frame.height));
    row_empty_ = false;
}

void Ui::end_row() {
    if (grid_) {
        GridCursor& g = *grid_;
        double row_h = g.row < g.current.row_heights.size() ? g.current.row_heights[g.row] : 0;
        // Takes the larger height, as next_item_rect does for centring, so the next row starts
        // below the cells placed by either size.
        if (g.row < g.previous.row_heights.size()) row_h = std::max(row_h, g.previous.row_heights[g.row]);
        g.row_top += row_h + g.spacing.y;
        ++g.row;
        g.col = 0;
        paint_grid_stripe();
        return;
    }
    // A vertical layout has no rows to end, and an empty row is not ended twice, so repeated calls
    // leave no gap.
    if (!layout_.horizontal() || row_empty_) return;
    row_start_ += row_size_ + spacing_.item_spacing.y;
    row_size_ = 0;
    row_empty_ = true;
    cursor_ = layout_.main_dir == Direction::RightToLeft ? max_rect_.right() : max_rect_.left();
}

void Ui::begin_grid(Id id, Point spacing, double min_col_width, bool striped) {
    grid_ = std::make_unique<GridCursor>();
    grid_->id = id;
    grid_->spacing = spacing;
    grid_->min_col_width = min_col_width;
    grid_->striped = striped;
    // On a grid's first frame nothing is stored, so it starts with empty sizes and places cells by
    // this frame's alone.
    grid_->previous = ctx_->data().get_temp<GridState>(id).value_or(GridState{});
    grid_->row_top = max_rect_.top();
}

void Ui::paint_grid_stripe() {
    // Painted as the row begins, so its cells draw over it.
    const GridCursor& g = *grid_;
    // Rows count from 0, so odd indexes are the second, fourth and so on. A row new in this frame
    // has no known height and gets no stripe yet. The empty test also keeps the unsigned size() -
    // 1 below from wrapping round.
    if (!g.striped || g.row % 2 == 0 || g.row >= g.previous.row_heights.size() || g.previous.col_widths.empty()) return;
    double width = g.spacing.x * static_cast<double>(g.previous.col_widths.size() - 1);
    for (double w : g.previous.col_widths) width += w;
    painter().rect_filled({max_rect_.left(), g.row_top, width, g.previous.row_heights[g.row]}, 0, visuals().faint_bg_color);
}

void Ui::end_grid() {
    if (!grid_) return;
    // Storing and asking for a repaint only on a change lets the grid come to rest: once two
    // frames measure the same, no further frame is requested.
    if (!(grid_->current == grid_->previous)) {
        ctx_->data().insert_temp(grid_->id, grid_->current);
        ctx_->request_repaint();
    }
    grid_.reset();
}

Rect Ui::allocate_space(Size desired) {
    const Rect frame = next_item_rect(desired);
    advance_after(frame);
    return frame;
}

std::pair<Rect, Response> Ui::allocate_exact_size(Size size, Sense sense) {
    const Rect frame = allocate_space(size);
    const Rect rect = Align2::center_center().align_size_within(frame, size);
    // Automatic ids follow the order of calls, so a widget added or left out earlier in the region
    // shifts the ids of those after it. A widget that must keep its state needs an id of its own.
    return {rect, interact(rect, id_.with(auto_counter_++), sense)};
}

// Grows the used part but leaves the cursor alone, so the next item may land on this rectangle
// unless the caller adds space.
Response Ui::allocate_rect(Rect rect, Sense sense) {
    min_rect_ = has_items_ ? unite(min_rect_, rect) : rect;
    has_items_ = true;
    return interact(rect, id_.with(auto_counter_++), sense);
}

Response Ui::interact(Rect rect, Id id, Sense sense) {
    // Only the visible part takes the pointer, while the response gets the whole rectangle back,
    // so callers paint and measure the widget uncut.
    const Rect hit = intersect(rect, clip_);
    Response r = ctx_->interact(hit, id, sense, layer_, enabled_);
    r.rect = rect;
    if (r.has_focus()) ctx_->note_focused_rect(rect);
    return r;
}

// Moves only the cursor: space after the last item does not count in min_rect, so a parent does
// not see it.
void Ui::add_space(double amount) {
    switch (layout_.main_dir) {
        case Direction::LeftToRight: cursor_ += amount; break;
        case Direction::RightToLeft: cursor_ -= amount; break;
        case Direction::TopDown: cursor_ += amount; break;
        case Direction::BottomUp: cursor_ -= amount; break;
    }
}

// The order decides: disabled wins over everything, a press or drag over hovering. Keyboard focus
// looks like hovering, but only while focus is to be visible.
const WidgetVisuals& Ui::widget_visuals(const Response& response) const {
    const Visuals& v = visuals();
    if (!response.enabled) return v.noninteractive;
    if (response.is_pointer_button_down_on() || response.dragged()) return v.active;
    if (response.hovered() || (response.has_focus() && ctx_->focus_visible())) return v.hovered;
    return v.inactive;
}

Response Ui::strong(const std::string& text) {
    LabelOptions options{text};
    FontRequest font = style().font(TextStyle::Body);
    font.weight = 700;
    options.font = font;
    options.color = visuals().active.fg_stroke.color;
    return add_label(options);
}

Response Ui::add_label(const LabelOptions& options) {
    const FontRequest font = options.font.value_or(style().font(options.style));
    LayoutOptions lay;
    // A wrap_width turns wrapping on by itself and wins over the room left. That room is read
    // before the label is placed, so it is the rest of the current row.
    if (options.wrap || options.wrap_width) {
        lay.wrap = true;
        lay.max_width = options.wrap_width.value_or(available_size().width);
    }
    const auto layout = ctx_->layout_text(options.text, font, lay);
    const Size size = layout->size();
    const Rect frame = allocate_space(size);
    const Rect placed{frame.x, frame.y, size.width, size.height};
    painter().add(TextShape{options.text, font, lay, {placed.x, placed.y},
                            options.color.value_or(visuals().text_color()), 0, std::nullopt});
    Response r = interact(placed, id_.with(auto_counter_++), options.sense_click ? Sense::clickable() : Sense::hover());
    r.widget_info({WidgetType::Label, options.text, enabled_});
    return r;
}

Response Ui::add_button(const ButtonOptions& options) {
    const FontRequest font = options.font.value_or(style().font(TextStyle::Button));
    const auto layout = ctx_->layout_text(options.text, font);
    const Point pad = spacing_.button_padding;
    // A text 40 by 14 with padding 8 by 3 gives a width of 56; its height of 20 is raised to an
    // interact_size_y of 24. The minimum size can only enlarge this.
    Size size{layout->size().width + 2 * pad.x, std::max(layout->size().height + 2 * pad.y, spacing_.interact_size_y)};
    size.width = std::max(size.width, options.min_size.width);
    size.height = std::max(size.height, options.min_size.height);
    const Rect frame = allocate_space(size);
    const Rect rect{frame.x, frame.y, size.width, size.height};
    Sense sense = options.draggable ? Sense::click_and_drag() : Sense::clickable();
    sense.focusable = sense.keys = options.focusable;
    if (options.choice) sense = sense.choice();
    Response r = interact(rect, id_.with(auto_counter_++), sense);
    const WidgetVisuals& wv = widget_visuals(r);
    const bool active = r.hovered() || r.is_pointer_button_down_on() || (r.has_focus() && ctx_->focus_visible());
    const Painter p = painter();
    if (options.selected) {
        p.rect_filled(rect, wv.rounding, visuals().selection_bg);
        p.rect_stroke(rect, wv.rounding, visuals().selection_stroke);
    } else if (options.frame || active) {
        // The expansion affects paint only; the allocated and hit rectangles stay as they are, so
        // neighbours do not shift when the state changes.
        const Rect grown = rect.inflated(wv.expansion);
        const bool own_fill = options.fill && (!active || options.text_color);
        p.rect_filled(grown, wv.rounding, own_fill ? *options.fill : wv.weak_bg_fill);
        p.rect_stroke(grown, wv.rounding, wv.bg_stroke);
    }
    if (!options.text.empty()) {
        const Rect inner = options.text_at_left ? Rect{rect.x + pad.x, rect.y, std::max(0.0, rect.width - 2 * pad.x), rect.height} : rect;
        const Rect text = (options.text_at_left ? Align2::left_center() : Align2::center_center()).align_size_within(inner, layout->size());
        p.add(TextShape{options.text, font, {}, {text.x, text.y}, options.text_color.value_or(wv.fg_stroke.color), 0, std::nullopt});
    }
    WidgetInfo info{options.role, options.text, enabled_};
    // Set only when true, so a plain button does not report itself as an unselected one.
    if (options.selected) info.selected = true;
    r.widget_info(std::move(info));
    return r;
}

// The line runs across the layout's direction: upright between items of a row, level between items
// of a column.
Response Ui::separator() {
    const bool across = layout_.horizontal();
    const Rect avail = available_rect_before_wrap();
    const double space = 6;
    const Size size = across ? Size{space, std::max(row_min_, spacing_.interact_size_y)} : Size{avail.width, space};
    const Rect frame = allocate_space(size);
    const StrokeStyle line = visuals().noninteractive.bg_stroke;
    if (across) {
        // A stroke is centred on its line, so a half coordinate lets one 1 wide fill a single
        // unit: a frame at 10 and 6 wide gives 13.5, covering 13 to 14 rather than two halves.
        const double x = std::round(frame.x + frame.width / 2) + 0.5;
        painter().line_segment({x, frame.top()}, {x, frame.bottom()}, line);
    } else {
        const double y = std::round(frame.y + frame.height / 2) + 0.5;
        painter().line_segment({frame.left(), y}, {frame.right(), y}, line);
    }
    Response r = interact(frame, id_.with(auto_counter_++), Sense::hover());
    r.widget_info({WidgetType::Separator, "", enabled_});
    return r;
}

}  // namespace kg::toolkit
