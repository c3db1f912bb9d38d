// Picture bytes from anyone (insert.picture's base64 text and files): the
// format sniffing, the header size reader, the checks of a picture kept in a
// cell (with its one bounded decode), and the data-URL base64 reader over the
// same bytes taken as text.
#include <string_view>

#include "components/engine/cmd/insert/objects/picture_bytes.h"
#include "fuzz/fuzz_target.h"

KG_FUZZ_TARGET(picture_bytes) {
    using namespace kg::sheet;
    const std::span<const std::uint8_t> bytes(data, size);
    const PictureFormat format = sniff_picture_format(bytes);
    const std::optional<PixelSize> pixels = image_pixel_size(bytes);
    // Only PNG and JPEG headers give a size.
    if (pixels) KG_FUZZ_EXPECT(size >= 2 && (data[0] == 0x89 || data[0] == 0xFF));
    auto checked = check_cell_picture(bytes);
    if (checked.ok()) {
        KG_FUZZ_EXPECT(format == PictureFormat::Png || format == PictureFormat::Jpeg);
        KG_FUZZ_EXPECT(pixels && pixels->width >= 1 && pixels->height >= 1);
        KG_FUZZ_EXPECT(pixels->width <= kCellPictureMaxSide && pixels->height <= kCellPictureMaxSide);
        KG_FUZZ_EXPECT(*checked == "image/png" || *checked == "image/jpeg");
    } else {
        KG_FUZZ_EXPECT(!checked.error().message.empty());
    }
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    if (auto decoded = decode_data_url_base64(text)) KG_FUZZ_EXPECT(decoded->size() <= size);
    return 0;
}
