// PNG files: read through libpng's simplified interface, which reports
// errors in the image record instead of jumping out of the caller; written
// here with zlib, in the form that interface writes them.
#include <png.h>
#include <zlib.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "toolkit/image/image_files.h"

namespace kg::toolkit {
namespace {

Error bad_image(const png_image& image) {
    return Error{"bad_image", std::string("PNG: ") + (image.message[0] ? image.message : "unreadable")};
}

// The PNG a writer of libpng's simplified interface makes (IHDR, sRGB,
// IDAT chunks of 8 KiB, IEND; deflate at its level, window and strategy),
// written here with zlib and each row's filter chosen on a sample of the
// row (`RowFilters`): the filters' choice is libpng's slowest part.
constexpr unsigned kIdatBytes = 8192;

void put_u32(unsigned char* at, std::uint32_t v) {
    at[0] = static_cast<unsigned char>(v >> 24);
    at[1] = static_cast<unsigned char>(v >> 16);
    at[2] = static_cast<unsigned char>(v >> 8);
    at[3] = static_cast<unsigned char>(v);
}

void put_chunk(std::string& out, const char* type, const unsigned char* data, std::size_t size) {
    unsigned char head[8];
    put_u32(head, static_cast<std::uint32_t>(size));
    std::memcpy(head + 4, type, 4);
    out.append(reinterpret_cast<const char*>(head), 8);
    if (size) out.append(reinterpret_cast<const char*>(data), size);
    uLong crc = crc32(0L, head + 4, 4);
    if (size) crc = crc32(crc, data, static_cast<uInt>(size));
    unsigned char tail[4];
    put_u32(tail, static_cast<std::uint32_t>(crc));
    out.append(reinterpret_cast<const char*>(tail), 4);
}

// The zlib header of a stream of at most 16 KiB names the least window that
// holds it (as libpng writes it; the stream is valid either way).
void tighten_window(unsigned char* data, std::uint64_t data_size) {
    if (data_size > 16384) return;
    unsigned cmf = data[0];
    if ((cmf & 0x0f) != 8 || (cmf & 0xf0) > 0x70) return;
    unsigned cinfo = cmf >> 4;
    unsigned half = 1u << (cinfo + 7);
    if (data_size > half) return;
    do {
        half >>= 1;
        --cinfo;
    } while (cinfo > 0 && data_size <= half);
    cmf = (cmf & 0x0f) | (cinfo << 4);
    data[0] = static_cast<unsigned char>(cmf);
    unsigned flags = data[1] & 0xe0;
    flags += 0x1f - ((cmf << 8) + flags) % 0x1f;
    data[1] = static_cast<unsigned char>(flags);
}

// A filtered byte's weight in the choice: its distance from zero as a
// signed byte.
inline std::uint32_t weight(std::uint8_t v) { return std::min<std::uint8_t>(v, static_cast<std::uint8_t>(-v)); }

std::uint8_t paeth_predictor(std::int16_t a, std::int16_t b, std::int16_t c) {
    const std::int16_t p = static_cast<std::int16_t>(b - c), q = static_cast<std::int16_t>(a - c);
    const std::int16_t pa = static_cast<std::int16_t>(p < 0 ? -p : p);
    const std::int16_t pb = static_cast<std::int16_t>(q < 0 ? -q : q);
    const std::int16_t pq = static_cast<std::int16_t>(p + q);
    const std::int16_t pc = static_cast<std::int16_t>(pq < 0 ? -pq : pq);
    return static_cast<std::uint8_t>((pa <= pb && pa <= pc) ? a : (pb <= pc) ? b : c);
}

// The filters are loops over one row each (no pointer aliases another),
// which the compiler turns into vector code.
void filter_sub(const std::uint8_t* __restrict row, std::uint8_t* __restrict out, std::size_t n) {
    for (std::size_t i = 0; i < 4 && i < n; ++i) out[i] = row[i];
    for (std::size_t i = 4; i < n; ++i) out[i] = static_cast<std::uint8_t>(row[i] - row[i - 4]);
}

void filter_up(const std::uint8_t* __restrict row, const std::uint8_t* __restrict above, std::uint8_t* __restrict out,
               std::size_t n) {
    for (std::size_t i = 0; i < n; ++i) out[i] = static_cast<std::uint8_t>(row[i] - above[i]);
}

void filter_average(const std::uint8_t* __restrict row, const std::uint8_t* __restrict above,
                    std::uint8_t* __restrict out, std::size_t n) {
    for (std::size_t i = 0; i < 4 && i < n; ++i) out[i] = static_cast<std::uint8_t>(row[i] - (above[i] >> 1));
    for (std::size_t i = 4; i < n; ++i)
        out[i] = static_cast<std::uint8_t>(row[i] - ((row[i - 4] + above[i]) >> 1));
}

void filter_paeth(const std::uint8_t* __restrict row, const std::uint8_t* __restrict above,
                  std::uint8_t* __restrict out, std::size_t n) {
    for (std::size_t i = 0; i < 4 && i < n; ++i) out[i] = static_cast<std::uint8_t>(row[i] - above[i]);
    for (std::size_t i = 4; i < n; ++i)
        out[i] = static_cast<std::uint8_t>(row[i] - paeth_predictor(row[i - 4], above[i], above[i - 4]));
}

// The row filter: of none, sub, up, average and Paeth, in that order, the
// first with the least sum of weights (the usual heuristic; 4 bytes a
// pixel; the row above the first is zeros, as the caller gives it), the
// sums taken over every kSampleStride-th pixel of the row, not all of it:
// the five trial filters of every byte were most of a window screenshot's
// writing time, and a sample picks as well on the pictures this writes
// (flat areas, lines, text, smooth fills). A row equal to the one above is
// all zeros as up, which wins at once. Only the chosen filter runs over
// the whole row. An image one row high tries none and sub only, one pixel
// wide none and up only.
class RowFilters {
public:
    // Odd, so that a sample does not fall on a picture's regular columns
    // (a grid's lines every so many pixels) only.
    static constexpr std::size_t kSampleStride = 5;

    RowFilters(std::size_t row_bytes, std::size_t height) : n_(row_bytes) {
        if (height == 1) allowed_[2] = allowed_[3] = allowed_[4] = false;
        if (row_bytes == 4) allowed_[1] = allowed_[3] = allowed_[4] = false;
    }

    void choose(const std::uint8_t* row, const std::uint8_t* above, std::uint8_t* out) {
        const int best = allowed_[2] && std::memcmp(row, above, n_) == 0 ? 2 : pick(row, above);
        out[0] = static_cast<std::uint8_t>(best);
        std::uint8_t* to = out + 1;
        switch (best) {
        case 1: filter_sub(row, to, n_); break;
        case 2: filter_up(row, above, to, n_); break;
        case 3: filter_average(row, above, to, n_); break;
        case 4: filter_paeth(row, above, to, n_); break;
        default: std::memcpy(to, row, n_); break;
        }
    }

private:
    int pick(const std::uint8_t* row, const std::uint8_t* above) const {
        std::uint32_t sums[5] = {0, 0, 0, 0, 0};
        for (std::size_t at = 0; at < n_; at += 4 * kSampleStride)
            for (std::size_t i = at; i < at + 4; ++i) {
                const std::uint8_t x = row[i], b = above[i];
                const std::uint8_t a = i >= 4 ? row[i - 4] : 0, c = i >= 4 ? above[i - 4] : 0;
                sums[0] += weight(x);
                sums[1] += weight(static_cast<std::uint8_t>(x - a));
                sums[2] += weight(static_cast<std::uint8_t>(x - b));
                sums[3] += weight(static_cast<std::uint8_t>(x - ((a + b) >> 1)));
                sums[4] += weight(static_cast<std::uint8_t>(x - paeth_predictor(a, b, c)));
            }
        int best = 0;
        for (int f = 1; f < 5; ++f)
            if (allowed_[f] && sums[f] < sums[best]) best = f;
        return best;
    }

    std::size_t n_;
    bool allowed_[5] = {true, true, true, true, true};
};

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
    const auto width = static_cast<std::size_t>(image.width);
    const std::size_t row_bytes = width * 4;
    std::string out("\x89PNG\r\n\x1a\n", 8);
    unsigned char header[13];
    put_u32(header, static_cast<std::uint32_t>(image.width));
    put_u32(header + 4, static_cast<std::uint32_t>(image.height));
    header[8] = 8;   // bits per channel
    header[9] = 6;   // RGBA
    header[10] = 0;  // deflate
    header[11] = 0;  // the five row filters
    header[12] = 0;  // not interlaced
    put_chunk(out, "IHDR", header, sizeof header);
    const unsigned char intent = 0;  // sRGB, perceptual
    put_chunk(out, "sRGB", &intent, 1);

    // A small image's stream asks for a smaller window, as libpng sizes it
    // for the filtered rows' bytes.
    const std::uint64_t data_size = (row_bytes + 1) * static_cast<std::uint64_t>(image.height);
    int window_bits = 15;
    if (data_size <= 16384) {
        for (std::uint64_t half = 1u << 14; data_size + 262 <= half; half >>= 1) --window_bits;
        if (window_bits == 8) window_bits = 9;  // zlib's least for deflate
    }
    z_stream z{};
    if (deflateInit2(&z, Z_DEFAULT_COMPRESSION, Z_DEFLATED, window_bits, 8, Z_FILTERED) != Z_OK)
        return Error{"image_write_failed", "PNG: the compressor did not start"};
    std::vector<std::uint8_t> rows(2 * row_bytes, 0);  // this row and the one above (zeros above the first)
    std::vector<std::uint8_t> filtered(1 + row_bytes);
    RowFilters filters(row_bytes, static_cast<std::size_t>(image.height));
    unsigned char zbuf[kIdatBytes];
    z.next_out = zbuf;
    z.avail_out = kIdatBytes;
    bool failed = false;
    bool first_chunk = true;
    // Output fills IDAT chunks of kIdatBytes; the last holds the rest. The
    // first names the least window its data needs.
    const auto emit = [&](unsigned size) {
        if (first_chunk && size >= 2) tighten_window(zbuf, data_size);
        first_chunk = false;
        if (size > 0) put_chunk(out, "IDAT", zbuf, size);
    };
    const auto pump = [&](int flush) {
        for (;;) {
            const int ret = deflate(&z, flush);
            if (ret == Z_STREAM_ERROR) {
                failed = true;
                return;
            }
            if (z.avail_out == 0) {
                emit(kIdatBytes);
                z.next_out = zbuf;
                z.avail_out = kIdatBytes;
            }
            if (ret == Z_STREAM_END) {
                emit(kIdatBytes - z.avail_out);
                return;
            }
            if (flush == Z_NO_FLUSH && z.avail_in == 0) return;
        }
    };
    for (std::size_t y = 0; y < static_cast<std::size_t>(image.height) && !failed; ++y) {
        std::uint8_t* cur = rows.data() + (y % 2) * row_bytes;
        const std::uint8_t* prev = rows.data() + ((y + 1) % 2) * row_bytes;
        straight_rgba_row(image.pixels.data() + y * width, width, cur);
        filters.choose(cur, prev, filtered.data());
        z.next_in = filtered.data();
        z.avail_in = static_cast<uInt>(filtered.size());
        pump(Z_NO_FLUSH);
    }
    if (!failed) pump(Z_FINISH);
    deflateEnd(&z);
    if (failed) return Error{"image_write_failed", "PNG: the compressor failed"};
    put_chunk(out, "IEND", nullptr, 0);
    return out;
}

Result<Image> read_image(std::string_view bytes, const ImageLimits& limits) {
    if (bytes.starts_with("\x89PNG")) return read_png(bytes, limits);
    if (bytes.starts_with("\xFF\xD8")) return read_jpeg(bytes, limits);
    return Error{"bad_image", "neither a PNG nor a JPEG file"};
}

}  // namespace kg::toolkit
