// The rows a command module writes its catalog in: one constant table per
// module (ids, labels, shortcuts, menu paths, argument help, enabled check,
// flags, and the routine once it is built), turned into the registry's
// CommandSpecs by specs_from_rows.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "components/engine/lib/registry.h"

namespace kg::sheet {

enum class Enabled : std::uint8_t { OpenWorkbook, Always, CanUndo, CanRedo, ClipboardNotEmpty, HasComments };

// One catalog row as written in the module's table. `shortcut` null: none;
// `menu` the path's entries joined with "|" ("" for none); `handler` the
// command's routine, left out (null) while it is not built: running the
// command then answers that it is not implemented yet; `inner_steps` Folded
// for a command whose inner commands are parts of it.
struct CatalogRow {
    const char* id;
    const char* label;
    const char* shortcut;
    const char* menu;
    const char* params;
    Enabled enabled;
    bool logged;
    bool undoable;
    CommandHandler handler = nullptr;
    InnerSteps inner_steps = InnerSteps::Own;
};

std::vector<CommandSpec> specs_from_rows(std::span<const CatalogRow> rows);

}  // namespace kg::sheet
