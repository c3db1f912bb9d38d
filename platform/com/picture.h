// Pictures as Office's ribbon image callbacks hand them back: a bitmap of
// 32-bit pixels (blue, green, red, alpha; rows from the top) owned by a
// picture object reached through IDispatch (IPictureDisp). The stand-in of
// CreateDIBSection with OleCreatePictureIndirect: the picture keeps its own
// copy of the pixels.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "platform/com/unknown.h"

namespace kg::platform::com {

inline constexpr GUID IID_IPictureDisp{0x7BF80981, 0xBF32, 0x101A, {0x8B, 0xBB, 0x00, 0xAA, 0x00, 0x30, 0x0C, 0xAB}};
inline constexpr std::int32_t PICTYPE_BITMAP = 1;

struct BitmapBits {
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::vector<std::uint8_t> bgra;  // width × height × 4 bytes

    friend bool operator==(const BitmapBits&, const BitmapBits&) = default;
};

// A new picture owning `bits` (one reference, the caller's). E_INVALIDARG
// when a side is not positive, the pixels are not exactly width × height × 4
// bytes, or the bitmap would be larger than 16,384 pixels a side.
HRESULT create_bitmap_picture(BitmapBits bits, IDispatch** out);

// The pixels of a picture made by create_bitmap_picture; none for any other
// object.
std::optional<BitmapBits> picture_bits(IDispatch* picture);

}  // namespace kg::platform::com
