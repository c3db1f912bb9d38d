// What an installed version notes about its starts, and the update check at
// connection: the start attempt (StartAttempts, unless the version is the
// last good one) and, right after it, the updater started detached when a
// check is due and not turned off; once the ribbon loads, the version is the
// last good one. A library outside an installation (<root>/versions/<version>/)
// touches none of them. The registry, clock and processes are the checker's.
#pragma once

#include "src-pptx-com-addin/src/update/update_check.h"

namespace kg::addin {

// At connection. WARN "could not note the start of <version>: <error>" for
// a failed registry write; the check runs either way.
void note_start_and_check_updates(update::UpdateChecker& checker);
// The ribbon loaded: LastGoodVersion = the version and StartAttempts = 0,
// unless it already was the last good one. WARN "could not note <version>
// as good: <error>" for a failed write.
void note_version_good(update::UpdateChecker& checker);

}  // namespace kg::addin
