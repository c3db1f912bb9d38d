// PNG and JPEG files to images and back. The readers take outside input:
// they check the byte count and the stated dimensions against ImageLimits
// before any pixel is allocated, and answer damaged files with an error.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "base/result.h"
#include "toolkit/image/image.h"

namespace kg::toolkit {

// Errors: "image_too_large" (bytes or dimensions beyond the limits),
// "bad_image" (not a PNG file, or a damaged one, with the decoder's text).
Result<Image> read_png(std::string_view bytes, const ImageLimits& limits = {});
// An 8-bit RGBA PNG. Errors: "image_write_failed" with the encoder's text.
Result<std::string> write_png(const Image& image);

// Greyscale and colour JPEG files (baseline and progressive); the pixels come
// out opaque. Errors as read_png.
Result<Image> read_jpeg(std::string_view bytes, const ImageLimits& limits = {});
// Quality 1..100; alpha is dropped (the colour is composed over black).
Result<std::string> write_jpeg(const Image& image, int quality = 90);

// Reads PNG or JPEG by the file's signature. Errors as the readers, and
// "bad_image" for another format.
Result<Image> read_image(std::string_view bytes, const ImageLimits& limits = {});

}  // namespace kg::toolkit
