// Cell formats: fonts, fills, borders, alignment, number-format code and
// protection flags, the workbook theme with its colours and tints, and the
// style table that keeps each distinct style once per workbook.
//
// Cells, rows and columns refer to a style by its index in the table; index 0
// is the default style. The table only grows, so every index stays valid for
// the life of the workbook.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "components/core/value.h"  // SharedText

namespace kg::sheet {

// A colour: automatic, a literal 0xRRGGBB, or a theme colour with a tint.
struct Color {
    enum class Kind : std::uint8_t { Auto = 0, Rgb = 1, Theme = 2 };
    Kind kind = Kind::Auto;
    std::uint32_t rgb = 0;      // Rgb: 0xRRGGBB
    std::uint8_t theme = 0;     // Theme: index 0..11 (larger reads as black)
    std::int16_t tint = 0;      // Theme: thousandths, -1000 (black) .. +1000 (white)

    static Color automatic() { return {}; }
    static Color from_rgb(std::uint32_t v) { return {Kind::Rgb, v & 0xFFFFFFu, 0, 0}; }
    static Color from_theme(std::uint8_t index, std::int16_t tint_thousandths = 0) {
        return {Kind::Theme, 0, index, tint_thousandths};
    }
    // Kind and payload only: an Rgb colour ignores the theme fields and so on.
    friend bool operator==(const Color& a, const Color& b);
};

enum class Underline : std::uint8_t { None, Single, Double, SingleAccounting, DoubleAccounting };
enum class VertAlign : std::uint8_t { Baseline, Superscript, Subscript };

struct Font {
    std::string name = "Calibri";
    float size = 11.0f;  // points
    bool bold = false;
    bool italic = false;
    Underline underline = Underline::None;
    bool strike = false;
    Color color;
    VertAlign vert = VertAlign::Baseline;
    friend bool operator==(const Font&, const Font&) = default;
};

enum class FillPattern : std::uint8_t {
    None, Solid, Gray50, Gray75, Gray25, Gray125, Gray0625,
    DarkHorizontal, DarkVertical, DarkDown, DarkUp, DarkGrid, DarkTrellis,
    LightHorizontal, LightVertical, LightDown, LightUp, LightGrid, LightTrellis,
};

struct Fill {
    FillPattern pattern = FillPattern::None;
    Color fg;  // the pattern colour; for Solid the cell colour
    Color bg;  // behind the pattern
    friend bool operator==(const Fill&, const Fill&) = default;
};

enum class BorderStyle : std::uint8_t {
    None, Thin, Medium, Thick, Dashed, Dotted, Double, Hair, MediumDashed,
    DashDot, MediumDashDot, DashDotDot, MediumDashDotDot, SlantDashDot,
};

struct BorderLine {
    BorderStyle style = BorderStyle::None;
    Color color;
    friend bool operator==(const BorderLine&, const BorderLine&) = default;
};

struct Borders {
    BorderLine left, right, top, bottom, diag_down, diag_up;
    friend bool operator==(const Borders&, const Borders&) = default;
};

enum class HAlign : std::uint8_t { General, Left, Center, Right, Fill, Justify, CenterAcross, Distributed };
enum class VAlign : std::uint8_t { Top, Center, Bottom, Justify, Distributed };

struct Alignment {
    HAlign h = HAlign::General;
    VAlign v = VAlign::Bottom;
    bool wrap = false;
    bool shrink = false;
    std::uint8_t indent = 0;
    std::int16_t rotation = 0;  // degrees
    friend bool operator==(const Alignment&, const Alignment&) = default;
};

struct Protection {
    bool locked = true;
    bool hidden = false;
    friend bool operator==(const Protection&, const Protection&) = default;
};

// Number-format codes are immutable texts shared between copies of a style.
// The shared "General" code (one allocation per process).
SharedText general_format_code();
SharedText make_format_code(std::string code);

struct Style {
    Font font;
    Fill fill;
    Borders borders;
    Alignment align;
    SharedText num_fmt = general_format_code();  // never null
    Protection protection;
    // The named cell style this format is based on ("Good", "Heading 1", a
    // user's own), by name; empty for Normal. Two formats alike but for it
    // stay two styles, so each cell keeps its link through save and paste.
    std::string named_style;

    const std::string& number_format() const { return *num_fmt; }
    // Field by field; the font size as a float, the format code by its bytes.
    friend bool operator==(const Style& a, const Style& b);
};

// Two style lists of the same length, position by position, every field
// equal (see operator==); false when the lengths differ.
bool styles_equal(std::span<const Style> a, std::span<const Style> b);

// Hash consistent with Style equality (the font size by its bit pattern).
std::size_t hash_style(const Style& style);

struct Theme {
    std::string name = "Forge";
    std::array<std::uint32_t, 12> colors{};  // 0xRRGGBB by theme index
    std::string major_font = "Calibri";
    std::string minor_font = "Calibri";
    friend bool operator==(const Theme&, const Theme&) = default;
};

Font default_font();
Style default_style();
Theme default_theme();

// The workbook's list of distinct styles with an interning index.
//
// Copies are cheap and share storage: the list lives in immutable levels held
// through shared pointers (sizes like a binary counter, newest last), so a
// copy costs one pointer per level (about log2 of the style count) and an
// `intern` of a new style builds a one-style level and merges equal-sized
// neighbours (amortised log n). Nothing a copy shares is ever written.
class StyleTable {
public:
    StyleTable();  // empty: `get` then answers the process-wide default style

    // Only style 0, the given one (package readers start from their own default).
    static StyleTable with_default_style(Style style);
    // A table read from a file, kept as listed; equal styles may repeat and
    // `intern` then answers the highest index of equal styles.
    static StyleTable from_styles(std::vector<Style> styles);

    // The style at `id`; an id at or past the end gives style 0.
    const Style& get(std::uint32_t id) const;
    // Index of an equal style, or of the style newly appended.
    std::uint32_t intern(const Style& style);
    // The style `style_id` with its number format set to `code`, interned:
    // what typing "5%" into a General cell does to its style.
    std::uint32_t with_number_format(std::uint32_t style_id, std::string_view code);
    // A new style made from style `old_id`: copied (the format code stays
    // shared), changed by `change(Style&)` and interned. A change that
    // leaves the style as it was gives back an equal style's id.
    template <class Change>
    std::uint32_t derive_style(std::uint32_t old_id, Change&& change) {
        Style copy = get(old_id);
        change(copy);
        return intern(copy);
    }
    // Merges the levels into one and rebuilds its index (last equal style wins).
    void rebuild_index();

    std::uint32_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    // All styles in index order (for writers).
    std::vector<Style> styles() const;

    // True when both tables hold the very same storage (nothing copied yet).
    bool shares_storage_with(const StyleTable& other) const;

    struct Level;

private:
    std::vector<std::shared_ptr<const Level>> levels_;
    std::uint32_t size_ = 0;
};

StyleTable default_style_table();

struct Rgb8 {
    std::uint8_t r = 0, g = 0, b = 0;
    friend bool operator==(const Rgb8&, const Rgb8&) = default;
};

// The colour's channels under `theme`; none for Auto.
std::optional<Rgb8> resolve_color(const Color& color, const Theme& theme);
// "#RRGGBB" in upper-case hex; none for Auto.
std::optional<std::string> color_to_hex(const Color& color, const Theme& theme);
// "RRGGBB" or "AARRGGBB" (alpha skipped) after trimming blanks and leading "#".
std::optional<std::uint32_t> parse_hex_color(std::string_view text);
// The 64 colours (0xRRGGBB) of the default indexed palette: what an
// `indexed` colour of a file names when the file brings no palette of its
// own, and what a number format's "[ColorN]" shows (entry N + 7).
const std::vector<std::uint32_t>& default_indexed_palette();
// Lightens (tint > 0) or darkens (tint < 0) in HSL space; tint in -1..1.
Rgb8 apply_tint(Rgb8 rgb, double tint);

}  // namespace kg::sheet
