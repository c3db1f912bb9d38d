// png_pixels [--alpha] PICTURE ITEM...: the colours of a PNG picture's
// pixels as RRGGBB (straight colour, alpha left out), or with --alpha as
// RRGGBBAA (straight colour, then alpha), in the order the items ask.
// An item is a point `X Y`, printed on a line of its own, or a rectangle
// `--rect LEFT TOP RIGHT BOTTOM` (columns LEFT to RIGHT - 1, rows TOP to
// BOTTOM - 1), printed a line per row, its colours apart by spaces.
// Exit 0; 2 when the file cannot be read or an item is malformed, empty or
// reaches outside the picture.
// A script's pixel checks read a screenshot once here: undoing a window's
// row filters in Python takes seconds for a pixel low in the picture.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "apps/korvagraph-data/tests/png_compare/file_bytes.h"
#include "toolkit/image/image_files.h"

namespace {

// A whole decimal number, or -1.
long coordinate(const char* text) {
    char* end = nullptr;
    const long v = std::strtol(text, &end, 10);
    return end != text && *end == '\0' && v >= 0 ? v : -1;
}

void append_colour(const kg::toolkit::Image& image, int x, int y, bool alpha, std::string& out) {
    const std::uint32_t pixel = image.at(x, y);
    std::uint8_t rgba[4];
    kg::toolkit::straight_rgba_row(&pixel, 1, rgba);
    char text[10];
    if (alpha)
        std::snprintf(text, sizeof text, "%02X%02X%02X%02X", rgba[0], rgba[1], rgba[2], rgba[3]);
    else
        std::snprintf(text, sizeof text, "%02X%02X%02X", rgba[0], rgba[1], rgba[2]);
    out += text;
}

int usage() {
    std::fprintf(stderr, "usage: png_pixels [--alpha] PICTURE (X Y | --rect LEFT TOP RIGHT BOTTOM)...\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    const bool alpha = argc > 1 && std::strcmp(argv[1], "--alpha") == 0;
    const int picture = alpha ? 2 : 1;
    if (argc < picture + 3) return usage();
    std::string bytes;
    if (!kg::png_tools::read_file(argv[picture], bytes)) {
        std::fprintf(stderr, "png_pixels: cannot read %s\n", argv[picture]);
        return 2;
    }
    auto image = kg::toolkit::read_png(bytes);
    if (!image) {
        std::fprintf(stderr, "png_pixels: %s is not a PNG picture\n", argv[picture]);
        return 2;
    }
    std::string out;
    for (int i = picture + 1; i < argc;) {
        if (std::strcmp(argv[i], "--rect") == 0) {
            if (i + 4 >= argc) return usage();
            const long l = coordinate(argv[i + 1]), t = coordinate(argv[i + 2]);
            const long r = coordinate(argv[i + 3]), b = coordinate(argv[i + 4]);
            if (l < 0 || t < 0 || r <= l || b <= t || r > image->width || b > image->height) {
                std::fprintf(stderr, "png_pixels: the rectangle %s,%s-%s,%s is empty or reaches outside the %dx%d picture\n",
                             argv[i + 1], argv[i + 2], argv[i + 3], argv[i + 4], image->width, image->height);
                return 2;
            }
            for (long y = t; y < b; ++y) {
                for (long x = l; x < r; ++x) {
                    if (x > l) out += ' ';
                    append_colour(*image, static_cast<int>(x), static_cast<int>(y), alpha, out);
                }
                out += '\n';
            }
            i += 5;
            continue;
        }
        if (i + 1 >= argc) return usage();
        const long x = coordinate(argv[i]), y = coordinate(argv[i + 1]);
        if (x < 0 || y < 0 || x >= image->width || y >= image->height) {
            std::fprintf(stderr, "png_pixels: %s,%s lies outside the %dx%d picture\n", argv[i], argv[i + 1],
                         image->width, image->height);
            return 2;
        }
        append_colour(*image, static_cast<int>(x), static_cast<int>(y), alpha, out);
        out += '\n';
        i += 2;
    }
    std::fputs(out.c_str(), stdout);
    return 0;
}
