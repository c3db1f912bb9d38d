// Readers of command arguments, shared by every command module. A value of
// the wrong JSON type counts as absent; the sheet and reference readers
// report the command errors their callers pass on. None changes the engine.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/json.h"
#include "components/core/cell_ref.h"
#include "components/engine/lib/cmd_error.h"
#include "components/model/formula/printer.h"  // split_sheet_qualified_ref
#include "components/model/workbook/sheet_anchor.h"

namespace kg::sheet {

class Engine;
struct Workbook;
struct Sheet;

std::optional<std::string_view> arg_str(const kg::Json& args, std::string_view key);
std::optional<double> arg_f64(const kg::Json& args, std::string_view key);
// Non-negative integers only (no fraction or exponent written), capped at 4294967295.
std::optional<std::uint32_t> arg_u32(const kg::Json& args, std::string_view key);
std::optional<bool> arg_bool(const kg::Json& args, std::string_view key);

// The sheet a command works on: "sheet" (index or name), else the sheet part
// of "range" or "cell", else the active sheet.
kg::Result<std::uint32_t, CmdError> arg_sheet_index(const Engine& engine, const kg::Json& args);
kg::Result<std::optional<CellRef>, CmdError> arg_cell_ref(const Engine& engine, const kg::Json& args,
                                                          std::string_view key, std::uint32_t expected_sheet);
kg::Result<std::optional<CellRef>, CmdError> arg_cell_or_active(const Engine& engine, const kg::Json& args,
                                                                std::string_view key);
// A cell of a command that works on one: the sheet of arg_sheet_index, then
// "cell" on that sheet, else the active cell.
struct SheetCell {
    std::uint32_t sheet = 0;
    CellRef cell;
};
kg::Result<SheetCell, CmdError> arg_sheet_cell(const Engine& engine, const kg::Json& args);
kg::Result<std::vector<RangeRef>, CmdError> arg_ranges(const Engine& engine, const kg::Json& args);
kg::Result<RangeRef, CmdError> arg_single_range(const Engine& engine, const kg::Json& args);
kg::Result<Sheet*, CmdError> sheet_by_index_or_err(Workbook& workbook, std::uint32_t index);
// The sheet names in workbook order, and each wrapped in backticks (the list
// of "no sheet named `x`; the sheets are `A`, `B`").
std::vector<std::string> sheet_names(const Workbook& workbook);
std::vector<std::string> sheet_names_in_backticks(std::span<const std::string> names);

// A range argument of the what-if and analysis commands, read against
// `default_sheet` when the text names no sheet. The sheet name is matched
// ASCII case-insensitively ("no sheet named `x`" otherwise); a text that is
// no range gives "not a range: `text`"; whole columns or rows are cut to the
// sheet's used range (to their first cell when the sheet is empty or its
// used range ends before them). Errors are invalid parameters of `command`.
struct SheetRange {
    std::uint32_t sheet = 0;
    RangeRef range;
};
kg::Result<std::uint32_t, CmdError> resolve_sheet_name(const Workbook& workbook, std::uint32_t default_sheet,
                                                       const std::optional<std::string>& name,
                                                       std::string_view command);
kg::Result<SheetRange, CmdError> parse_range_arg(const Workbook& workbook, std::uint32_t default_sheet,
                                                 std::string_view text, std::string_view command);
// `key` of `args` read with parse_range_arg on the active document, the
// active sheet as default: "no workbook open" without a document, "missing
// `key`" when the key is absent or not a text.
kg::Result<SheetRange, CmdError> require_range_arg(const Engine& engine, const kg::Json& args, std::string_view key,
                                                   std::string_view command);

// "mode", else "anchorMode", normalised (ASCII lower case, no spaces,
// hyphens, underscores or apostrophes); unknown texts are absent.
std::optional<AnchorMode> arg_anchor_mode(const kg::Json& args);

}  // namespace kg::sheet
