/*
 * Answers whether each of two switches is on, looking first at the calling thread's override byte
 * and then at a process-wide value cached from the environment. Writing through engine_tls_slot or
 * engine_tls_flag changes the answer for the calling thread alone, and setting the byte back to 2
 * restores the process value.
 */
#include "src-pptx-com-addin/engine/util/feature_switches.h"

#include <cstdlib>

#include "base/unicode_text.h"

namespace kg::chart {

namespace {

constexpr std::uint8_t kNotSet = 2;

// Per-thread engine state: the override bytes of the two switches.
struct EngineThreadState {
    std::uint8_t arrow_lanes = kNotSet;
    std::uint8_t arrow_geometry = kNotSet;
};

EngineThreadState& thread_state() {
    thread_local EngineThreadState state;
    return state;
}

bool resolve(std::uint8_t override_byte, bool (*process_value)()) {
    // The not-set test must precede the mask, since 2 has a clear low bit and would read as off.
    // Other values go by that bit: 3 is on, 4 is off. An override returns without reading the
    // variable.
    if (override_byte != kNotSet) return (override_byte & 1) != 0;
    return process_value();
}

// Function-local statics: filled once at first use; concurrent first users
// wait for the one that reads the variable.
bool process_arrow_lanes() {
    static const bool value = read_feature_switch(kArrowLanesVariable);
    return value;
}

bool process_arrow_geometry() {
    static const bool value = read_feature_switch(kArrowGeometryVariable);
    return value;
}

}  // namespace

bool feature_switch_value(std::optional<std::string_view> value) {
    if (!value || !is_valid_utf8(*value)) return false;
    if (value->size() == 1) return *value == "1";
    if (value->size() == 4) return ascii_iequals(*value, "true");
    return false;
}

bool read_feature_switch(const char* variable) {
    const char* raw = std::getenv(variable);
    return feature_switch_value(raw ? std::optional<std::string_view>(raw) : std::nullopt);
}

std::uint8_t& engine_tls_slot() { return thread_state().arrow_lanes; }

std::uint8_t& engine_tls_flag() { return thread_state().arrow_geometry; }

bool arrow_lanes_enabled() { return resolve(engine_tls_slot(), &process_arrow_lanes); }

bool arrow_geometry_enabled() { return resolve(engine_tls_flag(), &process_arrow_geometry); }

FeatureSwitches current_feature_switches() { return {arrow_lanes_enabled(), arrow_geometry_enabled()}; }

}  // namespace kg::chart
