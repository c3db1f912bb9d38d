// png_compare [--exact] GOT WANT: whether two PNG pictures show the same up
// to anti-aliasing. Pixels whose channels differ by at most 48 count as
// equal; the pictures match when they have the same size and at most 0.2 %
// of the pixels differ. With --exact they match only when every pixel is the
// same as the toolkit reads it (premultiplied: a see-through pixel's colour
// counts as its share; the window's screenshots are opaque): a reviewed
// picture rewritten in other bytes must show exactly what it showed. Prints
// the count of differing pixels; exit 0 on a match, 1 when they differ, 2
// when a file cannot be read.
//
// With KG_KEEP_COMPARED set to a folder, each GOT of a tolerant compare is
// copied there under a name of its own, and a line "COPY<tab>WANT" (WANT's
// absolute path) is added to its compared.tsv: what a refresh of the
// reviewed pictures reads (scripts/window-goldens.py). Off unless set.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include <fcntl.h>
#include <unistd.h>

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

// Copies GOT's bytes into FOLDER (made when missing) under a fresh name and
// adds "COPY<tab>WANT" to FOLDER/compared.tsv; sessions run side by side add
// whole lines (one append each). False, with a message, when that fails.
bool keep_compared(const std::string& folder, const std::string& got_bytes, const char* want_path) {
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    std::string copy = folder + "/shot.XXXXXX.png";
    const int fd = mkstemps(copy.data(), 4);
    if (fd < 0) {
        std::fprintf(stderr, "png_compare: cannot make a file in %s\n", folder.c_str());
        return false;
    }
    bool ok = ::write(fd, got_bytes.data(), got_bytes.size()) == static_cast<ssize_t>(got_bytes.size());
    ok = ::close(fd) == 0 && ok;
    const std::string want = std::filesystem::absolute(want_path, error).lexically_normal().string();
    const std::string line = copy + "\t" + want + "\n";
    const int list = ::open((folder + "/compared.tsv").c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
    ok = list >= 0 && ::write(list, line.data(), line.size()) == static_cast<ssize_t>(line.size()) && ok;
    if (list >= 0) ok = ::close(list) == 0 && ok;
    if (!ok) std::fprintf(stderr, "png_compare: cannot keep %s in %s\n", want_path, folder.c_str());
    return ok;
}

}  // namespace

int main(int argc, char** argv) {
    const bool exact = argc == 4 && std::strcmp(argv[1], "--exact") == 0;
    if (argc != 3 && !exact) {
        std::fprintf(stderr, "usage: png_compare [--exact] GOT WANT\n");
        return 2;
    }
    const char* got_path = argv[argc - 2];
    const char* want_path = argv[argc - 1];
    std::string got_bytes, want_bytes;
    if (!read_file(got_path, got_bytes) || !read_file(want_path, want_bytes)) {
        std::fprintf(stderr, "png_compare: cannot read %s or %s\n", got_path, want_path);
        return 2;
    }
    const char* keep = std::getenv("KG_KEEP_COMPARED");
    if (!exact && keep && *keep && !keep_compared(keep, got_bytes, want_path)) return 2;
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
        if (a[i] != b[i] && (exact || channel_gap(a[i], b[i]) > 48)) ++differing;
    const std::size_t allowed = exact ? 0 : got->pixels.size() / 500;
    std::printf("%zu of %zu pixels differ (at most %zu allowed)\n", differing, got->pixels.size(), allowed);
    return differing <= allowed ? 0 : 1;
}
