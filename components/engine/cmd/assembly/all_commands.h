// The one place that knows every command module: it joins the modules'
// catalogs, in a fixed order, into the table of commands an Engine runs.
// Programs and tests make their engines with it:
//     Engine engine(all_commands());
// The window (and any other interface) reaches a command only through
// execute_command on such an engine, never through a module's headers.
#pragma once

#include <span>

#include "components/engine/lib/registry.h"

namespace kg::sheet {

// Every command of every module (341), built on first use (thread-safe)
// and never changed; the same table on every call.
std::span<const CommandSpec> all_commands();

}  // namespace kg::sheet
