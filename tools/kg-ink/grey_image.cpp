/*
 * Turns the bytes of a grey PGM picture into a GreyImage and cuts rectangles out of one. In
 * read_pgm a single offset moves through the header, and in a plain file through the samples too,
 * by way of next_number; binary samples are copied from where the header ended.
 */
#include "tools/kg-ink/grey_image.h"

#include <charconv>
#include <string>

namespace kg::cli {

namespace {

constexpr std::size_t kMaxPixels = std::size_t{1} << 26;

Error bad(const std::string& what) { return Error{"bad_image", what}; }

// The header's and a plain file's numbers: whitespace and # comments between them.
bool next_number(std::string_view bytes, std::size_t& at, std::size_t& out) {
    while (at < bytes.size()) {
        const char c = bytes[at];
        if (c == '#') {
            while (at < bytes.size() && bytes[at] != '\n') ++at;
        } else if (c == ' ' || c == '\t' || c == '\n' || c == '\r') {
            ++at;
        } else {
            break;
        }
    }
    // An unsigned target makes from_chars refuse a sign, so "-1" fails like a letter, an overflow
    // or the end of input.
    const char* begin = bytes.data() + at;
    auto [end, ec] = std::from_chars(begin, bytes.data() + bytes.size(), out);
    if (ec != std::errc{} || end == begin) return false;
    at += static_cast<std::size_t>(end - begin);
    return true;
}

}  // namespace

Result<GreyImage> read_pgm(std::string_view bytes) {
    if (bytes.size() < 2 || bytes[0] != 'P' || (bytes[1] != '5' && bytes[1] != '2'))
        return bad("not a grey PGM picture (P5 or P2)");
    const bool plain = bytes[1] == '2';
    std::size_t at = 2, w = 0, h = 0, maxval = 0;
    if (!next_number(bytes, at, w) || !next_number(bytes, at, h) || !next_number(bytes, at, maxval))
        return bad("the PGM header is damaged");
    // Dividing keeps w * h from overflowing, and the zero test must come before it. With w = 8192,
    // h may be at most 8192. Passing this bounds the allocation below.
    if (w == 0 || h == 0 || w > kMaxPixels || h > kMaxPixels / w) return bad("the picture's size is out of bounds");
    if (maxval != 255) return bad("only 8-bit pictures (maxval 255) are read");
    GreyImage image;
    image.width = w;
    image.height = h;
    image.pixels.resize(w * h);
    if (plain) {
        for (auto& p : image.pixels) {
            std::size_t v = 0;
            if (!next_number(bytes, at, v) || v > 255) return bad("the picture's pixels are damaged or cut short");
            p = static_cast<std::uint8_t>(v);
        }
        return image;
    }
    ++at;  // the one whitespace after the header
    // A header that ends the input leaves at one past the size, so the first test keeps the
    // subtraction from wrapping.
    if (at > bytes.size() || bytes.size() - at < w * h) return bad("the picture's pixels are cut short");
    for (std::size_t i = 0; i < w * h; ++i) image.pixels[i] = static_cast<std::uint8_t>(bytes[at + i]);
    return image;
}

Result<GreyImage> crop(const GreyImage& image, std::size_t x, std::size_t y, std::size_t w, std::size_t h) {
    // Each offset is tested before it is subtracted, so nothing wraps: width 10, x 8, w 3 fails
    // because 3 > 2.
    if (w == 0 || h == 0 || x > image.width || w > image.width - x || y > image.height || h > image.height - y)
        return Error{"bad_crop", "the crop " + std::to_string(x) + "," + std::to_string(y) + "," + std::to_string(w) +
                                     "," + std::to_string(h) + " does not lie inside the " + std::to_string(image.width) +
                                     " x " + std::to_string(image.height) + " picture"};
    GreyImage out;
    out.width = w;
    out.height = h;
    out.pixels.reserve(w * h);
    for (std::size_t r = 0; r < h; ++r) {
        // Rows lie end to end: width 10, x 2, y 1 starts at index 12.
        const auto row = image.pixels.begin() + static_cast<std::ptrdiff_t>((y + r) * image.width + x);
        out.pixels.insert(out.pixels.end(), row, row + static_cast<std::ptrdiff_t>(w));
    }
    return out;
}

}  // namespace kg::cli
