/*
 * Turns sheet positions into the records a page is drawn from. For a list of positions, each
 * record is built in full first, since the test of whether there is something to draw needs the
 * resolved fill, borders and rule results; positions that fail it are dropped unless listed as
 * always drawn. Within a record, the cell or table style comes first, conditional formatting goes
 * over it, and the text is made last from the finished style. One conditional-format cache is
 * passed by reference through the whole batch.
 */
#include "components/engine/cmd/print/cell_display.h"


#include "components/model/display/cell_text.h"
#include "components/model/display/table_style.h"
#include "components/model/workbook/sheet_access.h"

namespace kg::sheet {
namespace {

bool print_border_drawn(const BorderLine& line) { return line.style != BorderStyle::None; }

}  // namespace

std::optional<Rgb8> print_fill_color(const Fill& fill, const Theme& theme) {
    if (fill.pattern == FillPattern::None) return std::nullopt;
    const std::optional<Rgb8> fg = resolve_color(fill.fg, theme);
    // A solid fill whose colour doesn't resolve gives no background; the black and white defaults
    // below serve the other patterns only.
    if (fill.pattern == FillPattern::Solid) return fg;
    const Rgb8 f = fg.value_or(Rgb8{0, 0, 0});
    const Rgb8 b = resolve_color(fill.bg, theme).value_or(Rgb8{255, 255, 255});
    // The sum is done in int, so it can't overflow a byte: at most (255 + 765) / 4 = 255. Black on
    // white gives 765 / 4 = 191.
    auto mix = [](std::uint8_t x, std::uint8_t y) { return static_cast<std::uint8_t>((x + 3 * y) / 4); };
    return Rgb8{mix(f.r, b.r), mix(f.g, b.g), mix(f.b, b.b)};
}

CellPrintRecord render_cell_display(const Workbook& workbook, std::uint32_t sheet, std::uint32_t row,
                                    std::uint32_t col, CfStatsCache& cache, bool reached) {
    CellPrintRecord record;
    record.at = CellRef{row, col};
    // An unknown sheet gives a record with its position alone, which has no value, fill or border
    // to draw.
    if (sheet >= workbook.sheet_count()) return record;
    const Sheet& s = workbook.sheet(sheet);
    const Table* table = reached ? find_table_at(s, row, col) : nullptr;
    if (table != nullptr) {
        record.style = cell_style_with_table_format(workbook, sheet, *table, row, col);
    } else {
        record.style = workbook.styles.get(effective_style_id(s, row, col));
    }
    std::optional<CfOverlay> overlay;
    if (reached && !s.cond_formats.empty()) overlay = render_conditional_formats(cache, workbook, sheet, row, col);
    if (overlay && overlay->style) {
        // The rule goes over the style before the fill and the number format are read from it
        // below, so its changes reach both.
        layer_rule_style(record.style, *overlay->style);
        record.rule_font_color = overlay->style->font.color.kind != Color::Kind::Auto;
    }
    record.fill_color = print_fill_color(record.style.fill, workbook.theme);
    // Must follow the line above: a colour scale replaces the background of the style and of the
    // rule.
    if (overlay && overlay->color_scale) record.fill_color = overlay->color_scale;
    if (overlay) {
        record.data_bar = overlay->data_bar;
        record.icon = overlay->icon;
    }

    const Cell* stored = s.cells.get(row, col);
    // A stored cell that holds only formatting doesn't stop a spill from showing in it; one with a
    // value or a formula does.
    record.spilled = (stored == nullptr || (stored->value.is_empty() && !stored->formula)) &&
                     s.spilled.contains(record.at);
    record.value = cell_value_at(s, row, col);
    // Hiding leaves out the text only. `record.value` is kept, so a hidden zero still counts as
    // something to draw.
    const bool hidden = (overlay && overlay->hide_value) || record.value.is_empty() ||
                        (!s.show_zeros && record.value.is_number() && record.value.as_number() == 0.0);
    // Formula view ignores `hidden`, and it leaves the format's colour and repeated fill unset.
    if (s.show_formulas) {
        record.text = cell_display_text(workbook, sheet, row, col);
    } else if (!hidden) {
        FormattedText formatted = format_cell_value(record.value, record.style.number_format(), workbook);
        record.text = std::move(formatted.text);
        record.format_color = formatted.color;
        record.fill = std::move(formatted.fill);
    }
    // Stacked letters keep their line feeds: each starts a column.
    if (!text_wraps(record.style.align) && record.style.align.rotation != 255)
        make_one_line(record.text, record.fill ? &*record.fill : nullptr);
    return record;
}

// The text isn't tested, as the value stands for it. A spilled cell counts even when its value is
// empty.
bool cell_display_is_drawable(const CellPrintRecord& record) {
    const Borders& b = record.style.borders;
    return record.spilled || !record.value.is_empty() || record.fill_color.has_value() || record.data_bar.has_value() ||
           record.icon.has_value() ||
           print_border_drawn(b.left) || print_border_drawn(b.right) || print_border_drawn(b.top) || print_border_drawn(b.bottom) ||
           print_border_drawn(b.diag_down) || print_border_drawn(b.diag_up);
}

std::optional<CellPrintRecord> page_cell_display(const Workbook& workbook, std::uint32_t sheet, CellRef at,
                                                 const std::set<CellRef>& always_drawn, CfStatsCache& cache,
                                                 bool reached) {
    CellPrintRecord record = render_cell_display(workbook, sheet, at.row, at.col, cache, reached);
    if (always_drawn.contains(at) || cell_display_is_drawable(record)) return record;
    return std::nullopt;
}

std::vector<CellPrintRecord> rendered_cells(const Workbook& workbook, std::uint32_t sheet,
                                            const std::vector<CellRef>& cells, const std::set<CellRef>& always_drawn,
                                            const CfCoverCache* rules, const ReachedCells* reached) {
    // Without `rules` the batch starts from an empty cache.
    CfStatsCache cache = rules != nullptr ? cf_drawing_cache(*rules) : CfStatsCache{};
    std::vector<CellPrintRecord> out;
    for (const CellRef& at : cells) {
        // Without `reached` every cell looks up tables and rules, which is slower but leaves none
        // out.
        const bool looked_up = reached == nullptr || reached->reaches(at);
        // Dropped positions leave no gap, so the result can be shorter than `cells`; match records
        // by their `at`, not by index.
        if (auto record = page_cell_display(workbook, sheet, at, always_drawn, cache, looked_up))
            out.push_back(std::move(*record));
    }
    return out;
}

}  // namespace kg::sheet
