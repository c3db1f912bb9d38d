// The thread's COM error object: a server that fails a call leaves an
// IErrorInfo with a description on the calling thread (SetErrorInfo); the
// caller takes it with GetErrorInfo, which also clears it.
#pragma once

#include <string>
#include <string_view>

#include "platform/com/bstr.h"
#include "platform/com/unknown.h"

namespace kg::platform::com {

class IErrorInfo : public IUnknown {
public:
    virtual HRESULT GetDescription(BSTR* out) = 0;
    virtual HRESULT GetSource(BSTR* out) = 0;
};

// The restricted error information a server may leave as well; when its
// description is there, callers prefer it.
class IRestrictedErrorInfo : public IUnknown {
public:
    virtual HRESULT GetRestrictedDescription(BSTR* out) = 0;
};

// Replaces (nullptr clears) and takes (and clears) the thread's restricted
// error information; Get answers S_FALSE when there is none.
HRESULT SetRestrictedErrorInfo(IRestrictedErrorInfo* info);
HRESULT GetRestrictedErrorInfo(IRestrictedErrorInfo** out);
IRestrictedErrorInfo* create_restricted_error_info(std::string_view description);

// Replaces the thread's error object (nullptr clears it); takes a reference.
HRESULT SetErrorInfo(std::uint32_t reserved, IErrorInfo* info);
// Hands over the thread's error object and clears it; S_FALSE when none.
HRESULT GetErrorInfo(std::uint32_t reserved, IErrorInfo** out);

// A new error object (one reference, owned by the caller).
IErrorInfo* create_error_info(std::string_view source, std::string_view description);

// Leaves an error object with this description on the thread and returns hr:
// what a failing server method does before it returns.
HRESULT raise_error(HRESULT hr, std::string_view source, std::string_view description);

}  // namespace kg::platform::com
