// What the user moves: a window on a layer of its own (a dialog), dragged by
// its title bar and kept on the screen, raised above the other windows when
// pressed. (A side panel's width dragged by its edge is `SidePanel::resizable`.)
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "toolkit/core/containers.h"

namespace kg::toolkit {

// Where a window is, kept under its id between frames (its top-left corner).
struct WindowState {
    Point pos;
    friend bool operator==(const WindowState&, const WindowState&) = default;
};

class Window {
public:
    explicit Window(std::string title) : title_(std::move(title)) {}
    // The id salt (the title when not given).
    Window& id_salt(std::string_view salt) {
        salt_ = std::string(salt);
        return *this;
    }
    // Where it opens the first time (later frames keep where it was moved).
    Window& default_pos(Point p) {
        default_pos_ = p;
        return *this;
    }
    // The content's width.
    Window& content_width(double w) {
        width_ = w;
        return *this;
    }
    Id id() const { return Id::make(salt_.empty() ? title_ : salt_); }
    LayerId layer() const { return {Order::Middle, id()}; }
    // The response covers the whole window; the title bar's drag moves it.
    Response show(Context& ctx, const std::function<void(Ui&)>& add) const;

private:
    std::string title_;
    std::string salt_;
    Point default_pos_{40, 40};
    double width_ = 240;
};

}  // namespace kg::toolkit
