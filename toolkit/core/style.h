// The look of the toolkit: visuals (theme colours, rounding, strokes) of a
// light and a dark theme, spacing, text styles and timings. Sizes in points.
#pragma once

#include <array>
#include <cstdint>

#include "toolkit/fonts/font_set.h"
#include "toolkit/geometry/geometry.h"
#include "toolkit/paint/paint_list.h"

namespace kg::toolkit {

struct StrokeStyle {
    double width = 0;
    Color color{0, 0, 0, 0};
    bool visible() const { return width > 0 && color.a > 0; }
    // The paint list's stroke of this width and colour.
    Stroke stroke(StrokePosition position = StrokePosition::Centred) const {
        Stroke s;
        s.color = color;
        s.width = width;
        s.position = position;
        return s;
    }
    friend bool operator==(const StrokeStyle&, const StrokeStyle&) = default;
};

// How a widget looks in one state.
struct WidgetVisuals {
    Color bg_fill;
    Color weak_bg_fill;    // the fill of buttons
    StrokeStyle bg_stroke; // the outline
    StrokeStyle fg_stroke; // text and icons
    double rounding = 2;
    double expansion = 0;  // grown by this many points (pressed and hovered widgets)
    friend bool operator==(const WidgetVisuals&, const WidgetVisuals&) = default;
};

struct Visuals {
    bool dark_mode = false;
    WidgetVisuals noninteractive, inactive, hovered, active, open;
    Color panel_fill, window_fill, extreme_bg_color, faint_bg_color;
    Color selection_bg;
    StrokeStyle selection_stroke;
    Color hyperlink;
    Color warn, error;
    double window_rounding = 6;
    double menu_rounding = 6;
    StrokeStyle window_stroke;
    // The ring of an unchecked checkbox or radio button (hovered or pressed
    // it takes the text's colour); invisible: the widget's own outline.
    StrokeStyle check_stroke;
    Color popup_shadow{0, 0, 0, 0.16f};
    Color text_color() const { return noninteractive.fg_stroke.color; }
    static Visuals light();
    static Visuals dark();
    friend bool operator==(const Visuals&, const Visuals&) = default;
};

enum class TextStyle : std::uint8_t { Small, Body, Button, Heading, Monospace };
inline constexpr int kTextStyleCount = 5;

struct Spacing {
    Point item_spacing{8, 3};
    Point button_padding{4, 1};
    double interact_size_y = 18;  // interactive widgets are at least this high
    double text_edit_width = 280;
    double window_margin = 6;
    double menu_margin = 6;
    double tooltip_width = 500;
    friend bool operator==(const Spacing&, const Spacing&) = default;
};

struct Style {
    std::array<FontRequest, kTextStyleCount> text_styles;
    Spacing spacing;
    Visuals visuals;
    double tooltip_delay = 0.5;  // seconds the pointer rests before a tooltip shows
    bool animations = true;
    const FontRequest& font(TextStyle s) const { return text_styles[static_cast<int>(s)]; }
    FontRequest& font(TextStyle s) { return text_styles[static_cast<int>(s)]; }
    static Style of(bool dark);
    friend bool operator==(const Style&, const Style&) = default;
};

enum class Theme : std::uint8_t { Light, Dark };
enum class ThemePreference : std::uint8_t { Light, Dark, System };

}  // namespace kg::toolkit
