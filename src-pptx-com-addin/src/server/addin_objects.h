// The COM server's objects: the class factory and the two add-in objects,
// PptAddin (loaded by PowerPoint) and XlAddin (loaded by Excel). Each add-in
// object answers IDTExtensibility2 (connection; also its IDispatch) and
// IRibbonExtensibility (the ribbon document) on one reference count, and
// its IDispatch answers the ribbon callbacks by name and DISPID.
#pragma once

#include <atomic>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/com/office_addin.h"
#include "platform/com/variant.h"

namespace kg::addin {

using platform::com::GUID;
using platform::com::HRESULT;
using platform::com::IDispatch;

// The two classes' ids (fixed: the registration and the installer use them).
inline constexpr GUID CLSID_PptAddin{0x6B1F3C2A, 0x4D7E, 0x4A51, {0x9C, 0x3E, 0x2F, 0x8A, 0x61, 0x0D, 0x5B, 0x17}};
inline constexpr GUID CLSID_XlAddin{0x6B1F3C2B, 0x4D7E, 0x4A51, {0x9C, 0x3E, 0x2F, 0x8A, 0x61, 0x0D, 0x5B, 0x17}};
inline constexpr std::string_view kPptAddinProgId = "Korvagraph.PptAddin";
inline constexpr std::string_view kXlAddinProgId = "Korvagraph.XlAddin";

enum class AddinClass { powerpoint, excel };

// The body of DllGetClassObject: CLASS_E_CLASSNOTAVAILABLE for a null or
// unknown class id; otherwise a factory made in the "startup" guard, asked
// for `iid`.
HRESULT get_class_object(const GUID* clsid, const GUID* iid, void** out);

// A new add-in object of the class (one reference, the caller's); tests.
platform::com::IDTExtensibility2* make_addin_object(AddinClass cls);

// Process-wide values the PowerPoint object's OnConnection writes.
struct ConnectionTimes {
    std::uint64_t last_connect_ns = UINT64_MAX;  // all bits: not known yet
    std::uint64_t connected_unix_ms = 0;
    std::uint64_t ui_thread_id = 0;
};
ConnectionTimes connection_times();

}  // namespace kg::addin
