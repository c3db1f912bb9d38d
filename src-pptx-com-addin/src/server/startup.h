// Connecting and disconnecting the add-in: the bodies OnConnection,
// OnDisconnection and OnRibbonLoad run in their guards, and the two one-shot
// thread timers that finish the start-up once the host's loop runs again
// (the deferred start-up at 0 ms, the text measurer's warm-up 500 ms later).
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "platform/com/unknown.h"
#include "platform/com/variant.h"
#include "src-pptx-com-addin/host/env.h"

namespace kg::addin {

class AddinCell;

// PowerPoint's OnConnection body: keeps the Application in `cell`, the
// pending start-up and its 0 ms timer. Without an Application: ERROR and
// nothing starts.
void on_connection_body(AddinCell& cell, platform::com::IDispatch* application, platform::com::IDispatch* addin_instance);
// PowerPoint's OnDisconnection body: releases the Application, the pending
// start-up and its timers, removes the running marker, logs "disconnected".
void on_disconnection_body(AddinCell& cell);
// Excel's.
void xl_on_connection_body(AddinCell& cell, platform::com::IDispatch* application);
void xl_on_disconnection_body(AddinCell& cell);
// OnRibbonLoad: keeps the ribbon object (the callback's first argument).
void on_ribbon_load_body(const platform::com::VARIANT* ribbon);

// The timers' guarded bodies.
void deferred_startup();

// The running marker: <home>/pptx-com-addin.running, "pid=<pid> since=<time>".
// Writes it anew; the text of a marker an earlier run left, if any, as one
// log line shows it (line breaks and other control characters, and the
// backslash, escaped: "\n", "\r", "\t", "\\", "\xNN").
std::optional<std::string> write_running_marker();
void remove_running_marker();


// In the test mode only (KORVAGRAPH_EVAL "1"): fails the guarded step named
// by KORVAGRAPH_FAIL_STEP, so that tests and scripts can see what a failure
// at each step of the start-up leaves behind.
void fail_step_when_asked(std::string_view entry);

}  // namespace kg::addin
