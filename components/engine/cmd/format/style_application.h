// The per-cell style application every one-property format command runs,
// and the steps those commands share: the target sheet and ranges, the
// formatting protection test, the active cell's style.
#pragma once

#include <cstdint>
#include <functional>
#include <unordered_map>
#include <utility>
#include <optional>
#include <vector>

#include "base/json.h"
#include "components/core/cell_ref.h"
#include "components/engine/lib/cmd_error.h"
#include "components/model/workbook/style.h"

namespace kg::sheet {

class Engine;
struct Workbook;

// One style derivation: the id of the style a command makes of an old one
// (one of the named derivations of style_derivations.h, with its argument).
using StyleDerivation = std::function<std::uint32_t(StyleTable&, std::uint32_t)>;

// Old style id -> the new id one command run derived from it; it lives for
// that run and starts empty.
using StyleRemapTable = std::unordered_map<std::uint32_t, std::uint32_t>;
// The slot of `old_id`: (slot, false) when a new id is already there, else a
// vacant slot bound to it (true) for the caller to fill once it has derived
// and interned the style; room is made first, so filling never fails.
std::pair<StyleRemapTable::iterator, bool> style_remap_entry(StyleRemapTable& table, std::uint32_t old_id);

// Ordinary ranges above this many cells are refused.
inline constexpr std::uint64_t kMaxCellsFormattedOneByOne = 4'000'000;
// Ordinary ranges taller than this queue no rows for height fitting.
inline constexpr std::uint64_t kMaxRowsRefitted = 100'000;

// Gives every cell, row record and column record of the ranges on sheet `sheet`
// the style the derivation makes of its old one, in one edit transaction. Each
// distinct old style is derived once per run, so a large
// uniformly styled selection adds at most one style to the table.
// `also_change`, when given, changes the workbook too in that transaction
// (after the cells, when they were formatted).
using WorkbookChange = std::function<void(Workbook&)>;
CmdResult edit_txn_format_cells(Engine& engine, const std::vector<RangeRef>& ranges, std::uint32_t sheet,
                               const StyleDerivation& derive, const WorkbookChange& also_change = nullptr);

// "no workbook open", or the protected-sheet message when sheet `sheet`
// is protected without the permission to format cells; none otherwise.
std::optional<CmdError> formatting_refusal(const Engine& engine, std::uint32_t sheet);

// The target sheet and ranges of `args`, then the refusals above.
struct FormatTarget {
    std::uint32_t sheet = 0;
    std::vector<RangeRef> ranges;
};
kg::Result<FormatTarget, CmdError> format_target(const Engine& engine, const kg::Json& args);

// format_target, then edit_txn_format_cells with the derivation.
CmdResult format_selection(Engine& engine, const kg::Json& args, const StyleDerivation& derive,
                           const WorkbookChange& also_change = nullptr);

// The effective style of the active cell of the active sheet.
kg::Result<Style, CmdError> active_cell_style(const Engine& engine);

// The style with a partial style in the JSON form of styles merged into it;
// the old id when the merged result is not a valid style.
std::uint32_t derive_style_format_cells(StyleTable& table, std::uint32_t id, const kg::Json& patch);

}  // namespace kg::sheet
