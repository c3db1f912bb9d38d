// The scenarios a workbook keeps: a JSON array in the hidden workbook-level
// defined name "_zr_scenarios", written as a chain of quoted chunks of at
// most 250 characters joined by "&". An unreadable store reads as empty.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/json.h"
#include "components/core/cell_ref.h"
#include "components/engine/io/scenario_list.h"
#include "components/engine/lib/cmd_error.h"

namespace kg::sheet {

struct Workbook;

using Scenario = io::Scenario;

inline constexpr std::size_t kMaxScenarios = 1000;
inline constexpr std::size_t kMaxScenarioCells = 32;

std::vector<Scenario> read_scenario_store(const Workbook& workbook);
void write_scenario_store(Workbook& workbook, const std::vector<Scenario>& list);
// The store's formula text for a list: the compact JSON (keys name, sheet,
// changing, values, comment) cut into quoted chunks joined by "&".
std::string scenario_store_formula(const std::vector<Scenario>& list);
// A text cut into formula string literals of at most 250 characters each
// (characters, not bytes), every '"' doubled and the piece quoted; joined
// with "&" they give the text again. The empty text gives no piece.
std::vector<std::string> scenario_store_pieces(std::string_view text);
// The scenarios' names, in order (the summary's column headers).
std::vector<std::string> scenario_names(const std::vector<Scenario>& list);
// The JSON text the quoted chunks of a store formula hold, joined.
std::string scenario_store_text(std::string_view formula);
kg::Json scenario_to_json(const Scenario& scenario);
// The scenarios whose sheet is `sheet_name` (ASCII case-insensitively), in order.
std::vector<Scenario> scenarios_on_sheet(std::vector<Scenario> list, std::string_view sheet_name);
std::optional<std::size_t> scenario_position(const std::vector<Scenario>& list, std::string_view name,
                                             std::string_view sheet);

// The cells of a list of ranges ("B2:B3, B5"), all on one sheet, each once,
// at most `limit`; the active sheet when the text names none.
struct CellList {
    std::uint32_t sheet = 0;
    std::vector<CellRef> cells;
};
kg::Result<CellList, CmdError> read_cell_list_arg(const Workbook& workbook, std::string_view text,
                                                  std::string_view command, std::size_t limit);

}  // namespace kg::sheet
