// The Running Object Table and the active objects of the desktop: programs
// register their running documents (by display name, as a file moniker
// names them) and their application object (by ProgID); other programs
// list and bind them. One table for the process, shared by the program and
// the libraries it loads; thread-safe.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/com/unknown.h"

namespace kg::platform::com {

// Registers a running object under its display name (a workbook's full
// path); the cookie revokes it. The table holds one reference.
std::uint32_t RegisterRunningObject(std::string display_name, IDispatch* object);
void RevokeRunningObject(std::uint32_t cookie);

struct RunningObjectEntry {
    std::string display_name;
    ComPtr<IDispatch> object;
};
// Every running object, in registration order (as EnumRunning gives them).
std::vector<RunningObjectEntry> EnumRunningObjects();

// RegisterActiveObject / RevokeActiveObject / GetActiveObject by ProgID
// ("Excel.Application"): the last registration of a ProgID is the active
// one. GetActiveObject answers MK_E_UNAVAILABLE when none is registered.
std::uint32_t RegisterActiveObject(std::string prog_id, IDispatch* object);
void RevokeActiveObject(std::uint32_t cookie);
HRESULT GetActiveObject(std::string_view prog_id, IDispatch** out);

}  // namespace kg::platform::com
