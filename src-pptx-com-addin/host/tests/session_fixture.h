// Tests start from a fresh per-thread session: no table an earlier test left
// on this thread (refused batch phases, the shape cache, drawn text formats,
// step timings, call statistics, the text measurer) leaks in. The add-in's
// test fixtures (LogHome and those built on it) call it in SetUp.
#pragma once

#include "src-pptx-com-addin/host/thread_session.h"

namespace kg::addin::testing {

inline void reset_thread_session() { ThreadSession::current()->reset(); }

}  // namespace kg::addin::testing
