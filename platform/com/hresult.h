// HRESULT: the 32-bit signed status of every COM call. Negative values are
// failures. The named codes are the ones the add-in and the simulated Office
// applications use; system_message gives each its system message text.
#pragma once

#include <cstdint>
#include <string>

namespace kg::platform::com {

using HRESULT = std::int32_t;

constexpr HRESULT hr_from_bits(std::uint32_t bits) { return static_cast<HRESULT>(bits); }
constexpr bool SUCCEEDED(HRESULT hr) { return hr >= 0; }
constexpr bool FAILED(HRESULT hr) { return hr < 0; }

inline constexpr HRESULT S_OK = 0;
inline constexpr HRESULT S_FALSE = 1;
inline constexpr HRESULT E_NOTIMPL = hr_from_bits(0x80004001);
inline constexpr HRESULT E_NOINTERFACE = hr_from_bits(0x80004002);
inline constexpr HRESULT E_POINTER = hr_from_bits(0x80004003);
inline constexpr HRESULT E_ABORT = hr_from_bits(0x80004004);
inline constexpr HRESULT E_FAIL = hr_from_bits(0x80004005);
inline constexpr HRESULT E_UNEXPECTED = hr_from_bits(0x8000FFFF);
inline constexpr HRESULT E_ACCESSDENIED = hr_from_bits(0x80070005);
inline constexpr HRESULT E_OUTOFMEMORY = hr_from_bits(0x8007000E);
inline constexpr HRESULT E_INVALIDARG = hr_from_bits(0x80070057);
inline constexpr HRESULT CLASS_E_NOAGGREGATION = hr_from_bits(0x80040110);

inline constexpr HRESULT DISP_E_UNKNOWNINTERFACE = hr_from_bits(0x80020001);
inline constexpr HRESULT DISP_E_MEMBERNOTFOUND = hr_from_bits(0x80020003);
inline constexpr HRESULT DISP_E_PARAMNOTFOUND = hr_from_bits(0x80020004);
inline constexpr HRESULT DISP_E_TYPEMISMATCH = hr_from_bits(0x80020005);
inline constexpr HRESULT DISP_E_UNKNOWNNAME = hr_from_bits(0x80020006);
inline constexpr HRESULT DISP_E_NONAMEDARGS = hr_from_bits(0x80020007);
inline constexpr HRESULT DISP_E_BADVARTYPE = hr_from_bits(0x80020008);
inline constexpr HRESULT DISP_E_EXCEPTION = hr_from_bits(0x80020009);
inline constexpr HRESULT DISP_E_OVERFLOW = hr_from_bits(0x8002000A);
inline constexpr HRESULT DISP_E_BADINDEX = hr_from_bits(0x8002000B);
inline constexpr HRESULT DISP_E_BADPARAMCOUNT = hr_from_bits(0x8002000E);
inline constexpr HRESULT DISP_E_PARAMNOTOPTIONAL = hr_from_bits(0x8002000F);
inline constexpr HRESULT TYPE_E_TYPEMISMATCH = hr_from_bits(0x80028CA0);

inline constexpr HRESULT MK_E_UNAVAILABLE = hr_from_bits(0x800401E3);
inline constexpr HRESULT RPC_E_CALL_REJECTED = hr_from_bits(0x80010001);
inline constexpr HRESULT RPC_E_DISCONNECTED = hr_from_bits(0x80010108);
inline constexpr HRESULT RPC_E_SERVERCALL_RETRYLATER = hr_from_bits(0x8001010A);
inline constexpr HRESULT RPC_E_WRONG_THREAD = hr_from_bits(0x8001010E);
inline constexpr HRESULT RPC_S_SERVER_UNAVAILABLE = hr_from_bits(0x800706BA);

// The system's message text for a code (with its final full stop and line
// end, as the system's table has them); empty for a code it does not know.
std::string system_message(HRESULT hr);

// "0x80004005": eight upper-case hexadecimal digits.
std::string hresult_hex(HRESULT hr);

}  // namespace kg::platform::com
