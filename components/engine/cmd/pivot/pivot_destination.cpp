/*
 * Turns a destination argument into either an empty optional, which stands for a new sheet, or a
 * sheet index with a cell. read_pivot_destination splits the text and passes each lookup's outcome
 * to a small helper, which unwraps it or turns its absence into an error that quotes the text. The
 * workbook is only read; adding a sheet is left to the caller.
 */
#include "components/engine/cmd/pivot/pivot_destination.h"

#include <string>

#include "base/unicode_text.h"
#include "components/engine/lib/args.h"

namespace kg::sheet {
namespace {

constexpr std::string_view kDestinationCommand = "insert.pivotTable";

}  // namespace

kg::Result<std::uint32_t, CmdError> require_destination_sheet(std::optional<std::uint32_t> index,
                                                              std::string_view sheet_name) {
    if (!index) return CmdError::invalid_params_owned(kDestinationCommand, "no sheet named `" + std::string(sheet_name) + "`");
    return *index;
}

kg::Result<CellRef, CmdError> require_destination_cell(const std::optional<RangeRef>& reference,
                                                       std::string_view destination) {
    if (!reference) return CmdError::invalid_params_owned(kDestinationCommand, "not a cell: `" + std::string(destination) + "`");
    // A range is accepted and reduced to its first corner: "B2:D9" gives B2.
    return reference->start;
}

kg::Result<std::optional<PivotDestination>, CmdError> read_pivot_destination(const Workbook& workbook,
                                                                             std::uint32_t active_sheet,
                                                                             const kg::Json& args) {
    // `location` is consulted only when `destination` is not given, so a blank `destination` still
    // means a new sheet.
    std::optional<std::string_view> given = arg_str(args, "destination");
    if (!given) given = arg_str(args, "location");
    const std::string_view text = kg::trim_unicode_space(given.value_or("new"));
    if (text.empty() || kg::ascii_iequals(text, "new")) return std::optional<PivotDestination>{};
    const auto [sheet_name, address] = split_sheet_qualified_ref(text);
    std::uint32_t sheet = active_sheet;
    if (sheet_name) {
        const std::optional<std::size_t> found = sheet_index_by_name(workbook, *sheet_name);
        auto index = require_destination_sheet(
            found ? std::optional<std::uint32_t>(static_cast<std::uint32_t>(*found)) : std::nullopt, *sheet_name);
        if (!index.ok()) return std::move(index).error();
        sheet = *index;
    }
    // The error quotes the whole destination, sheet name included, not just the address part.
    auto cell = require_destination_cell(parse_range_ref(address), text);
    if (!cell.ok()) return std::move(cell).error();
    return std::optional<PivotDestination>(PivotDestination{sheet, *cell});
}

}  // namespace kg::sheet
