/*
 * Answers scripts that use the add-in's automation object with two working members, Version and
 * GetOverlayState, and a clear error for other names. GetIDsOfNames gives an unfamiliar name an id
 * and remembers it, so that Invoke can turn the id back into the name for its message. The list of
 * remembered names is shared by both calls and guarded by a mutex.
 */
#include "src-pptx-com-addin/src/server/automation_placeholder.h"

#include <mutex>
#include <vector>

#include "base/unicode_text.h"
#include "platform/com/bstr.h"
#include "platform/com/variant.h"
#include "platform/com/error_info.h"
#include "src-pptx-com-addin/src/overlay/state_snapshot.h"
#include "src-pptx-com-addin/src/server/startup.h"

namespace kg::addin {

namespace {

namespace com = platform::com;
using com::DISPID;
using com::HRESULT;

// Names not built yet get DISPIDs from here on, one per name.
constexpr DISPID kFirstMissing = 0x4000;

// Answers IDispatch by itself: "Version" (DISPID 1), and a DISPID of its own
// for every other name, whose call fails with the text above.
class AutomationPlaceholder final : public com::RefCounted<com::IDispatch> {
public:
    explicit AutomationPlaceholder(com::ComPtr<com::IDispatch> app) : app_(std::move(app)) {}

    HRESULT GetIDsOfNames(const com::GUID&, const char16_t* const* names, std::uint32_t count, com::LCID,
                          DISPID* ids) override {
        if (!names || !names[0] || !ids || count == 0) return com::E_POINTER;
        const std::string name = com::utf16_to_utf8(names[0]);
        // Argument names are marked unknown before the member is looked at, so the returns below
        // can report them with DISP_E_UNKNOWNNAME while ids[0] still holds the member's id.
        for (std::uint32_t i = 1; i < count; ++i) ids[i] = com::DISPID_UNKNOWN;
        if (ascii_iequals(name, "Version")) {
            ids[0] = kVersionId;
            return count > 1 ? com::DISP_E_UNKNOWNNAME : com::S_OK;
        }
        if (ascii_iequals(name, "GetOverlayState")) {
            ids[0] = kOverlayStateId;
            return count > 1 ? com::DISP_E_UNKNOWNNAME : com::S_OK;
        }
        std::lock_guard lock(mutex_);
        std::size_t at = 0;
        while (at < missing_.size() && !ascii_iequals(missing_[at], name)) ++at;
        // Case is ignored, so "Foo" and "foo" share an id. The first new name gets 0x4000, the
        // second 0x4001, and with 256 names kept the last is 0x40FF; after that new names are
        // refused while known ones still resolve.
        if (at == missing_.size()) {
            if (missing_.size() >= kMaxMissing) return com::DISP_E_UNKNOWNNAME;
            missing_.push_back(name);
        }
        ids[0] = kFirstMissing + DISPID(at);
        return count > 1 ? com::DISP_E_UNKNOWNNAME : com::S_OK;
    }
    HRESULT Invoke(DISPID id, const com::GUID&, com::LCID, std::uint16_t flags, com::DISPPARAMS*, com::VARIANT* result,
                   com::EXCEPINFO* excep, std::uint32_t*) override {
        if (id == kVersionId) {
            if (!(flags & com::DISPATCH_PROPERTYGET)) return com::DISP_E_MEMBERNOTFOUND;
            // A caller that wants no value may pass null and still gets S_OK.
            if (result) {
                com::VariantClear(result);
                result->vt = com::VT_BSTR;
                result->bstrVal = com::SysAllocStringUtf8(kAddinVersion);
            }
            return com::S_OK;
        }
        if (id == kOverlayStateId) {
            // The overlay's state as JSON text: {"ok": true, "result": ...}.
            if (!(flags & com::DISPATCH_METHOD)) return com::DISP_E_MEMBERNOTFOUND;
            // The overlay's state is gathered only when there is somewhere to put it.
            if (result) {
                const Json reply{{"ok", true}, {"result", overlay_state_reply(app_.get())}};
                com::VariantClear(result);
                result->vt = com::VT_BSTR;
                result->bstrVal = com::SysAllocStringUtf8(dump_compact(reply));
            }
            return com::S_OK;
        }
        std::string name;
        {
            std::lock_guard lock(mutex_);
            // The lower bound is tested first, since a smaller id would give a negative difference
            // that turns into a huge index.
            if (id < kFirstMissing || std::size_t(id - kFirstMissing) >= missing_.size())
                return com::DISP_E_MEMBERNOTFOUND;
            // Copied under the lock, because another thread's push_back may move the strings; the
            // message is then built with the lock free.
            name = missing_[std::size_t(id - kFirstMissing)];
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

protected:
    bool offers(const com::GUID& iid) const override { return iid == com::IID_IDispatch; }

private:
    // Both fixed ids lie below kFirstMissing, so a remembered name cannot collide with them.
    static constexpr DISPID kVersionId = 1, kOverlayStateId = 2;
    static constexpr std::size_t kMaxMissing = 256;  // names kept; callers are scripts

    com::ComPtr<com::IDispatch> app_;
    std::mutex mutex_;
    // A name's index plus kFirstMissing is its DISPID, which callers may keep. Entries may
    // therefore only be appended, not removed or reordered.
    std::vector<std::string> missing_;
};

}  // namespace

com::ComPtr<com::IDispatch> make_automation_object(com::ComPtr<com::IDispatch> application) {
    // adopt takes over the reference the new object starts with, so none is added.
    return com::ComPtr<com::IDispatch>::adopt(new AutomationPlaceholder(std::move(application)));
}

}  // namespace kg::addin
