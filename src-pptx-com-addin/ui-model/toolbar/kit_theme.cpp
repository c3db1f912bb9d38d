/*
 * Builds the kit's colour theme from one slot table. Each row holds a fixed colour with its
 * opacity and the system colour role that replaces it under high contrast, so a slot index means
 * the same thing in both themes. The built-in theme is computed once and shared by reference,
 * while a high-contrast theme is built anew at each call from the colours passed in.
 */
#include "src-pptx-com-addin/ui-model/toolbar/kit_theme.h"

namespace kg::addin::toolbar {

namespace {

enum class Sys : std::uint8_t { window, window_text, highlight, highlight_text, gray_text };

struct Slot {
    std::uint32_t rgb;
    float alpha;
    Sys contrast;
};

// The row order is the slot numbering of KitTheme::colors, so moving a row recolours whatever
// paints with that index. Too many rows do not compile, but missing ones would be filled with
// zeros silently.
constexpr Slot kSlots[kKitThemeSlots] = {
    {0xFFFFFF, 1, Sys::window},         {0xD0D0D0, 1, Sys::window_text},    {0x666666, 1, Sys::window_text},
    {0x333333, 1, Sys::window_text},    {0xFFFFFF, 1, Sys::window},         {0xD0D0D0, 1, Sys::window_text},
    {0xF5F5F5, 1, Sys::highlight},      {0xE8E8E8, 1, Sys::highlight},      {0xDDDDDD, 1, Sys::highlight},
    {0x333333, 1, Sys::highlight_text}, {0xF6F6F6, 1, Sys::window},         {0xE3E3E3, 1, Sys::gray_text},
    {0xBCBCBC, 1, Sys::gray_text},      {0x999999, 1, Sys::window_text},    {0x666666, 1, Sys::window_text},
    {0xC0C0C0, 1, Sys::window_text},    {0xECECEC, 1, Sys::window_text},    {0x4A90E2, 1, Sys::highlight},
    {0xD4E8F8, 1, Sys::highlight},      {0x333333, 1, Sys::highlight_text}, {0xF0F0F0, 1, Sys::gray_text},
    {0xFAFAFA, 1, Sys::window},         {0x999999, 1, Sys::gray_text},      {0x888888, 1, Sys::gray_text},
    {0x6B7280, 0.45f, Sys::window_text}, {0xE8F0FE, 1, Sys::highlight},     {0x1A73E8, 1, Sys::highlight_text},
    {0x666666, 1, Sys::window_text},    {0x1A1A1A, 1, Sys::window_text},    {0xF5F9FC, 1, Sys::highlight},
    {0x0066CC, 1, Sys::highlight_text}, {0xF8F8F8, 1, Sys::window},         {0x888888, 1, Sys::gray_text},
    {0xE0E0E0, 1, Sys::window_text},    {0x000000, 0.08f, Sys::window_text},
};

std::uint32_t system_color(const HighContrastColors& c, Sys which) {
    switch (which) {
        case Sys::window: return c.window;
        case Sys::window_text: return c.window_text;
        case Sys::highlight: return c.highlight;
        case Sys::highlight_text: return c.highlight_text;
        case Sys::gray_text: return c.gray_text;
    }
    return c.window_text;
}

}  // namespace

const KitTheme& built_in_kit_theme() {
    static const KitTheme theme = [] {
        KitTheme t;
        for (std::size_t i = 0; i < kKitThemeSlots; ++i) t.colors[i] = KitColor::rgb(kSlots[i].rgb, kSlots[i].alpha);
        t.built_in = true;
        return t;
    }();
    return theme;
}

KitTheme overlay_colors_from_host(const std::optional<HighContrastColors>& high_contrast) {
    if (!high_contrast) return built_in_kit_theme();
    KitTheme t;
    // Only the role column is used here: slot 0 takes the scheme's window colour, slot 1 its
    // window text colour.
    for (std::size_t i = 0; i < kKitThemeSlots; ++i)
        t.colors[i] = KitColor::rgb(system_color(*high_contrast, kSlots[i].contrast));
    t.built_in = false;
    return t;
}

}  // namespace kg::addin::toolbar
