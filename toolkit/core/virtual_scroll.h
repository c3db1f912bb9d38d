// A scroll area over content that is never laid out whole: the caller tells
// it the content's size, and each frame it hands back the part that shows
// (the viewport on screen and the content's offset under it), so the caller
// lays out only what is visible; with the size tables of its rows and
// columns, the rows and columns that show, by index. Scrolls both ways: the
// wheel over it (sideways with a horizontal wheel, or Shift and the
// vertical one), the bars' thumbs dragged, a press on a bar's track beside
// the thumb (a page towards the pointer).
//
// Offsets and content positions are doubles in points: a million rows end
// past 2*10^7 points, and everything on screen is placed relative to the
// viewport, so it stays exact there.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "toolkit/core/size_table.h"
#include "toolkit/core/ui.h"

namespace kg::toolkit {

// What shows of the content this frame.
struct ScrollView {
    Rect viewport;  // on screen, the bars excluded
    Point offset;   // the content point at the viewport's top left
    Size content;
    Point max_offset;  // the offset that shows the content's end
    SizeTable::Range rows, cols;  // the items that show, when the area has size tables

    // The content's rectangle that shows.
    Rect visible() const { return {offset.x, offset.y, viewport.width, viewport.height}; }
    Point to_screen(Point content_point) const {
        return {viewport.x + (content_point.x - offset.x), viewport.y + (content_point.y - offset.y)};
    }
    Point to_content(Point screen) const {
        return {offset.x + (screen.x - viewport.x), offset.y + (screen.y - viewport.y)};
    }
};

// What the area keeps between frames.
struct VirtualScrollState {
    Point offset;
    // A press held on a bar: on its thumb (the pointer's distance from the
    // thumb's start, kept while dragging), or on the track beside it (a
    // page, once per press).
    struct Grab {
        bool on_thumb = false;
        double at = 0;
    };
    std::optional<Grab> grab_x, grab_y;
};

inline constexpr double kScrollBarGap = 2;  // between the content and a bar

class VirtualScrollArea {
public:
    explicit VirtualScrollArea(std::string_view id_salt) : salt_(id_salt) {}
    // The id its state is kept under; default: the region's persistent id of the salt.
    VirtualScrollArea& id(Id id) {
        id_ = id;
        return *this;
    }
    // The area's size, bars included; default: the room left in the region.
    VirtualScrollArea& size(Size s) {
        size_ = s;
        return *this;
    }
    // The content's size, when no size tables say it.
    VirtualScrollArea& content_size(Size s) {
        content_ = s;
        return *this;
    }
    // The rows and columns of the content: its size and the visible ranges
    // come from them (the tables must outlive `show`).
    VirtualScrollArea& rows(const SizeTable& rows) {
        rows_ = &rows;
        return *this;
    }
    VirtualScrollArea& cols(const SizeTable& cols) {
        cols_ = &cols;
        return *this;
    }
    // Scrolls sideways to an offset before the frame's input (clamped to the
    // content).
    VirtualScrollArea& scroll_offset_x(double x) {
        offset_x_ = x;
        return *this;
    }
    // After the frame's input, scrolls as little as needed to show this
    // rectangle of the content (its top left when it is larger than the viewport).
    VirtualScrollArea& reveal(Rect content_rect) {
        reveal_ = content_rect;
        return *this;
    }

    // An area that scrolls only sideways (a row wider than its room): the
    // vertical wheel moves it sideways too, as a horizontal wheel does.
    VirtualScrollArea& wheel_sideways() {
        wheel_sideways_ = true;
        return *this;
    }

    // No bars: the wheel alone scrolls, and the viewport is the whole area.
    VirtualScrollArea& hide_bars() {
        hide_bars_ = true;
        return *this;
    }

    struct Output {
        Response response;  // the whole area
        ScrollView view;
    };
    // Lays the area out in `ui` and calls `add` with a region over the
    // viewport (clipped to it) and the view to lay out.
    Output show(Ui& ui, const std::function<void(Ui& content, const ScrollView& view)>& add) const;

private:
    std::string salt_;
    std::optional<Id> id_;
    std::optional<Size> size_;
    Size content_;
    const SizeTable* rows_ = nullptr;
    const SizeTable* cols_ = nullptr;
    std::optional<double> offset_x_;
    std::optional<Rect> reveal_;
    bool wheel_sideways_ = false;
    bool hide_bars_ = false;
};

}  // namespace kg::toolkit
