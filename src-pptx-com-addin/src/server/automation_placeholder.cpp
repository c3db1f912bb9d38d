#include "src-pptx-com-addin/src/server/automation_placeholder.h"

#include <mutex>
#include <vector>

#include "platform/com/bstr.h"
#include "platform/com/dispatch_object.h"
#include "platform/com/error_info.h"
#include "src-pptx-com-addin/src/server/startup.h"

namespace kg::addin {

namespace {

namespace com = platform::com;
using com::DISPID;
using com::HRESULT;

// Names not built yet get DISPIDs from here on, one per name.
constexpr DISPID kFirstMissing = 0x4000;

class AutomationPlaceholder final : public com::DispatchObject {
public:
    explicit AutomationPlaceholder(com::ComPtr<com::IDispatch> app) : app_(std::move(app)) {}
    std::string_view type_name() const override { return "Korvagraph"; }
    const com::MemberTable& members() const override {
        using O = AutomationPlaceholder;
        static const com::MemberTable t = com::Members<O>()
                                              .get("Version",
                                                   [](O&, const com::Args&, com::VARIANT* r) {
                                                       if (r) {
                                                           r->vt = com::VT_BSTR;
                                                           r->bstrVal = com::SysAllocStringUtf8(kAddinVersion);
                                                       }
                                                       return com::S_OK;
                                                   })
                                              .build();
        return t;
    }

    HRESULT GetIDsOfNames(const com::GUID& iid, const char16_t* const* names, std::uint32_t count, com::LCID lcid,
                          DISPID* ids) override {
        const HRESULT hr = DispatchObject::GetIDsOfNames(iid, names, count, lcid, ids);
        if (hr != com::DISP_E_UNKNOWNNAME || !names || !names[0] || !ids || count == 0) return hr;
        const std::string name = com::utf16_to_utf8(names[0]);
        std::lock_guard lock(mutex_);
        std::size_t at = 0;
        while (at < missing_.size() && missing_[at] != name) ++at;
        if (at == missing_.size()) missing_.push_back(name);
        ids[0] = kFirstMissing + DISPID(at);
        for (std::uint32_t i = 1; i < count; ++i) ids[i] = com::DISPID_UNKNOWN;
        return com::S_OK;
    }

    HRESULT Invoke(DISPID id, const com::GUID& iid, com::LCID lcid, std::uint16_t flags, com::DISPPARAMS* params,
                   com::VARIANT* result, com::EXCEPINFO* excep, std::uint32_t* arg_err) override {
        if (id < kFirstMissing) return DispatchObject::Invoke(id, iid, lcid, flags, params, result, excep, arg_err);
        std::string name;
        {
            std::lock_guard lock(mutex_);
            const std::size_t at = std::size_t(id - kFirstMissing);
            if (at >= missing_.size()) return com::DISP_E_MEMBERNOTFOUND;
            name = missing_[at];
        }
        const std::string text = "not_available: " + name + " is not available in this version of the add-in";
        if (excep) {
            *excep = com::EXCEPINFO{};
            excep->bstrSource = com::SysAllocStringUtf8("Korvagraph");
            excep->bstrDescription = com::SysAllocStringUtf8(text);
            excep->scode = com::E_NOTIMPL;
        }
        // Callers that pass no exception record read the thread's error object.
        return com::raise_error(com::DISP_E_EXCEPTION, "Korvagraph", text);
    }

private:
    com::ComPtr<com::IDispatch> app_;
    std::mutex mutex_;
    std::vector<std::string> missing_;
};

}  // namespace

com::ComPtr<com::IDispatch> make_automation_object(com::ComPtr<com::IDispatch> application) {
    return com::ComPtr<com::IDispatch>::adopt(new AutomationPlaceholder(std::move(application)));
}

}  // namespace kg::addin
