/*
 * Paints the two style galleries as grids of clickable tiles and turns a click into a command
 * carrying the style's name. Both fix the pop-up's width, take the active document's workbook, and
 * walk a constant table of sections or families, one grid for each. Colours go through the
 * workbook's theme on the way to the painter, and one that does not resolve stays empty until the
 * drawing code picks a fallback or skips the shape. Nothing here changes the workbook directly: a
 * click runs the command and closes the pop-up.
 */
#include "components/ui-desktop/ribbon/full/style_galleries.h"

#include <algorithm>

#include "components/engine/io/xlsx/kept_parts.h"
#include "components/model/display/table_style.h"
#include "components/model/workbook/builtin_cell_styles.h"
#include "components/ui-desktop/commands/ui_commands.h"
#include "components/ui-desktop/grid/cell_fonts.h"
#include "components/ui-desktop/state/spreadsheet_ui.h"

namespace kg::sheet::ui {
namespace {

using toolkit::Color;
using toolkit::Rect;

// These names are both the lookup keys and what the command receives, so they must match the style
// names exactly. "Normal" alone is swapped for the book's own name when drawn.
constexpr std::string_view kGoodBad[] = {"Normal", "Bad", "Good", "Neutral"};
constexpr std::string_view kDataModel[] = {"Calculation", "Check Cell", "Explanatory Text", "Input",
                                           "Linked Cell", "Note",       "Output",           "Warning Text"};
constexpr std::string_view kTitles[] = {"Heading 1", "Heading 2", "Heading 3", "Heading 4", "Title", "Total"};
// The order makes the layout: the grid breaks after six tiles, so each strength fills a row and
// each accent keeps its column.
constexpr std::string_view kThemed[] = {
    "20% - Accent1", "20% - Accent2", "20% - Accent3", "20% - Accent4", "20% - Accent5", "20% - Accent6",
    "40% - Accent1", "40% - Accent2", "40% - Accent3", "40% - Accent4", "40% - Accent5", "40% - Accent6",
    "60% - Accent1", "60% - Accent2", "60% - Accent3", "60% - Accent4", "60% - Accent5", "60% - Accent6",
    "Accent1",       "Accent2",       "Accent3",       "Accent4",       "Accent5",       "Accent6"};
constexpr std::string_view kNumber[] = {"Comma", "Comma [0]", "Currency", "Currency [0]", "Percent"};

const CellStyleSection kSections[] = {
    {"Good, Bad and Neutral", kGoodBad}, {"Data and Model", kDataModel}, {"Titles and Headings", kTitles},
    {"Themed Cell Styles", kThemed},     {"Number Format", kNumber},
};

struct TableFamily {
    std::string_view name;
    std::uint32_t count;
};
// The position in this table is the `family` argument of `table_style_name`, and the count is the
// highest style number in that family.
constexpr TableFamily kTableFamilies[] = {{"Light", 21}, {"Medium", 28}, {"Dark", 11}};

const Color kHoverOutline = Color::rgb(0xE87D2B);
const Color kTileOutline = Color::rgb(0xD2D2D2);

// Packs the three channels into one number, red highest: 0x44, 0x72, 0xC4 become 0x4472C4. An
// unresolved colour gives none, so that each caller can choose its own fallback.
std::optional<Color> gallery_colour(const kg::sheet::Color& c, const Theme& theme) {
    const auto rgb = resolve_color(c, theme);
    if (!rgb) return std::nullopt;
    return Color::rgb((std::uint32_t(rgb->r) << 16) | (std::uint32_t(rgb->g) << 8) | rgb->b);
}

std::optional<Color> gallery_colour(const std::optional<kg::sheet::Color>& c, const Theme& theme) {
    return c ? gallery_colour(*c, theme) : std::nullopt;
}

// Fixes the pop-up's width: a strut across it.
void pop_up_width(toolkit::Ui& menu, double width) { menu.allocate_exact_size({width, 0}, toolkit::Sense::hover()); }

// The rectangle grows by 3.5 on each side, 1.5 of space and 2 of stroke, so an 82 x 24 tile gets
// an 89 x 31 outline. The grids space their tiles by 4, which leaves it just short of the
// neighbours.
void hover_outline(const toolkit::Painter& painter, Rect r) {
    // 2 wide outside the tile grown by 1.5 (the stroke lies inside its rectangle).
    painter.rect_stroke({r.x - 3.5, r.y - 3.5, r.width + 7, r.height + 7}, 2, {2, kHoverOutline});
}

// `normal_name` is the book's own name for the Normal: its tile shows that
// name and applies that style, so a localised Normal is the one Normal.
void cell_style_tiles(SpreadsheetUi& ui, toolkit::Ui& grid, std::span<const std::string_view> names, const Workbook& wb,
                      const std::string& normal_name) {
    for (std::size_t i = 0; i < names.size(); ++i) {
        const std::string name = names[i] == "Normal" ? normal_name : std::string(names[i]);
        const Style st = cell_style_for_tile(wb, name);
        auto [rect, r] = grid.allocate_exact_size({82, 24}, toolkit::Sense::clickable());
        const toolkit::Painter painter = grid.painter();
        // Without a pattern the stored foreground colour is ignored and the tile is white. Any
        // other pattern shows as a solid fill of its foreground.
        const std::optional<Color> fill =
            st.fill.pattern == FillPattern::None ? std::nullopt : gallery_colour(st.fill.fg, wb.theme);
        painter.rect_filled(rect, 0, fill.value_or(Color::rgb(0xFFFFFF)));
        painter.rect_stroke(rect, 0, {1, kTileOutline});
        // Centred 1.5 above the edge, so that the widest line, 3, ends exactly at the tile's
        // bottom. It is drawn after the grey outline to lie over it.
        if (const double w = cell_style_border_width(st.borders.bottom.style); w > 0) {
            const Color line = gallery_colour(st.borders.bottom.color, wb.theme).value_or(Color::rgb(0));
            painter.line_segment({rect.x, rect.bottom() - 1.5}, {rect.right(), rect.bottom() - 1.5}, {w, line});
        }
        // The size is held between 10 and 15 to suit a tile 24 high: an 18-point style shows at
        // 15, an 8-point one at 10.
        const toolkit::FontRequest font{cell_font_family(st.font.name, st.font.bold, st.font.italic),
                                        std::clamp<double>(st.font.size, 10, 15)};
        // Clipping to the tile cuts off a long name; clipping to the grid as well keeps a tile
        // scrolled partly out of view from painting outside it.
        painter.with_clip_rect(intersect(rect, grid.clip_rect()))
            .text({rect.x + 4, rect.y + rect.height / 2}, toolkit::Align2::left_center(), name, font,
                  gallery_colour(st.font.color, wb.theme).value_or(Color::rgb(0)));
        if (r.hovered()) hover_outline(painter, rect);
        r.widget_info(toolkit::WidgetInfo(toolkit::WidgetType::Button, name, true));
        if (r.clicked()) {
            run_ui_command(ui, "home.cellStyle", Json{{"name", name}});
            grid.memory().close_popup();
        }
        if ((i + 1) % 6 == 0) grid.end_row();
    }
}

}  // namespace

std::span<const CellStyleSection> cell_style_sections_for_tests() { return kSections; }

// The table is indexed by the enum's numeric value and must follow the order of `BorderStyle`. A
// value past its end gets a line of width 1.
double cell_style_border_width(BorderStyle style) {
    static constexpr double kWidths[] = {0, 1, 2, 3, 1, 1, 3, 1, 2, 1, 2, 1, 2, 2};
    const auto i = static_cast<std::size_t>(style);
    return i < std::size(kWidths) ? kWidths[i] : 1;
}

// Names are compared exactly, case included. The last fallback means a tile has a style to paint
// even for an unknown name.
Style cell_style_for_tile(const Workbook& workbook, std::string_view name) {
    // As `home.cellStyle` finds it: the workbook's own, then the built-in one.
    for (const auto& [key, style] : workbook.cell_styles)
        if (key == name) return style;
    return builtin_cell_style(name, workbook.theme).value_or(default_style());
}

void cell_styles_gallery(SpreadsheetUi& ui, toolkit::Ui& menu) {
    // Set before the early return, so the pop-up keeps its width with no workbook open. Six tiles
    // of 82 with five gaps of 4 take 512 of the 520.
    pop_up_width(menu, 520);
    const OpenWorkbook* doc = ui.engine.active_document();
    if (!doc || !doc->workbook) return;
    // A copy of the handle: a click runs a command in the middle of the loops, and the tiles after
    // it go on reading through this one, not through `doc`.
    const SharedWorkbook wb = doc->workbook;
    const std::string normal_name = io::book_normal_style_name(*wb);
    for (const CellStyleSection& section : kSections) {
        menu.strong(std::string(section.title));
        toolkit::Grid(std::string("csg|") + std::string(section.title)).spacing({4, 4}).show(menu, [&](toolkit::Ui& grid) {
            cell_style_tiles(ui, grid, section.styles, *wb, normal_name);
        });
    }
}

// `family` is not checked and must be below 3; family 1 with number 9 gives "TableStyleMedium9".
std::string table_style_name(std::size_t family, std::uint32_t number) {
    return "TableStyle" + std::string(kTableFamilies[family].name) + std::to_string(number);
}

void table_style_gallery(SpreadsheetUi& ui, toolkit::Ui& menu, const std::string& command) {
    // Seven tiles of 54 with six gaps of 4 take 402 of the 430.
    pop_up_width(menu, 430);
    const OpenWorkbook* doc = ui.engine.active_document();
    if (!doc || !doc->workbook) return;
    const SharedWorkbook wb = doc->workbook;
    for (std::size_t f = 0; f < std::size(kTableFamilies); ++f) {
        const TableFamily& family = kTableFamilies[f];
        menu.strong(std::string(family.name));
        toolkit::Grid(std::string("tg|") + std::string(family.name)).spacing({4, 4}).show(menu, [&](toolkit::Ui& grid) {
            // Style numbers start at 1, so the row break tests `n` itself: Light fills three rows
            // of seven, Medium four, and Dark ends with a row of four.
            for (std::uint32_t n = 1; n <= family.count; ++n) {
                const std::string name = table_style_name(f, n);
                auto [rect, r] = grid.allocate_exact_size({54, 38}, toolkit::Sense::clickable());
                table_style_preview(grid.painter(), rect, *wb, name);
                if (r.hovered()) hover_outline(grid.painter(), rect);
                r.widget_info(toolkit::WidgetInfo(toolkit::WidgetType::Button, name, true));
                r.on_hover_text(name);
                if (r.clicked()) {
                    run_ui_command(ui, command, Json{{"style", name}});
                    grid.memory().close_popup();
                }
                if (n % 7 == 0) grid.end_row();
            }
        });
    }
}

// Draws a table in miniature: a header and four striped rows over white, so a style that lacks a
// fill leaves that row white.
void table_style_preview(const toolkit::Painter& painter, Rect rect, const Workbook& workbook, std::string_view style) {
    const TableStyleColors c = table_style_colors(style);
    const Theme& theme = workbook.theme;
    painter.rect_filled(rect, 0, Color::rgb(0xFFFFFF));
    const double h = rect.height / 5;
    const std::optional<Color> header_fill = gallery_colour(c.header_fill, theme), odd = gallery_colour(c.stripe_fill, theme),
                               even = gallery_colour(c.alt_stripe_fill, theme), rule = gallery_colour(c.header_rule, theme),
                               header_text = gallery_colour(c.header_font, theme);
    for (int i = 0; i < 5; ++i) {
        const double t = rect.y + i * h, b = t + h;
        // Row 0 is the header, rows 1 and 3 take the stripe colour, rows 2 and 4 the alternate
        // one.
        const std::optional<Color>& fill = i == 0 ? header_fill : i % 2 == 1 ? odd : even;
        if (fill) painter.rect_filled({rect.x, t, rect.width, h}, 0, *fill);
        if (rule) painter.line_segment({rect.x, b}, {rect.right(), b}, {1, *rule});
        const double m = (t + b) / 2;
        const Color stub = i == 0 ? header_text.value_or(Color::rgb(0)) : Color::rgb(0x787878);
        for (int j = 0; j < 3; ++j) {
            // Three short strokes stand for cell text. In a tile 54 wide they start 4, 19.3 and
            // 34.7 from the left, and the last ends at 44.7, inside the edge.
            const double x = rect.x + 4 + j * (rect.width - 8) / 3;
            painter.line_segment({x, m}, {x + 10, m}, {1, stub});
        }
    }
    // Drawn last, or the row fills would cover it.
    painter.rect_stroke(rect, 0, {1, kTileOutline});
}

}  // namespace kg::sheet::ui
