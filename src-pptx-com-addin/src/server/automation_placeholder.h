// The object the add-in puts on its COMAddIn's Object property, through
// which scripts and tools reach the add-in. Its members come with the
// automation layer; until then it answers "Version", "GetOverlayState"
// (the overlay-state snapshot as JSON text) and, for every other
// name, a call that fails with DISP_E_EXCEPTION and the text
// "not_available: <name> is not available in this version of the add-in".
#pragma once

#include "platform/com/unknown.h"

namespace kg::addin {

// A new object (one reference, the caller's) holding its own reference to
// the Application.
platform::com::ComPtr<platform::com::IDispatch> make_automation_object(
    platform::com::ComPtr<platform::com::IDispatch> application);

}  // namespace kg::addin
