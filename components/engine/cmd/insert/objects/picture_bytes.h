// Picture bytes from outside (base64 text, files): the format by the leading
// bytes, the pixel size from the header, the base64 form of data URLs, and the
// checks a picture placed in a cell must pass. Every reader here bounds its
// work by the byte count it is given; none allocates pixels except
// check_cell_picture, which decodes under fixed limits.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "base/result.h"
#include "components/model/workbook/cell_picture_limits.h"

namespace kg::sheet {

struct PixelSize {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    friend bool operator==(const PixelSize&, const PixelSize&) = default;
};

// PNG: the IHDR width and height (at least 24 bytes). JPEG: the first
// start-of-frame marker found by walking the segments from offset 2. None
// for other formats and for truncated headers.
std::optional<PixelSize> image_pixel_size(std::span<const std::uint8_t> bytes);

enum class PictureFormat : std::uint8_t { Unknown, Png, Jpeg, Gif, Bmp, Webp, Tiff, Ico };
// The format its signature names; Unknown when none matches.
PictureFormat sniff_picture_format(std::span<const std::uint8_t> bytes);

// Standard base64; a text starting with "data:" is decoded from after its
// first comma; white space is skipped; any other character outside the
// alphabet gives none.
std::optional<std::vector<std::uint8_t>> decode_data_url_base64(std::string_view text);

// The decoded pixels the full check of a cell picture may hold (the
// figures a cell picture may be are in cell_picture_limits.h).
inline constexpr std::uint64_t kCellPictureDecodeBytes = 64u << 20;  // 64 MiB of decoded pixels

// The media type ("image/png" or "image/jpeg") of bytes that may go into a
// cell, after the size, format, header and dimension checks and one full
// decode under the limits above. The error's message is the text shown to
// the user ("cell pictures support PNG and JPEG", ...).
kg::Result<std::string> check_cell_picture(std::span<const std::uint8_t> bytes);
// The message of a picture the full decode refused (error code "undecodable").
inline constexpr std::string_view kPictureDecodeMessage = "picture cannot be decoded within the 64 MiB limit";

}  // namespace kg::sheet
