// png_compare GOT WANT: whether two PNG pictures show the same up to
// anti-aliasing. Pixels whose channels differ by at most 48 count as equal;
// the pictures match when they have the same size and at most 0.2 % of the
// pixels differ. Prints the count of differing pixels; exit 0 on a match,
// 1 when they differ, 2 when a file cannot be read.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "apps/korvagraph-data/tests/png_compare/file_bytes.h"
#include "toolkit/image/image_files.h"

namespace {

using kg::png_tools::read_file;

// The largest gap between the two pixels' channels.
int channel_gap(std::uint32_t a, std::uint32_t b) {
    int gap = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        const int d = static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF);
        const int m = d < 0 ? -d : d;
        if (m > gap) gap = m;
    }
    return gap;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: png_compare GOT WANT\n");
        return 2;
    }
    std::string got_bytes, want_bytes;
    if (!read_file(argv[1], got_bytes) || !read_file(argv[2], want_bytes)) {
        std::fprintf(stderr, "png_compare: cannot read %s or %s\n", argv[1], argv[2]);
        return 2;
    }
    // The same bytes are the same picture: most screenshots equal their
    // reviewed picture byte for byte (the program wrote both), and decoding
    // two of a million pixels is most of this tool's time in the sanitized
    // build. The size comes from the header (a PNG's first chunk, IHDR).
    if (got_bytes == want_bytes && got_bytes.size() >= 24 && got_bytes.compare(0, 8, "\x89PNG\r\n\x1a\n") == 0 &&
        got_bytes.compare(12, 4, "IHDR") == 0) {
        const auto be32 = [&](std::size_t at) {
            std::uint32_t v = 0;
            for (std::size_t i = 0; i < 4; ++i) v = (v << 8) | static_cast<unsigned char>(got_bytes[at + i]);
            return static_cast<std::size_t>(v);
        };
        const std::size_t pixels = be32(16) * be32(20);
        std::printf("0 of %zu pixels differ (at most %zu allowed; the same file)\n", pixels, pixels / 500);
        return 0;
    }
    auto got = kg::toolkit::read_png(got_bytes);
    auto want = kg::toolkit::read_png(want_bytes);
    if (!got || !want) {
        std::fprintf(stderr, "png_compare: not a PNG picture\n");
        return 2;
    }
    if (got->width != want->width || got->height != want->height) {
        std::printf("size %dx%d, wanted %dx%d\n", got->width, got->height, want->width, want->height);
        return 1;
    }
    // Raw pointers, and equal pixels skipped at once: the tests' build is
    // unoptimised and sanitized, and a window's picture is a million pixels.
    std::size_t differing = 0;
    const std::uint32_t* a = got->pixels.data();
    const std::uint32_t* b = want->pixels.data();
    for (std::size_t i = 0, n = got->pixels.size(); i < n; ++i)
        if (a[i] != b[i] && channel_gap(a[i], b[i]) > 48) ++differing;
    const std::size_t allowed = got->pixels.size() / 500;
    std::printf("%zu of %zu pixels differ (at most %zu allowed)\n", differing, got->pixels.size(), allowed);
    return differing <= allowed ? 0 : 1;
}
