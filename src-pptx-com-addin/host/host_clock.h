// The clock the add-in host reads for log time stamps, timed steps and the
// object-model call statistics. It is the machine's clock unless a test puts
// its own in place.
#pragma once

#include "platform/clock/clock.h"

namespace kg::addin {

platform::Clock& host_clock();

// Replaces the host clock; nullptr restores the machine's. The clock must
// outlive every call made while it is in place.
void set_host_clock(platform::Clock* clock);

}  // namespace kg::addin
