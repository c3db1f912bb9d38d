/*
 * Records a version's start and its later success in the registry, taking the version from the
 * library's path; a failed write is only logged.
 */
#include "src-pptx-com-addin/src/server/start_notes.h"

#include "src-pptx-com-addin/host/log.h"

namespace kg::addin {

void note_start_and_check_updates(update::UpdateChecker& checker) {
    const update::UpdateServices& s = checker.services();
    const auto version = update::version_from_dll_path(s.dll_path);
    if (!version) return;
    if (auto noted = update::note_start_attempt(*s.user, *version); !noted.ok())
        write_log("WARN", "could not note the start of " + *version + ": " + noted.error().message);
    // Comes after the note, so the updater starts only once this attempt is on record or its
    // failure logged.
    checker.run_startup_check();
}

void note_version_good(update::UpdateChecker& checker) {
    const update::UpdateServices& s = checker.services();
    const auto version = update::version_from_dll_path(s.dll_path);
    if (!version) return;
    if (auto marked = update::mark_version_good(*s.user, *version); !marked.ok())
        write_log("WARN", "could not note " + *version + " as good: " + marked.error().message);
}

}  // namespace kg::addin
