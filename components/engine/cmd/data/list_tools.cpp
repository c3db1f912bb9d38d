// data.removeDuplicates and data.textToColumns: rows of a block whose key
// cells repeat an earlier row are dropped and the kept rows close up, and
// one column of text is split into pieces entered as typed.
#include <set>
#include <string>
#include <vector>

#include "base/utf8.h"
#include "base/unicode_text.h"
#include "components/engine/cmd/data/data_commands.h"
#include "components/engine/cmd/data/data_range.h"
#include "components/engine/cmd/data/text_split.h"
#include "components/engine/cmd/support/cells/cell_content.h"
#include "components/engine/cmd/support/find/find_match.h"
#include "components/model/display/cell_text.h"
#include "components/engine/lib/args.h"
#include "components/engine/lib/edit_transaction.h"
#include "components/engine/lib/engine.h"
#include "components/model/workbook/sheet_access.h"

namespace kg::sheet {
namespace {

// Lists every cell of the block as changed, including those left empty. The 64-bit counters let
// the loops end even if a bound is the largest 32-bit value.
void report_block(EditContext& ctx, std::uint32_t sheet, const RangeRef& block) {
    for (std::uint64_t r = block.start.row; r <= block.end.row; ++r) {
        for (std::uint64_t c = block.start.col; c <= block.end.col; ++c)
            ctx.changed_cells.push_back(ChangedCell{sheet, static_cast<std::uint32_t>(r), static_cast<std::uint32_t>(c)});
    }
}

}  // namespace

// The texts stay separate elements instead of being joined, so "ab", "c" and "a", "bc" remain
// different keys.
std::vector<std::string> duplicate_key_texts(const Workbook& workbook, std::uint32_t sheet, std::uint32_t row,
                                             std::span<const std::uint32_t> key_columns) {
    std::vector<std::string> key;
    key.reserve(key_columns.size());
    for (std::uint32_t c : key_columns) key.push_back(lower_case_full(cell_formatted_text(workbook, sheet, row, c)));
    return key;
}

// Maps each kept row to `first` plus its position in `kept`, then moves the matching cells and
// drops the rest. With `first` 1 and kept rows 1, 3 and 4, row 3 goes to 2 and row 4 to 3, while
// cells of row 2 vanish. Columns never change.
std::vector<PlacedCell> kept_row_cells(std::vector<PlacedCell> taken, std::span<const std::uint32_t> kept,
                                       std::uint32_t first) {
    std::map<std::uint32_t, std::uint32_t> to_row;
    for (std::size_t i = 0; i < kept.size(); ++i) to_row.emplace(kept[i], first + static_cast<std::uint32_t>(i));
    std::vector<PlacedCell> out;
    for (PlacedCell& p : taken) {
        const auto it = to_row.find(p.row);
        if (it == to_row.end()) continue;
        p.row = it->second;
        out.push_back(std::move(p));
    }
    return out;
}

// Works in two stages: a read-only scan decides which rows stay, then one edit transaction
// rewrites the block. Only the block's own columns close up; cells to its left and right stay
// where they are, so whole sheet rows are not deleted.
CmdResult cmd_data_remove_duplicates(Engine& engine, kg::Json args) {
    if (!args.is_object()) args = kg::Json::object();
    auto resolved = resolve_data_range(engine, args);
    if (!resolved.ok()) return std::move(resolved).error();
    const Workbook& wb = *engine.active_document()->workbook;
    const std::uint32_t sheet_index = wb.active_sheet;
    const Sheet& sheet = wb.sheet(sheet_index);
    RangeRef block = *resolved;
    const std::optional<RangeRef> used = sheet_used_range(sheet);
    const std::optional<RangeRef> cut = used ? range_intersection(block, *used) : std::nullopt;
    // A range that misses the used range, or an empty sheet, shrinks to its top-left cell, so the
    // scan below stays short.
    block = cut ? *cut : RangeRef::cell(block.start);
    const std::optional<bool> given = arg_bool(args, "header");
    const bool header = given ? *given : detect_header_row(wb, sheet, block);
    const std::uint32_t first = header ? block.start.row + 1 : block.start.row;
    std::vector<std::uint32_t> keys;
    if (const auto columns = args.find("columns"); columns != args.end() && columns->is_array()) {
        for (const kg::Json& c : *columns) {
            // Numeric columns count from the block's left edge after the cut above; letters are
            // absolute. Entries that column_arg cannot read are skipped.
            if (const auto col = column_arg(c, block.start.col)) keys.push_back(*col);
        }
    } else {
        for (std::uint64_t c = block.start.col; c <= block.end.col; ++c) keys.push_back(static_cast<std::uint32_t>(c));
    }
    std::vector<std::uint32_t> kept;
    std::uint64_t removed = 0;
    std::set<std::vector<std::string>> seen;
    for (std::uint64_t r = first; r <= block.end.row; ++r) {
        const auto row = static_cast<std::uint32_t>(r);
        // insert() reports true only for a key not met before, so the topmost of equal rows
        // survives. Keys a, b, A, c in rows 1 to 4 keep rows 1, 2 and 4 and count one removed.
        if (seen.insert(duplicate_key_texts(wb, sheet_index, row, keys)).second) kept.push_back(row);
        else ++removed;
    }
    // When the header is the block's only row, `first` lies below the end, and the unsigned
    // subtraction would wrap without this test.
    const std::uint64_t data_rows = block.end.row >= first ? std::uint64_t{block.end.row} - first + 1 : 0;
    CmdResult done = run_edit_transaction(engine, [&](EditContext& ctx) -> CmdResult {
        if (removed == 0) return kg::Json(nullptr);
        auto writable = sheet_by_index_or_err(ctx.workbook, sheet_index);
        if (!writable.ok()) return std::move(writable).error();
        Sheet& s = **writable;
        const RangeRef data{{first, block.start.col}, {block.end.row, block.end.col}};
        // Pictures are all lifted out before any is put back. Moving them one by one could
        // overwrite a picture still waiting for its own move. Those whose row was not kept are
        // never put back.
        std::map<CellRef, std::shared_ptr<const CellPicture>> pictures;
        for (auto it = s.cell_pictures.begin(); it != s.cell_pictures.end();) {
            if (data.contains(it->first)) {
                pictures.insert(*it);
                it = s.cell_pictures.erase(it);
            } else {
                ++it;
            }
        }
        for (PlacedCell& p : kept_row_cells(s.cells.take_range(data), kept, first))
            s.cells.set(p.row, p.col, std::move(p.cell));
        std::map<std::uint32_t, std::uint32_t> to_row;
        for (std::size_t i = 0; i < kept.size(); ++i) to_row.emplace(kept[i], first + static_cast<std::uint32_t>(i));
        for (auto& [at, picture] : pictures) {
            const auto it = to_row.find(at.row);
            if (it != to_row.end()) s.cell_pictures[CellRef{it->second, at.col}] = picture;
        }
        // The whole data area is reported, not just the kept rows, because the rows vacated at the
        // bottom have changed too.
        report_block(ctx, sheet_index, data);
        return kg::Json(nullptr);
    });
    if (!done.ok()) return done;
    return kg::Json{{"remaining", data_rows - removed}, {"removed", removed}};
}

// Reads the arguments into SplitSettings, splits the source column into pieces, then enters the
// pieces from the destination cell onward. Only the first range counts, and only its leftmost
// column is read.
CmdResult cmd_data_text_to_columns(Engine& engine, kg::Json args) {
    if (!args.is_object()) args = kg::Json::object();
    auto ranges = arg_ranges(engine, args);
    if (!ranges.ok()) return std::move(ranges).error();
    auto sheet = arg_sheet_index(engine, args);
    if (!sheet.ok()) return std::move(sheet).error();
    const RangeRef range = ranges->front();
    auto destination = arg_cell_ref(engine, args, "destination", *sheet);
    if (!destination.ok()) return std::move(destination).error();
    const CellRef to = destination->value_or(range.start);

    SplitSettings settings;
    if (const auto delimiters = args.find("delimiters"); delimiters != args.end() && delimiters->is_array()) {
        for (const kg::Json& d : *delimiters) {
            if (d.is_string() && !d.get_ref<const std::string&>().empty()) {
                std::size_t at = 0;
                // Only the first character of each string is used, so "; " acts as a semicolon.
                settings.delimiters.push_back(kg::next_scalar(d.get_ref<const std::string&>(), at));
            }
        }
    } else {
        // Tab is the default only when no delimiter array is given; `other` is then added to it,
        // not used in its place.
        settings.delimiters.push_back(U'\t');
    }
    if (const auto other = arg_str(args, "other"); other && !other->empty()) {
        std::size_t at = 0;
        settings.delimiters.push_back(kg::next_scalar(*other, at));
    }
    if (const auto widths = args.find("fixedWidths"); widths != args.end() && widths->is_array()) {
        std::vector<std::uint64_t> breaks;
        for (const kg::Json& w : *widths) {
            if (w.is_number_integer() && w.get<std::int64_t>() >= 0) breaks.push_back(w.get<std::uint64_t>());
        }
        // Once set, the breaks take precedence: the delimiters gathered above are not used for
        // splitting.
        settings.breaks = std::move(breaks);
    }
    settings.treat_consecutive = arg_bool(args, "treatConsecutive") == std::optional<bool>(true);
    if (const auto q = arg_str(args, "textQualifier"); q && !q->empty()) {
        std::size_t at = 0;
        settings.qualifier = kg::next_scalar(*q, at);
    }

    const Sheet& source = engine.active_document()->workbook->sheet(*sheet);
    // All source text is split before anything is written, because the output may overlap the
    // source. With source A1:A3 and destination A2, writing the first row's piece would otherwise
    // replace A2 before it was read.
    std::vector<std::vector<std::string>> pieces;
    for (std::uint64_t r = range.start.row; r <= range.end.row; ++r) {
        const std::string text = value_display_text(cell_value_at(source, static_cast<std::uint32_t>(r), range.start.col));
        pieces.push_back(settings.breaks ? split_fixed(text, *settings.breaks) : split_delimited(text, settings));
    }
    const std::uint32_t sheet_index = *sheet;
    return run_edit_transaction(engine, [&](EditContext& ctx) -> CmdResult {
        // This test lets the inner loop dereference the sheet lookup without checking its result.
        if (sheet_index >= ctx.workbook.sheet_count()) return CmdError::no_such_sheet();
        for (std::size_t i = 0; i < pieces.size(); ++i) {
            const std::uint64_t row = std::uint64_t{to.row} + i;
            // The sum is 64-bit, so it can be compared with the last row before narrowing; rows
            // beyond it are dropped.
            if (row > kLastRow) break;
            for (std::size_t k = 0; k < pieces[i].size(); ++k) {
                const std::uint64_t col = std::uint64_t{to.col} + k;
                if (col > kLastCol) break;  // pieces past the last column are dropped
                const auto r = static_cast<std::uint32_t>(row);
                const auto c = static_cast<std::uint32_t>(col);
                auto content = cell_content_from_input(pieces[i][k], sheet_index, r, c, ctx);
                // A piece that cannot be entered does not stop the command. Its target is blanked,
                // keeping the cell's style if it has one. A piece that parses to no cell removes
                // whatever stood there.
                std::optional<Cell> cell = content.ok() ? std::move(*content) : std::nullopt;
                Sheet& s = **sheet_by_index_or_err(ctx.workbook, sheet_index);
                if (cell) {
                    set_cell_at(s, r, c, std::move(*cell));
                } else if (!content.ok() && effective_style_id(s, r, c) != 0) {
                    set_value_keep_style(s, r, c, Value());
                } else {
                    remove_cell_and_picture(s, r, c);
                }
                ctx.changed_cells.push_back(ChangedCell{sheet_index, r, c});
            }
        }
        return kg::Json(nullptr);
    });
}

}  // namespace kg::sheet
