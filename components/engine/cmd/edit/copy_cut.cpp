// edit.copy, edit.cut and edit.clearClipboard: the engine clipboard holds a
// frozen source (the document's own shared workbook for one area, a packed
// copy for several) and the texts handed to the system clipboard.
#include <algorithm>

#include "components/engine/cmd/edit/edit_commands.h"
#include "components/engine/cmd/support/cells/cell_object_moves.h"
#include "components/model/display/clipboard_html.h"
#include "components/model/display/clipboard_text.h"
#include "components/engine/lib/args.h"
#include "components/engine/lib/engine.h"
#include "components/model/workbook/sheet_access.h"

namespace kg::sheet {
// Takes the areas named in a command's arguments and makes them the engine's clipboard content, or
// empties it again. Copy and cut run through one routine that differs only by a flag: it trims
// whole columns and rows to the used cells, keeps the document's workbook for one area or has
// several areas packed into a copy, then makes the text and the optional HTML from that same
// content. The clipboard in the engine is replaced only as the last step, so a refused copy or cut
// leaves the earlier content in place.
RangeRef clip_line_range_to_used(const Sheet& sheet, const RangeRef& range) {
    // Other ranges come back untouched, even when they lie wholly past the used cells.
    if (!range.is_whole_columns() && !range.is_whole_rows()) return range;
    // On an empty sheet the first cell stands in for the used range. Raising the used end to the
    // range's start keeps the result from turning inside out: columns C:D on a sheet used in
    // A1:B10 have their used end moved from column 1 to 2, which gives C1:C10.
    RangeRef used = sheet_used_range(sheet).value_or(RangeRef::cell(range.start));
    used.end.row = std::max(used.end.row, range.start.row);
    used.end.col = std::max(used.end.col, range.start.col);
    return RangeRef{range.start, {std::min(range.end.row, used.end.row), std::min(range.end.col, used.end.col)}};
}

// Keeps the length and order of the list, so each result still stands for the area at the same
// index.
std::vector<RangeRef> clamp_whole_lines_to_used(std::vector<RangeRef> ranges, const Sheet& sheet) {
    for (RangeRef& range : ranges) range = clip_line_range_to_used(sheet, range);
    return ranges;
}

namespace {

constexpr std::string_view kMultipleSelections = "This action won't work on multiple selections.";

// A selection that could not be made one block is refused.
template <class Selected>
kg::Result<Selected, CmdError> selection_or_multiple_error(std::optional<Selected> selected) {
    if (!selected) return CmdError::msg(std::string(kMultipleSelections));
    return std::move(*selected);
}


// The block lies on the same sheet index as the areas it was made from, so the caller's sheet
// number holds for the packed copy too.
struct Packed {
    SharedWorkbook workbook;
    RangeRef block;
};

// Several areas side by side (same rows) or stacked (same columns) become
// one block of values in a copy of the workbook; none when they do not line
// up, overlap or would not fit on the sheet.
std::optional<Packed> pack_copied_areas(const Workbook& source, std::uint32_t sheet_index, std::vector<RangeRef> areas) {
    auto same = [&](auto key) {
        return std::all_of(areas.begin(), areas.end(), [&](const RangeRef& a) { return key(a) == key(areas.front()); });
    };
    // Both ends must agree, not just the start: A1:A3 and C1:C4 are not side by side. Identical
    // areas pass this test and are refused below as overlapping.
    const bool side_by_side = same([](const RangeRef& a) { return std::pair(a.start.row, a.end.row); });
    const bool stacked = !side_by_side && same([](const RangeRef& a) { return std::pair(a.start.col, a.end.col); });
    if (!side_by_side && !stacked) return std::nullopt;
    // The block follows the order on the sheet, whatever order the areas were selected in, and the
    // overlap test below needs only neighbours once they are sorted.
    std::sort(areas.begin(), areas.end(), [&](const RangeRef& a, const RangeRef& b) {
        return side_by_side ? a.start.col < b.start.col : a.start.row < b.start.row;
    });
    std::uint64_t length = 0;
    for (std::size_t i = 0; i < areas.size(); ++i) {
        // An area starting on the line where the one before it ends shares that line and is
        // refused; one starting on the next line is accepted.
        if (i > 0 && (side_by_side ? areas[i].start.col <= areas[i - 1].end.col
                                   : areas[i].start.row <= areas[i - 1].end.row)) {
            return std::nullopt;
        }
        length += side_by_side ? areas[i].col_count() : areas[i].row_count();
    }
    RangeRef block{areas.front().start, areas.front().end};
    // Gaps between areas close up towards the first one. A1:A3 and C1:C3 have a length of 2, so
    // last is 0 + 2 - 1 = 1 and the block is A1:B3.
    const std::uint64_t last = (side_by_side ? block.start.col : block.start.row) + length - 1;
    if (last > (side_by_side ? kLastCol : kLastRow)) return std::nullopt;
    if (side_by_side) block.end.col = static_cast<std::uint32_t>(last);
    else block.end.row = static_cast<std::uint32_t>(last);

    auto copy = std::make_shared<Workbook>(source);
    Sheet& target = *copy->sheet_mut(sheet_index);
    // Everything is read from the source and written to the copy. The block covers the first area
    // itself, so clearing it in the copy would lose cells still to be read if both were one sheet.
    const Sheet& from = source.sheet(sheet_index);
    // The block is emptied before any area is laid in; otherwise what stood between the areas,
    // such as column B between A and C, would show through wherever a moved area has nothing
    // stored.
    take_range_with_pictures(target, block);
    erase_cells_in(target.spilled, block);
    erase_cells_in(target.comments, block);
    std::erase_if(target.merges, [&](const RangeRef& m) { return range_intersection(m, block).has_value(); });
    // Only the lines along the packing direction are rebuilt. The areas share the same lines the
    // other way, so those stay right as copied.
    LineMap& lines = side_by_side ? target.cols : target.rows;
    const std::uint32_t first_line = side_by_side ? block.start.col : block.start.row;
    const std::uint32_t last_line = side_by_side ? block.end.col : block.end.row;
    lines.erase(lines.lower_bound(first_line), lines.upper_bound(last_line));

    std::uint32_t cursor = first_line;
    for (const RangeRef& area : areas) {
        // The shift is zero across the packing direction. For C1:C3 landing at cursor 1, dc is 1 -
        // 2 = -1 and dr is 0. Signed 64-bit values keep such a negative shift from wrapping.
        const std::int64_t dr = side_by_side ? 0 : std::int64_t{cursor} - area.start.row;
        const std::int64_t dc = side_by_side ? std::int64_t{cursor} - area.start.col : 0;
        auto moved = [&](CellRef at) -> std::optional<CellRef> {
            const std::int64_t r = at.row + dr;
            const std::int64_t c = at.col + dc;
            if (r < 0 || c < 0 || r > kLastRow || c > kLastCol) return std::nullopt;
            return CellRef{static_cast<std::uint32_t>(r), static_cast<std::uint32_t>(c)};
        };
        from.cells.for_each_in_range(area, [&](std::uint32_t row, std::uint32_t col, const Cell& cell) {
            if (auto to = moved({row, col})) {
                // The formula is left out on purpose of the block holding values: a formula cell
                // arrives as its current result with its style.
                Cell value_only;
                value_only.value = cell.value;
                value_only.style = cell.style;
                target.cells.set(to->row, to->col, std::move(value_only));
            }
            return true;
        });
        for (const auto& [at, picture] : from.cell_pictures) {
            if (!area.contains(at)) continue;
            if (auto to = moved(at)) target.cell_pictures[*to] = picture;
        }
        for (const auto& [at, comment] : from.comments) {
            if (!area.contains(at)) continue;
            if (auto to = moved(at)) target.comments[*to] = comment;
        }
        for (const RangeRef& m : from.merges) {
            // A merge reaching over the edge of its area is dropped rather than cut.
            if (!RangeRef::contains_range(area, m)) continue;
            const auto a = moved(m.start);
            const auto b = moved(m.end);
            if (a && b) target.merges.push_back(RangeRef{*a, *b});
        }
        const LineMap& source_lines = side_by_side ? from.cols : from.rows;
        const std::uint32_t lo = side_by_side ? area.start.col : area.start.row;
        const std::uint32_t hi = side_by_side ? area.end.col : area.end.row;
        // Only stored lines are visited. A line without an entry stays without one in the block,
        // since the copy's own entries there were erased above.
        for (auto it = source_lines.lower_bound(lo); it != source_lines.end() && it->first <= hi; ++it) {
            lines[static_cast<std::uint32_t>(it->first - lo + cursor)] = it->second;
        }
        cursor += static_cast<std::uint32_t>(side_by_side ? area.col_count() : area.row_count());
    }
    return Packed{std::move(copy), block};
}

CmdResult copy_range_to_clipboard(Engine& engine, const kg::Json& args, bool cut) {
    auto sheet = arg_sheet_index(engine, args);
    if (!sheet.ok()) return std::move(sheet).error();
    auto areas_read = arg_ranges(engine, args);
    if (!areas_read.ok()) return std::move(areas_read).error();
    const OpenWorkbook* doc = engine.active_document();
    if (doc == nullptr) return CmdError::no_workbook();
    std::vector<RangeRef> areas = std::move(*areas_read);
    // A cut refuses several areas even when they would line up for a copy.
    if (cut && areas.size() >= 2) return CmdError::msg(std::string(kMultipleSelections));
    // Taken before the trimming below, so a whole column is remembered as whole here while
    // content.range holds only its used part. With no areas given, a default range serves for
    // both.
    const RangeRef copied_area = areas.empty() ? RangeRef{} : areas.front();
    if (areas.empty()) areas.push_back(RangeRef{});
    // Must come before the sheet is fetched by this index on the next line.
    if (*sheet >= doc->workbook->sheet_count()) return CmdError::no_such_sheet();
    const Sheet& source = doc->workbook->sheet(*sheet);
    areas = clamp_whole_lines_to_used(std::move(areas), source);

    ClipboardContent content;
    content.sheet = *sheet;
    content.cut = cut;
    content.source_doc = doc->doc_id;
    content.copied_area = copied_area;
    if (areas.size() == 1) {
        content.workbook = doc->workbook;
        content.range = areas.front();
    } else {
        // The areas are passed as a copy: packing sorts its own list, and content.areas then keeps
        // the trimmed areas in the order they were given.
        auto packed = selection_or_multiple_error(pack_copied_areas(*doc->workbook, *sheet, areas));
        if (!packed.ok()) return std::move(packed).error();
        content.workbook = std::move(packed->workbook);
        content.range = packed->block;
        content.areas = std::move(areas);
    }
    content.text = range_to_clipboard_text(*content.workbook, content.sheet, content.range);
    kg::Json reply{{"range", range_ref_to_a1(content.range)}, {"text", content.text}};
    if (arg_bool(args, "html") == std::optional<bool>(true)) {
        // When no HTML comes back the command still succeeds, and the reply simply has no html
        // entry.
        if (auto html = range_to_clipboard_html(*content.workbook, content.sheet, content.range, content.text.size()))
            reply["html"] = std::move(*html);
    }
    // The reply already holds its own copy of the text, so the content can be moved from here.
    engine.clipboard = std::move(content);
    return reply;
}

}  // namespace

CmdResult cmd_edit_copy(Engine& engine, kg::Json args) { return copy_range_to_clipboard(engine, args, false); }
CmdResult cmd_edit_cut(Engine& engine, kg::Json args) { return copy_range_to_clipboard(engine, args, true); }

// Drops the formats picked up for painting together with the copied cells, so one cancel ends
// both. It succeeds with a null reply when there is nothing to drop.
CmdResult cmd_edit_clear_clipboard(Engine& engine, kg::Json) {
    engine.clipboard.reset();
    engine.picked_format.reset();
    return kg::Json(nullptr);
}

}  // namespace kg::sheet
