// The slicer module's commands, in menu order.
#include "components/engine/cmd/slicer/slicer_catalog.h"

#include "components/engine/cmd/slicer/slicer_commands.h"
#include "components/engine/lib/catalog_rows.h"

namespace kg::sheet {
namespace {

// Ties six slicer command ids to the four routines that carry them out. Both insert ids run
// cmd_insert_slicer, and slicer.selectAll and slicer.clear both run cmd_slicer_clear, so a change
// to either routine reaches two commands at once.
constexpr CatalogRow kSlicerCatalogRows[] = {
    {"insert.slicer", "Slicer", nullptr, "Insert|Filters", "{table?, column?: \"Region\", columns?: 1, at?: \"H2\", width?, height?}", Enabled::OpenWorkbook, true, true, cmd_insert_slicer},
    {"table.insertSlicer", "Insert Slicer", nullptr, "Table|Tools", "{table?, column?: \"Region\", columns?: 1, at?, width?, height?}", Enabled::OpenWorkbook, true, true, cmd_insert_slicer},
    {"slicer.toggle", "Toggle Slicer Value", nullptr, "", "{slicer?: id, value: \"East\", multi?: false}", Enabled::OpenWorkbook, true, true, cmd_slicer_toggle},
    {"slicer.selectAll", "Clear Slicer Filter", nullptr, "", "{slicer?: id}", Enabled::OpenWorkbook, true, true, cmd_slicer_clear},
    {"slicer.clear", "Clear Slicer Filter", nullptr, "", "{slicer?: id}", Enabled::OpenWorkbook, true, true, cmd_slicer_clear},
    {"slicer.delete", "Delete Slicer", nullptr, "", "{slicer?: id}", Enabled::OpenWorkbook, true, true, cmd_slicer_delete},
};

}  // namespace

// Each call builds a new vector from the constant rows and returns it by value, so a caller may
// change its copy without touching the table.
std::vector<CommandSpec> slicer_command_catalog() { return specs_from_rows(kSlicerCatalogRows); }

}  // namespace kg::sheet
