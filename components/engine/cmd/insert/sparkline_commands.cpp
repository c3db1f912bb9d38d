// Insert › Sparklines: a small line, column or win/loss chart drawn inside
// one cell. The data range is kept as the text given; the drawing reads it.
#include <vector>

#include "components/engine/cmd/insert/insert_commands.h"
#include "components/engine/cmd/support/edits/object_lists.h"
#include "components/engine/lib/args.h"
#include "components/engine/lib/edit_transaction.h"
#include "components/engine/lib/engine.h"
#include "components/model/workbook/drawings.h"

namespace kg::sheet {

// Turns the command's arguments into one sparkline and stores it on the active sheet inside an
// edit transaction. The arguments are checked before the transaction starts, so a missing range or
// location changes nothing. The location falls back to the active cell when none is given.
CmdResult cmd_insert_sparkline(Engine& engine, kg::Json args) {
    const auto range = arg_str(args, "range");
    if (!range) return CmdError::invalid_params("insert.sparkline", "missing `range`");
    auto location = arg_cell_or_active(engine, args, "location");
    if (!location.ok()) return location.error();
    if (!*location) return CmdError::invalid_params("insert.sparkline", "missing `location`");
    const auto type = arg_str(args, "type");
    Sparkline line;
    line.cell = **location;
    line.source = std::string(*range);
    // A missing or unknown type gives a line, so only "winLoss" and "column" need to be spelled
    // exactly.
    line.kind = type == "winLoss" ? SparklineKind::WinLoss : type == "column" ? SparklineKind::Column : SparklineKind::Line;
    line.color = Color::from_theme(4, 0);
    line.markers = arg_bool(args, "markers").value_or(false);
    const std::uint32_t sheet_index = engine.active_document()->workbook->active_sheet;
    return run_edit_transaction(engine, [&](EditContext& ctx) -> CmdResult {
        auto sheet = sheet_by_index_or_err(ctx.workbook, sheet_index);
        if (!sheet.ok()) return sheet.error();
        auto& lines = (*sheet)->sparklines;
        // A cell holds one sparkline: what stood there goes first, so inserting again replaces the
        // drawing instead of stacking a second.
        remove_sparklines_at(lines, line.cell);
        lines.push_back(line);
        return kg::Json();
    });
}

}  // namespace kg::sheet
