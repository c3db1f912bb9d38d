// The slicer module's commands, in menu order.
#include "components/engine/cmd/slicer/slicer_catalog.h"

#include "components/engine/lib/catalog_rows.h"

namespace kg::sheet {
namespace {

constexpr CatalogRow kSlicerCatalogRows[] = {
    {"insert.slicer", "Slicer", nullptr, "Insert|Filters", "{table?, column?: \"Region\", columns?: 1, at?: \"H2\", width?, height?}", Enabled::OpenWorkbook, true, true},
    {"table.insertSlicer", "Insert Slicer", nullptr, "Table|Tools", "{table?, column?: \"Region\", columns?: 1, at?, width?, height?}", Enabled::OpenWorkbook, true, true},
    {"slicer.toggle", "Toggle Slicer Value", nullptr, "", "{slicer?: id, value: \"East\", multi?: false}", Enabled::OpenWorkbook, true, true},
    {"slicer.selectAll", "Clear Slicer Filter", nullptr, "", "{slicer?: id}", Enabled::OpenWorkbook, true, true},
    {"slicer.clear", "Clear Slicer Filter", nullptr, "", "{slicer?: id}", Enabled::OpenWorkbook, true, true},
    {"slicer.delete", "Delete Slicer", nullptr, "", "{slicer?: id}", Enabled::OpenWorkbook, true, true},
};

}  // namespace

std::vector<CommandSpec> slicer_command_catalog() { return specs_from_rows(kSlicerCatalogRows); }

}  // namespace kg::sheet
