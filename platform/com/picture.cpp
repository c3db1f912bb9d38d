/*
 * Wraps a block of pixels in a dispatch object that reports its type and size by name.
 * create_bitmap_picture checks the dimensions and byte count before it moves the pixels in, so a
 * BitmapPicture holds a consistent bitmap. picture_bits goes the other way, from a dispatch
 * pointer back to the pixels.
 */
#include "platform/com/picture.h"

#include <cmath>

#include "platform/com/dispatch_object.h"

namespace kg::platform::com {

namespace {

constexpr std::int32_t kMaxSide = 16384;

// Picture sizes are told in HIMETRIC (0.01 mm) at 96 pixels an inch.
std::int32_t himetric(std::int32_t pixels) { return std::int32_t(std::lround(double(pixels) * 2540.0 / 96.0)); }

class BitmapPicture final : public DispatchObject {
public:
    explicit BitmapPicture(BitmapBits bits) : bits_(std::move(bits)) {}
    std::string_view type_name() const override { return "Picture"; }
    const MemberTable& members() const override {
        using O = BitmapPicture;
        // The table is built once and shared by all pictures; handlers get their object as a
        // parameter and capture nothing.
        static const MemberTable t = Members<O>()
                                         .get("Type",
                                              [](O&, const Args&, VARIANT* r) {
                                                  // The caller may pass no result variable, and the
                                                  // call still succeeds.
                                                  if (r) *r = make_i4(PICTYPE_BITMAP);
                                                  return S_OK;
                                              })
                                         .get("Width",
                                              [](O& o, const Args&, VARIANT* r) {
                                                  // Width is in HIMETRIC, not pixels: 96 pixels give
                                                  // 2540, and 16 give 423 after rounding.
                                                  if (r) *r = make_i4(himetric(o.bits_.width));
                                                  return S_OK;
                                              })
                                         .get("Height",
                                              [](O& o, const Args&, VARIANT* r) {
                                                  if (r) *r = make_i4(himetric(o.bits_.height));
                                                  return S_OK;
                                              })
                                         .build();
        return t;
    }
    const BitmapBits& bits() const { return bits_; }

protected:
    bool offers(const GUID& iid) const override { return iid == IID_IDispatch || iid == IID_IPictureDisp; }

private:
    BitmapBits bits_;
};

}  // namespace

HRESULT create_bitmap_picture(BitmapBits bits, IDispatch** out) {
    if (!out) return E_POINTER;
    *out = nullptr;
    // The sides are checked before the multiplication below, since a negative one would become
    // huge as size_t. At the limit the product is 16384 × 16384 × 4, or 2^30 bytes.
    if (bits.width <= 0 || bits.height <= 0 || bits.width > kMaxSide || bits.height > kMaxSide) return E_INVALIDARG;
    // A 16 × 16 bitmap must bring exactly 1024 bytes.
    if (bits.bgra.size() != std::size_t(bits.width) * std::size_t(bits.height) * 4) return E_INVALIDARG;
    *out = new BitmapPicture(std::move(bits));
    return S_OK;
}

std::optional<BitmapBits> picture_bits(IDispatch* picture) {
    // The cast gives null for a null pointer or another class of object, and both end as nullopt.
    // A match returns a copy, which outlives the picture.
    auto* p = dynamic_cast<BitmapPicture*>(picture);
    if (!p) return std::nullopt;
    return p->bits();
}

}  // namespace kg::platform::com
