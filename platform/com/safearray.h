// SAFEARRAY: a one- or two-dimensional array with bounds, of VARIANT, I4,
// R4, R8 or BSTR elements. Indices are given in the order of the bounds
// passed at creation. Put and Get copy the element (a VARIANT deeply).
#pragma once

#include <cstdint>

#include "platform/com/variant.h"

namespace kg::platform::com {

struct SAFEARRAYBOUND {
    std::uint32_t cElements = 0;
    std::int32_t lLbound = 0;
};

struct SAFEARRAY {
    std::uint16_t cDims = 0;
    std::uint16_t vt = VT_EMPTY;
    std::uint32_t cbElements = 0;
    void* pvData = nullptr;
    SAFEARRAYBOUND rgsabound[2];
};

SAFEARRAY* SafeArrayCreate(std::uint16_t vt, std::uint32_t dims, const SAFEARRAYBOUND* bounds);
SAFEARRAY* SafeArrayCreateVector(std::uint16_t vt, std::int32_t lower, std::uint32_t count);
HRESULT SafeArrayDestroy(SAFEARRAY* sa);
HRESULT SafeArrayCopy(const SAFEARRAY* sa, SAFEARRAY** out);
HRESULT SafeArrayPutElement(SAFEARRAY* sa, const std::int32_t* indices, const void* value);
HRESULT SafeArrayGetElement(const SAFEARRAY* sa, const std::int32_t* indices, void* out);
HRESULT SafeArrayGetLBound(const SAFEARRAY* sa, std::uint32_t dim, std::int32_t* out);  // dim from 1
HRESULT SafeArrayGetUBound(const SAFEARRAY* sa, std::uint32_t dim, std::int32_t* out);
std::uint32_t SafeArrayGetDim(const SAFEARRAY* sa);
// Number of elements over all dimensions.
std::uint64_t safearray_size(const SAFEARRAY* sa);

}  // namespace kg::platform::com
