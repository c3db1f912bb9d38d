// edit.formatPainter: the first call picks up the styles of the selection's
// primary range; a call with `apply` paints them over a range, repeating the
// picked pattern across and down, its conditional formats with them.
#include <algorithm>
#include <map>

#include "components/engine/cmd/edit/edit_commands.h"
#include "components/engine/lib/args.h"
#include "components/engine/lib/edit_transaction.h"
#include "components/engine/lib/engine.h"
#include "components/model/workbook/sheet_access.h"
#include "components/model/workbook/validations_cond_formats.h"

namespace kg::sheet {
namespace {

// Works in two phases joined by engine.picked_format. A call without a range to paint records
// where the format was picked up: workbook, sheet, range, sticky flag and document id. A later
// call reads the styles from that place and tiles them over the target in one edit transaction,
// cells first and conditional formats after. kMaxPaintedCells bounds the cells visited, not the
// target accepted, so a larger target is painted row by row up to the cap and the command still
// succeeds.
constexpr std::uint64_t kMaxPaintedCells = 2'000'000;

// Shared storage answers at once; otherwise the sizes are compared before the styles themselves,
// so the full comparison runs only for tables of equal length.
bool same_style_tables(const StyleTable& a, const StyleTable& b) {
    if (a.shares_storage_with(b)) return true;
    return a.size() == b.size() && styles_equal(a.styles(), b.styles());
}

}  // namespace

CmdResult cmd_edit_format_painter(Engine& engine, kg::Json args) {
    OpenWorkbook* doc = engine.active_document();
    if (doc == nullptr) return CmdError::no_workbook();
    const std::optional<std::string_view> apply_text = arg_str(args, "apply");
    const std::optional<RangeRef> apply = apply_text ? parse_range_ref(*apply_text) : std::nullopt;
    if (!apply) {
        // The last range of the selection counts as the primary one; with no ranges the active
        // cell stands in.
        const RangeRef primary = doc->selection.ranges.empty() ? RangeRef::cell(doc->selection.active_cell)
                                                               : doc->selection.ranges.back();
        engine.picked_format = PickedFormat{doc->workbook, doc->workbook->active_sheet, primary,
                                            arg_bool(args, "sticky").value_or(false), doc->doc_id};
        return kg::Json(nullptr);
    }
    if (!engine.picked_format) return CmdError::msg("Pick up a format first.");
    // A copy, so the painting below does not depend on engine.picked_format staying as it is while
    // the edit runs.
    const PickedFormat picked = *engine.picked_format;
    const Workbook& source = *picked.workbook;
    // Style ids carry over only within one book whose table still holds them;
    // another book takes each style through copy_style_to_book, even with an
    // equal table, so a named style it lacks comes with its definition.
    const bool same_styles = picked.workbook == doc->workbook ||
                             (picked.doc_id == doc->doc_id && same_style_tables(source.styles, doc->workbook->styles));
    const std::uint32_t target_sheet = doc->workbook->active_sheet;
    const std::uint64_t picked_h = picked.range.row_count();
    const std::uint64_t picked_w = picked.range.col_count();
    RangeRef target = *apply;
    // A single cell as target grows to the size of the picked range: B2:C4 painted on E5 covers
    // E5:F7. A larger target keeps its own size, even when it is no multiple of the pattern.
    if (target.start == target.end) {
        target.end.row = static_cast<std::uint32_t>(std::min<std::uint64_t>(target.start.row + picked_h - 1, kLastRow));
        target.end.col = static_cast<std::uint32_t>(std::min<std::uint64_t>(target.start.col + picked_w - 1, kLastCol));
    }
    CmdResult done = run_edit_transaction(engine, [&](EditContext& ctx) -> CmdResult {
        auto writable = sheet_by_index_or_err(ctx.workbook, target_sheet);
        if (!writable.ok()) return std::move(writable).error();
        // The picked sheet's index may no longer exist in the source book. Then style id 0 is
        // painted and no conditional formats follow.
        const Sheet* from = picked.sheet < source.sheet_count() ? &source.sheet(picked.sheet) : nullptr;
        // Source style id to target style id, so each distinct style is copied into the other book
        // once per painting.
        std::map<std::uint32_t, std::uint32_t> copied;
        std::uint64_t visited = 0;
        for (std::uint64_t r = target.start.row; r <= target.end.row && visited < kMaxPaintedCells; ++r) {
            for (std::uint64_t c = target.start.col; c <= target.end.col && visited < kMaxPaintedCells; ++c, ++visited) {
                // The remainder wraps the pattern: with rows 2 to 4 picked and a target starting
                // at row 10, row 14 gives (14 - 10) % 3 = 1 and takes its style from row 3.
                const auto sr = static_cast<std::uint32_t>(picked.range.start.row + (r - target.start.row) % picked_h);
                const auto sc = static_cast<std::uint32_t>(picked.range.start.col + (c - target.start.col) % picked_w);
                std::uint32_t style = from != nullptr ? effective_style_id(*from, sr, sc) : 0;
                if (!same_styles) {
                    auto known = copied.find(style);
                    if (known == copied.end())
                        known = copied.emplace(style, copy_style_to_book(source, style, ctx.workbook)).first;
                    style = known->second;
                }
                const auto row = static_cast<std::uint32_t>(r);
                const auto col = static_cast<std::uint32_t>(c);
                set_cell_style_at(**writable, row, col, style);
                ctx.changed_cells.push_back(ChangedCell{target_sheet, row, col});
            }
        }
        // The conditional formats go where the cells' formats go, over the
        // rows painted whole.
        if (from != nullptr) {
            RangeRef painted = target;
            // Whole rows that fit under the cap: for 3,000 columns, 2,000,000 / 3,000 gives 666.
            // The loop above also styles part of row 667, but that row gets no conditional
            // formats.
            const std::uint64_t rows = std::max<std::uint64_t>(1, kMaxPaintedCells / target.col_count());
            painted.end.row = static_cast<std::uint32_t>(std::min<std::uint64_t>(target.end.row, target.start.row + rows - 1));
            // Tells paint_cond_formats whether landed formats may merge with the sheet's existing
            // rules or must go ahead of them.
            const bool same_sheet = picked.doc_id == doc->doc_id && picked.sheet == target_sheet;
            paint_cond_formats(*from, picked.range, **writable, painted, same_sheet);
        }
        ctx.selection = Selection{{target}, target.start, target.start};
        return kg::Json(nullptr);
    });
    // A failed edit returns before the reset, so the picked format is still there for another try.
    if (!done.ok()) return done;
    if (!picked.sticky) engine.picked_format.reset();
    return kg::Json(nullptr);
}

}  // namespace kg::sheet
