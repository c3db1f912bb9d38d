// The library's exports: what the host looks up by name after loading it.
// The version script (exports.map) lets nothing else out.
#include "platform/com/office_addin.h"
#include "platform/registry/registry.h"
#include "src-pptx-com-addin/src/server/addin_objects.h"
#include "src-pptx-com-addin/src/server/module_path.h"
#include "src-pptx-com-addin/src/server/registration.h"

namespace {

// The loader's process attach: the library keeps an address of its own as
// its module handle. Nothing runs at detach: the library is never unloaded.
__attribute__((constructor)) void kg_ppt_addin_attach() {
    static const char anchor = 0;
    kg::addin::DllMain(&anchor, kg::addin::DLL_PROCESS_ATTACH, nullptr);
}

}  // namespace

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

// The per-user registration of both add-in classes for this library's file;
// any failure is E_FAIL, unlogged.
__attribute__((visibility("default"))) kg::platform::com::HRESULT DllRegisterServer() {
    const bool ok = bool(kg::addin::register_com_server(kg::platform::machine_registry(), "", kg::addin::addin_module_path()));
    return ok ? kg::platform::com::S_OK : kg::platform::com::E_FAIL;
}

__attribute__((visibility("default"))) kg::platform::com::HRESULT DllUnregisterServer() {
    const bool ok = bool(kg::addin::unregister_com_server(kg::platform::machine_registry(), ""));
    return ok ? kg::platform::com::S_OK : kg::platform::com::E_FAIL;
}

}  // extern "C"
