// Where each sheet of one version of a workbook is in another (a command
// inserted, deleted, moved, copied or renamed sheets, or an undo put an
// older version back): what a reader keeps by sheet index follows its sheet
// through it.
#pragma once

#include <cstddef>
#include <optional>
#include <vector>

#include "components/model/workbook/workbook.h"

namespace kg::sheet {

// For each sheet of `before`, its index in `after` (none: not there). A
// sheet is known by its stored contents where the change left them alone,
// else by its name (unique in a workbook), else, where the change kept the
// number of sheets (a rename), by its place. Each sheet of `after` is
// claimed once.
std::vector<std::optional<std::size_t>> sheet_places_after(const std::vector<SharedSheet>& before,
                                                           const std::vector<SharedSheet>& after);

}  // namespace kg::sheet
