// The recorded measurements carried inside the engine: the oracle of the
// built-in reference fixture.
#pragma once

#include "base/json.h"
#include "src-pptx-com-addin/engine/text/oracle_measurements.h"

namespace kg::chart::text {

// The fixture's `oracle` member (null when absent), owned by the caller.
Json default_fixture_oracle();

// A new record from the built-in fixture: its measurement list, lookup and
// final layout. Meant to be made once per thread and borrowed by every build
// of that thread, not made per chart.
OracleMeasurements load_oracle_measurements();

}  // namespace kg::chart::text
