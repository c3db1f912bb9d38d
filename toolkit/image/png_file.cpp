// PNG through libpng's simplified interface, which reports errors in the
// image record instead of jumping out of the caller.
#include <png.h>

#include <cstring>

#include "toolkit/image/image_files.h"

namespace kg::toolkit {
namespace {

Error bad_image(const png_image& image) {
    return Error{"bad_image", std::string("PNG: ") + (image.message[0] ? image.message : "unreadable")};
}

}  // namespace

Result<Image> read_png(std::string_view bytes, const ImageLimits& limits) {
    if (bytes.size() > limits.max_file_bytes)
        return Error{"image_too_large", "PNG file of " + std::to_string(bytes.size()) + " bytes is beyond the limit"};
    png_image png;
    std::memset(&png, 0, sizeof png);
    png.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&png, bytes.data(), bytes.size())) return bad_image(png);
    const std::uint64_t w = png.width;
    const std::uint64_t h = png.height;
    if (w == 0 || h == 0 || w > static_cast<std::uint64_t>(limits.max_width) ||
        h > static_cast<std::uint64_t>(limits.max_height) || w * h > limits.max_pixels) {
        png_image_free(&png);
        return Error{"image_too_large",
                     "PNG image of " + std::to_string(w) + " x " + std::to_string(h) + " pixels is beyond the limit"};
    }
    png.format = PNG_FORMAT_RGBA;
    std::vector<std::uint8_t> rgba(static_cast<std::size_t>(w * h * 4));
    if (!png_image_finish_read(&png, nullptr, rgba.data(), static_cast<png_int_32>(w * 4), nullptr)) {
        Error error = bad_image(png);
        png_image_free(&png);
        return error;
    }
    return from_straight_rgba(static_cast<int>(w), static_cast<int>(h), rgba.data());
}

Result<std::string> write_png(const Image& image) {
    if (image.width <= 0 || image.height <= 0 ||
        image.pixels.size() != static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height))
        return Error{"image_write_failed", "PNG: the image has no pixels or a wrong pixel count"};
    const std::vector<std::uint8_t> rgba = to_straight_rgba(image);
    png_image png;
    std::memset(&png, 0, sizeof png);
    png.version = PNG_IMAGE_VERSION;
    png.width = static_cast<png_uint_32>(image.width);
    png.height = static_cast<png_uint_32>(image.height);
    png.format = PNG_FORMAT_RGBA;
    const auto stride = static_cast<png_int_32>(image.width * 4);
    // Compressed once into room for the largest file these pixels can make
    // (asking for the size first would compress them twice).
    png_alloc_size_t size = PNG_IMAGE_PNG_SIZE_MAX(png);
    std::string out(size, '\0');
    if (!png_image_write_to_memory(&png, out.data(), &size, 0, rgba.data(), stride, nullptr))
        return Error{"image_write_failed", std::string("PNG: ") + png.message};
    out.resize(size);
    return out;
}

Result<Image> read_image(std::string_view bytes, const ImageLimits& limits) {
    if (bytes.starts_with("\x89PNG")) return read_png(bytes, limits);
    if (bytes.starts_with("\xFF\xD8")) return read_jpeg(bytes, limits);
    return Error{"bad_image", "neither a PNG nor a JPEG file"};
}

}  // namespace kg::toolkit
