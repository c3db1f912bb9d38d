// The outline commands: data.group and data.ungroup raise and lower the
// outline level of lines, data.hideDetail and data.showDetail collapse and
// expand the innermost group at the target (or the one at a level), and
// data.showLevels shows the outline down to one level, as its buttons do.
#include <algorithm>
#include <optional>

#include "components/engine/cmd/data/data_commands.h"
#include "components/engine/cmd/support/data/outline_groups.h"
#include "components/engine/lib/args.h"
#include "components/engine/lib/edit_transaction.h"
#include "components/engine/lib/engine.h"

namespace kg::sheet {
namespace {

// These commands turn their arguments, or failing those the selection, into a span of lines on one
// axis and edit the line records of the active sheet inside an edit transaction. What is stored is
// per line: an outline level, a hidden flag and a collapsed flag. The groups themselves are worked
// out from the levels by outline_groups whenever a command needs them. A group's collapsed flag
// sits on its summary line, the one just after its last line, so changes to a group often touch
// one line beyond it.
constexpr std::uint32_t kMaxLinesPerCommand = 1'048'575;

// Both ends are inclusive, and `columns` says which axis they count along.
struct OutlineTarget {
    bool columns = false;
    std::uint32_t first = 0;
    std::uint32_t last = 0;
};

// `rows` wins over `cols`, and text that does not parse falls through to the next source instead
// of failing. Only when neither yields a range is the selection used, so none comes back only when
// there is no active document.
std::optional<OutlineTarget> outline_target(const Engine& engine, const kg::Json& args) {
    if (const auto rows = arg_str(args, "rows")) {
        if (const auto r = parse_range_ref(*rows)) return OutlineTarget{false, r->start.row, r->end.row};
    }
    if (const auto cols = arg_str(args, "cols")) {
        if (const auto r = parse_range_ref(*cols)) return OutlineTarget{true, r->start.col, r->end.col};
    }
    const OpenWorkbook* doc = engine.active_document();
    if (doc == nullptr) return std::nullopt;
    const Selection& sel = doc->selection;
    // Of a multiple selection only the last range counts; with no range at all the active cell
    // stands in as a single line.
    const RangeRef p = sel.ranges.empty() ? RangeRef::cell(sel.active_cell) : sel.ranges.back();
    const std::optional<std::string_view> by = arg_str(args, "by");
    bool columns = false;
    // `by` matters only for a selection. Without a known value the columns are taken only for
    // whole columns, and a selection of the entire sheet counts as rows.
    if (by == "rows") columns = false;
    else if (by == "cols" || by == "columns") columns = true;
    else columns = p.is_whole_columns() && !p.is_whole_rows();
    return columns ? OutlineTarget{true, p.start.col, p.end.col} : OutlineTarget{false, p.start.row, p.end.row};
}

LineMap& lines_of(Sheet& sheet, bool columns) { return columns ? sheet.cols : sheet.rows; }

std::uint32_t last_used(const OutlineTarget& t) {
    // The sum is made in 64 bits so that it cannot wrap for a large `first`. With first 10 and
    // last 2,000,000 the span ends at 1,048,585.
    return static_cast<std::uint32_t>(std::min<std::uint64_t>(t.last, std::uint64_t{t.first} + kMaxLinesPerCommand));
}

CmdResult outline_edit(Engine& engine, const std::function<void(LineMap&)>& change, bool columns) {
    const OpenWorkbook* doc = engine.active_document();
    if (doc == nullptr || doc->workbook->active_sheet >= doc->workbook->sheet_count()) return CmdError::no_workbook();
    const std::uint32_t sheet_index = doc->workbook->active_sheet;
    // The sheet is looked up again in the transaction's own workbook, by the index read above,
    // because the change must be made there and not through the document's const view.
    return run_edit_transaction(engine, [&](EditContext& ctx) -> CmdResult {
        auto sheet = sheet_by_index_or_err(ctx.workbook, sheet_index);
        if (!sheet.ok()) return std::move(sheet).error();
        change(lines_of(**sheet, columns));
        ctx.full_recalc = true;
        // Rows grouped, hidden or shown reach only what SUBTOTAL and
        // AGGREGATE read; columns are read by CELL("width").
        ctx.only_rows_shown = !columns;
        return kg::Json(nullptr);
    });
}

CmdResult outline_group_command(Engine& engine, const kg::Json& args, bool group) {
    if (engine.active_document() == nullptr) return CmdError::no_workbook();
    const std::optional<OutlineTarget> t = outline_target(engine, args);
    if (!t) return CmdError::no_workbook();
    const std::uint32_t last = last_used(*t);
    return outline_edit(engine, [&](LineMap& lines) {
        if (t->last < t->first) return;
        // The counter is wider than a line number, so the step past `last` cannot wrap round and
        // loop forever.
        for (std::uint64_t l = t->first; l <= last; ++l) {
            LineInfo& info = lines[static_cast<std::uint32_t>(l)];
            if (group) {
                // Level 7 is the deepest: 6 becomes 7 and 7 stays 7.
                info.outline = info.outline >= 6 ? 7 : info.outline + 1;
            } else {
                // The level is tested before it is lowered. A hidden line going from 1 to 0 leaves
                // its last group and must reappear, as no group would be left to expand it; one
                // going from 2 to 1 stays hidden.
                if (info.outline <= 1) info.hidden = false;
                if (info.outline > 0) --info.outline;
            }
        }
        if (group || last == kLastRow) return;
        const auto groups = outline_groups(lines);
        const bool ends_here = std::any_of(groups.begin(), groups.end(), [&](const OutlineGroup& g) { return g.last == last; });
        if (!ends_here) {
            if (const auto it = lines.find(last + 1); it != lines.end()) it->second.collapsed = false;
        }
    }, t->columns);
}

// The groups at the target: the innermost sharing a line with it, else the
// innermost whose summary line lies in it; at `level` only, when given.
std::vector<OutlineGroup> chosen_groups(const std::vector<OutlineGroup>& groups, const OutlineTarget& t,
                                        std::optional<std::uint8_t> level) {
    for (const bool by_summary : {false, true}) {
        std::vector<OutlineGroup> hits;
        for (const OutlineGroup& g : groups) {
            if (level && g.level != *level) continue;
            const bool hit = by_summary ? (std::uint64_t{g.last} + 1 >= t.first && std::uint64_t{g.last} + 1 <= t.last)
                                        : (g.first <= t.last && g.last >= t.first);
            if (hit) hits.push_back(g);
        }
        if (hits.empty()) continue;
        // Only the deepest level among the hits is kept, but every group at that level stays: hits
        // at levels 1, 2 and 2 give both of the level 2 groups.
        std::uint8_t top = 0;
        for (const OutlineGroup& g : hits) top = std::max(top, g.level);
        std::erase_if(hits, [&](const OutlineGroup& g) { return g.level != top; });
        return hits;
    }
    return {};
}

CmdResult outline_detail_command(Engine& engine, const kg::Json& args, bool hide) {
    if (engine.active_document() == nullptr) return CmdError::no_workbook();
    const std::optional<OutlineTarget> t = outline_target(engine, args);
    if (!t) return CmdError::no_workbook();
    std::optional<std::uint8_t> level;
    // The value is capped before it is narrowed, so 256 becomes 7 instead of wrapping to 0.
    if (const auto v = arg_u32(args, "level")) level = static_cast<std::uint8_t>(std::min<std::uint32_t>(*v, 7));
    return outline_edit(engine, [&](LineMap& lines) {
        // One list serves the whole change, since what follows alters flags and sizes but no
        // existing outline level.
        const auto groups = outline_groups(lines);
        for (const OutlineGroup& g : chosen_groups(groups, *t, level)) {
            const std::uint64_t summary = std::uint64_t{g.last} + 1;
            if (hide) {
                // Walking the existing records is enough, because a line with an outline level
                // must have one.
                for (auto it = lines.lower_bound(g.first); it != lines.end() && it->first <= g.last; ++it) it->second.hidden = true;
                if (summary <= kLastRow) lines[static_cast<std::uint32_t>(summary)].collapsed = true;
                continue;
            }
            std::vector<OutlineGroup> inner;
            for (const OutlineGroup& n : groups) {
                if (n.level <= g.level || n.first < g.first || n.last > g.last || n.last == g.last) continue;
                const auto s = lines.find(n.last + 1);
                if (s != lines.end() && s->second.collapsed) inner.push_back(n);
            }
            for (auto it = lines.lower_bound(g.first); it != lines.end() && it->first <= g.last; ++it) {
                const std::uint32_t line = it->first;
                const bool keep = std::any_of(inner.begin(), inner.end(),
                                              [&](const OutlineGroup& n) { return line >= n.first && line <= n.last; });
                if (keep) continue;
                it->second.hidden = false;
                // A stored size of zero would keep the line invisible even with its hidden flag
                // cleared.
                if (it->second.size == 0.0f) it->second.size.reset();
            }
            // The lookup is clamped to stay in range, and the condition then rejects a summary
            // past the last row, so the clamped row's own flag is not cleared by mistake.
            if (const auto s = lines.find(static_cast<std::uint32_t>(std::min<std::uint64_t>(summary, kLastRow)));
                summary <= kLastRow && s != lines.end())
                s->second.collapsed = false;
        }
    }, t->columns);
}

std::optional<std::uint8_t> level_arg(const kg::Json& args, std::string_view key) {
    const std::optional<std::uint32_t> v = arg_u32(args, key);
    if (!v) return std::nullopt;
    // The upper bound of 8 is one past the deepest level, so it shows every line; 0 is read as 1.
    return static_cast<std::uint8_t>(std::clamp<std::uint32_t>(*v, 1, 8));
}

void show_level(LineMap& lines, std::uint8_t n) {
    const auto groups = outline_groups(lines);
    for (auto& [line, info] : lines) {
        // Lines outside the outline keep whatever hidden state they have.
        if (info.outline == 0) continue;
        // With n = 3, levels 1 and 2 are shown and 3 to 7 hidden; with n = 1 every outlined line
        // is hidden.
        info.hidden = info.outline >= n;
        if (!info.hidden && info.size == 0.0f) info.size.reset();
    }
    for (const OutlineGroup& g : groups) {
        if (g.last >= kLastRow) continue;
        lines[g.last + 1].collapsed = g.level >= n;
    }
}

}  // namespace

CmdResult cmd_data_group(Engine& engine, kg::Json args) { return outline_group_command(engine, args, true); }
CmdResult cmd_data_ungroup(Engine& engine, kg::Json args) { return outline_group_command(engine, args, false); }
CmdResult cmd_data_hide_detail(Engine& engine, kg::Json args) { return outline_detail_command(engine, args, true); }
CmdResult cmd_data_show_detail(Engine& engine, kg::Json args) { return outline_detail_command(engine, args, false); }

CmdResult cmd_data_show_levels(Engine& engine, kg::Json args) {
    const std::optional<std::uint8_t> rows = level_arg(args, "rows");
    const std::optional<std::uint8_t> cols = level_arg(args, "cols");
    if (!rows && !cols)
        return CmdError::invalid_params("data.showLevels", "give `rows` or `cols`: the outline level to show (1 = top-level summaries only)");
    const OpenWorkbook* doc = engine.active_document();
    if (doc == nullptr || doc->workbook->active_sheet >= doc->workbook->sheet_count()) return CmdError::no_workbook();
    const std::uint32_t sheet_index = doc->workbook->active_sheet;
    // Both axes change in one transaction, so giving `rows` and `cols` together makes a single
    // edit.
    return run_edit_transaction(engine, [&](EditContext& ctx) -> CmdResult {
        auto sheet = sheet_by_index_or_err(ctx.workbook, sheet_index);
        if (!sheet.ok()) return std::move(sheet).error();
        if (rows) show_level((*sheet)->rows, *rows);
        if (cols) show_level((*sheet)->cols, *cols);
        ctx.full_recalc = true;
        ctx.only_rows_shown = !cols;
        return kg::Json(nullptr);
    });
}

}  // namespace kg::sheet
