// The draw module's commands, in menu order.
#include "components/engine/cmd/draw/draw_catalog.h"

#include "components/engine/cmd/draw/draw_commands.h"
#include "components/engine/lib/catalog_rows.h"

namespace kg::sheet {
namespace {

// Each row ends with the routine its id runs. The second of the two flags is set on just the two
// rows whose routines run an edit transaction; pen, eraser and lasso only change fields of the
// engine. draw.stroke has an empty menu path.
constexpr CatalogRow kDrawCatalogRows[] = {
    {"draw.pen", "Pen", nullptr, "Draw|Tools", "{on?: bool, color?: hex, width?: 2}", Enabled::OpenWorkbook, true, false, cmd_draw_pen},
    {"draw.eraser", "Eraser", nullptr, "Draw|Tools", "{on?: bool}", Enabled::OpenWorkbook, true, false, cmd_draw_eraser},
    {"draw.lasso", "Lasso Select", nullptr, "Draw|Tools", "{} (selects ink by dragging; same as Select Objects)", Enabled::OpenWorkbook, true, false, cmd_draw_lasso},
    {"draw.stroke", "Ink Stroke", nullptr, "", "{points: [[x,y],…] in sheet points, color?: hex, width?: 2}", Enabled::OpenWorkbook, true, true, cmd_draw_stroke},
    {"draw.inkToShape", "Ink to Shape", nullptr, "Draw|Convert", "{id?} converts an ink stroke (default: the last) into a rectangle, ellipse, triangle or line", Enabled::OpenWorkbook, true, true, cmd_draw_ink_to_shape},
};

}  // namespace

// Returned by value, so the caller owns the specs; the rows they are built from have static
// storage.
std::vector<CommandSpec> draw_command_catalog() { return specs_from_rows(kDrawCatalogRows); }

}  // namespace kg::sheet
