/*
 * Keeps two independent slots for each thread, one for the error object and one for the restricted
 * one. A setter shares the caller's object into its slot, and a getter moves the reference out, so
 * one error is read once. raise_error fills the first slot with a new object and passes the status
 * through, so a server method can end with it.
 */
#include "platform/com/error_info.h"

namespace kg::platform::com {
namespace {

class ErrorInfo final : public RefCounted<IErrorInfo> {
public:
    ErrorInfo(std::string_view source, std::string_view description)
        : source_(utf8_to_utf16(source)), description_(utf8_to_utf16(description)) {}
    HRESULT GetDescription(BSTR* out) override {
        if (!out) return E_POINTER;
        *out = SysAllocString(description_);
        return S_OK;
    }
    HRESULT GetSource(BSTR* out) override {
        if (!out) return E_POINTER;
        *out = SysAllocString(source_);
        return S_OK;
    }

protected:
    bool offers(const GUID& iid) const override { return iid == IID_IErrorInfo; }

private:
    std::u16string source_, description_;
};

class RestrictedErrorInfo final : public RefCounted<IRestrictedErrorInfo> {
public:
    explicit RestrictedErrorInfo(std::string_view description) : description_(utf8_to_utf16(description)) {}
    HRESULT GetRestrictedDescription(BSTR* out) override {
        if (!out) return E_POINTER;
        *out = SysAllocString(description_);
        return S_OK;
    }

protected:
    // No interface id is offered here; holders get at the object through the typed restricted
    // setter and getter.
    bool offers(const GUID&) const override { return false; }

private:
    std::u16string description_;
};

thread_local ComPtr<IErrorInfo> t_error;
thread_local ComPtr<IRestrictedErrorInfo> t_restricted;

}  // namespace

HRESULT SetErrorInfo(std::uint32_t, IErrorInfo* info) {
    t_error = ComPtr<IErrorInfo>::share(info);
    return S_OK;
}

// detach passes on the slot's own reference and leaves the slot empty, so a second call gives null
// and S_FALSE. S_FALSE is 1 and counts as SUCCEEDED, so callers should compare with S_OK or test
// the pointer.
HRESULT GetErrorInfo(std::uint32_t, IErrorInfo** out) {
    if (!out) return E_POINTER;
    *out = t_error.detach();
    return *out ? S_OK : S_FALSE;
}

HRESULT SetRestrictedErrorInfo(IRestrictedErrorInfo* info) {
    t_restricted = ComPtr<IRestrictedErrorInfo>::share(info);
    return S_OK;
}

HRESULT GetRestrictedErrorInfo(IRestrictedErrorInfo** out) {
    if (!out) return E_POINTER;
    *out = t_restricted.detach();
    return *out ? S_OK : S_FALSE;
}

IRestrictedErrorInfo* create_restricted_error_info(std::string_view description) {
    return new RestrictedErrorInfo(description);
}

IErrorInfo* create_error_info(std::string_view source, std::string_view description) {
    return new ErrorInfo(source, description);
}

HRESULT raise_error(HRESULT hr, std::string_view source, std::string_view description) {
    // adopt, not share: the new object already carries one reference, and a second would never be
    // released.
    t_error = ComPtr<IErrorInfo>::adopt(create_error_info(source, description));
    return hr;
}

}  // namespace kg::platform::com
