/*
 * Turns a style name into a complete Style by exact, case-sensitive comparison. builtin_cell_style
 * starts from a fresh default_style(); the first matching name changes just the parts that differ
 * and returns, so nothing is kept between calls. Names that match no literal go to
 * accent_cell_style, which reads the percentage and accent number out of the text. An empty
 * optional from there means the name is not a built-in one.
 */
#include "components/model/workbook/builtin_cell_styles.h"

#include <algorithm>
#include <charconv>
#include <string>

namespace kg::sheet {
namespace {

Color style_rgb(std::uint32_t v) { return Color::from_rgb(v); }
Color style_theme(std::uint8_t index, std::int16_t tint = 0) { return Color::from_theme(index, tint); }
Fill solid_fill(Color c) { return Fill{FillPattern::Solid, c, Color::automatic()}; }
void border_all_sides(Borders& b, BorderStyle style, Color color) {
    b.left = b.right = b.top = b.bottom = BorderLine{style, color};
}

// Digits only after an optional sign ("+" always allowed, "-" when signed).
template <class Int>
std::optional<Int> read_style_decimal(std::string_view text, bool allow_minus) {
    // from_chars takes a leading minus for signed types but never a plus, so the sign is removed
    // here. After a plus the digits go on to the plain parse below; a minus is put back in front
    // of them first. "+20" gives 20, and "-5" gives -5 when allow_minus is set.
    if (!text.empty() && (text.front() == '+' || (allow_minus && text.front() == '-'))) {
        const bool negative = text.front() == '-';
        text.remove_prefix(1);
        if (text.empty() || text.front() < '0' || text.front() > '9') return std::nullopt;
        if (negative) {
            Int v{};
            std::string with_sign = "-" + std::string(text);
            auto [p, ec] = std::from_chars(with_sign.data(), with_sign.data() + with_sign.size(), v);
            if (ec != std::errc() || p != with_sign.data() + with_sign.size()) return std::nullopt;
            return v;
        }
    }
    // Also turns away a minus when allow_minus is false, which from_chars would accept for a
    // signed Int.
    if (text.empty() || text.front() < '0' || text.front() > '9') return std::nullopt;
    Int v{};
    auto [p, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    // The number must fit Int and use up the whole text: "300" overflows a uint8_t and "1x" stops
    // early, so both give none.
    if (ec != std::errc() || p != text.data() + text.size()) return std::nullopt;
    return v;
}

// "Accent" N, "P% - Accent" N.
std::optional<Style> accent_cell_style(std::string_view name) {
    std::optional<std::int16_t> percent;
    std::string_view rest = name;
    // For "20% - Accent1" the separator is found at 2: "20" is parsed as the percentage and the
    // four separator characters are skipped, leaving "Accent1".
    if (const auto at = name.find("% - "); at != std::string_view::npos) {
        percent = read_style_decimal<std::int16_t>(name.substr(0, at), true);
        rest = name.substr(at + 4);
    }
    constexpr std::string_view kAccent = "Accent";
    // substr shortens its length to what is there, so a short rest just compares unequal. Past
    // this check rest has at least these six letters, which keeps the next substr in range.
    if (rest.substr(0, kAccent.size()) != kAccent) return std::nullopt;
    const auto n = read_style_decimal<std::uint8_t>(rest.substr(kAccent.size()), false);
    if (!n || *n < 1 || *n > 6) return std::nullopt;
    Style s = default_style();
    // With n held to 1..6, the theme index lies in 4..9.
    const auto fill_index = static_cast<std::uint8_t>(*n + 3);
    if (percent) {
        // 20 gives a tint of 800 and 60 gives 400. The clamp covers percentages outside 0..100
        // (120 would give -200, -5 would give 1050), so the cast to int16_t loses nothing.
        const int tint = std::clamp(1000 - 10 * int{*percent}, 0, 1000);
        s.fill = solid_fill(style_theme(fill_index, static_cast<std::int16_t>(tint)));
        // The pale fills below 60 take theme colour 1 for the text; from 60 up it is colour 0, as
        // on the plain accents.
        s.font.color = style_theme(*percent < 60 ? 1 : 0);
    } else {
        s.fill = solid_fill(style_theme(fill_index));
        s.font.color = style_theme(0);
    }
    return s;
}

}  // namespace

std::optional<Style> builtin_cell_style(std::string_view name, const Theme& workbook_theme) {
    Style s = default_style();
    if (name == "Normal") return s;
    if (name == "Good") { s.font.color = style_rgb(0x006100); s.fill = solid_fill(style_rgb(0xC6EFCE)); return s; }
    if (name == "Bad") { s.font.color = style_rgb(0x9C0006); s.fill = solid_fill(style_rgb(0xFFC7CE)); return s; }
    if (name == "Neutral") { s.font.color = style_rgb(0x9C5700); s.fill = solid_fill(style_rgb(0xFFEB9C)); return s; }
    if (name == "Note") { s.fill = solid_fill(style_rgb(0xFFFFCC)); border_all_sides(s.borders, BorderStyle::Thin, style_rgb(0xB2B2B2)); return s; }
    if (name == "Input") {
        s.font.color = style_rgb(0x3F3F76); s.fill = solid_fill(style_rgb(0xFFCC99)); border_all_sides(s.borders, BorderStyle::Thin, style_rgb(0x7F7F7F));
        return s;
    }
    if (name == "Output") {
        s.font.color = style_rgb(0x3F3F3F); s.font.bold = true; s.fill = solid_fill(style_rgb(0xF2F2F2));
        border_all_sides(s.borders, BorderStyle::Thin, style_rgb(0x3F3F3F));
        return s;
    }
    if (name == "Calculation") {
        s.font.color = style_rgb(0xFA7D00); s.font.bold = true; s.fill = solid_fill(style_rgb(0xF2F2F2));
        border_all_sides(s.borders, BorderStyle::Thin, style_rgb(0x7F7F7F));
        return s;
    }
    if (name == "Check Cell") {
        s.font.color = style_rgb(0xFFFFFF); s.font.bold = true; s.fill = solid_fill(style_rgb(0xA5A5A5));
        border_all_sides(s.borders, BorderStyle::Double, style_rgb(0x3F3F3F));
        return s;
    }
    if (name == "Linked Cell") {
        s.font.color = style_rgb(0xFA7D00); s.borders.bottom = BorderLine{BorderStyle::Double, style_rgb(0xFF8001)};
        return s;
    }
    if (name == "Warning Text") { s.font.color = style_rgb(0xFF0000); return s; }
    if (name == "Explanatory Text") { s.font.color = style_rgb(0x7F7F7F); s.font.italic = true; return s; }
    // The one style that reads workbook_theme; theme colours are built from an index and a tint
    // alone.
    if (name == "Title") { s.font.name = workbook_theme.major_font; s.font.size = 18; s.font.color = style_theme(3); return s; }
    if (name == "Heading 1") {
        s.font.size = 15; s.font.bold = true; s.font.color = style_theme(3);
        s.borders.bottom = BorderLine{BorderStyle::Thick, style_theme(4)};
        return s;
    }
    if (name == "Heading 2") {
        s.font.size = 13; s.font.bold = true; s.font.color = style_theme(3);
        s.borders.bottom = BorderLine{BorderStyle::Thick, style_theme(4, 500)};
        return s;
    }
    if (name == "Heading 3") {
        s.font.bold = true; s.font.color = style_theme(3);
        s.borders.bottom = BorderLine{BorderStyle::Medium, style_theme(4, 400)};
        return s;
    }
    if (name == "Heading 4") { s.font.bold = true; s.font.color = style_theme(3); return s; }
    if (name == "Total") {
        s.font.bold = true;
        s.borders.top = BorderLine{BorderStyle::Thin, style_theme(4)};
        s.borders.bottom = BorderLine{BorderStyle::Double, style_theme(4)};
        return s;
    }
    // Changes s through the reference and returns a copy, so these styles differ from the default
    // in number format alone.
    const auto code = [&](std::string_view c) { s.num_fmt = make_format_code(std::string(c)); return s; };
    // Raw strings keep the backslashes and quotes of the format as they are. A closing parenthesis
    // directly followed by a quote would end the literal early.
    if (name == "Comma") return code(R"(_(* #,##0.00_);_(* \(#,##0.00\);_(* "-"??_);_(@_))");
    if (name == "Comma [0]") return code(R"(_(* #,##0_);_(* \(#,##0\);_(* "-"_);_(@_))");
    if (name == "Currency") return code(R"(_("$"* #,##0.00_);_("$"* \(#,##0.00\);_("$"* "-"??_);_(@_))");
    if (name == "Currency [0]") return code(R"(_("$"* #,##0_);_("$"* \(#,##0\);_("$"* "-"_);_(@_))");
    if (name == "Percent") return code("0%");
    return accent_cell_style(name);
}

}  // namespace kg::sheet
