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

// The two classes' ids: those of base/addin_classes.h, which the
// registration and the setup program write (a test keeps them equal).
inline constexpr GUID CLSID_PptAddin{0x6B1D3E2A, 0x5C47, 0x4F8E, {0x9A, 0x21, 0x3D, 0x7C, 0x0B, 0x9E, 0x4F, 0x15}};
inline constexpr GUID CLSID_XlAddin{0x1858BD14, 0xB482, 0x41B7, {0xB3, 0xB3, 0x0A, 0x9D, 0xF7, 0x8D, 0x1A, 0x5F}};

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
