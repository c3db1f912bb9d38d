// Two on/off switches from the process environment that choose how annotation
// arrows are laid out and how room is reserved for them:
//   KORVAGRAPH_FEATURE_ARROW_LANES      arrow lanes
//   KORVAGRAPH_FEATURE_ARROW_GEOMETRY   arrow geometry
// Both are off unless the variable says "1" or "true" (any letter case),
// exactly: " true", "yes", "on", "11" are off. Each switch is read at its
// first use in the process and kept; later changes of the variable have no
// effect.
//
// Every thread also has one override byte per switch (0 off, 1 on, 2 not
// set; 2 at thread start). Nothing in the system sets them, but a reader
// honours 0 and 1 before the process-wide value.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace kg::chart {

inline constexpr const char* kArrowLanesVariable = "KORVAGRAPH_FEATURE_ARROW_LANES";
inline constexpr const char* kArrowGeometryVariable = "KORVAGRAPH_FEATURE_ARROW_GEOMETRY";

// A variable's value read as a switch: none (unset) and invalid UTF-8 are off;
// one byte is on when it is "1"; four bytes are on when they equal "true"
// ignoring ASCII case; everything else is off. No trimming.
bool feature_switch_value(std::optional<std::string_view> value);

// Reads the variable now (no caching).
bool read_feature_switch(const char* variable);

// The switches as the calling thread sees them.
bool arrow_lanes_enabled();
bool arrow_geometry_enabled();

// Both switches, read once where a layout starts and handed down, so that no
// layout step looks at the environment.
struct FeatureSwitches {
    bool arrow_lanes = false;
    bool arrow_geometry = false;
    friend bool operator==(const FeatureSwitches&, const FeatureSwitches&) = default;
};

// The switches as the calling thread sees them now.
FeatureSwitches current_feature_switches();

// The calling thread's override bytes: arrow lanes, arrow geometry.
std::uint8_t& engine_tls_slot();
std::uint8_t& engine_tls_flag();

}  // namespace kg::chart
