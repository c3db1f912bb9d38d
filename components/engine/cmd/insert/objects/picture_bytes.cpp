/*
 * Recognises picture formats from their first bytes, reads pixel sizes from PNG and JPEG headers,
 * and decodes base64 text. The check for cell pictures ties these together, running from cheap to
 * costly: byte count, signature, header size, then one full decode. Nothing here touches a
 * workbook or keeps state, so callers can refuse a picture before any edit.
 */
#include "components/engine/cmd/insert/objects/picture_bytes.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "components/model/workbook/base64.h"
#include "toolkit/image/image_files.h"

namespace kg::sheet {
namespace {

// Big-endian, as PNG and JPEG store their numbers: 00 00 01 40 is 320. Neither this nor be16
// checks bounds; the caller must make sure the bytes are there.
std::uint32_t be32(std::span<const std::uint8_t> b, std::size_t at) {
    return (std::uint32_t{b[at]} << 24) | (std::uint32_t{b[at + 1]} << 16) | (std::uint32_t{b[at + 2]} << 8) |
           std::uint32_t{b[at + 3]};
}
std::uint32_t be16(std::span<const std::uint8_t> b, std::size_t at) {
    return (std::uint32_t{b[at]} << 8) | std::uint32_t{b[at + 1]};
}

bool starts_with(std::span<const std::uint8_t> bytes, std::string_view sig) {
    return bytes.size() >= sig.size() && std::memcmp(bytes.data(), sig.data(), sig.size()) == 0;
}

bool is_png(std::span<const std::uint8_t> b) { return starts_with(b, "\x89PNG"); }
bool is_jpeg(std::span<const std::uint8_t> b) { return b.size() >= 2 && b[0] == 0xFF && b[1] == 0xD8; }

std::optional<PixelSize> jpeg_size(std::span<const std::uint8_t> b) {
    // Starts after the two start-of-image bytes and hops from marker to marker until a frame
    // header gives the size.
    std::size_t at = 2;
    while (at + 1 < b.size()) {
        if (b[at] != 0xFF) return std::nullopt;
        const std::uint8_t marker = b[at + 1];
        if (marker == 0xFF) {  // fill byte before a marker
            ++at;
            continue;
        }
        // C4, C8 and CC lie in the same range but are no frame headers; reading a size from a
        // Huffman table (C4) would give nonsense.
        const bool start_of_frame = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
        if (start_of_frame) {
            if (at + 9 > b.size()) return std::nullopt;
            // The header stores height before width, while PixelSize takes width first.
            return PixelSize{be16(b, at + 7), be16(b, at + 5)};
        }
        // Markers without a length: start of image, the restart markers, end of image.
        if (marker == 0xD8 || marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) {
            at += 2;
            continue;
        }
        if (marker == 0xD9 || at + 4 > b.size()) return std::nullopt;
        const std::uint32_t length = be16(b, at + 2);
        if (length < 2) return std::nullopt;
        // The length counts its own two bytes but not the marker: a segment at 2 with length 16
        // puts the next marker at 20. A length below 2 is therefore malformed.
        at += 2 + length;
    }
    return std::nullopt;
}

}  // namespace

std::optional<PixelSize> image_pixel_size(std::span<const std::uint8_t> bytes) {
    if (is_png(bytes)) {
        // Width and height fill bytes 16 to 23, after the 8-byte signature and the header chunk's
        // length and type.
        if (bytes.size() < 24) return std::nullopt;
        return PixelSize{be32(bytes, 16), be32(bytes, 20)};
    }
    if (is_jpeg(bytes)) return jpeg_size(bytes);
    return std::nullopt;
}

PictureFormat sniff_picture_format(std::span<const std::uint8_t> bytes) {
    if (starts_with(bytes, "\x89PNG\r\n\x1a\n")) return PictureFormat::Png;
    if (starts_with(bytes, "\xFF\xD8\xFF")) return PictureFormat::Jpeg;
    if (starts_with(bytes, "GIF87a") || starts_with(bytes, "GIF89a")) return PictureFormat::Gif;
    if (starts_with(bytes, "BM")) return PictureFormat::Bmp;
    // RIFF also holds other media such as WAV, so the form name at byte 8 decides; bytes 4 to 7
    // are a size.
    if (bytes.size() >= 12 && starts_with(bytes, "RIFF") && std::memcmp(bytes.data() + 8, "WEBP", 4) == 0)
        return PictureFormat::Webp;
    if (starts_with(bytes, std::string_view("II*\0", 4)) || starts_with(bytes, std::string_view("MM\0*", 4)))
        return PictureFormat::Tiff;
    // The explicit length matters for signatures with zero bytes: built from the bare literal,
    // this view would be empty and match everything.
    if (starts_with(bytes, std::string_view("\0\0\1\0", 4))) return PictureFormat::Ico;
    return PictureFormat::Unknown;
}

std::optional<std::vector<std::uint8_t>> decode_data_url_base64(std::string_view text) {
    // Everything up to the first comma is dropped unread, so a media type claimed there has no
    // effect.
    if (text.starts_with("data:")) {
        const std::size_t comma = text.find(',');
        if (comma == std::string_view::npos) return std::nullopt;
        text = text.substr(comma + 1);
    }
    return base64_decode(text);  // skips white space and "="
}

kg::Result<std::string> check_cell_picture(std::span<const std::uint8_t> bytes) {
    auto refuse = [](std::string_view code, std::string_view message) {
        return kg::Error{std::string(code), std::string(message)};
    };
    if (bytes.size() > kCellPictureMaxBytes) return refuse("too_large", "cell pictures must be at most 16 MiB");
    const PictureFormat format = sniff_picture_format(bytes);
    if (format == PictureFormat::Unknown) return refuse("unknown_format", "choose a valid PNG or JPEG picture");
    if (format != PictureFormat::Png && format != PictureFormat::Jpeg)
        return refuse("unsupported_format", "cell pictures support PNG and JPEG");
    // Reading the size from the header lets an oversized picture be refused before memory is spent
    // on decoding it.
    const std::optional<PixelSize> size = image_pixel_size(bytes);
    if (!size) return refuse("bad_header", "invalid image dimensions");
    // Sides and area are separate limits: 5000 by 4000 fits the sides but has 20 million pixels
    // and is refused.
    if (size->width < 1 || size->height < 1 || size->width > kCellPictureMaxSide ||
        size->height > kCellPictureMaxSide ||
        std::uint64_t{size->width} * size->height > kCellPictureMaxPixels)
        return refuse("too_many_pixels", "cell pictures are limited to 8192 pixels per side and 16 million pixels");
    // One decode proves the picture is whole; the pixels are dropped.
    toolkit::ImageLimits limits;
    limits.max_width = static_cast<int>(kCellPictureMaxSide);
    limits.max_height = static_cast<int>(kCellPictureMaxSide);
    limits.max_pixels = kCellPictureDecodeBytes / 4;  // ARGB32
    limits.max_file_bytes = kCellPictureMaxBytes;
    const std::string_view view(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    auto decoded = format == PictureFormat::Png ? toolkit::read_png(view, limits) : toolkit::read_jpeg(view, limits);
    // insert_in_cell compares this code by its text, so the two must change together.
    if (!decoded.ok()) return refuse("undecodable", kPictureDecodeMessage);
    return std::string(format == PictureFormat::Png ? "image/png" : "image/jpeg");
}

}  // namespace kg::sheet
