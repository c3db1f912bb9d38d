// The automation object the add-in puts on its COMAddIn's Object at
// connection (src/automation/), with what it reaches the add-in through:
// the Application, the UI thread recorded by OnConnection, the sign-in
// state and the connection's facts for Ping.
#pragma once

#include "platform/com/unknown.h"

namespace kg::addin {

// A new object (one reference, the caller's) holding its own reference to
// the Application.
platform::com::ComPtr<platform::com::IDispatch> make_addin_automation_object(
    platform::com::ComPtr<platform::com::IDispatch> application);

}  // namespace kg::addin
