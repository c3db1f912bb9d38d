/*
 * Checks that a bitmap picture returns the pixels it was made from, answers the picture interface,
 * and is refused when its size and data do not fit.
 */
#include "platform/com/picture.h"

#include <gtest/gtest.h>

#include "platform/com/variant.h"

namespace kg::platform::com {
namespace {

TEST(BitmapPicture, KeepsItsPixelsAndRefusesAWrongSize) {
    // Two pixels by one at four bytes each make eight bytes.
    BitmapBits bits{2, 1, {1, 2, 3, 4, 5, 6, 7, 8}};
    IDispatch* raw = nullptr;
    ASSERT_EQ(create_bitmap_picture(bits, &raw), S_OK);
    ComPtr<IDispatch> picture = ComPtr<IDispatch>::adopt(raw);
    EXPECT_EQ(picture_bits(picture.get()), bits);
    ComPtr<IUnknown> as_picture;
    EXPECT_EQ(picture->QueryInterface(IID_IPictureDisp, reinterpret_cast<void**>(as_picture.put())), S_OK);

    // One byte short; no width; negative sides whose product still matches four bytes; and a width
    // of 20000 that is refused although its 80000 bytes match.
    for (BitmapBits bad : {BitmapBits{2, 1, {1, 2, 3, 4, 5, 6, 7}}, BitmapBits{0, 1, {}},
                           BitmapBits{-1, -1, {1, 2, 3, 4}}, BitmapBits{20000, 1, std::vector<std::uint8_t>(80000)}}) {
        // Starts non-null to prove that a failure clears it.
        IDispatch* none = reinterpret_cast<IDispatch*>(1);
        EXPECT_EQ(create_bitmap_picture(bad, &none), E_INVALIDARG);
        EXPECT_EQ(none, nullptr);
    }
}

}  // namespace
}  // namespace kg::platform::com
