// The data-sheet program's settings files (ui.json, prefs.json): a text
// that reads as a record is written again and must read back as the same
// record.
#include <string>

#include "apps/korvagraph-data/prefs/prefs_files.h"
#include "fuzz/fuzz_target.h"

KG_FUZZ_TARGET(settings_files) {
    using namespace kg::data;
    const std::string text(reinterpret_cast<const char*>(data), size);
    if (auto state = ui_state_from_json_text(text); state.ok()) {
        // What is written is what the next start reads.
        KG_FUZZ_EXPECT(state->recent.size() <= kg::sheet::ui::kMaxRecentFiles);
        KG_FUZZ_EXPECT(ui_state_serialize(*state).size() <= kPrefsMaxBytes || text.size() > kPrefsMaxBytes / 2);
        auto back = ui_state_from_json_text(ui_state_serialize(*state));
        KG_FUZZ_EXPECT(back.ok() && *back == *state);
    }
    if (auto prefs = prefs_from_json_text(text); prefs.ok()) {
        auto back = prefs_from_json_text(prefs_serialize(*prefs));
        KG_FUZZ_EXPECT(back.ok() && prefs_serialize(*back) == prefs_serialize(*prefs));
    }
    return 0;
}
