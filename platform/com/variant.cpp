/*
 * Clears, copies and converts VARIANT values, and builds new ones. VariantChangeType is the centre
 * of the conversions: numeric and Boolean targets read the source through as_double and are then
 * rounded or range-checked, text targets are formatted from the source type directly, and an
 * object is first replaced by the value of its default member. The VariantTo functions are thin
 * callers of it. Results are built in a local VARIANT and the destination is cleared only once
 * nothing can fail any more, so an error leaves it unchanged and source and destination may be the
 * same.
 */
#include "platform/com/variant.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>

#include "platform/com/safearray.h"

namespace kg::platform::com {

// Overwrites without releasing, so it suits storage that holds nothing yet; a VARIANT that owns a
// value goes through VariantClear.
void VariantInit(VARIANT* v) {
    if (v) *v = VARIANT{};
}

HRESULT VariantClear(VARIANT* v) {
    if (!v) return E_POINTER;
    // Tested before VT_ARRAY, because an array by reference carries both flags and must not be
    // destroyed here.
    if (v->vt & VT_BYREF) {
        // The value belongs to the caller.
    } else if (v->vt & VT_ARRAY) {
        if (v->parray) SafeArrayDestroy(v->parray);
    } else {
        switch (v->vt) {
            case VT_BSTR: SysFreeString(v->bstrVal); break;
            case VT_DISPATCH:
                if (v->pdispVal) v->pdispVal->Release();
                break;
            case VT_UNKNOWN:
                if (v->punkVal) v->punkVal->Release();
                break;
            default: break;
        }
    }
    *v = VARIANT{};
    // The reset above leaves VT_EMPTY, so a second clear finds nothing to release.
    return S_OK;
}

HRESULT VariantCopy(VARIANT* dest, const VARIANT* src) {
    if (!dest || !src) return E_POINTER;
    if (dest == src) return S_OK;
    if (src->vt & VT_BYREF) return DISP_E_BADVARTYPE;
    // The plain copy is enough for numbers; the branches below replace or count what would
    // otherwise have two owners.
    VARIANT copy = *src;
    if (src->vt & VT_ARRAY) {
        copy.parray = nullptr;
        if (src->parray) {
            HRESULT hr = SafeArrayCopy(src->parray, &copy.parray);
            if (FAILED(hr)) return hr;
        }
    } else if (src->vt == VT_BSTR) {
        copy.bstrVal = src->bstrVal ? SysAllocString(bstr_view(src->bstrVal)) : nullptr;
    } else if (src->vt == VT_DISPATCH || src->vt == VT_UNKNOWN) {
        if (src->punkVal) src->punkVal->AddRef();
    } else if (src->vt > VT_UNKNOWN && src->vt != VT_ARRAY) {
        return DISP_E_BADVARTYPE;
    }
    // Cleared only after the duplicate exists: dest may hold the last reference to something src
    // depends on.
    VariantClear(dest);
    *dest = copy;
    return S_OK;
}

namespace {

// Round half to even, then range-check into [lo, hi].
HRESULT to_integer(double x, double lo, double hi, std::int64_t* out) {
    // NaN compares false with both bounds and would slip through the range check below.
    if (std::isnan(x)) return DISP_E_OVERFLOW;
    double r = std::nearbyint(x);
    // Settles exact ties whatever the current rounding mode: 2.5 gives 2 * round(1.25) = 2, and
    // 3.5 gives 2 * round(1.75) = 4.
    if (std::fabs(x - std::trunc(x)) == 0.5) r = 2.0 * std::round(x / 2.0);
    // The check follows the rounding: for a 16-bit target 32767.4 becomes 32767 and fits, while
    // 32767.5 becomes 32768 and overflows.
    if (r < lo || r > hi) return DISP_E_OVERFLOW;
    *out = static_cast<std::int64_t>(r);
    return S_OK;
}

// Accepts one number with optional spaces or tabs around it; out is written only on success.
HRESULT parse_number(std::u16string_view text, double* out) {
    std::string s = utf16_to_utf8(text);
    std::size_t b = s.find_first_not_of(" \t");
    std::size_t e = s.find_last_not_of(" \t");
    // Blank text must leave here, since both positions are npos and the view below would be
    // meaningless.
    if (b == std::string::npos) return DISP_E_TYPEMISMATCH;
    std::string_view t(s.data() + b, e - b + 1);
    // from_chars takes a leading minus but no plus.
    if (!t.empty() && t[0] == '+') t.remove_prefix(1);
    double v = 0;
    auto [p, ec] = std::from_chars(t.data(), t.data() + t.size(), v);
    if (ec == std::errc::result_out_of_range) return DISP_E_OVERFLOW;
    // The whole text has to be used up: "12" parses, "12abc" is a type mismatch.
    if (ec != std::errc() || p != t.data() + t.size()) return DISP_E_TYPEMISMATCH;
    *out = v;
    return S_OK;
}

std::string number_text(double v, int digits) {
    // Also catches negative zero, which would print as "-0".
    if (v == 0) return "0";
    char buf[64];
    // %G drops trailing zeros and turns to an exponent once the number needs more than `digits`
    // digits before the point: with 15 digits, 0.1 gives "0.1" and 1e15 gives "1E+15".
    std::snprintf(buf, sizeof buf, "%.*G", digits, v);
    return buf;
}

// The value of an object's default member, for conversions of objects.
HRESULT default_value(IUnknown* unk, VARIANT* out) {
    if (!unk) return DISP_E_TYPEMISMATCH;
    IDispatch* d = nullptr;
    // A successful query hands over a reference, which is released right after the Invoke.
    if (FAILED(unk->QueryInterface(IID_IDispatch, reinterpret_cast<void**>(&d))) || !d) return DISP_E_TYPEMISMATCH;
    DISPPARAMS none;
    VARIANT r{};
    HRESULT hr = d->Invoke(DISPID_VALUE, IID_NULL, 0, DISPATCH_PROPERTYGET, &none, &r, nullptr, nullptr);
    d->Release();
    if (FAILED(hr)) return DISP_E_TYPEMISMATCH;
    // An object as the default value is refused, so a conversion never follows a chain of default
    // members.
    if (r.vt == VT_DISPATCH || r.vt == VT_UNKNOWN) {
        VariantClear(&r);
        return DISP_E_TYPEMISMATCH;
    }
    *out = r;
    return S_OK;
}

HRESULT as_double(const VARIANT& v, double* out) {
    switch (v.vt) {
        case VT_EMPTY: *out = 0; return S_OK;
        case VT_I2: *out = v.iVal; return S_OK;
        case VT_I4: *out = v.lVal; return S_OK;
        case VT_R4: *out = v.fltVal; return S_OK;
        case VT_R8: *out = v.dblVal; return S_OK;
        // True counts as -1, the value of VARIANT_TRUE, and so does the text "True" below.
        case VT_BOOL: *out = v.boolVal ? -1 : 0; return S_OK;
        case VT_BSTR: {
            std::u16string_view t = bstr_view(v.bstrVal);
            if (equal_ignoring_ascii_case(t, u"True")) return *out = -1, S_OK;
            if (equal_ignoring_ascii_case(t, u"False")) return *out = 0, S_OK;
            return parse_number(t, out);
        }
        default: return DISP_E_TYPEMISMATCH;
    }
}

}  // namespace

HRESULT VariantCopyInd(VARIANT* dest, const VARIANT* src) {
    if (!dest || !src) return E_POINTER;
    if (!(src->vt & VT_BYREF)) return VariantCopy(dest, src);
    const std::uint16_t type = src->vt & ~VT_BYREF;
    // raw_ shares its storage with the pointer members, so this one test covers each pointer type
    // read below.
    if (!src->raw_) return E_INVALIDARG;
    // Only borrows what src points at, so no path here may clear it.
    VARIANT value{};
    value.vt = type;
    switch (type) {
        case VT_VARIANT:
            // The VARIANT pointed at is copied as it is: a reference again is refused.
            if (src->pvarVal->vt & VT_BYREF) return E_INVALIDARG;
            return VariantCopy(dest, src->pvarVal);
        case VT_I2: value.iVal = *src->piVal; break;
        case VT_I4: value.lVal = *src->plVal; break;
        case VT_R4: value.fltVal = *src->pfltVal; break;
        case VT_R8: value.dblVal = *src->pdblVal; break;
        case VT_BOOL: value.boolVal = *src->pboolVal; break;
        case VT_ERROR: value.scode = *src->pscode; break;
        case VT_BSTR: value.bstrVal = *src->pbstrVal; break;
        case VT_DISPATCH: value.pdispVal = *src->ppdispVal; break;
        case VT_UNKNOWN: value.punkVal = *src->ppunkVal; break;
        default: return DISP_E_BADVARTYPE;
    }
    // The caller's value stays the caller's: the copy owns its own.
    return VariantCopy(dest, &value);
}

HRESULT VariantChangeType(VARIANT* dest, const VARIANT* src, std::uint16_t, std::uint16_t vt) {
    if (!dest || !src) return E_POINTER;
    // Comes before the refusals below, so an array or a Null can still be "converted" to its own
    // type; a by-reference source fails inside VariantCopy.
    if (src->vt == vt) {
        VARIANT copy{};
        HRESULT hr = VariantCopy(&copy, src);
        if (FAILED(hr)) return hr;
        VariantClear(dest);
        *dest = copy;
        return S_OK;
    }
    if (src->vt == VT_DISPATCH || src->vt == VT_UNKNOWN) {
        if (vt == VT_UNKNOWN || vt == VT_DISPATCH) {
            if (!src->punkVal) return DISP_E_TYPEMISMATCH;
            void* p = nullptr;
            HRESULT hr = src->punkVal->QueryInterface(vt == VT_DISPATCH ? IID_IDispatch : IID_IUnknown, &p);
            if (FAILED(hr)) return DISP_E_TYPEMISMATCH;
            // The query above already gave p a reference of its own, so this clear may release the
            // source object when dest is src. That reference then passes to dest.
            VariantClear(dest);
            dest->vt = vt;
            dest->punkVal = static_cast<IUnknown*>(p);
            return S_OK;
        }
        VARIANT value{};
        HRESULT hr = default_value(src->punkVal, &value);
        if (FAILED(hr)) return hr;
        // Converts in place and recurses one level at most, because default_value does not return
        // an object.
        hr = VariantChangeType(&value, &value, 0, vt);
        if (FAILED(hr)) {
            // A failed conversion leaves the default member's value in place, still to be
            // released.
            VariantClear(&value);
            return hr;
        }
        VariantClear(dest);
        *dest = value;
        return S_OK;
    }
    if (src->vt & (VT_ARRAY | VT_BYREF)) return DISP_E_TYPEMISMATCH;
    if (src->vt == VT_NULL || src->vt == VT_ERROR) return DISP_E_TYPEMISMATCH;
    VARIANT out{};
    out.vt = vt;
    double d = 0;
    switch (vt) {
        case VT_EMPTY: break;
        case VT_I2:
        case VT_I4: {
            HRESULT hr = as_double(*src, &d);
            if (FAILED(hr)) return hr;
            std::int64_t i = 0;
            // Both ranges are exactly representable as doubles, so the comparison loses nothing at
            // the edges.
            hr = vt == VT_I2 ? to_integer(d, -32768, 32767, &i) : to_integer(d, -2147483648.0, 2147483647.0, &i);
            if (FAILED(hr)) return hr;
            if (vt == VT_I2) out.iVal = static_cast<std::int16_t>(i);
            else out.lVal = static_cast<std::int32_t>(i);
            break;
        }
        case VT_R4: {
            HRESULT hr = as_double(*src, &d);
            if (FAILED(hr)) return hr;
            // Infinities and NaN pass through as floats; only a finite value too large for a float
            // is an overflow.
            if (std::isfinite(d) && std::fabs(d) > std::numeric_limits<float>::max()) return DISP_E_OVERFLOW;
            out.fltVal = static_cast<float>(d);
            break;
        }
        case VT_R8: {
            HRESULT hr = as_double(*src, &d);
            if (FAILED(hr)) return hr;
            out.dblVal = d;
            break;
        }
        case VT_BOOL: {
            HRESULT hr = as_double(*src, &d);
            if (FAILED(hr)) return hr;
            // Any nonzero number is true, so the text "2" gives true and "0" gives false.
            out.boolVal = d != 0 ? VARIANT_TRUE : VARIANT_FALSE;
            break;
        }
        case VT_BSTR: {
            std::string text;
            switch (src->vt) {
                case VT_EMPTY: break;
                case VT_I2: text = std::to_string(src->iVal); break;
                case VT_I4: text = std::to_string(src->lVal); break;
                // Seven significant digits hide the noise of widening a float: 0.1f prints as
                // "0.1".
                case VT_R4: text = number_text(src->fltVal, 7); break;
                case VT_R8: text = number_text(src->dblVal, 15); break;
                // Fixed English words, which as_double reads back.
                case VT_BOOL: text = src->boolVal ? "True" : "False"; break;
                default: return DISP_E_TYPEMISMATCH;
            }
            out.bstrVal = SysAllocStringUtf8(text);
            break;
        }
        default: return DISP_E_TYPEMISMATCH;
    }
    // The last read of src is done, so clearing is harmless even when dest is src.
    VariantClear(dest);
    *dest = out;
    return S_OK;
}

// The temporary holds a plain double and needs no clearing; VariantToText has to free its string.
HRESULT VariantToDouble(const VARIANT& v, double* out) {
    VARIANT r{};
    HRESULT hr = VariantChangeType(&r, &v, 0, VT_R8);
    if (FAILED(hr)) return hr;
    *out = r.dblVal;
    return S_OK;
}

HRESULT VariantToBoolean(const VARIANT& v, bool* out) {
    VARIANT r{};
    HRESULT hr = VariantChangeType(&r, &v, 0, VT_BOOL);
    if (FAILED(hr)) return hr;
    *out = r.boolVal != 0;
    return S_OK;
}

HRESULT VariantToText(const VARIANT& v, std::string* out) {
    VARIANT r{};
    HRESULT hr = VariantChangeType(&r, &v, 0, VT_BSTR);
    if (FAILED(hr)) return hr;
    *out = utf16_to_utf8(bstr_view(r.bstrVal));
    VariantClear(&r);
    return S_OK;
}

VARIANT make_i4(std::int32_t v) { VARIANT r{}; r.vt = VT_I4; r.lVal = v; return r; }
VARIANT make_i2(std::int16_t v) { VARIANT r{}; r.vt = VT_I2; r.iVal = v; return r; }
VARIANT make_r4(float v) { VARIANT r{}; r.vt = VT_R4; r.fltVal = v; return r; }
VARIANT make_r8(double v) { VARIANT r{}; r.vt = VT_R8; r.dblVal = v; return r; }
VARIANT make_bool(bool v) { VARIANT r{}; r.vt = VT_BOOL; r.boolVal = v ? VARIANT_TRUE : VARIANT_FALSE; return r; }
VARIANT make_bstr(std::string_view utf8) { VARIANT r{}; r.vt = VT_BSTR; r.bstrVal = SysAllocStringUtf8(utf8); return r; }
VARIANT make_error(HRESULT scode) { VARIANT r{}; r.vt = VT_ERROR; r.scode = scode; return r; }
VARIANT make_null() { VARIANT r{}; r.vt = VT_NULL; return r; }
// Holds only the pointer: target must outlive the VARIANT, and clearing the VARIANT does not touch
// it.
VARIANT make_bool_ref(VARIANT_BOOL* target) {
    VARIANT r{};
    r.vt = VT_BOOL | VT_BYREF;
    r.pboolVal = target;
    return r;
}
VARIANT_BOOL* bool_ref(const VARIANT* v) {
    return v && v->vt == (VT_BOOL | VT_BYREF) ? v->pboolVal : nullptr;
}
const VARIANT* positional_argument(const DISPPARAMS* params, std::uint32_t index) {
    // More named arguments than arguments in total would wrap the unsigned subtraction below.
    if (!params || !params->rgvarg || params->cNamedArgs > params->cArgs) return nullptr;
    const std::uint32_t positional = params->cArgs - params->cNamedArgs;
    if (index >= positional) return nullptr;
    // With three arguments, one of them named, index 0 is rgvarg[2], index 1 is rgvarg[1], and
    // index 2 was refused above.
    return &params->rgvarg[params->cArgs - 1 - index];
}
VARIANT make_dispatch(IDispatch* d) {
    VARIANT r{};
    r.vt = VT_DISPATCH;
    r.pdispVal = d;
    // Balances the Release in VariantClear; the caller keeps its own reference. A null pointer
    // still yields a VT_DISPATCH value.
    if (d) d->AddRef();
    return r;
}
VARIANT make_unknown(IUnknown* u) {
    VARIANT r{};
    r.vt = VT_UNKNOWN;
    r.punkVal = u;
    if (u) u->AddRef();
    return r;
}

}  // namespace kg::platform::com
