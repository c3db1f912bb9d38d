// png_pixels PICTURE X Y [X Y ...]: the colours of a PNG picture's pixels,
// one line each as RRGGBB (straight colour, alpha left out), in the order
// asked. Exit 0; 2 when the file cannot be read or a point lies outside it.
// A script's pixel checks read a screenshot once here: undoing a window's
// row filters in Python takes seconds for a pixel low in the picture.
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "toolkit/image/image_files.h"

namespace {

bool read_file(const char* path, std::string& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream s;
    s << in.rdbuf();
    out = s.str();
    return true;
}

// A whole decimal number, or -1.
long coordinate(const char* text) {
    char* end = nullptr;
    const long v = std::strtol(text, &end, 10);
    return end != text && *end == '\0' && v >= 0 ? v : -1;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 4 || (argc - 2) % 2 != 0) {
        std::fprintf(stderr, "usage: png_pixels PICTURE X Y [X Y ...]\n");
        return 2;
    }
    std::string bytes;
    if (!read_file(argv[1], bytes)) {
        std::fprintf(stderr, "png_pixels: cannot read %s\n", argv[1]);
        return 2;
    }
    auto image = kg::toolkit::read_png(bytes);
    if (!image) {
        std::fprintf(stderr, "png_pixels: %s is not a PNG picture\n", argv[1]);
        return 2;
    }
    std::string out;
    for (int i = 2; i + 1 < argc; i += 2) {
        const long x = coordinate(argv[i]), y = coordinate(argv[i + 1]);
        if (x < 0 || y < 0 || x >= image->width || y >= image->height) {
            std::fprintf(stderr, "png_pixels: %s,%s lies outside the %dx%d picture\n", argv[i], argv[i + 1],
                         image->width, image->height);
            return 2;
        }
        const std::uint32_t pixel = image->at(static_cast<int>(x), static_cast<int>(y));
        std::uint8_t rgba[4];
        kg::toolkit::straight_rgba_row(&pixel, 1, rgba);
        char line[8];
        std::snprintf(line, sizeof line, "%02X%02X%02X\n", rgba[0], rgba[1], rgba[2]);
        out += line;
    }
    std::fputs(out.c_str(), stdout);
    return 0;
}
