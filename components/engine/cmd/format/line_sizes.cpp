// Row heights and column widths in screen points (a new sheet: rows 20,
// columns 64; rows at most 546, columns at most 1800). A size of 0 hides the
// line. Column autofit measures each cell's display text (a text formatted
// in parts run by run, each in its font) with the text measurer the window
// handed over (cell_text_measure; the estimate when
// there is none), which the automatic row fit uses too, so the grid, the row
// fit and autofit agree.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "base/line_breaks.h"
#include "components/engine/cmd/format/line_size_commands.h"
#include "components/engine/cmd/support/cells/cell_runs.h"
#include "components/engine/cmd/support/cells/line_spans.h"
#include "components/engine/cmd/support/geometry/sizing.h"
#include "components/engine/io/xlsx/digit_width.h"
#include "components/model/display/cell_text.h"
#include "components/engine/lib/args.h"
#include "components/engine/lib/cell_text_measure.h"
#include "components/engine/lib/edit_transaction.h"
#include "components/engine/lib/engine.h"
#include "components/engine/lib/post_edit_checks.h"
#include "components/model/workbook/sheet_access.h"
#include "components/model/workbook/sheet_geometry.h"

namespace kg::sheet {
namespace {

using LineSpan = std::pair<std::uint32_t, std::uint32_t>;

constexpr double kMaxRowHeight = 546;

// The digit width of the active book, the unit of its widths' limit.
int active_digit_width(const Engine& engine) {
    const OpenWorkbook* doc = engine.active_document();
    return doc == nullptr ? io::kDefaultDigitWidth : io::book_digit_width(*doc->workbook);
}

kg::Result<std::vector<LineSpan>, CmdError> read_line_spans(const Engine& engine, const kg::Json& args, bool rows) {
    const std::string_view key = rows ? "rows" : "cols";
    if (auto text = arg_str(args, key)) {
        return parse_line_spans(*text, key, !rows);
    }
    const OpenWorkbook* doc = engine.active_document();
    if (doc == nullptr) return CmdError::no_workbook();
    return size_line_spans(doc->selection.ranges, rows ? EditAxis::Rows : EditAxis::Cols);
}

// Every line of the spans, each span cut to `most` lines past its first.
template <class Fn>
void for_each_line(const std::vector<LineSpan>& spans, std::uint32_t most, Fn&& fn) {
    for (const auto& [first, last] : spans) {
        const std::uint64_t end = std::min<std::uint64_t>(last, std::uint64_t{first} + most);
        for (std::uint64_t line = first; line <= end; ++line) fn(static_cast<std::uint32_t>(line));
    }
}

// A body on the active sheet of the transaction.
template <class Fn>
CmdResult on_active_sheet(Engine& engine, bool full_recalc, Fn&& fn) {
    return edit_active_sheet(engine, [&](EditContext& ctx, Sheet& sheet) -> CmdResult {
        ctx.full_recalc = full_recalc;
        fn(ctx, sheet);
        return kg::Json(nullptr);
    });
}

CmdResult set_lines_hidden(Engine& engine, const kg::Json& args, bool rows, bool hide) {
    auto spans = read_line_spans(engine, args, rows);
    if (!spans.ok()) return std::move(spans).error();
    const std::uint32_t limit = rows ? kLastRow : kLastCol;
    for (LineSpan& span : *spans) {
        if (!hide && span.first == span.second) {
            const std::uint32_t l = span.first;
            span = {l == 0 ? 0 : l - 1, std::min(limit, l + 1)};
        }
    }
    return on_active_sheet(engine, true, [&](EditContext& ctx, Sheet& sheet) {
        // Rows hidden or shown change only what SUBTOTAL and AGGREGATE
        // read; a column's width is read by CELL("width"), so hidden
        // columns still take the whole recalculation.
        ctx.only_rows_shown = rows;
        LineMap& lines = rows ? sheet.rows : sheet.cols;
        for_each_line(*spans, kLastRow, [&](std::uint32_t line) {
            if (hide) {
                lines[line].hidden = true;
                return;
            }
            auto it = lines.find(line);
            if (it == lines.end()) return;
            it->second.hidden = false;
            if (it->second.size && *it->second.size == 0.0f) it->second.size.reset();
            // A row shown again that differs from the default in nothing
            // else keeps no record, as when a filter shows it: files and
            // the sheet's copies keep no empty rows. A column keeps its
            // record, which a file writes as a column of the default width.
            if (rows && it->second == LineInfo{}) lines.erase(it);
        });
    });
}

// The widest display line of the stored cells of a column within the used
// rows (hidden rows and merged ranges left out) with the room the grid keeps
// from each side of a text, in screen points; 0 when nothing counts. A
// column that wide is the narrowest that shows the line whole at the
// sheet's zoom: texts are measured at the size the grid draws them there
// (its rounding differs a little from zoom to zoom). `merged` holds the
// column's merged rows.
double widest_cell_text(const Workbook& wb, std::uint32_t sheet_index, const Sheet& sheet, const RangeRef& used,
                        std::uint32_t col, const std::vector<LineSpan>& merged, const CellTextMeasure* measure) {
    const double zoom = std::clamp(sheet.zoom / 100.0, 0.1, 1.0);
    const float view = std::clamp(static_cast<float>(sheet.zoom) / 100.0f, 0.1f, 4.0f);
    double widest = 0;
    auto merged_at = merged.begin();  // the first span not above the row
    sheet.cells.for_each_in_range(RangeRef{{used.start.row, col}, {used.end.row, col}},
                                  [&](std::uint32_t row, std::uint32_t c, const Cell& cell) {
        // A hidden row shows none of its text: it widens no column.
        if (row_height(sheet, row) <= 0.0f) return;
        while (merged_at != merged.end() && merged_at->second < row) ++merged_at;
        if (merged_at != merged.end() && merged_at->first <= row) return;
        const Style& style = wb.styles.get(effective_style_id(sheet, row, c));
        const double button = has_filter_button(sheet, row, c) ? 16.666666 / zoom : 0.0;
        std::string text = cell_display_text(wb, sheet_index, row, c);
        // A General number shows as many characters as its room holds
        // zeros (the grid's rule, which keeps its digits in columns): it
        // takes the room of as many zeros as it has characters, or a point
        // or a minus sign narrower than a digit would cost it a digit.
        if (cell.value.is_number() && !sheet.show_formulas && style.number_format() == "General")
            text.assign(text.size(), '0');
        // A text formatted in parts: each line's runs measured in their fonts.
        const std::shared_ptr<const TextRuns> runs =
            !sheet.show_formulas && cell.value.is_text() && text == cell.value.as_text() ? formatted_text_runs(wb, text)
                                                                                          : nullptr;
        if (runs) {
            for (std::size_t begin = 0; begin <= text.size();) {
                const std::size_t end = std::min(text.find('\n', begin), text.size());
                double line = 0;
                for (const io::TextRun& part : pieces_within(*runs, begin, end)) {
                    const Font font = io::text_run_font(style.font, part);
                    line += cell_line_width(measure, font.name, part.text,
                                            font.size * io::script_placement(font.vert).scale * view, font.bold,
                                            font.italic) /
                            view;
                }
                const double width = style.align.indent * 9.0 + line + 2 * kCellTextInset + button;
                if (!std::isnan(width)) widest = std::max(widest, width);
                begin = end + 1;
            }
            return;
        }
        std::string_view rest = text;
        while (true) {
            const std::size_t nl = rest.find('\n');
            const double width = style.align.indent * 9.0 +
                                 (cell_line_width(measure, style.font.name, rest.substr(0, nl), style.font.size * view,
                                                  style.font.bold, style.font.italic) /
                                      view +
                                  2 * kCellTextInset) +
                                 button;
            if (!std::isnan(width)) widest = std::max(widest, width);
            if (nl == std::string_view::npos) break;
            rest.remove_prefix(nl + 1);
        }
    });
    return widest;
}

}  // namespace

CmdResult cmd_home_row_height(Engine& engine, kg::Json args) {
    const std::optional<double> height = arg_f64(args, "height");
    if (!height) return CmdError::invalid_params("home.rowHeight", "missing `height`");
    if (!(*height >= 0 && *height <= kMaxRowHeight)) return CmdError::msg("Row height must be between 0 and 409 points.");
    auto spans = read_line_spans(engine, args, true);
    if (!spans.ok()) return std::move(spans).error();
    const auto size = static_cast<float>(*height);
    return on_active_sheet(engine, true, [&](EditContext& ctx, Sheet& sheet) {
        // No formula reads a row's height; a height of 0 hides the row.
        ctx.only_rows_shown = true;
        for_each_line(*spans, kLastRow, [&](std::uint32_t row) {
            LineInfo& info = sheet.rows[row];
            info.size = size;
            info.hidden = size == 0.0f;
            info.custom = true;
        });
    });
}

CmdResult cmd_home_column_width(Engine& engine, kg::Json args) {
    std::optional<double> width = arg_f64(args, "width");
    if (!width) {
        const std::optional<double> chars = arg_f64(args, "chars");
        if (!chars) return CmdError::invalid_params("home.columnWidth", "missing `width`");
        // Characters of the book's digit width, as its files store them and
        // other programs show them; up to 255 of a wide digit stop at the
        // widest column the sheet holds.
        const int digit_width = active_digit_width(engine);
        width = std::isnan(*chars) ? *chars : io::shown_column_width_pixels(*chars, digit_width);
        if (*chars <= io::kMaxColumnWidthChars) width = std::min<double>(*width, io::kSheetMaxColumnWidth);
    }
    // The sheet takes up to 1800 pixels; an xlsx file holds at most 255
    // characters (1790 pixels at a 7-pixel digit), so a wider column is
    // saved there at 255.
    if (!(*width >= 0 && *width <= io::kSheetMaxColumnWidth)) return CmdError::msg("Column width must be between 0 and 255 characters.");
    auto spans = read_line_spans(engine, args, false);
    if (!spans.ok()) return std::move(spans).error();
    const auto size = static_cast<float>(*width);
    return on_active_sheet(engine, false, [&](EditContext&, Sheet& sheet) {
        for_each_line(*spans, kLastCol, [&](std::uint32_t col) {
            LineInfo& info = sheet.cols[col];
            info.size = size;
            info.hidden = size == 0.0f;
        });
    });
}

CmdResult cmd_home_default_width(Engine& engine, kg::Json args) {
    const std::optional<double> width = arg_f64(args, "width");
    if (!width) return CmdError::invalid_params("home.defaultWidth", "missing `width`");
    const double clamped = std::isnan(*width) ? 0.0 : std::clamp<double>(*width, 0.0, io::kSheetMaxColumnWidth);
    return on_active_sheet(engine, false, [&](EditContext&, Sheet& sheet) {
        sheet.default_col_width = static_cast<float>(clamped);
    });
}

CmdResult cmd_home_autofit_row_height(Engine& engine, kg::Json args) {
    auto spans = read_line_spans(engine, args, true);
    if (!spans.ok()) return std::move(spans).error();
    return on_active_sheet(engine, true, [&](EditContext& ctx, Sheet& sheet) {
        // The fitted rows are shown again: a change of row visibility.
        ctx.only_rows_shown = true;
        const std::uint32_t sheet_index = ctx.workbook.active_sheet;
        for_each_line(*spans, 100'000, [&](std::uint32_t row) {
            if (auto it = sheet.rows.find(row); it != sheet.rows.end()) {
                it->second.custom = false;
                it->second.hidden = false;
            }
            ctx.rows_to_fit.push_back(RowToFit{sheet_index, row});
        });
    });
}

CmdResult cmd_home_autofit_column_width(Engine& engine, kg::Json args) {
    auto spans = read_line_spans(engine, args, false);
    if (!spans.ok()) return std::move(spans).error();
    const std::shared_ptr<const CellTextMeasure> kept = cell_text_measure();
    const CellTextMeasure* measure = kept.get();
    return on_active_sheet(engine, false, [&](EditContext& ctx, Sheet& sheet) {
        const std::optional<RangeRef> used = sheet_used_range(sheet);
        if (!used) return;
        const std::uint32_t sheet_index = ctx.workbook.active_sheet;
        std::vector<std::uint32_t> cols;
        for_each_line(*spans, kLastCol, [&](std::uint32_t col) {
            if (col >= used->start.col && col <= used->end.col) cols.push_back(col);
        });
        std::sort(cols.begin(), cols.end());
        cols.erase(std::unique(cols.begin(), cols.end()), cols.end());
        MergedLineWalk merged(sheet.merges, MergedLineWalk::Along::Columns);
        std::vector<std::pair<std::uint32_t, float>> widths;
        for (const std::uint32_t col : cols) {
            merged.move_to(col);
            const double w = widest_cell_text(ctx.workbook, sheet_index, sheet, *used, col, merged.spans(), measure);
            if (w > 0) widths.emplace_back(col, static_cast<float>(std::ceil(std::clamp(w, 8.0, 1785.0))));
        }
        for (const auto& [col, width] : widths) {
            LineInfo& info = sheet.cols[col];
            info.size = width;
            info.hidden = false;
        }
    });
}

CmdResult cmd_home_hide_rows(Engine& engine, kg::Json args) { return set_lines_hidden(engine, args, true, true); }
CmdResult cmd_home_hide_columns(Engine& engine, kg::Json args) { return set_lines_hidden(engine, args, false, true); }
CmdResult cmd_home_unhide_rows(Engine& engine, kg::Json args) { return set_lines_hidden(engine, args, true, false); }
CmdResult cmd_home_unhide_columns(Engine& engine, kg::Json args) { return set_lines_hidden(engine, args, false, false); }

}  // namespace kg::sheet
