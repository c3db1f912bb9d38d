/*
 * Turns the look of an edited text into a bar of buttons, paints that bar and translates a pointer
 * hit into a toolbar command. The state made from the look goes into the layout, whose panel,
 * buttons and state then feed the painting, while hit testing reads the same button rectangles. A
 * hit yields a kind and value that format_bar_command accepts directly. The functions keep no
 * state between calls, so a changed look, text box or scale needs a new layout, and painting must
 * use the scale the layout was made with.
 */
#include "src-pptx-com-addin/ui-model/text_edit/format_bar.h"

#include <algorithm>
#include <cmath>

namespace kg::addin {

namespace {

namespace ov = overlay;

// Panel and swatch borders 200/255 grey, glyphs 34/255 grey, active
// buttons a pale blue; the panel white at 0.98.
constexpr float kFormatBarBorder = 200.0f / 255.0f;
constexpr float kFormatBarGlyph = 34.0f / 255.0f;
const ov::PaintColour kFormatBarBorderColour{kFormatBarBorder, kFormatBarBorder, kFormatBarBorder, 1};
const ov::PaintColour kFormatBarGlyphColour{kFormatBarGlyph, kFormatBarGlyph, kFormatBarGlyph, 1};
const ov::PaintColour kFormatBarActive{220.0f / 255.0f, 232.0f / 255.0f, 1, 1};
const ov::PaintColour kFormatBarPanelFill{1, 1, 1, 0.98f};

// Sizes at scale 1; the layout multiplies each of them by k.
constexpr double kFormatBarButton = 24, kFormatBarPadding = 4, kFormatBarGroupGap = 6, kFormatBarOffset = 6;

ov::PaintItem format_bar_round_rect(ov::PaintRect rect, double radius, std::optional<ov::PaintColour> fill,
                                    std::optional<ov::PaintColour> stroke, double stroke_width) {
    ov::RoundRectItem r;
    r.rect = rect;
    r.radius = float(radius);
    r.fill = fill.has_value();
    if (fill) r.fill_colour = *fill;
    r.stroke = stroke.has_value();
    if (stroke) r.stroke_colour = *stroke;
    r.stroke_width = stroke ? float(stroke_width) : 0.0f;
    return r;
}

bool format_bar_active(const FormatBarButton& b, const FormatBarState& s) {
    switch (b.kind) {
        case kFormatBarBold: return s.bold;
        case kFormatBarItalic: return s.italic;
        // An unread colour is held as 0, which is also the black swatch's value, so without
        // colour_known black would light up wrongly.
        case kFormatBarSwatch: return s.colour_known && b.value == s.colour;
        case kFormatBarAlign: return b.value == s.alignment;
        // Smaller and larger are single steps rather than settings, so they have no active look.
        default: return false;
    }
}

const char* format_bar_glyph_text(std::uint32_t kind) {
    switch (kind) {
        case kFormatBarItalic: return "I";
        case kFormatBarSmaller: return "A\u2212";
        case kFormatBarLarger: return "A+";
        default: return "B";
    }
}

}  // namespace

const std::vector<std::uint32_t>& format_bar_swatch_colours() {
    static const std::vector<std::uint32_t> colours{0x000000, 0x595959, 0xFFFFFF, 0xC00000, 0x0070C0, 0x00B050};
    return colours;
}

FormatBarState format_bar_state(const TextLook& look) {
    FormatBarState s;
    s.colour_known = look.colour.has_value();
    // The mask keeps the low 24 bits, the form the swatch values have, so the two can be compared
    // directly.
    s.colour = look.colour.value_or(0) & 0xFFFFFF;
    // Clamping before the cast turns -1 into 0 instead of a huge unsigned number; 0 matches none
    // of the three alignment buttons, so none is highlighted.
    s.alignment = std::uint32_t(std::clamp(look.alignment, 0, 255));
    s.bold = look.bold;
    s.italic = look.italic;
    return s;
}

FormatBarLayout format_bar_layout(const ov::PaintRect& box, const ov::PaintRect& bounds, double k,
                                  const FormatBarState& state) {
    // The negated comparison catches NaN as well as zero and negative scales; these and infinity
    // fall back to 1.
    if (!(k > 0) || !std::isfinite(k)) k = 1;
    const double side = kFormatBarButton * k, pad = kFormatBarPadding * k, gap = kFormatBarGroupGap * k;
    // Kinds and values in order; a negative kind is the gap between groups.
    std::vector<std::pair<int, std::uint32_t>> order{
        {kFormatBarBold, 0}, {kFormatBarItalic, 0}, {kFormatBarSmaller, 0}, {kFormatBarLarger, 0}, {-1, 0}};
    for (std::uint32_t colour : format_bar_swatch_colours()) order.emplace_back(kFormatBarSwatch, colour);
    order.insert(order.end(), {{-1, 0}, {kFormatBarAlign, 1}, {kFormatBarAlign, 2}, {kFormatBarAlign, 3}});
    double width = 2 * pad;
    // At scale 1 this gives 13 buttons of 24, two gaps of 6 and 8 of padding, 332 in all, with a
    // height of 32.
    for (const auto& [kind, value] : order) width += kind < 0 ? gap : side;
    const double height = side + 2 * pad;

    // Above the text, else below it; the left edge at the text's, moved in
    // to stay within the bounds where the bar fits between them.
    double top = box.top - kFormatBarOffset * k - height;
    // With a box top of 30 at scale 1 and bounds starting at 0, the bar would start at 30 - 6 - 32
    // = -8, so it goes below the box.
    if (top < bounds.top) top = box.bottom + kFormatBarOffset * k;
    double left = box.left;
    if (left + width > bounds.right) left = bounds.right - width;
    // The left bound is applied last and therefore wins: a bar 332 wide in bounds from 0 to 300 is
    // first moved to -32, then back to 0, and runs past the right edge.
    if (left < bounds.left) left = bounds.left;

    FormatBarLayout out;
    out.state = state;
    out.panel = ov::PaintRect{float(left), float(top), float(left + width), float(top + height)};
    double x = left + pad;
    for (const auto& [kind, value] : order) {
        if (kind < 0) {
            x += gap;
            continue;
        }
        out.buttons.push_back(FormatBarButton{std::uint32_t(kind), value, float(x), float(top + pad), float(x + side),
                                              float(top + pad + side)});
        x += side;
    }
    return out;
}

std::vector<ov::PaintItem> format_bar_paint_items(const ov::PaintRect& panel, const std::vector<FormatBarButton>& buttons,
                                                  const FormatBarState& state, double k) {
    std::vector<ov::PaintItem> out;
    // Four items per button is the upper limit, reached by an active alignment button with its
    // highlight and three lines.
    out.reserve(1 + 4 * buttons.size());
    out.push_back(format_bar_round_rect(panel, 4 * k, kFormatBarPanelFill, kFormatBarBorderColour, k));
    for (const FormatBarButton& b : buttons) {
        const ov::PaintRect rect{b.left, b.top, b.right, b.bottom};
        // The highlight precedes the glyph in the list, so painting in list order leaves the glyph
        // on top.
        if (format_bar_active(b, state)) out.push_back(format_bar_round_rect(rect, 3 * k, kFormatBarActive, std::nullopt, 0));
        const double cx = (double(b.left) + b.right) / 2, cy = (double(b.top) + b.bottom) / 2;
        if (b.kind == kFormatBarSwatch) {
            // This is half the swatch's side: a button 24 wide gets 7.2, a square of 14.4 around
            // its centre.
            const double h = 0.3 * (double(b.right) - b.left);
            out.push_back(format_bar_round_rect(
                ov::PaintRect{float(cx - h), float(cy - h), float(cx + h), float(cy + h)}, 2 * k,
                ov::paint_colour(b.value & 0xFFFFFF), kFormatBarBorderColour, k));
        } else if (b.kind == kFormatBarAlign) {
            const double bar = 1.5 * k;
            const double tops[3] = {cy - 5 * k, cy - k, cy + 3 * k};
            const double widths[3] = {10 * k, 6 * k, 10 * k};
            for (int i = 0; i < 3; ++i) {
                const double w = widths[i];
                // The lines share a block 10k wide around the centre, so only the 6k middle line
                // moves: at scale 1 it starts at cx - 5 for left, cx - 1 for right and cx - 3 for
                // centre.
                const double l = b.value == 1 ? cx - 5 * k : b.value == 3 ? cx + 5 * k - w : cx - w / 2;
                out.push_back(format_bar_round_rect(ov::PaintRect{float(l), float(tops[i]), float(l + w), float(tops[i] + bar)},
                                                    0, kFormatBarGlyphColour, std::nullopt, 0));
            }
        } else {
            ov::TextItem t;
            t.text = format_bar_glyph_text(b.kind);
            t.colour = kFormatBarGlyphColour;
            // With centre_x set, x is the middle of the glyph rather than its left edge.
            t.x = float(cx);
            t.y = float(cy - 8 * k);
            t.box_height = float(16 * k);
            t.font_size = float(13 * k);
            t.weight = b.kind == kFormatBarItalic || b.kind == kFormatBarSmaller || b.kind == kFormatBarLarger ? 400 : 700;
            t.centre_x = true;
            out.push_back(std::move(t));
        }
    }
    return out;
}

std::optional<std::pair<std::uint32_t, std::uint32_t>> format_bar_hit(const std::vector<FormatBarButton>& buttons,
                                                                      double x, double y) {
    // Neighbours in a group share an edge, and the earlier button wins there: with bold from 4 to
    // 28 and italic from 28 to 52, x = 28 hits bold. Gaps and padding hit nothing.
    for (const FormatBarButton& b : buttons)
        if (b.left <= x && x <= b.right && b.top <= y && y <= b.bottom) return std::pair{b.kind, b.value};
    return std::nullopt;
}

ToolbarCommand format_bar_command(std::uint32_t kind, std::uint32_t value) {
    switch (kind) {
        case kFormatBarItalic: return {ToolbarCommandKind::italic, 0};
        case kFormatBarSmaller: return {ToolbarCommandKind::smaller, 0};
        case kFormatBarLarger: return {ToolbarCommandKind::larger, 0};
        case kFormatBarSwatch: return {ToolbarCommandKind::colour, value & 0xFFFFFF};
        case kFormatBarAlign: return {ToolbarCommandKind::align, value};
        default: return {ToolbarCommandKind::bold, 0};
    }
}

}  // namespace kg::addin
