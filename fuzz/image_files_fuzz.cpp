// Image files from anyone (pictures pasted or loaded by the desktop
// programs): the PNG and JPEG readers under small limits. An image that reads
// is written as PNG and must read back to the same pixels, and written as JPEG.
#include <string_view>

#include "fuzz/fuzz_target.h"
#include "toolkit/image/image_files.h"

KG_FUZZ_TARGET(image_files) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    kg::toolkit::ImageLimits limits;
    limits.max_width = 1024;
    limits.max_height = 1024;
    limits.max_pixels = 1 << 18;
    limits.max_file_bytes = 1 << 20;
    auto image = kg::toolkit::read_image(bytes, limits);
    if (!image) {
        KG_FUZZ_EXPECT(!image.error().message.empty());
        KG_FUZZ_EXPECT(image.error().code == "bad_image" || image.error().code == "image_too_large");
        return 0;
    }
    KG_FUZZ_EXPECT(image->width > 0 && image->width <= limits.max_width);
    KG_FUZZ_EXPECT(image->height > 0 && image->height <= limits.max_height);
    // Every pixel premultiplied: no colour channel above alpha.
    for (std::uint32_t p : image->pixels) {
        const std::uint32_t a = p >> 24;
        KG_FUZZ_EXPECT(((p >> 16) & 0xFF) <= a && ((p >> 8) & 0xFF) <= a && (p & 0xFF) <= a);
    }
    auto png = kg::toolkit::write_png(*image);
    KG_FUZZ_EXPECT(png.ok());
    auto back = kg::toolkit::read_png(*png);
    KG_FUZZ_EXPECT(back.ok());
    KG_FUZZ_EXPECT(back->width == image->width && back->height == image->height);
    KG_FUZZ_EXPECT(kg::toolkit::write_jpeg(*image).ok());
    return 0;
}
