// Writing one sheet as a worksheet part, with the parts hanging off it
// (notes and their legacy drawing, tables). The XML is appended as text in
// the element order the format requires.
//
// [SECTION] shared strings and differential formats
// [SECTION] sizes (column widths, row heights)
// [SECTION] cells
// [SECTION] write_worksheet
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <map>
#include <new>
#include <optional>
#include <unordered_map>
#include <utility>

#include "base/parallel_jobs.h"
#include "base/usable_cores.h"
#include "base/unicode_text.h"
#include "components/model/formula/printer.h"
#include "components/engine/io/xlsx/cell_pictures.h"
#include "components/engine/io/xlsx/chart_part.h"
#include "components/engine/io/xlsx/drawing_part.h"
#include "components/engine/io/xlsx/slicer_parts.h"
#include "components/engine/io/xlsx/dynamic_array_check.h"
#include "components/engine/io/xlsx/file_formulas.h"
#include "components/engine/io/xlsx/ink_shape.h"
#include "components/engine/io/xlsx/notes_parts.h"
#include "components/engine/io/xlsx/styles_part.h"
#include "components/engine/io/xlsx/table_part.h"
#include "components/engine/io/xlsx/worksheet_element_readers.h"
#include "components/engine/io/xlsx/worksheet_rules_writer.h"
#include "components/model/workbook/comments_links.h"
#include "components/model/workbook/drawings.h"
#include "components/model/workbook/protection.h"
#include "components/model/workbook/sheet_access.h"
#include "components/model/workbook/tables_filters.h"
#include "components/model/workbook/validations_cond_formats.h"
#include "formats/xlsx/names.h"
#include "formats/xlsx/xml_text.h"

namespace kg::sheet::io {

namespace x = kg::formats::xlsx;

// [SECTION] shared strings and differential formats

struct SharedStringTable::Index {
    std::unordered_map<std::string, std::uint32_t> ids;
};

std::uint32_t SharedStringTable::add(const std::string& text) {
    if (!index_) index_ = std::make_shared<Index>();
    ++uses;
    auto [it, fresh] = index_->ids.emplace(text, static_cast<std::uint32_t>(strings.size()));
    if (fresh) strings.push_back(text);
    return it->second;
}

std::uint32_t WorksheetWriteState::add_differential_format(const Style& style) {
    for (std::size_t i = 0; i < differential_formats.size(); ++i)
        if (differential_formats[i] == style) return static_cast<std::uint32_t>(i);
    differential_formats.push_back(style);
    return static_cast<std::uint32_t>(differential_formats.size() - 1);
}

namespace {

// [SECTION] sizes (column widths, row heights)

// Pixels to characters of the book's digit width (7 pixels for Calibri 11),
// in 1/256 steps, such that the width read back gives the same pixels: the
// width as Excel writes it (characters to two places, then the padding of
// 5 pixels counted in), else the least that reads back as the pixels.
double column_width_chars(float pixels, int digit_width) {
    const double d = std::max(digit_width, 1);
    const double p = std::min(std::round(std::max(static_cast<double>(pixels), 0.0)),
                              static_cast<double>(max_column_width_pixels(digit_width)));
    const double w = p > d + 5 ? shown_column_width_chars(static_cast<float>(p), digit_width) : p / (d + 5);
    const double r = std::trunc(((w * d + 5) / d) * 256) / 256;
    const double rounding = std::trunc(128 / d);
    if (static_cast<double>(width_chars_to_pixels(r, digit_width)) == p) return r;
    return std::max(std::ceil(p * 256 / d - rounding), 0.0) / 256;
}

// Pixels to points, to the nearest hundredth (halves away from zero).
std::string row_height_points(float pixels) {
    return x::format_xml_number(std::round(std::max(static_cast<double>(pixels), 0.0) * 0.75 * 100) / 100);
}

// [SECTION] cells

struct PositionSource {
    const Cell* cell = nullptr;
    const std::string* header = nullptr;
    const Value* spilled = nullptr;
    const RangeRef* array = nullptr;
    const CellPicture* picture = nullptr;
};

// The texts of one block of rows written on its own thread, numbered in
// the order they first appear in it. Their shared-string ids are known only
// once the blocks before have added theirs to the table, so the block's
// text leaves them out and marks where each goes.
struct BlockStrings {
    std::vector<SharedText> texts;  // in order of first use; keeps the keys below alive
    std::unordered_map<std::string_view, std::uint32_t> ids;
    std::vector<std::pair<std::size_t, std::uint32_t>> marks;  // (offset in the block's text, local id)
    std::uint64_t uses = 0;

    void mark(std::size_t offset, const Value& text) {
        ++uses;
        const std::string_view key = text.as_text();
        auto it = ids.find(key);
        if (it == ids.end()) {
            texts.push_back(text.shared_text());
            it = ids.emplace(*texts.back(), static_cast<std::uint32_t>(texts.size() - 1)).first;
        }
        marks.emplace_back(offset, it->second);
    }
};

struct CellWriter {
    CellWriter(const Workbook& workbook, std::size_t sheet_index, const Sheet& sheet, WorksheetWriteState& state,
               std::uint32_t style_count, std::string& out, BlockStrings* block = nullptr)
        : workbook(workbook), sheet_index(sheet_index), sheet(sheet), state(state), style_count(style_count), out(out),
          block(block) {
        for (const auto& [index, line] : sheet.cols)
            if (index < kSheetCols && styled(line)) {
                if (styled_columns.empty()) styled_columns.resize(kSheetCols);
                styled_columns[index] = true;
            }
    }

    const Workbook& workbook;
    std::size_t sheet_index;
    const Sheet& sheet;
    WorksheetWriteState& state;  // its strings only where `block` is null
    std::uint32_t style_count;
    std::string& out;
    BlockStrings* block;
    bool needs_full_recalc = false;  // a formula cell was written without a value
    bool dynamic_arrays = false;     // a cell was written with cm="1"
    // A cell of the default style in a styled column or row says so: some
    // readers give a cell without a style its column's or row's.
    std::vector<bool> styled_columns;  // empty when no column has a style
    bool row_styled = false;           // of the row being written

    bool styled(const LineInfo& line) const { return line.style && *line.style != 0 && *line.style < style_count; }

    void value_v(const Value& v) {
        switch (v.kind()) {
        case ValueKind::Number:
            out += "<v>";
            x::append_xml_number(out, v.as_number());
            out += "</v>";
            break;
        case ValueKind::Text: out += x::write_text_element(v.as_text(), "v"); break;
        case ValueKind::Bool: out += v.as_bool() ? "<v>1</v>" : "<v>0</v>"; break;
        case ValueKind::Error: out += "<v>" + x::escape_xml_text(cell_error_text(v.as_error())) + "</v>"; break;
        default: break;
        }
    }

    // The file's text of a formula, appended escaped. Where it is the
    // model's text it is read in place; that of a formula several cells
    // share (a repeated text read from a file) is made once.
    std::unordered_map<const Formula*, std::string> shared_texts;
    void append_file_text(const SharedFormula& formula) {
        constexpr std::size_t kMaxShared = 4096;
        if (const std::string* stored = formula_text_for_file_as_stored(*formula)) {
            x::append_xml_text(out, *stored);
            return;
        }
        // A shared formula's follower is its cell's own (its pointer may
        // count the uses of its block of followers).
        if (formula.use_count() < 2 || formula->follows_shared()) {
            x::append_xml_text(out, formula_text_for_file(*formula));
            return;
        }
        auto it = shared_texts.find(formula.get());
        if (it == shared_texts.end()) {
            if (shared_texts.size() >= kMaxShared) shared_texts.clear();
            it = shared_texts.emplace(formula.get(), formula_text_for_file(*formula)).first;
        }
        x::append_xml_text(out, it->second);
    }

    void append_index(std::uint32_t n) {
        char buf[12];
        out.append(buf, std::to_chars(buf, buf + sizeof buf, n).ptr);
    }

    void write(CellRef at, const PositionSource& src) {
        out += "<c r=\"";
        append_cell_ref_a1(out, at);
        out += '"';
        std::uint32_t style = src.cell != nullptr ? src.cell->style : 0;
        if (style >= style_count) style = 0;
        if (style != 0 || row_styled || (!styled_columns.empty() && styled_columns[at.col])) {
            out += " s=\"";
            append_index(style);
            out += '"';
        }
        if (src.picture != nullptr && state.pictures != nullptr) {
            const auto it = sheet.cell_pictures.find(at);
            out += " t=\"e\" vm=\"" + std::to_string(state.pictures->intern(it->second)) + "\"><v>#VALUE!</v></c>";
            return;
        }
        static const SharedFormula kNoFormula;
        const SharedFormula& formula = src.cell != nullptr ? src.cell->formula : kNoFormula;
        // The value written, read in place (a copy only where it changes).
        static const Value kNoValue;
        Value scratch;
        const Value* shown = &kNoValue;
        if (src.header != nullptr) {
            scratch = Value::text(*src.header);
            shown = &scratch;
        } else if (src.cell != nullptr) {
            shown = src.spilled != nullptr ? src.spilled : &src.cell->value;
        } else if (src.spilled != nullptr) {
            shown = src.spilled;
        }
        if (shown->kind() == ValueKind::Array) {
            scratch = value_to_scalar(*shown);
            shown = &scratch;
        }
        std::optional<RangeRef> array_ref;
        // A formula whose "@"s are those a formula of the time before dynamic
        // arrays implies (one read from such a file and kept as text, JSON,
        // since) goes back as such a formula: no "@" calls for readers that
        // know none, the same values in all of them.
        bool as_legacy = false;
        if (src.array != nullptr) array_ref = *src.array;
        else if (formula && !formula->array && !formula->legacy()) {
            // A text read as stored has no "@" to look for.
            as_legacy = formula_text_for_file_as_stored(*formula) == nullptr &&
                        intersections_all_implied(workbook, sheet_index, at.row, at.col, *formula);
            if (!as_legacy && formula_needs_array_form(workbook, sheet_index, at.row, at.col, *formula))
                array_ref = RangeRef{at, at};
        }
        if (shown->kind() == ValueKind::Error) {
            const CellError e = shown->as_error();
            if (e == CellError::Spill || e == CellError::Calc) scratch = Value::error(CellError::Value);
            else if (e == CellError::Circ) scratch = Value::number(0);
            if (e == CellError::Spill || e == CellError::Calc || e == CellError::Circ) shown = &scratch;
        }
        const Value& value = *shown;
        if (formula) {
            if (array_ref) {
                out += " cm=\"1\"";
                dynamic_arrays = true;
            }
            switch (value.kind()) {
            case ValueKind::Text: out += " t=\"str\""; break;
            case ValueKind::Bool: out += " t=\"b\""; break;
            case ValueKind::Error: out += " t=\"e\""; break;
            default: break;
            }
            out += ">";
            const std::optional<RangeRef>& array = formula->array ? formula->array : array_ref;
            if (array) out += "<f t=\"array\" ref=\"" + range_cells_text(*array) + "\">";
            else out += "<f>";
            if (as_legacy) {
                Formula legacy = *formula;
                legacy.mark_legacy();
                x::append_xml_text(out, formula_text_for_file(legacy));
            } else {
                append_file_text(formula);
            }
            out += "</f>";
            if (value.is_empty()) needs_full_recalc = true;
            else value_v(value);
            out += "</c>";
            return;
        }
        switch (value.kind()) {
        case ValueKind::Number:
            out += "><v>";
            x::append_xml_number(out, value.as_number());
            out += "</v></c>";
            return;
        case ValueKind::Text:
            out += " t=\"s\"><v>";
            if (block != nullptr) block->mark(out.size(), value);
            else append_index(state.strings.add(value.as_text()));
            out += "</v></c>";
            return;
        case ValueKind::Bool: out += value.as_bool() ? " t=\"b\"><v>1</v></c>" : " t=\"b\"><v>0</v></c>"; return;
        case ValueKind::Error:
            out += " t=\"e\"><v>" + x::escape_xml_text(cell_error_text(value.as_error())) + "</v></c>";
            return;
        default: out += "/>"; return;
        }
    }
};

bool is_external_target(const Hyperlink& link, std::string_view target) {
    auto starts_ci = [&](std::string_view prefix) {
        return target.size() >= prefix.size() && ascii_iequals(target.substr(0, prefix.size()), prefix);
    };
    return link.external || target.find("://") != std::string_view::npos || starts_ci("mailto:") ||
           target.starts_with("\\\\") || starts_ci("file:");
}

constexpr std::string_view kValidationTypes[] = {"none", "whole", "decimal", "list", "date", "time", "textLength", "custom"};
constexpr std::string_view kValidationOperators[] = {"between",  "notBetween", "equal",
                                                     "notEqual", "greaterThan", "lessThan",
                                                     "greaterThanOrEqual", "lessThanOrEqual"};

std::string validation_formula(std::string_view text) {
    text = trim_unicode_space(text);
    if (!text.empty() && text.front() == '"') return x::escape_xml_text(text);
    if (!text.empty() && text.front() == '=') text.remove_prefix(1);
    return x::escape_xml_text(formula_text_for_file(text));
}

std::string write_validation(const Validation& v) {
    std::string out = "<dataValidation type=\"" + std::string(kValidationTypes[static_cast<std::size_t>(v.kind) % 8]) + "\"";
    if (v.error_style == ValidationErrorStyle::Warning) out += " errorStyle=\"warning\"";
    if (v.error_style == ValidationErrorStyle::Information) out += " errorStyle=\"information\"";
    if (v.op != CfOperator::Between && v.kind != ValidationKind::Any && v.kind != ValidationKind::List &&
        v.kind != ValidationKind::Custom)
        out += " operator=\"" + std::string(kValidationOperators[static_cast<std::size_t>(v.op) % 8]) + "\"";
    if (v.allow_blank) out += " allowBlank=\"1\"";
    if (!v.in_cell_dropdown) out += " showDropDown=\"1\"";
    if (v.show_input) out += " showInputMessage=\"1\"";
    if (v.show_error) out += " showErrorMessage=\"1\"";
    auto text = [&](std::string_view name, const std::string& value) {
        if (!value.empty()) out += " " + std::string(name) + "=\"" + x::escape_xml_attr(value) + "\"";
    };
    text("errorTitle", v.error_title);
    text("error", v.error_message);
    text("promptTitle", v.input_title);
    text("prompt", v.input_message);
    out += " sqref=\"" + range_list_text(v.ranges) + "\">";
    if (v.kind == ValidationKind::List && !v.f1.empty() && v.quoted_list && v.quoted_list->f1 == v.f1) {
        // A list whose items hold commas: in the choice the newer programs
        // read, its first formula (split at every comma) as the fallback.
        out += "<mc:AlternateContent xmlns:x12ac=\"http://schemas.microsoft.com/office/spreadsheetml/2011/1/ac\" "
               "xmlns:mc=\"http://schemas.openxmlformats.org/markup-compatibility/2006\"><mc:Choice Requires=\"x12ac\">"
               "<x12ac:list>" +
               x::escape_xml_text(v.quoted_list->items) + "</x12ac:list></mc:Choice><mc:Fallback><formula1>" +
               validation_formula(v.f1) + "</formula1></mc:Fallback></mc:AlternateContent>";
    } else if (!v.f1.empty()) {
        out += "<formula1>" + validation_formula(v.f1) + "</formula1>";
    }
    if (v.f2 && !v.f2->empty()) out += "<formula2>" + validation_formula(*v.f2) + "</formula2>";
    return out + "</dataValidation>";
}

std::string write_sheet_view(const Sheet& sheet, bool selected) {
    std::string out = "<sheetViews><sheetView";
    if (selected) out += " tabSelected=\"1\"";
    if (!sheet.show_gridlines) out += " showGridLines=\"0\"";
    if (!sheet.show_headings) out += " showRowColHeaders=\"0\"";
    if (sheet.show_formulas) out += " showFormulas=\"1\"";
    if (!sheet.show_zeros) out += " showZeros=\"0\"";
    if (sheet.right_to_left) out += " rightToLeft=\"1\"";
    if (sheet.view == SheetView::PageLayout) out += " view=\"pageLayout\"";
    if (sheet.view == SheetView::PageBreakPreview) out += " view=\"pageBreakPreview\"";
    if (sheet.zoom != 100 && sheet.zoom >= 10 && sheet.zoom <= 400)
        out += " zoomScale=\"" + std::to_string(sheet.zoom) + "\" zoomScaleNormal=\"" + std::to_string(sheet.zoom) + "\"";
    const bool frozen = sheet.freeze && (sheet.freeze->first > 0 || sheet.freeze->second > 0);
    if (!(sheet.view_top_left == CellRef{}) && !sheet.freeze) out += " topLeftCell=\"" + cell_ref_to_a1(sheet.view_top_left) + "\"";
    // A frozen sheet as Excel writes it: the view's top-left cell is the
    // frozen strips' first (written where they start past row 1 or column
    // A), the splits count the rows and columns the strips show from there,
    // and the pane's top-left cell is the scrolling pane's first.
    const std::uint32_t r = frozen ? sheet.freeze->first : 0, c = frozen ? sheet.freeze->second : 0;
    const CellRef top{std::min(std::max(r, sheet.view_top_left.row), kLastRow),
                      std::min(std::max(c, sheet.view_top_left.col), kLastCol)};
    const CellRef strip{r > 0 ? std::min(sheet.freeze_top_left.row, r - 1) : top.row,
                        c > 0 ? std::min(sheet.freeze_top_left.col, c - 1) : top.col};
    const bool strip_moved = (r > 0 && strip.row > 0) || (c > 0 && strip.col > 0);
    if (frozen && strip_moved) out += " topLeftCell=\"" + cell_ref_to_a1(strip) + "\"";
    out += " workbookViewId=\"0\">";
    const std::string active = cell_ref_to_a1(sheet.view_active);
    if (frozen) {
        const std::string pane = r > 0 && c == 0 ? "bottomLeft" : r > 0 ? "bottomRight" : "topRight";
        out += "<pane";
        if (c > 0) out += " xSplit=\"" + std::to_string(c - strip.col) + "\"";
        if (r > 0) out += " ySplit=\"" + std::to_string(r - strip.row) + "\"";
        out += " topLeftCell=\"" + cell_ref_to_a1(top) + "\" activePane=\"" + pane + "\" state=\"frozen\"/>";
        out += "<selection pane=\"" + pane + "\" activeCell=\"" + active + "\" sqref=\"" + active + "\"/>";
    } else if (sheet.split && (sheet.split->x > 0 || sheet.split->y > 0)) {
        // A split window as it was read (the window shows it unsplit).
        const SplitPanes& split = *sheet.split;
        out += "<pane";
        if (split.x > 0) out += " xSplit=\"" + x::format_xml_number(split.x) + "\"";
        if (split.y > 0) out += " ySplit=\"" + x::format_xml_number(split.y) + "\"";
        out += " topLeftCell=\"" + cell_ref_to_a1(split.top_left) + "\" activePane=\"" + split.active_pane + "\"/>";
        out += "<selection pane=\"" + split.active_pane + "\" activeCell=\"" + active + "\" sqref=\"" + active + "\"/>";
    } else {
        out += "<selection activeCell=\"" + active + "\" sqref=\"" + active + "\"/>";
    }
    return out + "</sheetView></sheetViews>";
}

std::string write_sheet_format(const Sheet& sheet, int digit_width) {
    std::string out = "<sheetFormatPr";
    // The default width is always written, in the same characters as a
    // column at the default (a formatted one) gets: a program that takes a
    // missing default from its own digit and padding (Calc's digit is
    // measured finer than the files' whole pixels) would otherwise show
    // the plain columns other than the formatted ones.
    out += " defaultColWidth=\"" + x::format_xml_number(column_width_chars(sheet.default_col_width, digit_width)) + "\"";
    out += " defaultRowHeight=\"" + row_height_points(sheet.default_row_height) + "\"";
    if (std::fabs(sheet.default_row_height - 20.0f) > 0.01f) out += " customHeight=\"1\"";
    std::uint8_t row_outline = 0, col_outline = 0;
    for (const auto& [i, line] : sheet.rows) row_outline = std::max(row_outline, line.outline);
    for (const auto& [i, line] : sheet.cols) col_outline = std::max(col_outline, line.outline);
    // Levels above 7 are written as 7, as on the rows and columns themselves.
    if (row_outline > 0) out += " outlineLevelRow=\"" + std::to_string(std::min<int>(row_outline, 7)) + "\"";
    if (col_outline > 0) out += " outlineLevelCol=\"" + std::to_string(std::min<int>(col_outline, 7)) + "\"";
    return out + "/>";
}

std::string write_cols(const Sheet& sheet, std::uint32_t style_count, int digit_width) {
    std::string out;
    auto it = sheet.cols.begin();
    while (it != sheet.cols.end() && it->first < kSheetCols) {
        auto last = it;
        auto next = std::next(it);
        while (next != sheet.cols.end() && next->first < kSheetCols && next->first == last->first + 1 &&
               next->second == it->second) {
            last = next;
            ++next;
        }
        const LineInfo& line = it->second;
        out += "<col min=\"" + std::to_string(it->first + 1) + "\" max=\"" + std::to_string(last->first + 1) +
               "\" width=\"" + x::format_xml_number(column_width_chars(line.size.value_or(sheet.default_col_width), digit_width)) + "\"";
        if (line.style) out += " style=\"" + std::to_string(*line.style < style_count ? *line.style : 0) + "\"";
        if (line.hidden) out += " hidden=\"1\"";
        if (line.size) out += " customWidth=\"1\"";
        if (line.outline > 0) out += " outlineLevel=\"" + std::to_string(std::min<int>(line.outline, 7)) + "\"";
        if (line.collapsed) out += " collapsed=\"1\"";
        out += "/>";
        it = next;
    }
    return out.empty() ? out : "<cols>" + out + "</cols>";
}

// Whether a row's height is worth writing: set by the user, or other than
// the sheet's default (a row at the default needs no `ht`).
bool row_height_written(const LineInfo& line, float default_height) {
    return line.size && (line.custom || std::fabs(*line.size - default_height) > 0.01f);
}

// A row's start tag without its closing ">" or "/>", appended to `out`.
void append_row_open(std::string& out, std::uint32_t row, const LineInfo* line, std::uint32_t style_count,
                     float default_height) {
    out += "<row r=\"";
    char digits[12];
    out.append(digits, std::to_chars(digits, digits + sizeof digits, std::uint64_t{row} + 1).ptr);
    out += '"';
    if (line == nullptr) return;
    if (line->style) out += " s=\"" + std::to_string(*line->style < style_count ? *line->style : 0) + "\" customFormat=\"1\"";
    if (row_height_written(*line, default_height)) {
        out += " ht=\"" + row_height_points(*line->size) + "\"";
        if (line->custom) out += " customHeight=\"1\"";
    }
    if (line->hidden) out += " hidden=\"1\"";
    if (line->outline > 0) out += " outlineLevel=\"" + std::to_string(std::min<int>(line->outline, 7)) + "\"";
    if (line->collapsed) out += " collapsed=\"1\"";
}

bool row_has_settings(const LineInfo& line, float default_height) {
    return row_height_written(line, default_height) || line.style || line.hidden || line.collapsed || line.custom || line.outline > 0;
}

// The rows of sheetData: the stored cells merged with the positions the
// store does not hold (`extra`), row by row, with the rows that have
// settings and no cells between them. A large sheet is written in blocks
// of rows on a few threads, each block's text with its shared strings
// marked, then joined in order with the strings' ids put in: the same text
// as one pass would write.
struct SheetRowsWriter {
    const Workbook& workbook;
    std::size_t sheet_index;
    const Sheet& sheet;
    WorksheetWriteState& state;
    std::uint32_t style_count;
    const std::map<CellRef, PositionSource>& extra;
    const std::map<CellRef, const RangeRef*>& anchors;

    // As many threads as the package's deflate takes (the machine's cores
    // bound them), a few blocks each for an even share.
    static constexpr std::size_t kMaxThreads = 8;
    static constexpr std::size_t kBlocksPerThread = 4;

    // Rows first..last (the rows with settings among them too).
    void write_rows(std::uint32_t first, std::uint32_t last, CellWriter& cells) const {
        std::string& out = cells.out;
        std::int64_t open_row = -1;
        auto row_it = sheet.rows.lower_bound(first);
        // The rows with settings and no cells before `limit`, each a "<row .../>".
        auto rows_with_settings_before = [&](std::uint64_t limit) {
            for (; row_it != sheet.rows.end() && row_it->first < limit; ++row_it)
                if (row_it->first < kSheetRows && row_has_settings(row_it->second, sheet.default_row_height)) {
                    append_row_open(out, row_it->first, &row_it->second, style_count, sheet.default_row_height);
                    out += "/>";
                }
        };
        auto open = [&](std::uint32_t row) {
            if (open_row == row) return;
            if (open_row >= 0) out += "</row>";
            rows_with_settings_before(row);
            const LineInfo* line = nullptr;
            if (row_it != sheet.rows.end() && row_it->first == row) line = &(row_it++)->second;
            cells.row_styled = line != nullptr && cells.styled(*line);
            append_row_open(out, row, line, style_count, sheet.default_row_height);
            out += '>';
            open_row = row;
        };
        auto extra_it = extra.lower_bound(CellRef{first, 0});
        auto emit_extra_before = [&](CellRef limit) {
            for (; extra_it != extra.end() && extra_it->first < limit; ++extra_it) {
                open(extra_it->first.row);
                PositionSource src = extra_it->second;
                if (auto a = anchors.find(extra_it->first); a != anchors.end()) src.array = a->second;
                cells.write(extra_it->first, src);
            }
        };
        sheet.cells.for_each_in_range(RangeRef{{first, 0}, {last, kLastCol}}, [&](std::uint32_t row, std::uint32_t col,
                                                                                  const Cell& cell) {
            const CellRef at{row, col};
            emit_extra_before(at);
            PositionSource src;
            if (extra_it != extra.end() && extra_it->first == at) src = (extra_it++)->second;
            src.cell = &cell;
            if (src.picture != nullptr && state.pictures == nullptr) src.picture = nullptr;
            if (auto a = anchors.find(at); a != anchors.end()) src.array = a->second;
            open(row);
            cells.write(at, src);
        });
        emit_extra_before(CellRef{last + 1, 0});
        if (open_row >= 0) out += "</row>";
        rows_with_settings_before(std::uint64_t{last} + 1);
    }

    // A small sheet is quicker in one pass on this thread; cell pictures
    // take their ids in the order they are written.
    bool in_blocks() const {
        return !sheet.cells.empty() && sheet.cells.size() >= state.rows_in_blocks_from_cells &&
               sheet.cell_pictures.empty();
    }

    // Appends the rows to `out` in one pass, or returns them in blocks,
    // each deflated as the next piece of the part's stream once written
    // (none for a sheet written in one pass).
    std::vector<formats::opc::DeflatedPiece> write(std::string& out) const {
        const std::optional<RangeRef> used = sheet.cells.used_range();
        if (!in_blocks() || !used) {
            CellWriter cells{workbook, sheet_index, sheet, state, style_count, out};
            write_rows(0, kLastRow, cells);
            state.needs_full_recalc = state.needs_full_recalc || cells.needs_full_recalc;
            state.dynamic_arrays = state.dynamic_arrays || cells.dynamic_arrays;
            return {};
        }
        // Blocks of the used rows by count; the first starts at row 1 and the
        // last ends at the sheet's last row, for the rows with settings and
        // the extra positions outside the cells.
        const std::uint64_t first = used->start.row, span = std::uint64_t{used->end.row} - first + 1;
        const std::size_t count = static_cast<std::size_t>(std::min<std::uint64_t>(kMaxThreads * kBlocksPerThread, span));
        struct Block {
            std::uint32_t first = 0, last = 0;
            std::string text;
            BlockStrings strings;
            std::vector<std::uint32_t> ids;  // of its strings in the table
            bool needs_full_recalc = false, dynamic_arrays = false;
        };
        std::vector<Block> parts(count);
        for (std::size_t k = 0; k < count; ++k) {
            parts[k].first = k == 0 ? 0 : static_cast<std::uint32_t>(first + span * k / count);
            parts[k].last = k + 1 == count ? kLastRow : static_cast<std::uint32_t>(first + span * (k + 1) / count - 1);
        }
        const std::size_t room = static_cast<std::size_t>(sheet.cells.size() / count * 40) + 4096;
        std::vector<formats::opc::DeflatedPiece> pieces(count);
        // A round of as many blocks as there are threads at a time, so that
        // only their texts are held: written, given their strings' ids in
        // the order one pass meets them, deflated and freed.
        const std::size_t round = std::clamp<std::size_t>(usable_cores(), 1, kMaxThreads);
        for (std::size_t from = 0; from < count; from += round) {
            const std::size_t n = std::min(round, count - from);
            auto failed = run_parallel_jobs(n, kMaxThreads, [&](std::size_t i) {
                Block& b = parts[from + i];
                b.text.reserve(room);
                CellWriter cells{workbook, sheet_index, sheet, state, style_count, b.text, &b.strings};
                write_rows(b.first, b.last, cells);
                b.needs_full_recalc = cells.needs_full_recalc;
                b.dynamic_arrays = cells.dynamic_arrays;
            });
            // A block that threw ran out of memory.
            if (!failed.empty()) throw std::bad_alloc();
            for (std::size_t k = from; k < from + n; ++k) {
                Block& b = parts[k];
                for (const SharedText& text : b.strings.texts) b.ids.push_back(state.strings.add(*text));
                state.strings.uses += b.strings.uses - b.strings.texts.size();
                state.needs_full_recalc = state.needs_full_recalc || b.needs_full_recalc;
                state.dynamic_arrays = state.dynamic_arrays || b.dynamic_arrays;
            }
            failed = run_parallel_jobs(n, kMaxThreads, [&](std::size_t i) {
                Block& b = parts[from + i];
                fill_string_ids(b.text, b.strings, b.ids);
                auto piece = formats::opc::deflate_entry_piece(b.text, false);
                // Swapped out, not assigned: a moved-in empty string keeps the room.
                std::string().swap(b.text);
                b.strings = BlockStrings{};
                if (!piece) throw std::bad_alloc();  // deflate fails only for want of memory
                pieces[from + i] = std::move(*piece);
            });
            if (!failed.empty()) throw std::bad_alloc();
            // Out of memory until the package is written, where a spill is
            // given (a piece it cannot take stays in memory).
            if (state.spill != nullptr)
                for (std::size_t k = from; k < from + n; ++k) state.spill->keep(pieces[k]);
        }
        return pieces;
    }

    // The strings' ids put in at their marks, in place from the back: the
    // text grows by the ids' digits and each run between two marks moves once.
    static void fill_string_ids(std::string& text, const BlockStrings& strings, const std::vector<std::uint32_t>& ids) {
        const auto digits = [&](std::uint32_t local, char* buf) {
            return static_cast<std::size_t>(std::to_chars(buf, buf + 12, ids[local]).ptr - buf);
        };
        char buf[12];
        std::size_t grown = 0;
        for (const auto& mark : strings.marks) grown += digits(mark.second, buf);
        std::size_t from = text.size(), to = text.size() + grown;
        text.resize(to);
        for (auto mark = strings.marks.rbegin(); mark != strings.marks.rend(); ++mark) {
            const std::size_t run = from - mark->first;
            std::memmove(text.data() + to - run, text.data() + mark->first, run);
            to -= run;
            const std::size_t n = digits(mark->second, buf);
            to -= n;
            std::memcpy(text.data() + to, buf, n);
            from = mark->first;
        }
    }
};

std::string write_page_setup(const PrintSettings& p, const std::optional<std::string>& printer_settings_id) {
    std::string out = "<pageSetup";
    if (const auto code = paper_size_code(p.paper); code && *code != 1) out += " paperSize=\"" + std::to_string(*code) + "\"";
    if (p.scale != 100 && p.scale >= 10 && p.scale <= 400) out += " scale=\"" + std::to_string(p.scale) + "\"";
    if (p.first_page_number) out += " firstPageNumber=\"" + std::to_string(*p.first_page_number) + "\"";
    if (p.fit_to)
        out += " fitToWidth=\"" + std::to_string(p.fit_to->first) + "\" fitToHeight=\"" + std::to_string(p.fit_to->second) + "\"";
    out += p.orientation == PageOrientation::Landscape ? " orientation=\"landscape\"" : " orientation=\"portrait\"";
    if (p.first_page_number) out += " useFirstPageNumber=\"1\"";
    if (printer_settings_id) out += " r:id=\"" + *printer_settings_id + "\"";
    return out + "/>";
}

std::string write_header_footer(const PrintSettings& p) {
    const bool texts = !p.header.empty() || !p.footer.empty() || !p.even_header.empty() || !p.even_footer.empty() ||
                       !p.first_header.empty() || !p.first_footer.empty();
    const bool flags = p.different_odd_even || p.different_first || !p.hf_scale_with_doc || !p.hf_align_with_margins;
    if (!texts && !flags) return {};
    std::string out = "<headerFooter";
    if (p.different_odd_even) out += " differentOddEven=\"1\"";
    if (p.different_first) out += " differentFirst=\"1\"";
    if (!p.hf_scale_with_doc) out += " scaleWithDoc=\"0\"";
    if (!p.hf_align_with_margins) out += " alignWithMargins=\"0\"";
    out += ">";
    auto el = [&](std::string_view name, const std::string& text) {
        if (!text.empty()) out += "<" + std::string(name) + ">" + x::escape_xml_text(text) + "</" + std::string(name) + ">";
    };
    el("oddHeader", p.header);
    el("oddFooter", p.footer);
    el("evenHeader", p.even_header);
    el("evenFooter", p.even_footer);
    el("firstHeader", p.first_header);
    el("firstFooter", p.first_footer);
    return out + "</headerFooter>";
}

std::string write_breaks(std::string_view name, const std::vector<std::uint32_t>& breaks, std::uint32_t max) {
    std::string items;
    std::size_t n = 0;
    for (std::uint32_t b : breaks) {
        if (b == 0) continue;
        ++n;
        items += "<brk id=\"" + std::to_string(b) + "\" max=\"" + std::to_string(max) + "\" man=\"1\"/>";
    }
    if (n == 0) return {};
    return "<" + std::string(name) + " count=\"" + std::to_string(n) + "\" manualBreakCount=\"" + std::to_string(n) +
           "\">" + items + "</" + std::string(name) + ">";
}

std::string write_sheet_protection(const SheetProtection& p) {
    std::string out = "<sheetProtection sheet=\"1\" objects=\"1\" scenarios=\"1\"";
    const std::pair<bool, std::string_view> permissions[] = {
        {p.format_cells, "formatCells"},     {p.format_columns, "formatColumns"}, {p.format_rows, "formatRows"},
        {p.insert_columns, "insertColumns"}, {p.insert_rows, "insertRows"},       {p.delete_columns, "deleteColumns"},
        {p.delete_rows, "deleteRows"},       {p.sort, "sort"},                    {p.autofilter, "autoFilter"},
    };
    for (const auto& [granted, name] : permissions)
        if (granted) out += " " + std::string(name) + "=\"0\"";
    if (!p.select_locked) out += " selectLockedCells=\"1\"";
    if (!p.select_unlocked) out += " selectUnlockedCells=\"1\"";
    if (p.password) out += write_protection_hash_attrs(*p.password);
    return out + "/>";
}

std::string write_sparkline_extension(const Sheet& sheet) {
    if (sheet.sparklines.empty()) return {};
    std::string out = "<ext uri=\"{05C60535-1F16-4fd2-B633-F4F36F0B64E0}\" xmlns:x14=\""
                      "http://schemas.microsoft.com/office/spreadsheetml/2009/9/main\"><x14:sparklineGroups xmlns:xm=\""
                      "http://schemas.microsoft.com/office/excel/2006/main\">";
    for (const Sparkline& s : sheet.sparklines) {
        out += "<x14:sparklineGroup displayEmptyCellsAs=\"gap\"";
        if (s.kind == SparklineKind::Column) out += " type=\"column\"";
        if (s.kind == SparklineKind::WinLoss) out += " type=\"stacked\"";
        if (s.markers) out += " markers=\"1\"";
        out += "><x14:colorSeries";
        out += s.color.kind == Color::Kind::Auto ? std::string(" rgb=\"FF376092\"") : write_color_attrs(s.color);
        const std::string source =
            s.source.find('!') != std::string::npos ? s.source : quote_sheet_name(sheet.name) + "!" + s.source;
        out += "/><x14:sparklines><x14:sparkline><xm:f>" + x::escape_xml_text(source) + "</xm:f><xm:sqref>" +
               cell_ref_to_a1(s.cell) + "</xm:sqref></x14:sparkline></x14:sparklines></x14:sparklineGroup>";
    }
    return out + "</x14:sparklineGroups></ext>";
}

}  // namespace

// [SECTION] write_worksheet

void write_worksheet(const Workbook& workbook, std::size_t index, bool selected, x::PackageWriter& package,
                     WorksheetWriteState& state) {
    if (index >= workbook.sheet_count()) return;
    const Sheet& sheet = workbook.sheet(index);
    const std::string n = std::to_string(index + 1);
    const std::string part = "xl/worksheets/sheet" + n + ".xml";
    const auto style_count = static_cast<std::uint32_t>(std::max<std::size_t>(workbook.styles.size(), 1));

    // 1. What is written where, before any text.
    std::vector<std::size_t> tables;
    std::vector<std::vector<std::string>> column_names;
    for (std::size_t t = 0; t < sheet.tables.size(); ++t) {
        tables.push_back(t);
        column_names.push_back(table_column_names(sheet.tables[t]));
    }
    std::map<CellRef, std::string> headers;
    for (std::size_t k = 0; k < tables.size(); ++k) {
        const Table& table = sheet.tables[tables[k]];
        // A totals row that is the table's only row keeps its cells.
        if (!table.header_row || totals_row_is_only_row(table)) continue;
        for (std::size_t i = 0; i < column_names[k].size(); ++i)
            headers[CellRef{table.range.start.row, table.range.start.col + static_cast<std::uint32_t>(i)}] = column_names[k][i];
    }
    std::map<CellRef, const Value*> spilled;
    std::map<CellRef, const RangeRef*> anchors;
    for (const auto& [anchor, range] : sheet.spill_anchors) {
        if (range.start == range.end) continue;
        std::size_t visited = 0;
        for (std::uint32_t r = range.start.row; r <= range.end.row && visited < 1000000; ++r)
            for (std::uint32_t c = range.start.col; c <= range.end.col && visited < 1000000; ++c, ++visited) {
                const CellRef at{r, c};
                if (at == anchor) continue;
                auto value = sheet.spilled.find(at);
                if (value == sheet.spilled.end()) continue;
                const Cell* stored = sheet.cells.get(r, c);
                if (stored == nullptr || (!stored->formula && stored->value.is_empty())) spilled[at] = &value->second;
            }
        const Cell* cell = sheet.cells.get(anchor.row, anchor.col);
        if (cell != nullptr && cell->formula && !cell->formula->array) anchors[anchor] = &range;
    }
    // The positions not held by the cell store, in order.
    std::map<CellRef, PositionSource> extra;
    for (const auto& [at, picture] : sheet.cell_pictures)
        if (picture && at.row < kSheetRows && at.col < kSheetCols) extra[at].picture = picture.get();
    for (const auto& [at, value] : spilled) extra[at].spilled = value;
    for (const auto& [at, text] : headers) extra[at].header = &text;

    const SheetRowsWriter rows{workbook, index, sheet, state, style_count, extra, anchors};
    std::string out(x::kXmlDeclaration);
    // Room for the cells at once (about 36 bytes a cell in a plain list),
    // not grown and copied by doubling, unless they come in blocks.
    if (!rows.in_blocks())
        out.reserve(static_cast<std::size_t>(std::min<std::uint64_t>(sheet.cells.size(), kSheetRows) * 40) + 4096);
    out += "<worksheet xmlns=\"" + std::string(x::kMainNamespace) + "\" xmlns:r=\"" +
           std::string(x::kRelationshipsNamespace) + "\">";
    // 3. sheetPr
    if (sheet.print.fit_to || sheet.tab_color) {
        out += "<sheetPr>";
        if (sheet.tab_color) out += "<tabColor" + write_color_attrs(*sheet.tab_color) + "/>";
        if (sheet.print.fit_to) out += "<pageSetUpPr fitToPage=\"1\"/>";
        out += "</sheetPr>";
    }
    // 4. dimension
    std::optional<RangeRef> used = sheet.cells.used_range();
    auto widen = [&](CellRef at) {
        if (!used) used = RangeRef{at, at};
        used->start.row = std::min(used->start.row, at.row);
        used->start.col = std::min(used->start.col, at.col);
        used->end.row = std::max(used->end.row, at.row);
        used->end.col = std::max(used->end.col, at.col);
    };
    for (const auto& [at, v] : spilled) widen(at);
    for (const auto& [at, t] : headers) widen(at);
    // As cells, also where the cells reach the sheet's last row or column
    // (A1:D1048576, never the whole-column A:D: the reference is a block of
    // cells, as readers take it).
    out += "<dimension ref=\"" + (used ? range_cells_text(*used) : std::string("A1")) + "\"/>";
    out += write_sheet_view(sheet, selected);
    out += write_sheet_format(sheet, state.digit_width);
    out += write_cols(sheet, style_count, state.digit_width);

    // 8. sheetData: stored cells merged with the extra positions, row by row;
    // rows with settings and no cells come between them.
    // Rows written in blocks follow the text so far as pieces of the part;
    // what comes after them is a piece of its own.
    out += "<sheetData>";
    std::vector<formats::opc::DeflatedPiece> pieces = rows.write(out);
    std::string head;
    if (!pieces.empty()) head = std::exchange(out, std::string());
    out += "</sheetData>";

    // 9-10. protection
    if (sheet.protection) out += write_sheet_protection(*sheet.protection);
    std::string ranges;
    for (const EditRange& r : sheet.edit_ranges) {
        if (r.ranges.empty()) continue;
        ranges += "<protectedRange name=\"" + x::escape_xml_attr(r.title) + "\" sqref=\"" + range_list_text(r.ranges) + "\"";
        if (r.password) ranges += write_protection_hash_attrs(*r.password);
        if (r.security_descriptor) ranges += " securityDescriptor=\"" + x::escape_xml_attr(*r.security_descriptor) + "\"";
        ranges += "/>";
    }
    if (!ranges.empty()) out += "<protectedRanges>" + ranges + "</protectedRanges>";
    for (const std::string& text : kept_sheet_fragment_texts(sheet, "scenarios")) out += text;
    // 11. the sheet's filter, unless it lies over a table (the table's part
    // holds it then)
    if (sheet.autofilter && table_under_autofilter(sheet) == nullptr)
        out += write_auto_filter(sheet.autofilter->range, sheet.autofilter->criteria, state);
    for (const std::string& text : kept_sheet_fragment_texts(sheet, "customSheetViews")) out += text;
    // 12. merges
    std::string merges;
    std::size_t merge_count = 0;
    for (const RangeRef& m : sheet.merges) {
        if (m.start == m.end) continue;
        ++merge_count;
        merges += "<mergeCell ref=\"" + range_cells_text(m) + "\"/>";
    }
    if (merge_count > 0) out += "<mergeCells count=\"" + std::to_string(merge_count) + "\">" + merges + "</mergeCells>";
    // 13. conditional formats, ranked by priority (stable)
    std::vector<std::size_t> order(sheet.cond_formats.size());
    for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        return sheet.cond_formats[a].priority < sheet.cond_formats[b].priority;
    });
    std::vector<std::uint32_t> ranks(order.size());
    for (std::size_t k = 0; k < order.size(); ++k) ranks[order[k]] = static_cast<std::uint32_t>(k + 1);
    // Neighbouring formats over the same ranges share one element: other
    // spreadsheet programs keep only one element per range list.
    // The formats the extension alone holds are left out (an element with
    // no rule is not written).
    for (std::size_t i = 0; i < sheet.cond_formats.size();) {
        const CondFormat& f = sheet.cond_formats[i];
        if (f.ranges.empty()) {
            ++i;
            continue;
        }
        std::string rules;
        std::size_t j = i;
        for (; j < sheet.cond_formats.size() && sheet.cond_formats[j].ranges == f.ranges; ++j)
            if (!written_in_extension_only(sheet.cond_formats[j]))
                rules += write_cf_rule(sheet.cond_formats[j], ranks[j], state);
        if (!rules.empty())
            out += "<conditionalFormatting sqref=\"" + range_list_text(f.ranges) + "\">" + rules + "</conditionalFormatting>";
        i = j;
    }
    // 14. validations
    std::string validations;
    std::size_t validation_count = 0;
    for (const Validation& v : sheet.validations) {
        if (v.ranges.empty()) continue;
        ++validation_count;
        validations += write_validation(v);
    }
    if (validation_count > 0)
        out += "<dataValidations count=\"" + std::to_string(validation_count) + "\">" + validations + "</dataValidations>";
    // 15. hyperlinks
    std::string links;
    for (const auto& [at, link] : sheet.hyperlinks) {
        if (at.row >= kSheetRows || at.col >= kSheetCols) continue;
        const std::string_view target = trim_unicode_space(link.target);
        const bool tip_only = target.empty() && link.tooltip && !link.tooltip->empty();
        if (target.empty() && !tip_only) continue;
        links += "<hyperlink ref=\"" + cell_ref_to_a1(at) + "\"";
        if (tip_only) {
            // Only a tooltip: no target at all.
        } else if (is_external_target(link, target)) {
            std::string_view base = target;
            std::optional<std::string_view> location;
            if (auto hash = target.find('#'); hash != std::string_view::npos && hash > 0) {
                base = target.substr(0, hash);
                location = target.substr(hash + 1);
            }
            links += " r:id=\"" + package.add_relationship(part, "hyperlink", std::string(base), true) + "\"";
            if (location) links += " location=\"" + x::escape_xml_attr(*location) + "\"";
            if (link.display) links += " display=\"" + x::escape_xml_attr(*link.display) + "\"";
        } else {
            // A link into the workbook shows the text the user gave it, else
            // where it leads.
            std::string_view loc = target;
            while (!loc.empty() && loc.front() == '#') loc.remove_prefix(1);
            links += " location=\"" + x::escape_xml_attr(loc) + "\" display=\"" +
                     x::escape_xml_attr(link.display ? std::string_view(*link.display) : loc) + "\"";
        }
        if (link.tooltip) links += " tooltip=\"" + x::escape_xml_attr(*link.tooltip) + "\"";
        links += "/>";
    }
    if (!links.empty()) out += "<hyperlinks>" + links + "</hyperlinks>";
    // 16-20. printing
    const PrintSettings& p = sheet.print;
    if (p.gridlines || p.headings || p.center_h || p.center_v) {
        out += "<printOptions";
        if (p.center_h) out += " horizontalCentered=\"1\"";
        if (p.center_v) out += " verticalCentered=\"1\"";
        if (p.headings) out += " headings=\"1\"";
        if (p.gridlines) out += " gridLines=\"1\"";
        out += "/>";
    }
    // The shortest digits that read back as the same float: 0.7, not the
    // double nearest it (0.699999988079071).
    auto margin = [](float v) {
        if (!std::isfinite(v)) return std::string("0");
        char buf[32];
        const auto r = std::to_chars(buf, buf + sizeof buf, v);
        return std::string(buf, r.ptr);
    };
    out += "<pageMargins left=\"" + margin(p.margins.left) + "\" right=\"" + margin(p.margins.right) + "\" top=\"" +
           margin(p.margins.top) + "\" bottom=\"" + margin(p.margins.bottom) + "\" header=\"" + margin(p.margins.header) +
           "\" footer=\"" + margin(p.margins.footer) + "\"/>";
    // The kept printer settings and background picture come back with new
    // relationship ids.
    // The legacy drawing holds the notes' boxes and the kept shapes of the
    // sheet's controls and embedded objects.
    const bool kept_shapes = has_kept_legacy_shapes(sheet);
    const bool legacy_drawing = kept_shapes || !sheet.comments.empty();
    const std::string legacy_part = "xl/drawings/vmlDrawing" + std::to_string(state.notes_parts + 1) + ".vml";
    KeptIdMap legacy_ids;
    const KeptIdMap kept_ids =
        write_kept_sheet_parts(sheet, part, package, state.kept_names, legacy_part, kept_shapes ? &legacy_ids : nullptr);
    out += write_page_setup(p, kept_page_setup_id(sheet, kept_ids));
    out += write_header_footer(p);
    out += write_breaks("rowBreaks", p.row_breaks, 16383);
    out += write_breaks("colBreaks", p.col_breaks, 1048575);
    // The error checks the file told to ignore, as read.
    for (const std::string& text : kept_sheet_fragment_texts(sheet, "ignoredErrors")) out += text;
    // 21. the drawing with its pictures, charts, shapes and slicers (whose
    // caches name the tables by the ids their parts take below)
    const std::vector<WrittenSlicer> slicers = plan_sheet_slicers(workbook, sheet, tables, state.tables + 1, state);
    std::vector<DrawingPicture> pictures;
    const std::string drawing_part = "xl/drawings/drawing" + std::to_string(state.drawings + 1) + ".xml";
    for (const Image& image : sheet.images) {
        if (image.data.empty()) continue;
        const std::string ext = image_extension_for(image.mime, image.data);
        const std::size_t hash = std::hash<std::string_view>{}(
            std::string_view(reinterpret_cast<const char*>(image.data.data()), image.data.size()));
        std::string name;
        for (auto [it, end] = state.media_parts.equal_range(hash); it != end; ++it)
            if (it->second.first == image.data && it->second.second.ends_with("." + ext)) name = it->second.second;
        if (name.empty()) {
            name = "image" + std::to_string(++state.images) + "." + ext;
            if (std::find(state.media_extensions.begin(), state.media_extensions.end(), ext) ==
                state.media_extensions.end()) {
                state.media_extensions.push_back(ext);
                package.add_default(ext, image_content_type_for_extension(ext));
            }
            package.add_part("xl/media/" + name, "", std::string(image.data.begin(), image.data.end()));
            state.media_parts.emplace(hash, std::pair{image.data, name});
        }
        // One relationship per picture of the drawing: each may be moved on its own.
        pictures.push_back({&image, package.add_relationship(drawing_part, "image", "../media/" + name)});
    }
    // Charts after the pictures; the extended kinds as chartex parts with
    // their style and colour parts.
    std::vector<DrawingChart> charts;
    for (const Chart& chart : sheet.charts) {
        const std::string k = std::to_string(++state.charts);
        if (is_extended_chart_kind(chart.kind)) {
            const std::string ex = "xl/charts/chartEx" + k + ".xml";
            package.add_part(ex, kChartexContentType,
                             write_chartex_part(workbook, index, chart, state.chartex_references));
            package.add_part("xl/charts/style" + k + ".xml", kChartStyleContentType, write_chart_style_part());
            package.add_part("xl/charts/colors" + k + ".xml", kChartColorsContentType, write_chart_colors_part());
            package.add_relationship(ex, kChartStyleRelationship, "style" + k + ".xml");
            package.add_relationship(ex, kChartColorsRelationship, "colors" + k + ".xml");
            charts.push_back({&chart, package.add_relationship(drawing_part, kChartexRelationship,
                                                               "../charts/chartEx" + k + ".xml")});
            continue;
        }
        package.add_part("xl/charts/chart" + k + ".xml", kChartContentType, write_chart_part(workbook, index, chart));
        charts.push_back({&chart, package.add_relationship(drawing_part, "chart", "../charts/chart" + k + ".xml")});
    }
    const bool any_shape = std::any_of(sheet.shapes.begin(), sheet.shapes.end(), [&](const kg::sheet::Shape& shape) {
        return shape.kind != ShapeKind::Ink || write_drawing_shape(shape, workbook.theme, 0).has_value();
    });
    if (!pictures.empty() || !charts.empty() || any_shape || !slicers.empty()) {
        ++state.drawings;
        package.add_part(drawing_part, kDrawingContentType,
                         write_drawing_part(sheet, pictures, charts, &workbook.theme, slicers));
        out += "<drawing r:id=\"" +
               package.add_relationship(part, "drawing", "../drawings/drawing" + std::to_string(state.drawings) + ".xml") +
               "\"/>";
    }
    // 22. notes
    if (legacy_drawing) {
        const std::string k = std::to_string(++state.notes_parts);
        if (state.notes_parts == 1) package.add_default("vml", kVmlDrawingContentType);
        if (!state.kept_legacy_blocks) state.kept_legacy_blocks = kept_legacy_blocks(workbook);
        if (!sheet.comments.empty()) {
            const SheetThreadIds thread_ids = thread_ids_of(sheet, index);
            if (!thread_ids.empty()) {
                package.add_part("xl/threadedComments/threadedComment" + k + ".xml", kThreadedCommentsContentType,
                                 write_threaded_comments_part(sheet, thread_ids, state.persons));
                package.add_relationship(part, kThreadedCommentRelationship,
                                         "../threadedComments/threadedComment" + k + ".xml");
            }
            package.add_part("xl/comments" + k + ".xml", kCommentsContentType, write_comments_part(sheet, thread_ids));
            package.add_relationship(part, "comments", "../comments" + k + ".xml");
            // The notes' shapes in a block of ids no kept shape of the workbook takes.
            do ++state.notes_blocks;
            while (state.kept_legacy_blocks->contains(state.notes_blocks));
        }
        const std::string shapes =
            kept_shapes ? write_kept_sheet_fragments(sheet, "vml", legacy_ids, !sheet.comments.empty()) : std::string();
        package.add_part(legacy_part, "",
                         write_notes_vml_drawing(sheet, state.notes_blocks, shapes,
                                                 kept_shapes ? sheet.package_parts->legacy_blocks
                                                             : std::set<std::uint32_t>{}));
        out += "<legacyDrawing r:id=\"" + package.add_relationship(part, "vmlDrawing", "../drawings/vmlDrawing" + k + ".vml") +
               "\"/>";
    }
    // 23. background picture, embedded objects, controls (these two name
    // shapes of the legacy drawing)
    out += write_kept_sheet_fragments(sheet, "picture", kept_ids);
    if (kept_shapes) {
        out += write_kept_sheet_fragments(sheet, "oleObjects", kept_ids);
        out += write_kept_sheet_fragments(sheet, "controls", kept_ids);
    }
    // 24. tables, numbered through the workbook whatever ids the model
    // gives them: of two tables sharing an id, Calc keeps only one
    std::string table_refs;
    TableNamesTaken names_on_sheet;
    for (std::size_t k = 0; k < tables.size(); ++k) {
        const std::uint32_t id = ++state.tables;
        const std::string t = std::to_string(id);
        const Table written = table_with_slicer_filters(table_with_sheet_filter(sheet, tables[k]), tables[k], slicers);
        package.add_part("xl/tables/table" + t + ".xml", kTableContentType,
                         write_table_part(written, column_names[k], id, names_on_sheet, state));
        table_refs += "<tablePart r:id=\"" + package.add_relationship(part, "table", "../tables/table" + t + ".xml") + "\"/>";
    }
    if (!tables.empty())
        out += "<tableParts count=\"" + std::to_string(tables.size()) + "\">" + table_refs + "</tableParts>";
    // 25. extensions
    const std::string bars = write_cond_format_extension(sheet.cond_formats, ranks);
    const std::string sparklines = write_sparkline_extension(sheet);
    const std::string slicer_list = write_sheet_slicers(slicers, part, package, state);
    if (!bars.empty() || !sparklines.empty() || !slicer_list.empty())
        out += "<extLst>" + bars + sparklines + slicer_list + "</extLst>";
    out += "</worksheet>";
    if (pieces.empty()) {
        package.add_part(part, std::string(x::kWorksheetContentType), std::move(out));
        return;
    }
    auto opening = formats::opc::deflate_entry_piece(head, false);
    auto closing = formats::opc::deflate_entry_piece(out, true);
    if (!opening || !closing) throw std::bad_alloc();  // as a block's deflate
    pieces.insert(pieces.begin(), std::move(*opening));
    pieces.push_back(std::move(*closing));
    package.add_deflated_part(part, std::string(x::kWorksheetContentType), std::move(pieces));
}

}  // namespace kg::sheet::io
