// Rows and cells of a worksheet part, read while the part is parsed: each
// complete `row` element is handed over, read and dropped.
#include <charconv>
#include <cmath>

#include "base/unicode_text.h"
#include "components/engine/io/xlsx/file_formulas.h"
#include "components/engine/io/xlsx/worksheet_element_readers.h"
#include "components/engine/io/xlsx/worksheet_reader_parts.h"
#include "components/engine/rewrite/reference_rewrites.h"
#include "formats/xlsx/xml_text.h"

namespace kg::sheet::io {

namespace x = kg::formats::xlsx;
using kg::formats::opc::XmlNode;

namespace {

// Row heights are kept in pixels: a point is 4/3 of a pixel.
constexpr double kMaxRowPoints = 409.5;
constexpr float kNewSheetRowHeight = 20.0f;

void warn(const WorksheetReadContext& ctx, std::string_view text) {
    if (ctx.warnings != nullptr) x::push_import_warning(*ctx.warnings, text);
}

// An unsigned decimal with at most one leading "+" and nothing else.
std::optional<std::uint64_t> parse_index(std::string_view text) {
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    if (text.empty()) return std::nullopt;
    std::uint64_t v = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return v;
}

Value read_value(const WorksheetReadContext& ctx, const XmlNode& c) {
    const std::string_view type = x::xml_attr(c, "t").value_or("n");
    const XmlNode* v = x::xml_child(c, "v");
    if (type == "inlineStr") {
        if (const XmlNode* is = x::xml_child(c, "is")) return Value::text(x::shared_string_item_text(*is));
        return v != nullptr ? Value::text(x::unescape_ooxml_string(x::xml_text(*v))) : Value();
    }
    if (v == nullptr) return Value();
    const std::string raw = x::xml_text(*v);
    if (type == "str") return Value::text(x::unescape_ooxml_string(raw));
    const std::string_view text = trim_unicode_space(raw);
    if (type == "s") {
        auto index = parse_index(text);
        if (!index) return Value();
        if (ctx.shared_strings == nullptr || *index >= ctx.shared_strings->size()) {
            warn(ctx, "some cells refer to missing shared strings");
            return Value();
        }
        return Value::text((*ctx.shared_strings)[*index]);
    }
    if (type == "b") return Value::boolean(text == "true" || text == "TRUE" || text == "1");
    if (type == "e") return Value::error(parse_error_literal(text).value_or(CellError::Value));
    if (type == "d") {
        auto serial = iso_datetime_to_serial(text, ctx.date1904);
        if (!serial) {
            if (!text.empty()) warn(ctx, "some date cells could not be read");
            return Value();
        }
        if (!std::isfinite(*serial)) return Value::error(CellError::Num);
        return Value::number(*serial == 0 ? 0.0 : *serial);
    }
    if (text.empty()) return Value();
    double n = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), n);
    if (ec != std::errc() || end != text.data() + text.size() || !std::isfinite(n)) {
        warn(ctx, "some numeric cells could not be read");
        return Value();
    }
    return Value::number(n == 0 ? 0.0 : n);
}

// Only "_xlpm." names differ between the file's text and the model's (the
// formula reader takes the other prefixes itself): without one, the text is
// parsed once, as typed input is.
bool needs_file_conversion(std::string_view text) {
    for (std::size_t i = text.find('_'); i != std::string_view::npos; i = text.find('_', i + 1)) {
        if (i + 6 > text.size()) break;
        if (ascii_iequals(text.substr(i, 6), "_xlpm.")) return true;
    }
    return false;
}

std::string model_formula_text(std::string_view file_text) {
    const std::string_view t = trim_unicode_space(file_text);
    return needs_file_conversion(t) ? formula_text_from_file(t) : std::string(t);
}

SharedFormula read_formula(const WorksheetReadContext& ctx, RowReadState& state, const XmlNode& c, CellRef at) {
    const XmlNode* f = x::xml_child(c, "f");
    if (f == nullptr) return nullptr;
    const std::string text = model_formula_text(x::xml_text(*f));
    const std::string_view kind = x::xml_attr(*f, "t").value_or("normal");
    if (kind == "dataTable") {
        warn(ctx, "what-if data tables are not supported; kept their values");
        return nullptr;
    }
    if (kind == "shared") {
        auto si = x::xml_attr_u32(*f, "si");
        if (!si) return nullptr;
        if (!text.empty()) {
            Formula formula = parse_formula_input(text);
            formula.mark_legacy();
            state.shared_masters[*si] = RowReadState::SharedMaster{formula.ast, SharedFirstTree(formula.ast), text, at};
            return std::make_shared<const Formula>(std::move(formula));
        }
        auto it = state.shared_masters.find(*si);
        if (it == state.shared_masters.end()) {
            warn(ctx, "a shared formula refers to a missing master cell; kept the cached value");
            return nullptr;
        }
        const RowReadState::SharedMaster& master = it->second;
        if (!master.tree) {
            Formula formula = parse_formula_input(master.text);
            formula.mark_legacy();
            return std::make_shared<const Formula>(std::move(formula));
        }
        const auto drow = static_cast<std::int32_t>(static_cast<std::int64_t>(at.row) - master.at.row);
        const auto dcol = static_cast<std::int32_t>(static_cast<std::int64_t>(at.col) - master.at.col);
        // Kept once: the cell refers to the master's tree and its offset.
        return shared_formula_follower(master.first, drow, dcol, true);
    }
    if (text.empty()) return nullptr;
    Formula formula = parse_formula_input(text);
    if (kind == "array") {
        RangeRef range{at, at};
        if (auto ref = x::xml_attr(*f, "ref"))
            if (auto r = parse_range_ref(*ref)) range = *r;
        if (!(range.start == range.end)) state.array_ranges.push_back(range);
        if (!x::xml_attr(c, "cm")) formula.array = range;
    } else {
        // Without the dynamic-array mark: a formula of the time before them.
        formula.mark_legacy();
    }
    return std::make_shared<const Formula>(std::move(formula));
}

bool inside_array_not_anchor(const RowReadState& state, CellRef at) {
    for (const RangeRef& r : state.array_ranges)
        if (at.row >= r.start.row && at.row <= r.end.row && at.col >= r.start.col && at.col <= r.end.col &&
            !(at == r.start))
            return true;
    return false;
}

// The picture of a cell's `vm`; none for "0" and for anything unusable
// (which warns).
std::shared_ptr<const CellPicture> cell_picture(const WorksheetReadContext& ctx, std::string_view vm) {
    if (vm == "0") return nullptr;
    std::optional<std::uint64_t> n;
    if (!(vm.size() == 1 && vm.front() == '+') && !(vm.size() > 1 && vm.front() == '0')) n = parse_index(vm);
    if (n && ctx.cell_pictures != nullptr && *n >= 1 && *n <= ctx.cell_pictures->size())
        if (const auto& picture = (*ctx.cell_pictures)[*n - 1]) return picture;
    warn(ctx, "some cells have unsupported or missing value metadata; kept their scalar fallback (cell pictures may be missing)");
    return nullptr;
}

// What a stored cell is estimated to take: its place in the row, and a
// formula's record with its tree (a node per character of the text at most)
// and a text past the string's own room. A follower of a shared formula
// takes its record only.
std::uint64_t estimated_cell_bytes(const Cell& cell) {
    constexpr std::uint64_t kAllocation = 16;  // a heap block's own bytes
    constexpr std::uint64_t kShortText = 15;   // held inside the string itself
    std::uint64_t bytes = sizeof(RowEntry);
    if (!cell.formula) return bytes;
    bytes += sizeof(Formula) + kAllocation;
    if (cell.formula->follows_shared()) return bytes;
    const std::uint64_t text = cell.formula->text().size();
    if (cell.formula->ast) bytes += text * (sizeof(Expr) + kAllocation);
    if (text > kShortText) bytes += text + kAllocation;
    return bytes;
}

std::uint32_t mapped_style(const WorksheetReadContext& ctx, std::optional<std::uint32_t> xf) {
    if (!xf || ctx.style_ids == nullptr || *xf >= ctx.style_ids->size()) return 0;
    return (*ctx.style_ids)[*xf];
}

}  // namespace

void read_sheet_row(const WorksheetReadContext& ctx, Sheet& sheet, RowReadState& state, const XmlNode& r) {
    ++state.rows_seen;
    std::optional<std::uint32_t> index = state.next_row;
    if (x::xml_attr(r, "r")) {
        auto n = x::xml_attr_u32(r, "r");
        index = n && *n >= 1 ? std::optional<std::uint32_t>(*n - 1) : std::nullopt;
    }
    if (!index || *index >= kSheetRows) {
        ++state.skipped;
        return;
    }
    const std::uint32_t row_index = *index;
    state.next_row = row_index + 1;

    LineInfo line;
    if (auto ht = x::xml_attr_f64(r, "ht"); ht && std::isfinite(*ht)) {
        const float px = *ht > 0 ? static_cast<float>(std::min(*ht, kMaxRowPoints) * 4.0 / 3.0) : 0.0f;
        if (x::xml_attr_bool(r, "customHeight").value_or(false)) {
            line.size = px;
            line.custom = true;
        } else if (std::fabs(px - kNewSheetRowHeight) > 0.5f) {
            line.size = px;
        }
    }
    line.hidden = x::xml_attr_bool(r, "hidden").value_or(false);
    line.collapsed = x::xml_attr_bool(r, "collapsed").value_or(false);
    line.outline = static_cast<std::uint8_t>(std::min<std::uint32_t>(x::xml_attr_u32(r, "outlineLevel").value_or(0), 7));
    if (x::xml_attr_bool(r, "customFormat").value_or(false) && x::xml_attr(r, "s"))
        line.style = mapped_style(ctx, x::xml_attr_u32(r, "s"));
    if (line.style || line.hidden || line.collapsed || line.outline > 0 || line.custom || line.size)
        sheet.rows[row_index] = line;

    std::uint32_t next_col = 0;
    for (const XmlNode& c : r.children) {
        if (!c.is_element() || x::local_name(c.name) != "c") continue;
        CellRef at{row_index, next_col};
        if (auto ref = x::xml_attr(c, "r")) {
            auto parsed = parse_cell_ref_a1(trim_unicode_space(*ref));
            if (!parsed || !parsed->rest.empty()) {
                ++state.skipped;
                continue;
            }
            at = CellRef{parsed->row, parsed->col};
        }
        if (at.col >= kSheetCols || at.row >= kSheetRows) {
            ++state.skipped;
            continue;
        }
        next_col = at.col + 1;
        Cell cell;
        cell.style = mapped_style(ctx, x::xml_attr_u32(c, "s"));
        if (auto vm = x::xml_attr(c, "vm")) {
            if (auto picture = cell_picture(ctx, *vm)) {
                if (x::xml_child(c, "f") != nullptr)
                    warn(ctx, "formula-generated cell pictures were imported as static pictures; their formulas were not retained");
                sheet.cell_pictures[at] = picture;
                cell.value = Value::error(CellError::Value);
                sheet.cells.set(at.row, at.col, std::move(cell));
                continue;
            }
        }
        cell.value = read_value(ctx, c);
        cell.formula = read_formula(ctx, state, c, at);
        if (!cell.formula && inside_array_not_anchor(state, at)) cell.value = Value();
        if (cell.is_empty()) continue;
        if (ctx.cell_bytes != nullptr) *ctx.cell_bytes += estimated_cell_bytes(cell);
        sheet.cells.set(at.row, at.col, std::move(cell));
    }
}

}  // namespace kg::sheet::io
