/*
 * Joins the catalogs of the command modules into one table and hands out a view of it. On the
 * first call to all_commands, the catalog functions run one after another in the order of
 * kModuleCatalogs, and their specs are appended to a single vector. Later calls do no building and
 * return a view of that same vector. The position of a module in the array therefore decides where
 * its commands stand in the registry, and a module takes part only if its function is in the
 * array.
 */
#include "components/engine/cmd/assembly/all_commands.h"

#include <vector>

#include "components/engine/cmd/analysis/analysis_catalog.h"
#include "components/engine/cmd/data/data_catalog.h"
#include "components/engine/cmd/draw/draw_catalog.h"
#include "components/engine/cmd/edit/edit_catalog.h"
#include "components/engine/cmd/extra/extra_catalog.h"
#include "components/engine/cmd/file/file_catalog.h"
#include "components/engine/cmd/forecast/forecast_catalog.h"
#include "components/engine/cmd/format/format_catalog.h"
#include "components/engine/cmd/formulas/formulas_catalog.h"
#include "components/engine/cmd/insert/insert_catalog.h"
#include "components/engine/cmd/overview/overview_catalog.h"
#include "components/engine/cmd/pivot/pivot_catalog.h"
#include "components/engine/cmd/print/print_catalog.h"
#include "components/engine/cmd/review/review_catalog.h"
#include "components/engine/cmd/sheet/sheet_catalog.h"
#include "components/engine/cmd/slicer/slicer_catalog.h"
#include "components/engine/cmd/solver/solver_catalog.h"
#include "components/engine/cmd/spelling/spelling_catalog.h"
#include "components/engine/cmd/view/view_catalog.h"
#include "components/engine/cmd/whatif/whatif_catalog.h"

namespace kg::sheet {

namespace {

using Catalog = std::vector<CommandSpec> (*)();

// The registry order: menus list commands in this order.
constexpr Catalog kModuleCatalogs[] = {
    file_command_catalog,     edit_command_catalog,     format_command_catalog,   sheet_command_catalog,
    insert_command_catalog,   data_command_catalog,     formulas_command_catalog, review_command_catalog,
    view_command_catalog,     overview_command_catalog, extra_command_catalog,    draw_command_catalog,
    spelling_command_catalog, solver_command_catalog,   pivot_command_catalog,    slicer_command_catalog,
    whatif_command_catalog,   forecast_command_catalog, analysis_command_catalog, print_command_catalog,
};

}  // namespace

// The span points into the static vector, so it stays valid after the call and callers must not
// expect a copy of their own.
std::span<const CommandSpec> all_commands() {
    // A function-local static is initialised exactly once, even when several
    // threads arrive at the same time.
    static const std::vector<CommandSpec> table = [] {
        std::vector<CommandSpec> all;
        for (Catalog catalog : kModuleCatalogs) {
            // The list a catalog returns is a temporary that lives until the inner loop ends, so
            // its specs can be moved out instead of copied.
            for (CommandSpec& spec : catalog()) all.push_back(std::move(spec));
        }
        return all;
    }();
    return table;
}

}  // namespace kg::sheet
