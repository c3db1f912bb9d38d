/*
 * Creates, indexes, copies and frees arrays of one or two dimensions held in one zeroed heap
 * block. SafeArrayCreate fixes the element type and size, and the later functions branch on that
 * type: VARIANT and BSTR elements own resources and are copied or freed one by one, while numbers
 * are moved as raw bytes. Put and Get turn caller indices into an element offset through
 * offset_of, then into an address through at. The caller owns what Create and Copy return and
 * gives it back with SafeArrayDestroy.
 */
#include "platform/com/safearray.h"

#include <cstdlib>
#include <cstring>
#include <limits>

namespace kg::platform::com {
namespace {

// A size of 0 marks an element type that is not supported; SafeArrayCreate refuses it before
// dividing by the size.
std::uint32_t element_size(std::uint16_t vt) {
    switch (vt) {
        case VT_VARIANT: return sizeof(VARIANT);
        case VT_I4: return 4;
        case VT_R4: return 4;
        case VT_R8: return 8;
        case VT_BSTR: return sizeof(BSTR);
        default: return 0;
    }
}

// Offset of the element in units of elements, or -1 outside the bounds.
std::int64_t offset_of(const SAFEARRAY* sa, const std::int32_t* idx) {
    // The first dimension varies fastest. With counts 3 and 2 and lower bounds 0, index {2, 1}
    // gives 2 * 1 + 1 * 3 = 5, the last of six elements.
    std::int64_t off = 0, stride = 1;
    for (std::uint32_t d = 0; d < sa->cDims; ++d) {
        // Widened to 64 bits first, because an index minus a negative lower bound can leave the
        // 32-bit range.
        std::int64_t i = std::int64_t(idx[d]) - sa->rgsabound[d].lLbound;
        if (i < 0 || i >= std::int64_t(sa->rgsabound[d].cElements)) return -1;
        off += i * stride;
        stride *= sa->rgsabound[d].cElements;
    }
    return off;
}

// Does no bounds check: the callers pass an offset already accepted by offset_of or a counter
// below safearray_size.
void* at(const SAFEARRAY* sa, std::uint64_t i) { return static_cast<char*>(sa->pvData) + i * sa->cbElements; }

}  // namespace

std::uint64_t safearray_size(const SAFEARRAY* sa) {
    if (!sa) return 0;
    // Two 32-bit counts multiply without overflow in 64 bits. One count of 0 makes the whole array
    // empty.
    std::uint64_t n = 1;
    for (std::uint32_t d = 0; d < sa->cDims; ++d) n *= sa->rgsabound[d].cElements;
    return n;
}

SAFEARRAY* SafeArrayCreate(std::uint16_t vt, std::uint32_t dims, const SAFEARRAYBOUND* bounds) {
    std::uint32_t size = element_size(vt);
    if (size == 0 || dims < 1 || dims > 2 || !bounds) return nullptr;
    auto* sa = new SAFEARRAY;
    sa->cDims = static_cast<std::uint16_t>(dims);
    sa->vt = vt;
    sa->cbElements = size;
    for (std::uint32_t d = 0; d < dims; ++d) sa->rgsabound[d] = bounds[d];
    std::uint64_t n = safearray_size(sa);
    // Keeps the data within what 32 bits can count in bytes; for 8-byte elements the limit is
    // 536870911 elements.
    if (n > (std::numeric_limits<std::uint32_t>::max() / size)) {
        delete sa;
        return nullptr;
    }
    // Zeroed memory matters: an unwritten BSTR slot is null and an unwritten VARIANT is empty, so
    // Put and Destroy can release a slot without knowing whether it was filled. An empty array is
    // valid and has no data block.
    sa->pvData = n ? std::calloc(n, size) : nullptr;
    if (n && !sa->pvData) {
        delete sa;
        return nullptr;
    }
    return sa;
}

SAFEARRAY* SafeArrayCreateVector(std::uint16_t vt, std::int32_t lower, std::uint32_t count) {
    SAFEARRAYBOUND b{count, lower};
    return SafeArrayCreate(vt, 1, &b);
}

HRESULT SafeArrayDestroy(SAFEARRAY* sa) {
    if (!sa) return S_OK;
    std::uint64_t n = safearray_size(sa);
    // Strings and VARIANT contents must go before the block that holds their pointers is freed.
    for (std::uint64_t i = 0; i < n && sa->pvData; ++i) {
        if (sa->vt == VT_VARIANT) VariantClear(static_cast<VARIANT*>(at(sa, i)));
        if (sa->vt == VT_BSTR) SysFreeString(*static_cast<BSTR*>(at(sa, i)));
    }
    std::free(sa->pvData);
    delete sa;
    return S_OK;
}

HRESULT SafeArrayCopy(const SAFEARRAY* sa, SAFEARRAY** out) {
    if (!sa || !out) return E_POINTER;
    SAFEARRAY* c = SafeArrayCreate(sa->vt, sa->cDims, sa->rgsabound);
    // Here *out is left untouched; it is set only once the copy is complete.
    if (!c) return E_OUTOFMEMORY;
    std::uint64_t n = safearray_size(sa);
    for (std::uint64_t i = 0; i < n; ++i) {
        if (sa->vt == VT_VARIANT) VariantCopy(static_cast<VARIANT*>(at(c, i)), static_cast<VARIANT*>(at(sa, i)));
        else if (sa->vt == VT_BSTR) {
            BSTR s = *static_cast<BSTR*>(at(sa, i));
            *static_cast<BSTR*>(at(c, i)) = s ? SysAllocString(bstr_view(s)) : nullptr;
        } else std::memcpy(at(c, i), at(sa, i), sa->cbElements);
    }
    *out = c;
    return S_OK;
}

// What value points to depends on the type: a VARIANT, the characters of the string itself (not a
// pointer to a BSTR), or the raw number.
HRESULT SafeArrayPutElement(SAFEARRAY* sa, const std::int32_t* indices, const void* value) {
    if (!sa || !indices || !value) return E_INVALIDARG;
    std::int64_t off = offset_of(sa, indices);
    if (off < 0) return DISP_E_BADINDEX;
    void* slot = at(sa, static_cast<std::uint64_t>(off));
    if (sa->vt == VT_VARIANT) return VariantCopy(static_cast<VARIANT*>(slot), static_cast<const VARIANT*>(value));
    if (sa->vt == VT_BSTR) {
        BSTR& s = *static_cast<BSTR*>(slot);
        // The slot owns its string, so the old one is released before its pointer is overwritten.
        SysFreeString(s);
        const char16_t* v = static_cast<const char16_t*>(value);
        s = SysAllocString(bstr_view(v));
        return S_OK;
    }
    std::memcpy(slot, value, sa->cbElements);
    return S_OK;
}

// The caller owns the string or VARIANT it receives and must free it.
HRESULT SafeArrayGetElement(const SAFEARRAY* sa, const std::int32_t* indices, void* out) {
    if (!sa || !indices || !out) return E_INVALIDARG;
    std::int64_t off = offset_of(sa, indices);
    if (off < 0) return DISP_E_BADINDEX;
    void* slot = at(sa, static_cast<std::uint64_t>(off));
    if (sa->vt == VT_VARIANT) {
        // The old content of out is discarded without being released, so the caller may pass
        // uninitialised memory but should not pass a VARIANT that still owns something.
        auto* v = static_cast<VARIANT*>(out);
        *v = VARIANT{};
        return VariantCopy(v, static_cast<VARIANT*>(slot));
    }
    if (sa->vt == VT_BSTR) {
        BSTR s = *static_cast<BSTR*>(slot);
        *static_cast<BSTR*>(out) = s ? SysAllocString(bstr_view(s)) : nullptr;
        return S_OK;
    }
    std::memcpy(out, slot, sa->cbElements);
    return S_OK;
}

HRESULT SafeArrayGetLBound(const SAFEARRAY* sa, std::uint32_t dim, std::int32_t* out) {
    if (!sa || !out) return E_INVALIDARG;
    if (dim < 1 || dim > sa->cDims) return DISP_E_BADINDEX;
    *out = sa->rgsabound[dim - 1].lLbound;
    return S_OK;
}

// The upper bound is inclusive: lower 1 with 2 elements gives 2, and an empty dimension gives one
// less than its lower bound, such as -1 for lower 0.
HRESULT SafeArrayGetUBound(const SAFEARRAY* sa, std::uint32_t dim, std::int32_t* out) {
    if (!sa || !out) return E_INVALIDARG;
    if (dim < 1 || dim > sa->cDims) return DISP_E_BADINDEX;
    *out = static_cast<std::int32_t>(std::int64_t(sa->rgsabound[dim - 1].lLbound) + sa->rgsabound[dim - 1].cElements - 1);
    return S_OK;
}

std::uint32_t SafeArrayGetDim(const SAFEARRAY* sa) { return sa ? sa->cDims : 0; }

}  // namespace kg::platform::com
