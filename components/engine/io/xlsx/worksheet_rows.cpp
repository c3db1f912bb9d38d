// Rows and cells of a worksheet part, read while the part is parsed: the
// events of each `row` element are gathered into a flat record (no tree),
// which is read into the sheet when the row ends and then reused.
#include <algorithm>
#include <atomic>
#include <charconv>
#include <condition_variable>
#include <deque>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <thread>
#include <cmath>
#include <cstring>

#include "base/free_memory.h"
#include "base/stop_request.h"
#include "base/unicode_text.h"
#include "components/engine/io/xlsx/file_formulas.h"
#include "components/engine/io/xlsx/worksheet_element_readers.h"
#include "components/engine/io/xlsx/worksheet_reader_parts.h"
#include "components/model/rewrite/reference_rewrites.h"
#include "components/model/workbook/cell_text_limit.h"
#include "components/model/workbook/sheet_access.h"
#include "formats/xlsx/xml_text.h"

namespace kg::sheet::io {

namespace x = kg::formats::xlsx;
using kg::formats::opc::XmlNode;

namespace {

// A row's warnings are kept with it and given when it is stored, in order;
// one given again at once (by every cell of a large sheet) is kept once.
void warn(ReadyRows& out, std::string_view text) {
    if (out.warnings.empty() || out.warnings.back() != text) out.warnings.push_back(text);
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

using Cell_ = StreamedRow::StreamedCell;

// The attributes of a `c` the reader asks every cell for, found in one walk
// over them (each the first of its local name, as StreamedRow::attribute).
struct CellAttributes {
    std::optional<std::string_view> r, s, t, vm, ph;
};

CellAttributes cell_attributes(const StreamedRow& row, const StreamedRow::Element& e) {
    CellAttributes a;
    for (std::uint32_t k = e.first_attribute; k < e.first_attribute + e.attributes; ++k) {
        const StreamedRow::Attribute& at = row.attributes[k];
        const char* name = row.chars.data() + at.name.at;
        std::optional<std::string_view>* slot = nullptr;
        if (at.name.size == 1) slot = name[0] == 'r' ? &a.r : name[0] == 's' ? &a.s : name[0] == 't' ? &a.t : nullptr;
        else if (at.name.size == 2 && name[0] == 'v' && name[1] == 'm') slot = &a.vm;
        else if (at.name.size == 2 && name[0] == 'p' && name[1] == 'h') slot = &a.ph;
        if (slot != nullptr && !*slot) *slot = row.view(at.value);
    }
    return a;
}

Value read_value_as_stored(const WorksheetReadContext& ctx, ReadyRows& out, const StreamedRow& row, const Cell_& c,
                           const CellAttributes& attrs);

// A text longer than a cell holds (no spreadsheet program writes one) is
// cut to 32,767 characters, and the read says so.
Value read_value(const WorksheetReadContext& ctx, ReadyRows& out, const StreamedRow& row, const Cell_& c,
                 const CellAttributes& attrs) {
    Value value = read_value_as_stored(ctx, out, row, c, attrs);
    // A shared string was cut once, when the table was read: its cells
    // share the cut text.
    if (value.is_text() && value.as_text().size() > kMaxCellTextChars && attrs.t != "s") {
        std::string text = value.as_text();
        if (cut_cell_text(text)) {
            warn(out, "some cells held more than 32,767 characters; each was cut to 32,767");
            value = Value::text(std::move(text));
        }
    }
    return value;
}

Value read_value_as_stored(const WorksheetReadContext& ctx, ReadyRows& out, const StreamedRow& row, const Cell_& c,
                           const CellAttributes& attrs) {
    const std::string_view type = attrs.t.value_or("n");
    if (type == "inlineStr") {
        if (c.inline_string >= 0) {
            const XmlNode& item = row.inline_strings[static_cast<std::size_t>(c.inline_string)];
            std::string text = x::shared_string_item_text(item);
            if (ctx.formatted_texts != nullptr) {
                bool lost = false;
                auto runs = formatted_runs_of(item, text, lost);
                if (lost) warn(out, kFormattedRunsLost);
                if (runs) {
                    const std::lock_guard lock(*ctx.formatted_texts_lock);
                    if (!keep_formatted_runs(text, std::move(*runs), *ctx.formatted_texts))
                        warn(out, kFormattedRunsDiffer);
                }
            }
            return Value::text(std::move(text));
        }
        return c.v.present ? Value::text(x::unescape_ooxml_string(row.text(c.v))) : Value();
    }
    if (!c.v.present) return Value();
    const std::string_view raw = row.text(c.v);
    if (type == "str") return Value::text(x::unescape_ooxml_string(raw));
    const std::string_view text = trim_unicode_space(raw);
    if (type == "s") {
        auto index = parse_index(text);
        if (!index) return Value();
        if (ctx.shared_strings == nullptr || *index >= ctx.shared_strings->size()) {
            warn(out, "some cells refer to missing shared strings");
            return Value();
        }
        if (ctx.shared_strings_cut != nullptr && (*ctx.shared_strings_cut)[*index])
            warn(out, "some cells held more than 32,767 characters; each was cut to 32,767");
        return Value::text((*ctx.shared_strings)[*index]);
    }
    if (type == "b") return Value::boolean(text == "true" || text == "TRUE" || text == "1");
    if (type == "e") return Value::error(parse_error_literal(text).value_or(CellError::Value));
    if (type == "d") {
        auto serial = iso_datetime_to_serial(text, ctx.date1904);
        if (!serial) {
            if (!text.empty()) warn(out, "some date cells could not be read");
            return Value();
        }
        if (!std::isfinite(*serial)) return Value::error(CellError::Num);
        return Value::number(*serial == 0 ? 0.0 : *serial);
    }
    if (text.empty()) return Value();
    double n = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), n);
    if (ec != std::errc() || end != text.data() + text.size() || !std::isfinite(n)) {
        warn(out, "some numeric cells could not be read");
        return Value();
    }
    return Value::number(n == 0 ? 0.0 : n);
}

// Only "_xlpm." names and LibreOffice's spans of sheets named end by end
// ("'A':'B'!") differ between the file's text and the model's (the formula
// reader takes the other prefixes itself): without them, the text is parsed
// once, as typed input is.
bool needs_file_conversion(std::string_view text) {
    if (text.find("':") != std::string_view::npos || text.find(":'") != std::string_view::npos) return true;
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

// The formula of a shared formula's follower at `at`.
SharedFormula follower_formula(RowReadState& state, const RowReadState::SharedMaster& master, CellRef at) {
    if (!master.tree) {
        Formula formula = parse_formula_input(master.text);
        formula.mark_legacy();
        return make_formula(std::move(formula));
    }
    const auto drow = static_cast<std::int32_t>(static_cast<std::int64_t>(at.row) - master.at.row);
    const auto dcol = static_cast<std::int32_t>(static_cast<std::int64_t>(at.col) - master.at.col);
    // Kept once: the cell refers to the master's tree and its offset.
    return state.followers.make(master.first, drow, dcol, true);
}

// A follower of a shared formula whose master this piece has not read sets
// `waits_for` to its group and has no formula yet (masters_elsewhere).
SharedFormula read_formula(const WorksheetReadContext& ctx, RowReadState& state, ReadyRows& out, const StreamedRow& row,
                           const Cell_& c, CellRef at, std::optional<std::uint32_t>& waits_for) {
    if (!c.f.present) return nullptr;
    const std::string_view kind = row.attribute(c.f, "t").value_or("normal");
    if (kind == "dataTable") {
        warn(out, "what-if data tables are not supported; kept their values");
        return nullptr;
    }
    if (kind != "shared" && kind != "array" && ctx.reuse_repeated_formulas) {
        const std::string_view t = trim_unicode_space(row.text(c.f));
        if (t.empty()) return nullptr;
        if (!needs_file_conversion(t)) return state.repeated.formula(t, at);
    }
    const std::string text = model_formula_text(row.text(c.f));
    if (kind == "shared") {
        const auto si_text = row.attribute(c.f, "si");
        const auto si = si_text ? x::parse_xml_u32(*si_text) : std::nullopt;
        if (!si) return nullptr;
        if (!text.empty()) {
            Formula formula = parse_formula_input(text);
            formula.mark_legacy();
            RowReadState::SharedMaster& master = state.shared_masters[*si];
            master = RowReadState::SharedMaster{formula.ast, SharedFirstTree(formula.ast), text, at};
            if (state.in_piece) out.masters.emplace_back(*si, master);
            return make_formula(std::move(formula));
        }
        auto it = state.shared_masters.find(*si);
        if (it == state.shared_masters.end()) {
            if (state.masters_elsewhere) {
                waits_for = *si;
                return nullptr;
            }
            warn(out, "a shared formula refers to a missing master cell; kept the cached value");
            return nullptr;
        }
        return follower_formula(state, it->second, at);
    }
    if (text.empty()) return nullptr;
    Formula formula = parse_formula_input(text);
    if (kind == "array") {
        RangeRef range{at, at};
        if (auto ref = row.attribute(c.f, "ref"))
            if (auto r = parse_range_ref(*ref)) range = *r;
        // With the dynamic-array mark the range is what the formula spilled
        // when last calculated.
        const bool spills = row.attribute(c.c, "cm").has_value();
        if (!(range.start == range.end)) {
            (spills ? state.spill_ranges : state.array_ranges).push_back(range);
            if (state.in_piece) out.arrays.push_back(ReadyRows::ArrayRange{range, spills});
        }
        if (!spills) formula.array = range;
    } else {
        // Without the dynamic-array mark: a formula of the time before them.
        formula.mark_legacy();
    }
    return make_formula(std::move(formula));
}

// The picture of a cell's `vm`; none for "0" and for anything unusable
// (which warns).
std::shared_ptr<const CellPicture> cell_picture(const WorksheetReadContext& ctx, ReadyRows& out, std::string_view vm) {
    if (vm == "0") return nullptr;
    std::optional<std::uint64_t> n;
    if (!(vm.size() == 1 && vm.front() == '+') && !(vm.size() > 1 && vm.front() == '0')) n = parse_index(vm);
    if (n && ctx.cell_pictures != nullptr && *n >= 1 && *n <= ctx.cell_pictures->size())
        if (const auto& picture = (*ctx.cell_pictures)[*n - 1]) return picture;
    warn(out, "some cells have unsupported or missing value metadata; kept their scalar fallback (cell pictures may be missing)");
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

std::uint32_t mapped_style(const WorksheetReadContext& ctx, std::optional<std::string_view> xf_text) {
    const std::optional<std::uint32_t> xf = xf_text ? x::parse_xml_u32(*xf_text) : std::nullopt;
    if (!xf || ctx.style_ids == nullptr || *xf >= ctx.style_ids->size()) return 0;
    return (*ctx.style_ids)[*xf];
}

std::optional<double> f64_attribute(const StreamedRow& row, const StreamedRow::Element& e, std::string_view name) {
    auto v = row.attribute(e, name);
    return v ? x::parse_xml_f64(*v) : std::nullopt;
}

std::optional<bool> bool_attribute(const StreamedRow& row, const StreamedRow::Element& e, std::string_view name) {
    auto v = row.attribute(e, name);
    return v ? x::parse_xml_bool(*v) : std::nullopt;
}

std::optional<std::uint32_t> u32_attribute(const StreamedRow& row, const StreamedRow::Element& e,
                                           std::string_view name) {
    auto v = row.attribute(e, name);
    return v ? x::parse_xml_u32(*v) : std::nullopt;
}

// A cell's `r`: "B7" as nearly every file spells it (upper-case letters,
// then digits without a leading zero) read in place, anything else by the
// general reader; the same place either way.
std::optional<CellRef> cell_place(std::string_view text) {
    std::size_t i = 0;
    std::uint32_t col = 0;
    for (; i < text.size() && i < 3 && text[i] >= 'A' && text[i] <= 'Z'; ++i) col = col * 26 + static_cast<std::uint32_t>(text[i] - 'A' + 1);
    if (i > 0 && i < text.size() && text[i] >= '1' && text[i] <= '9' && text.size() - i <= 7) {
        std::uint32_t row = 0;
        std::size_t j = i;
        for (; j < text.size() && text[j] >= '0' && text[j] <= '9'; ++j) row = row * 10 + static_cast<std::uint32_t>(text[j] - '0');
        if (j == text.size() && col <= kSheetCols && row <= kSheetRows) return CellRef{row - 1, col - 1};
    }
    const auto parsed = parse_cell_ref_a1(trim_unicode_space(text));
    if (!parsed || !parsed->rest.empty()) return std::nullopt;
    return CellRef{parsed->row, parsed->col};
}

// Reads one row into cells, gathered in `out` with what it adds to the
// sheet: nothing of the sheet itself is touched (a piece's thread reads
// rows so). store_ready_rows then stores them.
void read_sheet_row(const WorksheetReadContext& ctx, RowReadState& state, const StreamedRow& r, ReadyRows& out) {
    ReadyRows::Row done;
    auto close_row = [&] {
        done.runs = static_cast<std::uint32_t>(out.runs.size());
        done.warnings = static_cast<std::uint32_t>(out.warnings.size());
        done.pending = static_cast<std::uint32_t>(out.pending.size());
        done.pictures = static_cast<std::uint32_t>(out.pictures.size());
        done.masters = static_cast<std::uint32_t>(out.masters.size());
        done.arrays = static_cast<std::uint32_t>(out.arrays.size());
        done.lines = static_cast<std::uint32_t>(out.lines.size());
        done.next_row = state.next_row;
        ++out.row_count;
        if (!out.rows.empty()) {
            ReadyRows::Row& last = out.rows.back();
            if (last.warnings == done.warnings && last.pictures == done.pictures && last.masters == done.masters &&
                last.arrays == done.arrays && last.lines == done.lines) {
                last.cell_bytes += done.cell_bytes;
                last.runs = done.runs;
                last.pending = done.pending;
                last.skipped += done.skipped;
                last.plain_cells += done.plain_cells;
                if (done.placed) last.next_row = done.next_row;
                last.placed = last.placed || done.placed;
                ++last.count;
                out.bytes += done.cell_bytes;
                return;
            }
        }
        out.bytes += sizeof(ReadyRows::Row) + done.cell_bytes;
        out.rows.push_back(std::move(done));
    };
    std::optional<std::uint32_t> index = state.next_row;
    if (r.attribute(r.row, "r")) {
        auto n = u32_attribute(r, r.row, "r");
        index = n && *n >= 1 ? std::optional<std::uint32_t>(*n - 1) : std::nullopt;
    }
    if (!index || *index >= kSheetRows) {
        done.skipped = 1;
        close_row();
        return;
    }
    const std::uint32_t row_index = *index;
    state.next_row = row_index + 1;
    done.placed = true;

    LineInfo line;
    if (auto ht = f64_attribute(r, r.row, "ht"); ht && std::isfinite(*ht))
        set_row_height(line, *ht, bool_attribute(r, r.row, "customHeight").value_or(false), state.default_row_height);
    line.hidden = bool_attribute(r, r.row, "hidden").value_or(false);
    line.collapsed = bool_attribute(r, r.row, "collapsed").value_or(false);
    line.outline = static_cast<std::uint8_t>(std::min<std::uint32_t>(u32_attribute(r, r.row, "outlineLevel").value_or(0), 7));
    if (bool_attribute(r, r.row, "customFormat").value_or(false))
        if (auto s = r.attribute(r.row, "s")) line.style = mapped_style(ctx, s);
    if (line.style || line.hidden || line.collapsed || line.outline > 0 || line.custom || line.size)
        out.lines.emplace_back(row_index, line);
    if (bool_attribute(r, r.row, "ph").value_or(false)) warn(out, kPhoneticShownLost);

    std::vector<PlacedCell>& cells = state.row_cells;
    const std::size_t first_pending = out.pending.size();
    std::uint32_t next_col = 0;
    for (const Cell_& c : r.cells) {
        CellRef at{row_index, next_col};
        const CellAttributes attrs = cell_attributes(r, c.c);
        if (const auto& ref = attrs.r) {
            const std::optional<CellRef> place = cell_place(*ref);
            if (!place) {
                ++done.skipped;
                continue;
            }
            at = *place;
        }
        if (at.col >= kSheetCols || at.row >= kSheetRows) {
            ++done.skipped;
            continue;
        }
        next_col = at.col + 1;
        Cell cell;
        cell.style = mapped_style(ctx, attrs.s);
        if (attrs.ph && x::parse_xml_bool(*attrs.ph).value_or(false)) warn(out, kPhoneticShownLost);
        if (const auto& vm = attrs.vm) {
            if (auto picture = cell_picture(ctx, out, *vm)) {
                if (c.f.present)
                    warn(out, "formula-generated cell pictures were imported as static pictures; their formulas were not retained");
                out.pictures.emplace_back(at, std::move(picture));
                cell.value = Value::error(CellError::Value);
                out.bytes += sizeof(RowEntry);
                cells.push_back(PlacedCell{at.row, at.col, std::move(cell)});
                continue;
            }
        }
        cell.value = read_value(ctx, out, r, c, attrs);
        std::optional<std::uint32_t> waits_for;
        cell.formula = read_formula(ctx, state, out, r, c, at, waits_for);
        if (waits_for) {
            // Its place in the runs is set below; its place among the
            // warnings now, as its own warning would come here.
            out.pending.push_back(ReadyRows::Pending{static_cast<std::uint32_t>(cells.size()), 0, *waits_for,
                                                     static_cast<std::uint32_t>(out.warnings.size())});
            out.bytes += sizeof(RowEntry) + sizeof(ReadyRows::Pending);
            cells.push_back(PlacedCell{at.row, at.col, std::move(cell)});
            continue;
        }
        // A blank cell naming a plain format is plain inside a formatted
        // row or column: kept with a style of its own. The columns' formats
        // come after the rows: where the row has none, the cell is kept
        // until they are known (prune_plain_cells).
        if (cell.is_empty() && attrs.s && !(line.style && *line.style == 0)) {
            cell.style = kPlainStyle;
            if (!line.style) ++done.plain_cells;
        }
        if (cell.is_empty()) continue;
        done.cell_bytes += estimated_cell_bytes(cell);
        cells.push_back(PlacedCell{at.row, at.col, std::move(cell)});
    }
    // Cells out of order (columns given right to left, places in other
    // rows) are put in order of place first, those of one place in the
    // file's order so that the last still wins: stored one by one, each
    // would go in at the front of its row and move the row's cells along.
    const auto before = [](const PlacedCell& a, const PlacedCell& b) { return a.row != b.row ? a.row < b.row : a.col < b.col; };
    std::vector<std::uint32_t> moved_to;  // a cell's index once ordered; none where they were in order
    if (!std::is_sorted(cells.begin(), cells.end(), before)) {
        std::vector<std::uint32_t> order(cells.size());
        for (std::size_t i = 0; i < order.size(); ++i) order[i] = static_cast<std::uint32_t>(i);
        std::stable_sort(order.begin(), order.end(), [&](std::uint32_t a, std::uint32_t b) { return before(cells[a], cells[b]); });
        std::vector<PlacedCell> ordered;
        ordered.reserve(cells.size());
        moved_to.resize(cells.size());
        for (std::uint32_t k = 0; k < order.size(); ++k) {
            moved_to[order[k]] = k;
            ordered.push_back(std::move(cells[order[k]]));
        }
        cells.swap(ordered);
    }
    // Runs of cells of one row in ascending columns, each stored at once
    // where the row holds nothing past it.
    const std::size_t first_run = out.runs.size();
    std::vector<std::uint32_t> run_starts;  // the first cell of each run, where cells wait for a master
    const bool waiting = out.pending.size() > first_pending;
    for (std::size_t k = 0; k < cells.size();) {
        std::size_t end = k + 1;
        while (end < cells.size() && cells[end].row == cells[k].row && cells[end].col > cells[end - 1].col) ++end;
        if (waiting) run_starts.push_back(static_cast<std::uint32_t>(k));
        ReadyRows::Run& run = out.runs.emplace_back();
        run.row = cells[k].row;
        run.cells.reserve(end - k);
        for (std::size_t i = k; i < end; ++i) {
            RowEntry entry;
            static_cast<Cell&>(entry) = std::move(cells[i].cell);
            entry.col = cells[i].col;
            run.cells.push_back(std::move(entry));
        }
        out.bytes += sizeof(ReadyRows::Run);
        k = end;
    }
    // A waiting cell's place among the runs (its `run` held its index among
    // the row's cells).
    for (std::size_t pending = first_pending; pending < out.pending.size(); ++pending) {
        ReadyRows::Pending& p = out.pending[pending];
        const std::uint32_t i = moved_to.empty() ? p.run : moved_to[p.run];
        const auto start = std::upper_bound(run_starts.begin(), run_starts.end(), i) - 1;
        p.index = i - *start;
        p.run = static_cast<std::uint32_t>(first_run + (start - run_starts.begin()));
    }
    cells.clear();
    close_row();
}

// Stores ready rows in order: each row's warnings, its pending followers
// resolved from the masters read before them, its line, pictures and cells,
// and what it adds to the row state; the cell budget is checked after each
// row, false once past it.
bool store_ready_rows(const WorksheetReadContext& ctx, Sheet& sheet, RowReadState& state, ReadyRows& ready) {
    if (ctx.stops_on_request && stop_at_budget_point(BudgetPoint::FileRead)) return false;
    std::uint32_t runs = 0, warnings = 0, pending = 0, pictures = 0, masters = 0, arrays = 0, lines = 0;
    for (const ReadyRows::Row& row : ready.rows) {
        state.rows_seen += row.count;
        state.skipped += row.skipped;
        state.plain_cells += row.plain_cells;
        if (row.placed) state.next_row = row.next_row;
        const std::uint32_t first_run = runs, first_picture = pictures;
        const bool had_pending = row.pending > pending;
        std::uint64_t bytes = row.cell_bytes;
        while (warnings < row.warnings || pending < row.pending) {
            if (pending == row.pending || ready.pending[pending].warning_at > warnings) {
                if (ctx.warnings != nullptr) x::push_import_warning(*ctx.warnings, ready.warnings[warnings]);
                ++warnings;
                continue;
            }
            const ReadyRows::Pending& p = ready.pending[pending++];
            RowEntry& cell = ready.runs[p.run].cells.writable()[p.index];
            const CellRef at{ready.runs[p.run].row, cell.col};
            if (auto it = state.shared_masters.find(p.si); it != state.shared_masters.end())
                cell.formula = follower_formula(state, it->second, at);
            else if (ctx.warnings != nullptr)
                x::push_import_warning(*ctx.warnings, "a shared formula refers to a missing master cell; kept the cached value");
            if (!cell.is_empty()) bytes += estimated_cell_bytes(cell);
        }
        pictures = row.pictures;
        // A follower whose master was missing may hold nothing.
        if (had_pending) {
            for (std::uint32_t k = first_run; k < row.runs; ++k) {
                ReadyRows::Run& run = ready.runs[k];
                RowEntry* e = run.cells.writable();
                const std::size_t n = run.cells.size();
                std::size_t kept = 0;
                for (std::size_t i = 0; i < n; ++i) {
                    if (e[i].is_empty()) continue;
                    if (kept != i) e[kept] = std::move(e[i]);
                    ++kept;
                }
                run.cells.erase_range(kept, n);
            }
        }
        for (std::uint32_t k = first_picture; k < pictures; ++k) sheet.cell_pictures[ready.pictures[k].first] = ready.pictures[k].second;
        for (; lines < row.lines; ++lines) sheet.rows[ready.lines[lines].first] = ready.lines[lines].second;
        for (; runs < row.runs; ++runs) {
            ReadyRows::Run& run = ready.runs[runs];
            if (state.given_again_rows.empty() || !state.given_again_rows.contains(run.row))
                if (sheet.cells.append_row(run.row, std::move(run.cells))) continue;
            // A row given again: its cells wait to be merged into it at once.
            state.given_again_rows.insert(run.row);
            RowEntry* e = run.cells.writable();
            for (std::size_t i = 0; i < run.cells.size(); ++i)
                state.given_again.push_back(PlacedCell{run.row, e[i].col, std::move(static_cast<Cell&>(e[i]))});
        }
        for (; masters < row.masters; ++masters)
            state.shared_masters[ready.masters[masters].first] = std::move(ready.masters[masters].second);
        for (; arrays < row.arrays; ++arrays) {
            const ReadyRows::ArrayRange& a = ready.arrays[arrays];
            (a.spills ? state.spill_ranges : state.array_ranges).push_back(a.range);
        }
        if (ctx.cell_bytes != nullptr) {
            *ctx.cell_bytes += bytes;
            if (*ctx.cell_bytes > ctx.max_cell_bytes) return false;
        }
    }
    return true;
}

}  // namespace

void merge_given_again_rows(Sheet& sheet, RowReadState& state) {
    std::vector<PlacedCell>& cells = state.given_again;
    if (cells.empty()) return;
    const auto before = [](const PlacedCell& a, const PlacedCell& b) { return a.row != b.row ? a.row < b.row : a.col < b.col; };
    std::stable_sort(cells.begin(), cells.end(), before);
    // Of the cells of one place (in the file's order now) the last wins.
    std::size_t kept = 0;
    for (std::size_t i = 0; i < cells.size(); ++i) {
        if (kept > 0 && cells[kept - 1].row == cells[i].row && cells[kept - 1].col == cells[i].col)
            cells[kept - 1] = std::move(cells[i]);
        else if (kept++ != i)
            cells[kept - 1] = std::move(cells[i]);
    }
    cells.erase(cells.begin() + static_cast<std::ptrdiff_t>(kept), cells.end());
    for (std::size_t k = 0; k < cells.size();) {
        std::size_t end = k + 1;
        while (end < cells.size() && cells[end].row == cells[k].row) ++end;
        const std::span<PlacedCell> row(cells.data() + k, end - k);
        if (!sheet.cells.merge_row(row))
            for (PlacedCell& c : row) sheet.cells.set(c.row, c.col, std::move(c.cell));
        k = end;
    }
    cells = {};
    state.given_again_rows = {};
}

void keep_spilled_values(const WorksheetReadContext& ctx, Sheet& sheet, const RowReadState& state) {
    // A kept value costs a node of the sheet's spilled map beyond the cell
    // it leaves; past the read's budget the values go as the calculation
    // will give them again.
    constexpr std::uint64_t kSpilledValueBytes = sizeof(std::pair<const CellRef, Value>) + 48;
    bool over_budget = false;
    // A dynamic array's spilled range, and the range of an array formula of
    // the time before them (its other cells' values as the file caches them,
    // which a formula kept as text, unknown here, would otherwise lose), each
    // kept when anchored by its own formula; the values inside an array
    // range without one are left out, as the calculation gives none there.
    const auto anchored = [&](const RangeRef& range, bool legacy) {
        const Cell* anchor = sheet.cells.get(range.start.row, range.start.col);
        if (anchor == nullptr || !anchor->formula || sheet.spill_anchors.contains(range.start)) return false;
        return legacy ? anchor->formula->array == range : !anchor->formula->array;
    };
    std::vector<std::pair<RangeRef, bool>> ranges;  // and whether its values are kept
    for (const RangeRef& range : state.spill_ranges)
        if (anchored(range, false)) ranges.emplace_back(range, true);
    for (const RangeRef& range : state.array_ranges) ranges.emplace_back(range, anchored(range, true));
    for (const auto& entry : ranges) {
        const RangeRef& range = entry.first;
        const bool keep = entry.second;
        if (keep && sheet.spill_anchors.contains(range.start)) continue;
        std::vector<CellRef> taken;
        sheet.cells.for_each_in_range(range, [&](std::uint32_t row, std::uint32_t col, const Cell& cell) {
            const CellRef at{row, col};
            if (at == range.start || cell.formula || cell.value.is_empty() || sheet.cell_pictures.contains(at)) return;
            taken.push_back(at);
            if (!keep) return;
            if (ctx.cell_bytes != nullptr && !over_budget) {
                over_budget = *ctx.cell_bytes + kSpilledValueBytes > ctx.max_cell_bytes;
                if (!over_budget) *ctx.cell_bytes += kSpilledValueBytes;
            }
            if (!over_budget) sheet.spilled.emplace(at, cell.value);
        });
        // A spilled cell's own format stays with its place.
        for (const CellRef& at : taken) {
            Cell* cell = sheet.cells.get_mut(at.row, at.col);
            if (cell->style != 0) cell->value = Value();
            else (void)sheet.cells.remove(at.row, at.col);
        }
        if (keep) sheet.spill_anchors.emplace(range.start, range);
    }
    if (over_budget && ctx.warnings != nullptr)
        x::push_import_warning_owned(*ctx.warnings, "sheet \"" + sheet.name +
                                                        "\": some spilled values of dynamic arrays were too many to keep; "
                                                        "they show again once the workbook is calculated");
}

void prune_plain_cells(Sheet& sheet, const RowReadState& state) {
    if (state.plain_cells == 0) return;
    std::vector<CellRef> unneeded;
    sheet.cells.for_each([&](std::uint32_t row, std::uint32_t col, const Cell& cell) {
        if (cell.style == kPlainStyle && cell.value.is_empty() && !cell.formula && line_style_id(sheet, row, col) == 0)
            unneeded.push_back(CellRef{row, col});
    });
    for (const CellRef& at : unneeded) (void)sheet.cells.remove(at.row, at.col);
}

void ReadyRows::clear() {
    rows.clear();
    runs.clear();
    warnings.clear();
    pending.clear();
    pictures.clear();
    masters.clear();
    arrays.clear();
    lines.clear();
    bytes = 0;
    row_count = 0;
}

void StreamedRow::clear() {
    chars.clear();
    attributes.clear();
    row = Element{};
    cells.clear();
    inline_strings.clear();
}

StreamedRow::Element RowStreamReader::opened(const char* const* attrs) {
    // Every cell comes this way (a million in a large sheet): one look-up of
    // the row being gathered, each name and value measured once.
    StreamedRow& row = current();
    StreamedRow::Element e;
    e.present = true;
    e.first_attribute = static_cast<std::uint32_t>(row.attributes.size());
    for (const char* const* a = attrs; *a != nullptr; a += 2) {
        const char* key = a[0];
        // Kept by local name; namespace declarations are never looked up.
        if (key[0] == 'x' && std::strncmp(key, "xmlns", 5) == 0 && (key[5] == '\0' || key[5] == ':')) continue;
        const std::string_view name = x::local_name(std::string_view(key));
        const std::size_t value_size = std::strlen(a[1]);
        const auto at = static_cast<std::uint32_t>(row.chars.size());
        row.chars.append(name);
        row.chars.append(a[1], value_size);
        const auto name_size = static_cast<std::uint32_t>(name.size());
        row.attributes.push_back(StreamedRow::Attribute{StreamedRow::Span{at, name_size},
                                                        StreamedRow::Span{at + name_size, static_cast<std::uint32_t>(value_size)}});
    }
    e.attributes = static_cast<std::uint32_t>(row.attributes.size()) - e.first_attribute;
    e.text.at = static_cast<std::uint32_t>(row.chars.size());
    return e;
}

bool RowStreamReader::takes(std::string_view name) { return x::local_name(name) == "row"; }

void RowStreamReader::start(std::string_view name, const char* const* attrs) {
    ++level_;
    if (level_ == 1) {
        current().row = opened(attrs);
        return;
    }
    if (!inline_open_.empty()) {
        // Inside an `is`: built as the tree reader builds it.
        XmlNode node = XmlNode::element(std::string(name));
        for (const char* const* a = attrs; *a != nullptr; a += 2) node.attributes.emplace_back(a[0], a[1]);
        auto& siblings = inline_open_.back()->children;
        siblings.push_back(std::move(node));
        inline_open_.push_back(&siblings.back());
        return;
    }
    if (level_ == 2) {
        in_cell_ = x::local_name(name) == "c";
        if (in_cell_) {
            current().cells.emplace_back();
            current().cells.back().c = opened(attrs);
        }
        return;
    }
    if (level_ != 3 || !in_cell_) return;
    StreamedRow::StreamedCell& cell = current().cells.back();
    const std::string_view local = x::local_name(name);
    if ((local == "v" && !cell.v.present) || (local == "f" && !cell.f.present)) {
        StreamedRow::Element& e = local == "v" ? cell.v : cell.f;
        e = opened(attrs);
        collecting_ = &e;
    } else if (local == "is" && cell.inline_string < 0) {
        cell.inline_string = static_cast<std::int32_t>(current().inline_strings.size());
        XmlNode node = XmlNode::element(std::string(name));
        for (const char* const* a = attrs; *a != nullptr; a += 2) node.attributes.emplace_back(a[0], a[1]);
        current().inline_strings.push_back(std::move(node));
        inline_open_.push_back(&current().inline_strings.back());
    }
}

void RowStreamReader::end() {
    if (!inline_open_.empty()) inline_open_.pop_back();
    if (level_ == 3) collecting_ = nullptr;
    if (level_ == 2) in_cell_ = false;
    --level_;
}

void RowStreamReader::text(std::string_view characters) {
    if (!inline_open_.empty()) {
        auto& children = inline_open_.back()->children;
        if (!children.empty() && children.back().kind == XmlNode::Kind::Text) children.back().text.append(characters);
        else children.push_back(XmlNode::text_node(std::string(characters)));
        return;
    }
    if (level_ != 3 || collecting_ == nullptr) return;
    current().chars.append(characters);
    collecting_->text.size += static_cast<std::uint32_t>(characters.size());
}

// Rows gathered per batch, and batches in flight: a few MB of records at
// most, however large the part.
constexpr std::size_t kBatchRows = 256;
constexpr std::size_t kBatches = 4;

struct RowStreamReader::Handoff {
    std::mutex mutex;
    std::condition_variable changed;
    std::deque<std::unique_ptr<Batch>> full;   // gathered, in order, not yet read
    std::vector<std::unique_ptr<Batch>> free;  // read, to be gathered into again
    bool parse_ended = false;
    std::atomic<bool> stop{false};             // past the budget: the parser may stop
    std::exception_ptr failure;
    std::thread reader;
};

// Records a piece may hold waiting for the reading thread: the pieces
// parse ahead of it, each no further than this. Rows read into cells are
// the sheet's own and wait without that bound, until the pieces together
// have read the workbook's cell budget: from then on each piece reads a
// batch only when the last one it read has been stored (so the calling
// thread, storing in order, never waits on a piece that waits on it).
constexpr std::size_t kMaxPieceQueueBytes = std::size_t{16} << 20;
constexpr std::size_t kMaxBatchBytes = std::size_t{1} << 20;

struct RowStreamReader::Piece {
    std::mutex mutex;
    std::condition_variable changed;
    std::deque<std::pair<std::unique_ptr<Batch>, std::size_t>> full;  // with their records' bytes
    std::size_t queued_bytes = 0;
    std::vector<std::unique_ptr<Batch>> free;  // read, to be gathered into again with their buffers
    bool ended = false;       // the piece's parse is over
    bool read_whole = false;  // and it read every row of the piece
    std::size_t elements = 0;
    std::atomic<bool>* stop = nullptr;  // every piece's: the read ends
    std::atomic<std::uint64_t>* ready_bytes = nullptr;  // every piece's rows read into cells
    std::uint64_t ready_budget = 0;

    void push(std::unique_ptr<Batch> batch) {
        std::size_t bytes = sizeof(Batch) + batch->ready.bytes;
        for (std::size_t k = 0; k < batch->used; ++k) {
            const StreamedRow& r = batch->rows[k];
            bytes += r.chars.capacity() + r.attributes.capacity() * sizeof(StreamedRow::Attribute) +
                     r.cells.capacity() * sizeof(StreamedRow::StreamedCell) + sizeof(StreamedRow);
        }
        queued_bytes += bytes;
        full.emplace_back(std::move(batch), bytes);
    }
};

RowStreamReader::RowStreamReader(const WorksheetReadContext& context, Sheet& sheet, RowReadState& state,
                                 bool on_a_thread)
    : context_(context), sheet_(sheet), state_(state), batch_(std::make_unique<Batch>()) {
    batch_->rows.resize(on_a_thread ? kBatchRows : 1);
    if (!on_a_thread) return;
    handoff_ = std::make_unique<Handoff>();
    for (std::size_t k = 1; k < kBatches; ++k) {
        handoff_->free.push_back(std::make_unique<Batch>());
        handoff_->free.back()->rows.resize(kBatchRows);
    }
    handoff_->reader = std::thread([this] { reader_loop(); });
}

RowStreamReader::RowStreamReader(const WorksheetReadContext& context, Sheet& sheet, RowReadState& state, Piece& piece)
    : context_(context), sheet_(sheet), state_(state), batch_(std::make_unique<Batch>()), piece_(&piece) {
    // Reading rows into cells, a batch gathers one record at a time.
    batch_->rows.resize(1);
}

RowStreamReader::~RowStreamReader() {
    if (handoff_ == nullptr || !handoff_->reader.joinable()) return;
    {
        std::lock_guard lock(handoff_->mutex);
        handoff_->parse_ended = true;
        handoff_->stop = true;
    }
    handoff_->changed.notify_all();
    handoff_->reader.join();
}

bool RowStreamReader::read_rows(Batch& batch) {
    for (std::size_t k = 0; k < batch.used; ++k) {
        read_sheet_row(context_, state_, batch.rows[k], one_row_);
        const bool within = store_ready_rows(context_, sheet_, state_, one_row_);
        one_row_.clear();
        batch.rows[k].clear();
        if (!within) {
            over_budget_ = true;
            return false;
        }
    }
    batch.used = 0;
    return true;
}

void RowStreamReader::reader_loop() {
    Handoff& h = *handoff_;
    for (;;) {
        std::unique_ptr<Batch> batch;
        {
            std::unique_lock lock(h.mutex);
            h.changed.wait(lock, [&] { return !h.full.empty() || h.parse_ended; });
            if (h.full.empty()) return;
            batch = std::move(h.full.front());
            h.full.pop_front();
        }
        // Past the budget or a failure, the rest is dropped unread (the
        // batches still go back, so the parser never waits for ever).
        if (!h.stop) {
            try {
                if (!read_rows(*batch)) h.stop = true;
            } catch (...) {
                h.failure = std::current_exception();
                h.stop = true;
            }
        }
        for (std::size_t k = 0; k < batch->used; ++k) batch->rows[k].clear();
        batch->used = 0;
        {
            std::lock_guard lock(h.mutex);
            h.free.push_back(std::move(batch));
        }
        h.changed.notify_all();
    }
}

void RowStreamReader::hand_over_batch() {
    Handoff& h = *handoff_;
    std::unique_lock lock(h.mutex);
    h.full.push_back(std::move(batch_));
    h.changed.notify_all();
    h.changed.wait(lock, [&] { return !h.free.empty(); });
    batch_ = std::move(h.free.back());
    h.free.pop_back();
}

bool RowStreamReader::hand_to_piece() {
    Piece& p = *piece_;
    {
        std::unique_lock lock(p.mutex);
        if (records_only_)
            p.changed.wait(lock, [&] { return p.queued_bytes < kMaxPieceQueueBytes || p.stop->load(); });
        else
            p.changed.wait(lock, [&] { return p.full.empty() || *p.ready_bytes <= p.ready_budget || p.stop->load(); });
        if (p.stop->load()) return false;
        *p.ready_bytes += batch_->ready.bytes;
        p.push(std::move(batch_));
        if (!p.free.empty()) {
            batch_ = std::move(p.free.back());
            p.free.pop_back();
        }
    }
    p.changed.notify_all();
    if (batch_ == nullptr) batch_ = std::make_unique<Batch>();
    batch_->rows.resize(records_only_ ? kBatchRows : 1);
    return true;
}

std::string RowStreamReader::finish() {
    level_ = 0;
    in_cell_ = false;
    collecting_ = nullptr;
    inline_open_.clear();
    if (piece_ != nullptr && !records_only_) {
        // Read into cells here, unless the row's place follows rows this
        // piece has not read: then the records from here on go as they are.
        StreamedRow& r = batch_->rows[0];
        if (row_known_ || r.attribute(r.row, "r")) {
            read_sheet_row(context_, state_, r, batch_->ready);
            row_known_ = row_known_ || batch_->ready.rows.back().placed;
            r.clear();
            if (batch_->ready.row_count < kBatchRows && batch_->ready.bytes < kMaxBatchBytes) return "";
            StreamedRow record = std::move(r);  // its buffers stay with the reader, not the batch
            if (!hand_to_piece()) return "stopped";
            batch_->rows[0] = std::move(record);
            return "";
        }
        StreamedRow record = std::move(r);
        r = StreamedRow{};
        if (!batch_->ready.rows.empty() && !hand_to_piece()) return "stopped";
        records_only_ = true;
        batch_->rows.resize(kBatchRows);
        batch_->rows[0] = std::move(record);
    }
    ++batch_->used;
    if (piece_ != nullptr) {
        // A batch goes when full, or sooner when its rows are long, so that
        // the piece's bound counts it.
        const StreamedRow& r = batch_->rows[batch_->used - 1];
        batch_bytes_ += r.chars.size() + r.attributes.size() * sizeof(StreamedRow::Attribute) +
                        r.cells.size() * sizeof(StreamedRow::StreamedCell);
        if (batch_->used == batch_->rows.size() || batch_bytes_ >= kMaxBatchBytes) {
            batch_bytes_ = 0;
            if (!hand_to_piece()) return "stopped";
        }
        return "";
    }
    if (handoff_ == nullptr) {
        if (!read_rows(*batch_)) return "too many cells";
        return "";
    }
    if (batch_->used == batch_->rows.size()) hand_over_batch();
    return handoff_->stop ? "too many cells" : "";
}

void RowStreamReader::finish_rows() {
    if (handoff_ == nullptr || !handoff_->reader.joinable()) return;
    Handoff& h = *handoff_;
    {
        std::lock_guard lock(h.mutex);
        // The part's last rows, then the end; a row cut short by a damaged
        // part (never finished) is not among them.
        if (batch_->used > 0) h.full.push_back(std::move(batch_));
        h.parse_ended = true;
    }
    h.changed.notify_all();
    h.reader.join();
    if (batch_ == nullptr) batch_ = std::make_unique<Batch>();
    if (h.failure) std::rethrow_exception(h.failure);
}

namespace {

// The threads that parse the pieces of one read: a piece goes to an idle
// one, or to a new one while fewer than `most` have started, so a read of
// thousands of small pieces starts as many threads as it has pieces in
// flight, not one a piece. The caller hands over at most `most` pieces not
// yet parsed, so each is taken at once (a parse that waits on its queue
// never keeps another piece from its thread).
class PieceThreads {
public:
    explicit PieceThreads(std::size_t most) : most_(std::max<std::size_t>(most, 1)) {}
    PieceThreads(const PieceThreads&) = delete;
    PieceThreads& operator=(const PieceThreads&) = delete;
    ~PieceThreads() { join(); }

    void run(std::function<void()> job) {
        {
            std::lock_guard lock(mutex_);
            jobs_.push_back(std::move(job));
            if (idle_ >= jobs_.size() || threads_.size() >= most_) {
                changed_.notify_one();
                return;
            }
        }
        threads_.emplace_back([this] { work(); });
    }
    // Waits for the jobs handed over, then ends the threads.
    void join() {
        {
            std::lock_guard lock(mutex_);
            ending_ = true;
        }
        changed_.notify_all();
        for (std::thread& t : threads_) t.join();
        threads_.clear();
    }

private:
    void work() {
        std::unique_lock lock(mutex_);
        for (;;) {
            ++idle_;
            changed_.wait(lock, [&] { return !jobs_.empty() || ending_; });
            --idle_;
            if (jobs_.empty()) return;
            std::function<void()> job = std::move(jobs_.front());
            jobs_.pop_front();
            lock.unlock();
            job();
            job = nullptr;  // what it holds goes here, outside the lock
            lock.lock();
        }
    }

    const std::size_t most_;
    std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<std::function<void()>> jobs_;
    std::size_t idle_ = 0;
    bool ending_ = false;
    std::vector<std::thread> threads_;  // the caller's alone
};

// The pieces of a text held whole, as views into it.
class HeldPieces final : public RowPieceSource {
public:
    explicit HeldPieces(const std::vector<std::string_view>& pieces) : pieces_(pieces) {}
    std::optional<RowPiece> next() override {
        if (next_ == pieces_.size()) return std::nullopt;
        return RowPiece{{}, pieces_[next_++]};
    }

private:
    const std::vector<std::string_view>& pieces_;
    std::size_t next_ = 0;
};

}  // namespace

RowPiecesRead read_rows_in_pieces(const WorksheetReadContext& ctx, Sheet& sheet, RowReadState& state,
                                  const std::vector<std::string_view>& pieces, const formats::opc::XmlLimits& limits,
                                  std::size_t& elements) {
    HeldPieces source(pieces);
    return read_rows_in_pieces(ctx, sheet, state, source, std::max<std::size_t>(pieces.size(), 1), limits, elements);
}

RowPiecesRead read_rows_in_pieces(const WorksheetReadContext& ctx, Sheet& sheet, RowReadState& state,
                                  RowPieceSource& source, std::size_t in_flight, const formats::opc::XmlLimits& limits,
                                  std::size_t& elements) {
    using Piece = RowStreamReader::Piece;
    // A piece being parsed on a thread, or read and waiting to be stored:
    // its text, its queue and its own row state (its masters, arrays and
    // repeated formulas; the first piece's as the sheet's starts). Its
    // parse holds it too, so it lasts until both are done with it.
    struct Running {
        RowPiece text;
        Piece queue;
        RowReadState state;
    };
    std::atomic<bool> stop{false};
    std::atomic<std::uint64_t> ready_bytes{0};
    // Every piece's parse ends and its thread is joined however the read ends.
    struct Threads {
        std::atomic<bool>& stop;
        std::deque<std::shared_ptr<Running>> running;
        PieceThreads workers;
        ~Threads() {
            stop = true;
            for (auto& r : running) {
                { std::lock_guard lock(r->queue.mutex); }
                r->queue.changed.notify_all();
            }
            workers.join();
        }
    } threads{stop, {}, PieceThreads(std::max<std::size_t>(in_flight, 1))};
    std::size_t started = 0;
    bool source_ended = false;
    auto start_more = [&] {
        while (!source_ended && threads.running.size() < std::max<std::size_t>(in_flight, 1)) {
            std::optional<RowPiece> text = source.next();
            if (!text) {
                source_ended = true;
                break;
            }
            const std::size_t i = started++;
            auto r = std::make_shared<Running>();
            r->text = std::move(*text);
            if (r->text.text.empty()) r->text.text = r->text.owned;
            r->queue.stop = &stop;
            r->queue.ready_bytes = &ready_bytes;
            r->queue.ready_budget = ctx.max_cell_bytes;
            r->state.in_piece = true;
            r->state.masters_elsewhere = i > 0;
            r->state.default_row_height = state.default_row_height;
            threads.running.push_back(r);
            threads.workers.run([&ctx, &sheet, &limits, &stop, run = std::move(r), i] {
                Piece& q = run->queue;
                bool whole = false;
                std::size_t count = 0;
                try {
                    // The records are only gathered here: the sheet and state are
                    // the calling thread's.
                    RowStreamReader gatherer(ctx, sheet, run->state, q);
                    gatherer.row_known_ = i == 0;
                    auto read = formats::opc::parse_xml_content(run->text.text, limits, 2, gatherer, &stop);
                    if (read) {
                        whole = true;
                        count = *read;
                        if (gatherer.batch_->used > 0 || !gatherer.batch_->ready.rows.empty()) {
                            std::lock_guard lock(q.mutex);
                            q.push(std::move(gatherer.batch_));
                        }
                    }
                } catch (...) {
                    whole = false;
                }
                {
                    std::lock_guard lock(q.mutex);
                    q.ended = true;
                    q.read_whole = whole;
                    q.elements = count;
                }
                q.changed.notify_all();
            });
        }
    };
    elements = 0;
    ReadyRows one_row;
    constexpr std::size_t kTrimAfterBytes = std::size_t{4} << 20;
    std::size_t freed_since_trim = 0;
    start_more();
    while (!threads.running.empty()) {
        Running& run = *threads.running.front();
        Piece& q = run.queue;
        for (;;) {
            std::unique_ptr<RowStreamReader::Batch> batch;
            {
                std::unique_lock lock(q.mutex);
                q.changed.wait(lock, [&] { return !q.full.empty() || q.ended; });
                if (q.full.empty()) break;
                batch = std::move(q.full.front().first);
                q.queued_bytes -= q.full.front().second;
                q.full.pop_front();
            }
            q.changed.notify_all();
            // The rows the piece read, then any it only gathered, read here
            // from the sheet's state.
            if (!store_ready_rows(ctx, sheet, state, batch->ready)) return RowPiecesRead::OverBudget;
            batch->ready.clear();
            for (std::size_t k = 0; k < batch->used; ++k) {
                read_sheet_row(ctx, state, batch->rows[k], one_row);
                const bool within = store_ready_rows(ctx, sheet, state, one_row);
                one_row.clear();
                batch->rows[k].clear();
                if (!within) return RowPiecesRead::OverBudget;
            }
            batch->used = 0;
            std::lock_guard lock(q.mutex);
            // Kept for the piece's parser (as many as its queue bound lets it
            // fill); once its parse is over, freed now, not with the read:
            // the followers made from the rows still waiting take its room.
            if (!q.ended) q.free.push_back(std::move(batch));
        }
        if (!q.read_whole) return RowPiecesRead::Refused;
        elements += q.elements;
        freed_since_trim += run.text.text.size();
        threads.running.pop_front();  // its text and buffers, once its parse lets go
        // The pieces' buffers, freed on their threads' heaps, go back before
        // the followers of the next pieces' rows are made on this one: once
        // a few MiB of them are freed, as a trim walks every heap (after
        // each piece of 1 MiB it cost more time than the pieces' size saves).
        if (started > 1 && freed_since_trim >= kTrimAfterBytes) {
            release_free_heap_memory();
            freed_since_trim = 0;
        }
        start_more();
    }
    return RowPiecesRead::Read;
}

}  // namespace kg::sheet::io
