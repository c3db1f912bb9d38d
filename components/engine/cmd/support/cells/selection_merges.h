// A selection widened over merged cells: a range never cuts a merged area.
#pragma once

#include "components/engine/lib/engine.h"

namespace kg::sheet {

// Each range of the selection grows, pass after pass, until no merged area of
// the sheet that it touches sticks out of it.
void expand_selection_to_merges(Selection& selection, const Sheet& sheet);

}  // namespace kg::sheet
