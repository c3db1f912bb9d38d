// JPEG through libjpeg. libjpeg reports errors by calling error_exit, which
// here jumps back (longjmp) into the one function that set the jump point;
// those functions hold only plain C data, so no destructor is skipped.
#include <bit>
#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <jpeglib.h>

#include "toolkit/image/image_files.h"

namespace kg::toolkit {
namespace {

// A progressive file of thousands of tiny scans costs a full-image pass
// each; no real file has more than a few dozen.
constexpr int kMaxScans = 500;

struct ErrorManager {
    jpeg_error_mgr base;
    std::jmp_buf jump;
    char message[JMSG_LENGTH_MAX];
};

void on_error(j_common_ptr info) {
    auto* errors = reinterpret_cast<ErrorManager*>(info->err);
    (*info->err->format_message)(info, errors->message);
    std::longjmp(errors->jump, 1);
}

void on_message(j_common_ptr, int) {}  // warnings are not printed

void on_progress(j_common_ptr info) {
    if (info->is_decompressor) {
        auto* d = reinterpret_cast<j_decompress_ptr>(info);
        if (d->input_scan_number > kMaxScans) {
            auto* errors = reinterpret_cast<ErrorManager*>(info->err);
            std::snprintf(errors->message, sizeof errors->message, "more than %d scans", kMaxScans);
            std::longjmp(errors->jump, 1);
        }
    }
}

// libjpeg's error manager with our exits: errors jump, warnings are quiet.
jpeg_error_mgr* quiet_errors(ErrorManager& errors) {
    jpeg_error_mgr* base = jpeg_std_error(&errors.base);
    errors.base.error_exit = on_error;
    errors.base.emit_message = on_message;
    errors.message[0] = '\0';
    return base;
}

struct Decoder {
    jpeg_decompress_struct info;
    ErrorManager errors;
    jpeg_progress_mgr progress;
};

// Reads the header; false with errors.message set on failure.
bool read_header(Decoder& d, const unsigned char* data, unsigned long size) {
    d.info.err = quiet_errors(d.errors);
    if (setjmp(d.errors.jump)) return false;
    jpeg_create_decompress(&d.info);
    d.progress.progress_monitor = on_progress;
    d.info.progress = &d.progress;
    d.info.mem->max_memory_to_use = 512L << 20;
    jpeg_mem_src(&d.info, data, size);
    jpeg_read_header(&d.info, TRUE);
    d.info.out_color_space = JCS_EXT_BGRA;  // libjpeg-turbo: B, G, R, 0xFF per pixel
    return true;
}

// Decodes into `out` (width * height 4-byte pixels).
bool read_pixels(Decoder& d, unsigned char* out) {
    if (setjmp(d.errors.jump)) return false;
    jpeg_start_decompress(&d.info);
    const std::size_t stride = static_cast<std::size_t>(d.info.output_width) * 4;
    while (d.info.output_scanline < d.info.output_height) {
        JSAMPROW row = out + stride * d.info.output_scanline;
        jpeg_read_scanlines(&d.info, &row, 1);
    }
    jpeg_finish_decompress(&d.info);
    return true;
}

struct Encoder {
    jpeg_compress_struct info;
    ErrorManager errors;
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
};

bool write_pixels(Encoder& e, const unsigned char* bgrx, int width, int height, int quality) {
    e.info.err = quiet_errors(e.errors);
    if (setjmp(e.errors.jump)) return false;
    jpeg_create_compress(&e.info);
    jpeg_mem_dest(&e.info, &e.buffer, &e.size);
    e.info.image_width = static_cast<JDIMENSION>(width);
    e.info.image_height = static_cast<JDIMENSION>(height);
    e.info.input_components = 4;
    e.info.in_color_space = JCS_EXT_BGRX;
    jpeg_set_defaults(&e.info);
    jpeg_set_quality(&e.info, quality, TRUE);
    jpeg_start_compress(&e.info, TRUE);
    const std::size_t stride = static_cast<std::size_t>(width) * 4;
    while (e.info.next_scanline < e.info.image_height) {
        JSAMPROW row = const_cast<unsigned char*>(bgrx + stride * e.info.next_scanline);
        jpeg_write_scanlines(&e.info, &row, 1);
    }
    jpeg_finish_compress(&e.info);
    return true;
}

}  // namespace

Result<Image> read_jpeg(std::string_view bytes, const ImageLimits& limits) {
    if (bytes.size() > limits.max_file_bytes)
        return Error{"image_too_large", "JPEG file of " + std::to_string(bytes.size()) + " bytes is beyond the limit"};
    if (bytes.empty()) return Error{"bad_image", "JPEG: empty file"};
    Decoder d;
    std::memset(&d, 0, sizeof d);
    const bool header = read_header(d, reinterpret_cast<const unsigned char*>(bytes.data()),
                                    static_cast<unsigned long>(bytes.size()));
    auto fail = [&](std::string code, std::string message) {
        jpeg_destroy_decompress(&d.info);
        return Error{std::move(code), std::move(message)};
    };
    if (!header) return fail("bad_image", std::string("JPEG: ") + d.errors.message);
    const std::uint64_t w = d.info.image_width;
    const std::uint64_t h = d.info.image_height;
    if (w == 0 || h == 0 || w > static_cast<std::uint64_t>(limits.max_width) ||
        h > static_cast<std::uint64_t>(limits.max_height) || w * h > limits.max_pixels)
        return fail("image_too_large",
                    "JPEG image of " + std::to_string(w) + " x " + std::to_string(h) + " pixels is beyond the limit");
    Image image = Image::filled(static_cast<int>(w), static_cast<int>(h));
    if (!read_pixels(d, reinterpret_cast<unsigned char*>(image.pixels.data())))
        return fail("bad_image", std::string("JPEG: ") + d.errors.message);
    jpeg_destroy_decompress(&d.info);
    // The decoder wrote B, G, R, 0xFF bytes: on little endian that is an
    // opaque ARGB32 pixel already.
    if constexpr (std::endian::native != std::endian::little) {
        for (auto& p : image.pixels) p = __builtin_bswap32(p);
    }
    return image;
}

Result<std::string> write_jpeg(const Image& image, int quality) {
    if (image.width <= 0 || image.height <= 0 ||
        image.pixels.size() != static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height))
        return Error{"image_write_failed", "JPEG: the image has no pixels or a wrong pixel count"};
    if (quality < 1 || quality > 100) return Error{"image_write_failed", "JPEG: quality must be 1..100"};
    // Premultiplied colour is the colour composed over black.
    std::vector<std::uint8_t> bgrx(image.pixels.size() * 4);
    for (std::size_t i = 0; i < image.pixels.size(); ++i) {
        const std::uint32_t p = image.pixels[i];
        bgrx[i * 4] = static_cast<std::uint8_t>(p & 0xFF);
        bgrx[i * 4 + 1] = static_cast<std::uint8_t>((p >> 8) & 0xFF);
        bgrx[i * 4 + 2] = static_cast<std::uint8_t>((p >> 16) & 0xFF);
        bgrx[i * 4 + 3] = 0xFF;
    }
    Encoder e;
    std::memset(static_cast<void*>(&e), 0, sizeof e);
    const bool ok = write_pixels(e, bgrx.data(), image.width, image.height, quality);
    jpeg_destroy_compress(&e.info);
    Result<std::string> out = ok ? Result<std::string>(std::string(reinterpret_cast<char*>(e.buffer), e.size))
                                 : Result<std::string>(Error{"image_write_failed", std::string("JPEG: ") + e.errors.message});
    std::free(e.buffer);
    return out;
}

}  // namespace kg::toolkit
