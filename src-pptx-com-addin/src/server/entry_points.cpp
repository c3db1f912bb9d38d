// The library's exports: what the host looks up by name after loading it.
// The version script (exports.map) lets nothing else out.
#include "platform/com/office_addin.h"
#include "src-pptx-com-addin/src/server/addin_objects.h"

extern "C" {

__attribute__((visibility("default"))) kg::platform::com::HRESULT DllGetClassObject(
    const kg::platform::com::GUID* clsid, const kg::platform::com::GUID* iid, void** out) {
    return kg::addin::get_class_object(clsid, iid, out);
}

// The library is never unloaded: its per-thread records and the host's
// references to its objects outlive any count it could keep.
__attribute__((visibility("default"))) kg::platform::com::HRESULT DllCanUnloadNow() {
    return kg::platform::com::S_FALSE;
}

}  // extern "C"
