/*
 * Fills in substitutes for absent entries only, so a value set earlier wins and a repeated run
 * leaves it alone.
 */
#include "platform/text/font_substitutes_seed.h"

#include <mutex>
#include <string>

namespace kg::platform::text {

void seed_font_substitutes(Registry& registry, const std::vector<FontFaceInfo>& installed) {
    for (const FontSubstitutePair& pair : kMetricCompatibleFaces) {
        if (!is_family_installed(installed, std::string(pair.substitute))) continue;
        if (registry.read_value(Hive::LocalMachine, kFontSubstitutesKey, pair.face)) continue;
        (void)registry.write_value(Hive::LocalMachine, kFontSubstitutesKey, pair.face,
                                   RegistryValue::text(std::string(pair.substitute)));
    }
}

Registry& seeded_machine_registry() {
    static std::once_flag once;
    // Concurrent first callers wait here until the seeding has finished, so none gets the registry
    // half filled.
    std::call_once(once, [] { seed_font_substitutes(machine_registry(), system_font_faces()); });
    return machine_registry();
}

}  // namespace kg::platform::text
