// Interfaces of the COM stand-in: GUIDs, IUnknown with reference counting,
// IDispatch (late binding by member name), and ComPtr, a holder of one
// reference. Objects are written as C++ classes deriving from RefCounted.
#pragma once

#include <atomic>
#include <cstdint>
#include <string>
#include <utility>

#include "platform/com/hresult.h"

namespace kg::platform::com {

struct GUID {
    std::uint32_t data1 = 0;
    std::uint16_t data2 = 0, data3 = 0;
    std::uint8_t data4[8] = {};
    friend bool operator==(const GUID&, const GUID&) = default;
};

inline constexpr GUID IID_NULL{};
inline constexpr GUID IID_IUnknown{0x00000000, 0x0000, 0x0000, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};
inline constexpr GUID IID_IDispatch{0x00020400, 0x0000, 0x0000, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};
inline constexpr GUID IID_IErrorInfo{0x1CF2B120, 0x547D, 0x101B, {0x8E, 0x65, 0x08, 0x00, 0x2B, 0x2B, 0xD1, 0x19}};
inline constexpr GUID IID_IMessageFilter{0x00000016, 0x0000, 0x0000, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};
// The base of the Windows Runtime's interfaces; objects that may be handed
// to its callers answer it too.
inline constexpr GUID IID_IInspectable{0xAF86E2E0, 0xB12D, 0x4C6A, {0x9C, 0x5A, 0xD7, 0xAA, 0x65, 0x10, 0x1E, 0x90}};
// An object callable from any thread without marshalling.
inline constexpr GUID IID_IAgileObject{0x94EA2B94, 0xE9CC, 0x49E0, {0xC0, 0xFF, 0xEE, 0x64, 0xCA, 0x8F, 0x5B, 0x90}};
// How an object is handed to another apartment (free_threaded_marshaler.h).
inline constexpr GUID IID_IMarshal{0x00000003, 0x0000, 0x0000, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};

// A new random GUID (version 4).
HRESULT CoCreateGuid(GUID* out);
// "xxxxxxxx-xxxx-xxxx-xxxx-xxxxxxxxxxxx", lower case, no braces.
std::string guid_text(const GUID& g);

class IUnknown {
public:
    virtual HRESULT QueryInterface(const GUID& iid, void** out) = 0;
    virtual std::uint32_t AddRef() = 0;
    virtual std::uint32_t Release() = 0;

protected:
    virtual ~IUnknown() = default;
};

// COM objects of the process made and not yet freed (every RefCounted
// object, whichever library made it): a test's check that a component
// released all it took.
std::int64_t live_com_objects();
namespace detail {
void note_com_object(int delta);
}

using DISPID = std::int32_t;
using LCID = std::uint32_t;
inline constexpr DISPID DISPID_VALUE = 0;
inline constexpr DISPID DISPID_UNKNOWN = -1;
inline constexpr DISPID DISPID_PROPERTYPUT = -3;

inline constexpr std::uint16_t DISPATCH_METHOD = 1;
inline constexpr std::uint16_t DISPATCH_PROPERTYGET = 2;
inline constexpr std::uint16_t DISPATCH_PROPERTYPUT = 4;
inline constexpr std::uint16_t DISPATCH_PROPERTYPUTREF = 8;

struct tagVARIANT;
using VARIANT = tagVARIANT;

// Arguments of Invoke: positional ones in reverse order (last first), named
// ones in front of them with their DISPIDs in rgdispidNamedArgs.
struct DISPPARAMS {
    VARIANT* rgvarg = nullptr;
    DISPID* rgdispidNamedArgs = nullptr;
    std::uint32_t cArgs = 0;
    std::uint32_t cNamedArgs = 0;
};

struct EXCEPINFO {
    std::uint16_t wCode = 0;
    char16_t* bstrSource = nullptr;
    char16_t* bstrDescription = nullptr;
    HRESULT scode = 0;
};

class IDispatch : public IUnknown {
public:
    virtual HRESULT GetIDsOfNames(const GUID& iid, const char16_t* const* names, std::uint32_t count, LCID lcid,
                                  DISPID* ids) = 0;
    virtual HRESULT Invoke(DISPID id, const GUID& iid, LCID lcid, std::uint16_t flags, DISPPARAMS* params,
                           VARIANT* result, EXCEPINFO* excep, std::uint32_t* arg_err) = 0;
};

// Reference counting for an object offering the interface Base (and
// IUnknown). QueryInterface answers IUnknown and every IID that
// `offers` accepts.
template <class Base>
class RefCounted : public Base {
public:
    RefCounted() { detail::note_com_object(1); }
    RefCounted(const RefCounted&) : Base() { detail::note_com_object(1); }
    RefCounted& operator=(const RefCounted&) = delete;
    std::uint32_t AddRef() override { return ++refs_; }
    std::uint32_t Release() override {
        std::uint32_t n = --refs_;
        if (n == 0) delete this;
        return n;
    }
    HRESULT QueryInterface(const GUID& iid, void** out) override {
        if (!out) return E_POINTER;
        if (iid == IID_IUnknown || offers(iid)) {
            *out = static_cast<Base*>(this);
            AddRef();
            return S_OK;
        }
        *out = nullptr;
        return E_NOINTERFACE;
    }

protected:
    ~RefCounted() override { detail::note_com_object(-1); }
    virtual bool offers(const GUID& iid) const = 0;

private:
    std::atomic<std::uint32_t> refs_{1};
};

// One reference to a COM object; releases it when dropped.
template <class T>
class ComPtr {
public:
    ComPtr() = default;
    ComPtr(std::nullptr_t) {}
    // Takes over a reference the caller owns.
    static ComPtr adopt(T* p) {
        ComPtr c;
        c.p_ = p;
        return c;
    }
    // Adds a reference of its own.
    static ComPtr share(T* p) {
        if (p) p->AddRef();
        return adopt(p);
    }
    ComPtr(const ComPtr& o) : p_(o.p_) {
        if (p_) p_->AddRef();
    }
    ComPtr(ComPtr&& o) noexcept : p_(std::exchange(o.p_, nullptr)) {}
    ComPtr& operator=(ComPtr o) noexcept {
        std::swap(p_, o.p_);
        return *this;
    }
    ~ComPtr() {
        if (p_) p_->Release();
    }
    T* get() const { return p_; }
    T* operator->() const { return p_; }
    explicit operator bool() const { return p_ != nullptr; }
    // Hands the reference to the caller.
    T* detach() { return std::exchange(p_, nullptr); }
    // For out-parameters: releases the current object and gives its slot.
    T** put() {
        *this = nullptr;
        return &p_;
    }

private:
    T* p_ = nullptr;
};

}  // namespace kg::platform::com
