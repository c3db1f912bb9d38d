/*
 * Converts one worksheet between its XML and the `Sheet` model. Reading is driven by the XML
 * stream: row, column and merged-range elements are handed over one by one in file order and go
 * straight into the sheet, while `RowReader` carries the shared formulas and the expected row
 * number from one row to the next. Writing builds the XML in a single forward pass that
 * interleaves three ordered sources: stored cells, row settings and cell pictures. Plain text is
 * replaced by numbers from a `SharedStringTable`, so the caller has to write that table out after
 * the sheets that use it.
 */
#include "components/engine/io/xlsx/worksheet_part.h"

#include <cmath>
#include <unordered_map>

#include "base/number_text.h"
#include "components/engine/formula/parser.h"
#include "components/engine/io/xlsx/cell_pictures.h"
#include "components/engine/io/xlsx/file_formulas.h"
#include "components/engine/rewrite/reference_rewrites.h"
#include "formats/opc/xml.h"
#include "formats/xlsx/names.h"
#include "formats/xlsx/package.h"
#include "formats/xlsx/xml_text.h"

namespace kg::sheet::io {

namespace x = kg::formats::xlsx;
using kg::formats::opc::XmlNode;

namespace {

// Column widths are stored in characters of the default font's digit width
// (7 pixels for 11-point Calibri) plus 5 pixels of padding; row heights in
// points (0.75 of a pixel).
constexpr double kDigitPixels = 7.0;
constexpr double kColumnPadding = 5.0;

// A width of 10 characters gives 10 * 7 + 5 = 75 pixels; `pixels_to_width` turns 75 back into 10.
float width_to_pixels(double chars) { return static_cast<float>(std::round(chars * kDigitPixels + kColumnPadding)); }
double pixels_to_width(float px) {
    // Widths are rounded to 1/256 of a character: 64 pixels give 59 / 7 = 8.4286, stored as 2158 /
    // 256 = 8.4297, which reads back as 64. Sizes below the padding would come out negative and
    // are held at 0.
    return std::round(std::max(0.0, (static_cast<double>(px) - kColumnPadding) / kDigitPixels) * 256.0) / 256.0;
}

// Only "_xlpm." names differ between the file's text and the model's (the
// formula reader takes the other prefixes itself): without one, the text is
// parsed once, as typed input is.
bool needs_file_conversion(std::string_view text) {
    // Each underscore is tried in turn, since the prefix may stand behind another one: in
    // "_xlfn.LET(_xlpm.x" the first underscore fails and the second matches.
    for (std::size_t i = text.find('_'); i != std::string_view::npos; i = text.find('_', i + 1)) {
        // Fewer than six characters are left here, so no later underscore can start the prefix
        // either.
        if (i + 6 > text.size()) break;
        std::string prefix(text.substr(i, 6));
        // Lowercases ASCII letters so the prefix matches in any case.
        for (char& c : prefix)
            if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (prefix == "_xlpm.") return true;
    }
    return false;
}

// The formula that shared-formula dependents are made from.
struct SharedMaster {
    // The cell the tree was written for; dependents shift its relative references by their
    // distance from here.
    CellRef at;
    std::shared_ptr<const Expr> tree;
};

// One reader must serve all rows of a part, in file order: dependents look up formulas stored by
// earlier cells, and rows without a number follow the one before. It holds references, so the
// context and the sheet have to outlive it.
struct RowReader {
    const WorksheetReadContext& ctx;
    Sheet& sheet;
    std::unordered_map<std::uint32_t, SharedMaster> shared;
    // Zero-based index given to the next row that has no `r` attribute.
    std::uint32_t next_row = 0;

    // Maps the file's format index to the model's style id. A missing index, a missing table or an
    // index past its end gives style 0.
    std::uint32_t style_of(const XmlNode& c) const {
        auto s = x::xml_attr_u32(c, "s");
        if (!s || ctx.style_ids == nullptr || *s >= ctx.style_ids->size()) return 0;
        return (*ctx.style_ids)[*s];
    }

    Value value_of(const XmlNode& c, std::string_view type) const {
        const XmlNode* v = x::xml_child(c, "v");
        // Inline strings keep their text in `is` and not in `v`, so they are handled before a
        // missing `v` ends the function.
        if (type == "inlineStr") {
            const XmlNode* is = x::xml_child(c, "is");
            return is != nullptr ? Value::text(x::shared_string_item_text(*is)) : Value();
        }
        if (v == nullptr) return Value();
        const std::string text = x::xml_text(*v);
        if (type == "s") {
            // The range is checked while the index is still a double, because casting a negative
            // or too large one to `size_t` would be undefined. A bad index yields an empty text,
            // not an empty value.
            auto idx = parse_double(text);
            if (idx && ctx.shared_strings != nullptr && *idx >= 0 && *idx < static_cast<double>(ctx.shared_strings->size()))
                return Value::text((*ctx.shared_strings)[static_cast<std::size_t>(*idx)]);  // shared
            return Value::text("");
        }
        if (type == "str" || type == "d") return Value::text(x::unescape_ooxml_string(text));
        if (type == "b") return Value::boolean(text == "1" || text == "true");
        if (type == "e") {
            // An error name the parser does not know still becomes an error value, so the cell
            // does not turn into text or a blank.
            if (auto e = parse_error_literal(text)) return Value::error(*e);
            return Value::error(CellError::Value);
        }
        // Reached for numbers and for any type not matched above; content that is not a number
        // leaves the value empty.
        if (auto n = x::parse_xml_f64(text)) return Value::number(*n);
        return Value();
    }

    // Returns null for a cell without a usable formula; `row` reads the value separately, so a
    // stored result is kept even then.
    SharedFormula formula_of(const XmlNode& c, CellRef at) {
        const XmlNode* f = x::xml_child(c, "f");
        if (f == nullptr) return nullptr;
        const std::string text = x::xml_text(*f);
        const std::string_view kind = x::xml_attr(*f, "t").value_or("normal");
        std::optional<std::uint32_t> si = kind == "shared" ? x::xml_attr_u32(*f, "si") : std::nullopt;
        // A shared formula without text is a dependent. With the master A2*2 at C2, a dependent at
        // C5 has drow 3 and dcol 0 and becomes A5*2. If no master with that index has been read
        // yet, or it has no tree, the cell gets no formula.
        if (si && text.empty()) {
            auto it = shared.find(*si);
            if (it == shared.end() || !it->second.tree) return nullptr;
            // Widened to signed 64 bits because a dependent may stand above or left of its master,
            // which makes the offset negative.
            const auto drow = static_cast<std::int64_t>(at.row) - it->second.at.row;
            const auto dcol = static_cast<std::int64_t>(at.col) - it->second.at.col;
            return std::make_shared<const Formula>(formula_from_expr(offset_relative_refs(*it->second.tree, drow, dcol)));
        }
        if (text.empty()) return nullptr;
        Formula formula = parse_formula_input(needs_file_conversion(text) ? formula_text_from_file(text) : text);
        if (kind == "array")
            if (auto ref = x::xml_attr(*f, "ref"))
                if (auto range = parse_range_ref(*ref)) formula.array = *range;
        auto shared_formula = std::make_shared<const Formula>(std::move(formula));
        // Any shared formula that brings its own text becomes the master for its index, replacing
        // an earlier one. The tree is shared with the cell's formula, not copied.
        if (si) shared[*si] = SharedMaster{at, shared_formula->ast};
        return shared_formula;
    }

    std::string row(XmlNode& r) {
        std::uint32_t row_index = next_row;
        // An explicit number is one-based. One that cannot be read or lies outside the sheet drops
        // the whole row with its cells, and `next_row` stays as it was.
        if (x::xml_attr(r, "r")) {
            auto n = x::xml_attr_u32(r, "r");
            if (!n || *n < 1 || *n > kSheetRows) return "";  // outside the sheet: dropped
            row_index = *n - 1;
        }
        if (row_index >= kSheetRows) return "";
        next_row = row_index + 1;
        LineInfo line;
        bool keep_line = false;
        // A height counts only when marked as custom and within 0 to 409.5 points; 15 points
        // become 20 pixels, and the writer's factor 0.75 turns them back into 15.
        if (auto ht = x::xml_attr_f64(r, "ht"); ht && *ht >= 0 && *ht <= 409.5 &&
                                                 x::xml_attr_bool(r, "customHeight").value_or(false)) {
            line.size = static_cast<float>(std::round(*ht * 4.0 / 3.0));
            line.custom = true;
            keep_line = true;
        }
        if (x::xml_attr_bool(r, "hidden").value_or(false)) line.hidden = keep_line = true;
        if (keep_line) sheet.rows[row_index] = line;
        std::uint32_t next_col = 0;
        for (const XmlNode* c : x::xml_children(r, "c")) {
            std::uint32_t col = next_col;
            if (auto ref = x::xml_attr(*c, "r")) {
                auto at = parse_cell_ref(*ref);
                if (!at) continue;
                // Just the column is taken from the reference: the enclosing row decides the row,
                // so a cell marked B7 inside row 3 lands in B3.
                col = at->col;
            }
            if (col >= kSheetCols) continue;
            // A following cell without a reference goes one column to the right. Skipped cells do
            // not move this position.
            next_col = col + 1;
            const CellRef at{row_index, col};
            Cell cell;
            cell.style = style_of(*c);
            cell.value = value_of(*c, x::xml_attr(*c, "t").value_or("n"));
            cell.formula = formula_of(*c, at);
            // `vm` counts from 1, so 1 picks entry 0 and 0 means no picture. A null entry in the
            // table is passed over.
            if (ctx.cell_pictures != nullptr)
                if (auto vm = x::xml_attr_u32(*c, "vm"); vm && *vm >= 1 && *vm <= ctx.cell_pictures->size())
                    if (const auto& picture = (*ctx.cell_pictures)[*vm - 1]) sheet.cell_pictures[at] = picture;
            // Pictures live in their own map, so one is kept even where the cell itself is empty
            // and not stored.
            if (!cell.is_empty()) sheet.cells.set(row_index, col, std::move(cell));
        }
        return "";
    }
};

// Applies one column span, whose `min` and `max` are one-based and inclusive. A missing, zero or
// reversed bound drops it, as does a start past the last column; an end past it is cut back.
void read_column(const XmlNode& c, Sheet& sheet) {
    auto min = x::xml_attr_u32(c, "min");
    auto max = x::xml_attr_u32(c, "max");
    if (!min || !max || *min < 1 || *min > *max || *min > kSheetCols) return;
    const std::uint32_t last = std::min(*max, kSheetCols);
    // The difference is one less than the number of columns: a span from 1 to 1025 gives 1024 and
    // is still kept.
    if (last - *min > 1024) return;  // a default for the rest of the sheet: not kept per column
    LineInfo line;
    // A width without a `customWidth` attribute counts as custom, whereas a row height needs its
    // mark.
    if (auto w = x::xml_attr_f64(c, "width"); w && *w >= 0 && *w <= 255 &&
                                             x::xml_attr_bool(c, "customWidth").value_or(true)) {
        line.size = width_to_pixels(*w);
        line.custom = true;
    }
    line.hidden = x::xml_attr_bool(c, "hidden").value_or(false);
    // Spans that say nothing beyond the defaults leave no entries in the sheet.
    if (line == LineInfo{}) return;
    for (std::uint32_t k = *min; k <= last; ++k) sheet.cols[k - 1] = line;
}

}  // namespace

// Rows enter the sheet as they are parsed, so when malformed XML ends the read with an error, what
// came before it is already in `sheet`.
Result<void, x::SpreadsheetFileError> read_worksheet_part(std::string_view xml, const WorksheetReadContext& ctx,
                                                          Sheet& sheet) {
    RowReader reader{ctx, sheet, {}, 0};
    formats::opc::XmlLimits limits = x::xml_part_limits();
    // Rows are handed over one at a time; the bound on all elements is the
    // part's size (a cell takes more than eight bytes).
    limits.max_elements = x::kMaxPartBytes / 8;
    formats::opc::XmlStream stream;
    stream.split_depth = 2;  // worksheet / sheetData / row
    // Every element two levels down is streamed: rows, and the columns and
    // merged ranges, whose lists stand at the same depth.
    stream.on_subtree = [&](XmlNode& node) -> std::string {
        // Elements are matched without their namespace prefix, so a part that prefixes its main
        // namespace reads the same.
        const std::string_view name = x::local_name(node.name);
        if (name == "row") return reader.row(node);
        if (name == "col") read_column(node, sheet);
        if (name == "mergeCell")
            if (auto ref = x::xml_attr(node, "ref"))
                if (auto range = parse_range_ref(*ref)) sheet.merges.push_back(*range);
        return "";
    };
    auto root = formats::opc::parse_xml_stream(xml, limits, stream);
    if (!root) return x::SpreadsheetFileError{x::FileErrorKind::Xml, root.error().message};
    return {};
}

struct SharedStringTable::Index {
    std::unordered_map<std::string, std::uint32_t> ids;
};

// Gives equal texts the same number: adding "a", "b", "a" returns 0, 1, 0 and leaves two strings
// with `uses` at 3.
std::uint32_t SharedStringTable::add(const std::string& text) {
    if (!index_) index_ = std::make_shared<Index>();
    ++uses;
    // The size before the append is the position the text takes if it is new, which keeps each id
    // equal to its index in `strings`.
    auto [it, fresh] = index_->ids.emplace(text, static_cast<std::uint32_t>(strings.size()));
    if (fresh) strings.push_back(text);
    return it->second;
}

namespace {

// Continues a `c` start tag that is still open: it adds the type attribute if needed, closes the
// tag and writes the value, leaving the end tag to the caller. Text computed by a formula is
// written in place, other text as a shared string number.
void append_value(std::string& out, const Value& v, bool formula, SharedStringTable& strings) {
    switch (v.kind()) {
    case ValueKind::Number:
        out += "><v>" + x::format_xml_number(v.as_number()) + "</v>";
        return;
    case ValueKind::Text:
        if (formula) out += " t=\"str\"><v>" + x::escape_xml_text(x::escape_ooxml_string(v.as_text())) + "</v>";
        else out += " t=\"s\"><v>" + std::to_string(strings.add(v.as_text())) + "</v>";
        return;
    case ValueKind::Bool: out += std::string(" t=\"b\"><v>") + (v.as_bool() ? "1" : "0") + "</v>"; return;
    case ValueKind::Error:
        out += " t=\"e\"><v>" + x::escape_xml_text(cell_error_text(v.as_error())) + "</v>";
        return;
    default: out += ">"; return;
    }
}

}  // namespace

// Output must come out in ascending row order, and the lambdas below rely on that: the two
// iterators only move forward and a closed row is never reopened. Cells therefore have to be
// visited row by row and by column within a row.
WorksheetWriteResult write_worksheet_part(const Sheet& sheet, SharedStringTable& strings,
                                          std::string_view legacy_drawing_id, CellPictureTable* pictures) {
    WorksheetWriteResult result;
    std::string& out = result.xml;
    out = x::kXmlDeclaration;
    out += "<worksheet xmlns=\"";
    out += x::kMainNamespace;
    out += "\" xmlns:r=\"";
    out += x::kRelationshipsNamespace;
    out += "\">";
    if (auto used = sheet.cells.used_range())
        out += "<dimension ref=\"" + range_ref_to_a1(*used) + "\"/>";
    if (!sheet.cols.empty()) {
        out += "<cols>";
        for (const auto& [col, line] : sheet.cols) {
            const std::string n = std::to_string(col + 1);
            // The width is written even for a column that is merely hidden, using the sheet's
            // default, and `customWidth` marks a size of its own.
            out += "<col min=\"" + n + "\" max=\"" + n + "\" width=\"" +
                   x::format_xml_number(pixels_to_width(line.size.value_or(sheet.default_col_width))) + "\"";
            if (line.size) out += " customWidth=\"1\"";
            if (line.hidden) out += " hidden=\"1\"";
            out += "/>";
        }
        out += "</cols>";
    }
    out += "<sheetData>";
    // -1 means no row is open; 64 bits hold that beside every row index.
    std::int64_t open_row = -1;
    auto open = [&](std::uint32_t row) {
        if (open_row == row) return;
        if (open_row >= 0) out += "</row>";
        open_row = row;
        out += "<row r=\"" + std::to_string(row + 1) + "\"";
        if (auto it = sheet.rows.find(row); it != sheet.rows.end()) {
            if (it->second.size) out += " ht=\"" + x::format_xml_number(*it->second.size * 0.75) + "\" customHeight=\"1\"";
            if (it->second.hidden) out += " hidden=\"1\"";
        }
        out += ">";
    };
    // Rows that carry only a height and no cells.
    auto row_it = sheet.rows.begin();
    // With settings on rows 2, 5 and 7 and a cell in row 5, this writes row 2 as an empty row and
    // steps past 5, whose settings `open` writes with the cell. Row 7 waits for a later call.
    auto flush_rows_before = [&](std::uint32_t row) {
        for (; row_it != sheet.rows.end() && row_it->first < row; ++row_it) {
            if (open_row == row_it->first) continue;
            open(row_it->first);
        }
        if (row_it != sheet.rows.end() && row_it->first == row) ++row_it;
    };
    // Pictures on cells that hold nothing else are written between the cells.
    auto picture_it = sheet.cell_pictures.begin();
    // Returns 0 for no picture, which makes the cell loop leave out the `vm` attribute.
    auto vm_of = [&](CellRef at) -> std::uint32_t {
        if (pictures == nullptr) return 0;
        auto it = sheet.cell_pictures.find(at);
        return it == sheet.cell_pictures.end() || !it->second ? 0 : pictures->intern(it->second);
    };
    auto flush_pictures_before = [&](CellRef at) {
        for (; picture_it != sheet.cell_pictures.end() && picture_it->first < at; ++picture_it) {
            const CellRef p = picture_it->first;
            if (pictures == nullptr || !picture_it->second || p.row >= kSheetRows || p.col >= kSheetCols) continue;
            // A stored cell writes its picture number itself; writing it here too would put the
            // same cell in the row twice.
            if (sheet.cells.get(p.row, p.col) != nullptr) continue;
            flush_rows_before(p.row);
            open(p.row);
            out += "<c r=\"" + cell_ref_to_a1(p) + "\" vm=\"" + std::to_string(vm_of(p)) +
                   "\" t=\"e\"><v>#VALUE!</v></c>";
        }
    };
    sheet.cells.for_each([&](std::uint32_t row, std::uint32_t col, const Cell& cell) {
        // Pictures go first: with a picture in row 3, a height on row 4 and a cell in row 6,
        // flushing rows first would write row 4 before row 3.
        flush_pictures_before(CellRef{row, col});
        flush_rows_before(row);
        open(row);
        out += "<c r=\"";
        out += column_letters(col);
        out += std::to_string(row + 1);
        out += '"';
        // Style 0 is left out because `style_of` gives it to a cell without the attribute.
        if (cell.style != 0) out += " s=\"" + std::to_string(cell.style) + "\"";
        if (const std::uint32_t vm = vm_of(CellRef{row, col})) out += " vm=\"" + std::to_string(vm) + "\"";
        if (cell.formula) {
            std::string f;
            if (cell.formula->array) {
                f = "<f t=\"array\" ref=\"" + range_ref_to_a1(*cell.formula->array) + "\">";
            } else {
                f = "<f>";
            }
            f += x::escape_xml_text(formula_text_for_file(*cell.formula)) + "</f>";
            // Without a stored result there is no value to show, so the caller is told that a full
            // recalculation is needed.
            if (cell.value.is_empty()) {
                result.needs_full_recalc = true;
                out += ">" + f + "</c>";
            } else {
                std::string value;
                append_value(value, cell.value, true, strings);
                // value is `ATTRS><v>..</v>`: the formula goes before the value.
                const auto gt = value.find('>');
                // The first '>' is the end of the start tag, as the type attribute holds none. The
                // cut turns a type, a value and its end into type, formula, value.
                out += value.substr(0, gt + 1) + f + value.substr(gt + 1) + "</c>";
            }
            return;
        }
        append_value(out, cell.value, false, strings);
        out += "</c>";
    });
    // A position just past the last row sorts after all pictures inside the sheet, so this writes
    // those behind the last cell. Remaining row settings follow, in the same order as in the loop.
    flush_pictures_before(CellRef{kSheetRows, 0});
    flush_rows_before(kSheetRows);
    if (open_row >= 0) out += "</row>";
    out += "</sheetData>";
    // Merged ranges and the legacy drawing have to follow the sheet data, because the format fixes
    // the order of a worksheet's child elements.
    if (!sheet.merges.empty()) {
        out += "<mergeCells count=\"" + std::to_string(sheet.merges.size()) + "\">";
        for (const auto& m : sheet.merges) out += "<mergeCell ref=\"" + range_ref_to_a1(m) + "\"/>";
        out += "</mergeCells>";
    }
    if (!legacy_drawing_id.empty()) out += "<legacyDrawing r:id=\"" + std::string(legacy_drawing_id) + "\"/>";
    out += "</worksheet>";
    return result;
}

}  // namespace kg::sheet::io
