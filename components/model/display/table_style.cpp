/*
 * Works out how a cell of a formatted table is drawn. The style name is parsed into a family and
 * number, these select a set of optional theme colours, and the set is laid over the cell's
 * effective style according to whether the cell is in the header, the totals row or the body. The
 * name is parsed again for each cell, and a colour left unset leaves that part of the style as it
 * was.
 */
#include "components/model/display/table_style.h"

#include <charconv>

#include "components/model/workbook/sheet_access.h"

namespace kg::sheet {

namespace {

Color theme(std::uint8_t index, std::int16_t tint) { return Color::from_theme(index, tint); }

bool starts_with(std::string_view text, std::string_view prefix) { return text.substr(0, prefix.size()) == prefix; }

// from_chars takes no leading plus, so one is removed first. The rest must be digits throughout:
// "9" gives 9, "+0" gives 1, and "9x" or a value past 32 bits gives 2. The result is never 0,
// which table_style_colors relies on when it subtracts 1.
std::uint32_t style_number(std::string_view rest) {
    if (!rest.empty() && rest.front() == '+') rest.remove_prefix(1);
    std::uint32_t n = 0;
    const auto [end, ec] = std::from_chars(rest.data(), rest.data() + rest.size(), n);
    if (rest.empty() || ec != std::errc() || end != rest.data() + rest.size()) return 2;
    return n < 2 ? 1 : n;
}

Fill solid(const Color& color) {
    Fill fill;
    fill.pattern = FillPattern::Solid;
    fill.fg = color;
    fill.bg = Color{};
    return fill;
}

BorderLine line(BorderStyle style, const Color& color) {
    BorderLine out;
    out.style = style;
    out.color = color;
    return out;
}

}  // namespace

TableStyleName parse_table_style_name(std::string_view name) {
    // The prefix is optional: "Light3" parses like "TableStyleLight3".
    if (name.size() >= 10 && starts_with(name, "TableStyle")) name.remove_prefix(10);
    struct Family {
        std::string_view text;
        TableStyleFamily family;
    };
    static constexpr Family kFamilies[] = {
        {"Light", TableStyleFamily::Light}, {"Medium", TableStyleFamily::Medium}, {"Dark", TableStyleFamily::Dark}};
    for (const Family& f : kFamilies)
        if (starts_with(name, f.text)) return {f.family, style_number(name.substr(f.text.size()))};
    return {};
}

TableStyleColors table_style_colors(std::string_view name) {
    const TableStyleName parsed = parse_table_style_name(name);
    // Colours repeat in cycles of seven numbers: the first of a cycle uses theme slot 1, the
    // others slots 4 to 9. Number 8 gives v = 0 and slot 1, number 9 gives v = 1 and slot 4.
    const std::uint32_t v = (parsed.number - 1) % 7;
    const auto accent = static_cast<std::uint8_t>(v == 0 ? 1 : v + 3);
    const Color band = v == 0 ? theme(0, -33) : theme(accent, 800);
    TableStyleColors c;
    switch (parsed.family) {
        case TableStyleFamily::Light:
            c.header_font = parsed.number <= 7 ? theme(accent, -250) : Color{};
            c.stripe_fill = band;
            c.header_rule = theme(accent, 0);
            c.total_rule = theme(accent, 0);
            break;
        case TableStyleFamily::Medium:
            c.header_font = theme(0, 0);
            c.header_fill = theme(accent, 0);
            c.stripe_fill = band;
            if (parsed.number >= 8) c.header_rule = theme(accent, 400);
            c.total_rule = theme(accent, 0);
            break;
        case TableStyleFamily::Dark:
            c.header_font = theme(0, 0);
            c.header_fill = theme(1, 0);
            c.stripe_fill = theme(accent, -250);
            c.alt_stripe_fill = theme(accent, 0);
            c.total_rule = theme(0, 0);
            break;
    }
    return c;
}

Style cell_style_with_table_format(const Workbook& workbook, std::uint32_t sheet, const Table& table,
                                   std::uint32_t row, std::uint32_t col) {
    Style style = sheet < workbook.sheets.size()
                      ? workbook.styles.get(effective_style_id(workbook.sheet(sheet), row, col))
                      : Style{};
    // Noted before the table touches the style, so that a colour it sets is not mistaken for the
    // cell's own further down.
    const bool own_fill = style.fill.pattern != FillPattern::None;
    const bool own_font_color = style.font.color.kind != Color::Kind::Auto;
    const TableStyleColors c = table_style_colors(table.style);
    const std::uint32_t r1 = table.range.start.row, r2 = table.range.end.row;
    const std::uint32_t c1 = table.range.start.col, c2 = table.range.end.col;
    const bool header = table.header_row && row == r1;

    if (header) {
        if (!own_fill && c.header_fill) style.fill = solid(*c.header_fill);
        if (!own_font_color && c.header_font) style.font.color = *c.header_font;
        style.font.bold = style.font.bold || c.header_bold;
        if (c.header_rule) style.borders.bottom = line(BorderStyle::Thin, *c.header_rule);
    } else if (table.totals_row && row == r2) {
        style.font.bold = true;
        if (c.total_rule) style.borders.top = line(BorderStyle::Double, *c.total_rule);
    } else {
        // Body rows count from the first one below the header: with the header in row 5, row 6 has
        // offset 0 and takes stripe_fill.
        const std::int64_t offset = std::int64_t{row} - r1 - (table.header_row ? 1 : 0);
        const std::int64_t i = offset < 0 ? 0 : offset;
        if (!own_fill) {
            std::optional<Color> chosen;
            if (table.banded_rows && i % 2 == 0) {
                chosen = c.stripe_fill;
            } else if (table.banded_cols) {
                // With both bandings on, the odd body rows come here and alternate by column.
                chosen = (col - c1) % 2 == 0 ? c.stripe_fill : c.alt_stripe_fill;
            } else {
                chosen = c.alt_stripe_fill;
            }
            if (chosen) style.fill = solid(*chosen);
        }
        // Medium styles from number 8 up also set header_rule, hence the test on the name. With a
        // totals row, r2 was handled by the branch above and gets no such line.
        if (c.header_rule && table.style.find("Light") != std::string::npos && row == r2)
            style.borders.bottom = line(BorderStyle::Thin, *c.header_rule);
    }
    if ((col == c1 && table.first_col) || (col == c2 && table.last_col)) style.font.bold = true;
    if (table.style.size() >= 14 && starts_with(table.style, "TableStyleDark") && !header && !own_font_color)
        style.font.color = theme(0, 0);
    return style;
}

}  // namespace kg::sheet
