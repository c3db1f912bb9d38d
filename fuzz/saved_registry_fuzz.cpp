// The registry stand-in's file (registry.json in the user's data folder),
// read by the installer at start: a text that loads saves, and the saved
// text loads back, dropping nothing (its names are unique in any letter
// case), to a registry that saves the same text; a text that does not load
// is refused with its code and message.
#include <string_view>

#include "fuzz/fuzz_target.h"
#include "platform/registry/registry.h"

KG_FUZZ_TARGET(saved_registry) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    kg::platform::MemoryRegistry registry;
    if (auto loaded = registry.load_text(text); !loaded) {
        KG_FUZZ_EXPECT(loaded.error().code == "invalid_registry" && !loaded.error().message.empty());
        return 0;
    }
    auto saved = registry.save_text();
    KG_FUZZ_EXPECT(saved.ok());
    kg::platform::MemoryRegistry again;
    auto reloaded = again.load_text(*saved);
    KG_FUZZ_EXPECT(reloaded.ok() && reloaded->empty());
    auto resaved = again.save_text();
    KG_FUZZ_EXPECT(resaved.ok() && *resaved == *saved);
    return 0;
}
