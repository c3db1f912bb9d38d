// VARIANT: the typed value of a dispatch argument or result, with the kinds
// the add-in passes and reads. A VARIANT owns what it holds (a BSTR, one
// reference to an object, a SAFEARRAY); VariantClear releases it and
// VariantCopy duplicates it. Conversions follow the platform's rules:
// numbers round half to even into integers and fail with DISP_E_OVERFLOW out
// of range; texts parse as numbers; an object converts through its default
// member.
#pragma once

#include <cstdint>
#include <string>

#include "platform/com/bstr.h"
#include "platform/com/unknown.h"

namespace kg::platform::com {

struct SAFEARRAY;

enum VARENUM : std::uint16_t {
    VT_EMPTY = 0,
    VT_NULL = 1,
    VT_I2 = 2,
    VT_I4 = 3,
    VT_R4 = 4,
    VT_R8 = 5,
    VT_BSTR = 8,
    VT_DISPATCH = 9,
    VT_ERROR = 10,
    VT_BOOL = 11,
    VT_VARIANT = 12,
    VT_UNKNOWN = 13,
    VT_ARRAY = 0x2000,
    VT_BYREF = 0x4000,
};

using VARIANT_BOOL = std::int16_t;
inline constexpr VARIANT_BOOL VARIANT_TRUE = -1;
inline constexpr VARIANT_BOOL VARIANT_FALSE = 0;

struct tagVARIANT {
    std::uint16_t vt = VT_EMPTY;
    union {
        std::int16_t iVal;
        std::int32_t lVal;
        float fltVal;
        double dblVal;
        VARIANT_BOOL boolVal;
        VARIANT_BOOL* pboolVal;  // VT_BOOL | VT_BYREF: the caller's Boolean
        // VT_BYREF with another type: the caller's value of that type.
        std::int16_t* piVal;
        std::int32_t* plVal;
        float* pfltVal;
        double* pdblVal;
        BSTR* pbstrVal;
        IUnknown** ppunkVal;
        IDispatch** ppdispVal;
        HRESULT* pscode;
        tagVARIANT* pvarVal;  // VT_VARIANT | VT_BYREF
        BSTR bstrVal;
        IUnknown* punkVal;
        IDispatch* pdispVal;
        HRESULT scode;
        SAFEARRAY* parray;
        std::int64_t raw_ = 0;
    };
};

void VariantInit(VARIANT* v);
// Releases what the VARIANT owns; a by-reference value owns nothing.
HRESULT VariantClear(VARIANT* v);
// Clears dest, then makes it a deep copy of src.
HRESULT VariantCopy(VARIANT* dest, const VARIANT* src);
// Clears dest, then makes it a deep copy of the value src holds, or of the
// value it points at when it is by reference (a by-reference VARIANT
// pointing at a plain value); E_INVALIDARG for a null pointer or a
// reference to a reference, DISP_E_BADVARTYPE for a type it cannot hold.
HRESULT VariantCopyInd(VARIANT* dest, const VARIANT* src);
// dest (which may be src) becomes src converted to `vt`.
HRESULT VariantChangeType(VARIANT* dest, const VARIANT* src, std::uint16_t flags, std::uint16_t vt);

// The property-system conversions.
HRESULT VariantToDouble(const VARIANT& v, double* out);
HRESULT VariantToBoolean(const VARIANT& v, bool* out);
// The text form of a value (numbers and Booleans as their default texts).
HRESULT VariantToText(const VARIANT& v, std::string* out);

// Builders of VARIANTs the caller owns.
VARIANT make_i4(std::int32_t v);
VARIANT make_i2(std::int16_t v);
VARIANT make_r4(float v);
VARIANT make_r8(double v);
VARIANT make_bool(bool v);
VARIANT make_bstr(std::string_view utf8);
VARIANT make_error(HRESULT scode);
VARIANT make_null();
// Adds a reference of the VARIANT's own.
VARIANT make_dispatch(IDispatch* d);
VARIANT make_unknown(IUnknown* u);
// The "argument omitted" value of an optional parameter.
inline VARIANT make_missing() { return make_error(DISP_E_PARAMNOTFOUND); }
inline bool is_missing(const VARIANT& v) { return v.vt == VT_ERROR && v.scode == DISP_E_PARAMNOTFOUND; }

// A Boolean passed by reference, pointing at the caller's `target` (an
// event's Cancel: the sink's answer lands there).
VARIANT make_bool_ref(VARIANT_BOOL* target);
// The caller's Boolean behind a by-reference Boolean; null for any other
// kind of value (or a null pointer).
VARIANT_BOOL* bool_ref(const VARIANT* v);

// Positional argument `index` of an Invoke in declaration order (0 the
// first; the wire holds them last first, behind the named ones); null when
// the call passed fewer.
const VARIANT* positional_argument(const DISPPARAMS* params, std::uint32_t index);

// A VARIANT owned by the C++ scope it lives in.
class Variant {
public:
    Variant() = default;
    Variant(VARIANT v) : v_(v) {}
    Variant(const Variant& o) { VariantCopy(&v_, &o.v_); }
    Variant(Variant&& o) noexcept : v_(o.v_) { o.v_ = VARIANT{}; }
    Variant& operator=(Variant o) noexcept {
        std::swap(v_, o.v_);
        return *this;
    }
    ~Variant() { VariantClear(&v_); }
    VARIANT* get() { return &v_; }
    const VARIANT* get() const { return &v_; }
    const VARIANT& operator*() const { return v_; }
    const VARIANT* operator->() const { return &v_; }
    VARIANT release() { return std::exchange(v_, VARIANT{}); }

private:
    VARIANT v_{};
};

}  // namespace kg::platform::com
