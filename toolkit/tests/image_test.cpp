/*
 * Checks the toolkit's PNG and JPEG reading and writing on images built in memory. The same pixels
 * are written, read back and compared, exactly for opaque and clear pixels and within a small step
 * for the rest. For PNG, libpng's simplified API serves as a second opinion: libpng_pixels decodes
 * what write_png made, and libpng_file gives a size to measure it against. The last tests feed the
 * readers files over a limit or damaged, and expect error values with fixed codes. Tests share no
 * state, so they can run in any order.
 */
#include <gtest/gtest.h>
#include <png.h>

#include <cstring>
#include <random>
#include <vector>

#include "toolkit/image/image_files.h"

namespace kg::toolkit {
namespace {

// Pixels whose x + y divides by three are opaque and the others have half alpha, so both kinds sit
// side by side: in the top row x = 0 is opaque, x = 1 and 2 are not. Colours are premultiplied
// before packing, as Image stores them.
Image gradient(int w, int h) {
    Image image = Image::filled(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            image.at(x, y) = Color{x / float(w), y / float(h), 0.5f, (x + y) % 3 == 0 ? 1.0f : 0.5f}
                                 .premultiplied()
                                 .argb32();
    return image;
}

// The packed word is ARGB, so a little-endian machine stores blue first. Half alpha halves each
// colour: 0x20, 0x40, 0x80 become 0x10, 0x20, 0x40, and alpha 127.5 rounds up to 0x80.
TEST(ImagePixels, LittleEndianBytesAreBgraPremultiplied) {
    Image image = Image::filled(1, 1, Color::rgb(0x204080, 0.5f).premultiplied().argb32());
    const std::uint8_t* b = image.bytes();
    EXPECT_EQ(b[0], 0x40);  // blue 0x80 at half alpha
    EXPECT_EQ(b[1], 0x20);
    EXPECT_EQ(b[2], 0x10);
    EXPECT_EQ(b[3], 0x80);
}

TEST(PngFiles, RoundTripKeepsOpaqueAndClearPixelsExactly) {
    Image image = gradient(23, 7);
    image.at(0, 0) = 0;           // clear
    image.at(1, 0) = 0xFF123456;  // opaque
    auto png = write_png(image);
    ASSERT_TRUE(png.ok()) << png.error().message;
    EXPECT_TRUE(png->starts_with("\x89PNG"));
    auto back = read_png(*png);
    ASSERT_TRUE(back.ok()) << back.error().message;
    ASSERT_EQ(back->width, 23);
    ASSERT_EQ(back->height, 7);
    EXPECT_EQ(back->at(0, 0), 0u);
    EXPECT_EQ(back->at(1, 0), 0xFF123456u);
    // Half-alpha pixels go through straight alpha: within one step a channel.
    for (std::size_t i = 0; i < image.pixels.size(); ++i) {
        // PNG stores straight alpha, so a channel is divided by alpha and multiplied again,
        // rounding each time: 51 at alpha 128 is written as 102 and comes back as 51.2, thus 51.
        // Other values may land one off.
        for (int shift : {0, 8, 16, 24}) {
            const int a = (image.pixels[i] >> shift) & 0xFF;
            const int b = (back->pixels[i] >> shift) & 0xFF;
            EXPECT_LE(std::abs(a - b), 1) << i;
        }
    }
    auto again = read_image(*png);
    ASSERT_TRUE(again.ok());
    EXPECT_EQ(*again, *back);
}

// The straight RGBA pixels libpng reads from a PNG file (empty when it
// cannot), and the file its simplified writer makes of an image's pixels.
std::vector<std::uint8_t> libpng_pixels(const std::string& file) {
    png_image png;
    std::memset(&png, 0, sizeof png);
    // libpng refuses the struct unless its version is set and the rest was zeroed first.
    png.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&png, file.data(), file.size())) return {};
    png.format = PNG_FORMAT_RGBA;
    // PNG_IMAGE_SIZE depends on the format, so the format has to be chosen before the buffer is
    // sized.
    std::vector<std::uint8_t> rgba(PNG_IMAGE_SIZE(png));
    if (!png_image_finish_read(&png, nullptr, rgba.data(), 0, nullptr)) return {};
    return rgba;
}

std::string libpng_file(const Image& image) {
    const std::vector<std::uint8_t> rgba = to_straight_rgba(image);
    png_image png;
    std::memset(&png, 0, sizeof png);
    png.version = PNG_IMAGE_VERSION;
    png.width = static_cast<png_uint_32>(image.width);
    png.height = static_cast<png_uint_32>(image.height);
    png.format = PNG_FORMAT_RGBA;
    // An upper bound for the file; the write call replaces size with the bytes really used, and
    // the string is cut to that afterwards.
    png_alloc_size_t size = PNG_IMAGE_PNG_SIZE_MAX(png);
    std::string out(size, '\0');
    if (!png_image_write_to_memory(&png, out.data(), &size, 0, rgba.data(), image.width * 4, nullptr)) return {};
    out.resize(size);
    return out;
}

TEST(PngFiles, LibpngReadsThePixelsFromAFileAsSmallAsItsOwn) {
    // Each row filter wins somewhere: noise, smooth runs, flat areas with
    // lines (a sheet's grid), clear and half-clear pixels, and the shapes
    // that limit the filters tried (one row, one column, one pixel). The
    // filters are chosen on a sample of each row: a file may be a little
    // larger than libpng's, which tries every filter on every byte, never
    // much (a wrong or a fixed filter costs a smooth picture far more).
    std::mt19937 random(7);
    // No colour channel exceeds its alpha, which premultiplied pixels require; a clear pixel is
    // therefore all zero. The fixed seed repeats the same numbers on every run.
    const auto noise = [&](int w, int h, bool opaque) {
        Image image = Image::filled(w, h);
        for (std::uint32_t& p : image.pixels) {
            const std::uint32_t a = opaque ? 255 : random() % 256;
            const auto c = [&] { return a == 0 ? 0u : random() % (a + 1); };
            p = a << 24 | c() << 16 | c() << 8 | c();
        }
        return image;
    };
    // White cells with grey lines every 64 columns and 20 rows, and one green block over x 101 to
    // 179, y 41 to 59. Lines are tested first, so the one at x = 128 runs through the block.
    Image grid = Image::filled(300, 200, 0xFFFFFFFF);
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 300; ++x)
            if (x % 64 == 0 || y % 20 == 0) grid.at(x, y) = 0xFFD4D4D4;
            else if (x > 100 && x < 180 && y > 40 && y < 60) grid.at(x, y) = 0xFF217346;
    Image steps = Image::filled(97, 61);
    for (int y = 0; y < 61; ++y)
        for (int x = 0; x < 97; ++x)
            steps.at(x, y) = 0xFF000000u | static_cast<std::uint32_t>((x * 3 + y * 5) & 0xFF) << 16 |
                             static_cast<std::uint32_t>((x * y) & 0xFF) << 8 | static_cast<std::uint32_t>(x ^ y);
    const std::vector<Image> images = {gradient(23, 7), gradient(200, 150), noise(64, 48, true),
                                       noise(64, 48, false), grid, steps,
                                       noise(1, 1, true), noise(1, 40, false), noise(40, 1, false),
                                       gradient(1, 30), gradient(30, 1), Image::filled(5, 3),
                                       Image::filled(512, 300, 0xFFFFFFFF)};
    for (std::size_t i = 0; i < images.size(); ++i) {
        auto ours = write_png(images[i]);
        ASSERT_TRUE(ours.ok()) << ours.error().message;
        const std::string theirs = libpng_file(images[i]);
        ASSERT_FALSE(theirs.empty());
        // Decoding with libpng instead of read_png keeps a mistake shared by our writer and reader
        // from cancelling out.
        EXPECT_EQ(libpng_pixels(*ours), to_straight_rgba(images[i])) << "image " << i;
        // Five per cent plus 16 bytes: 1000 bytes from libpng allow 1066. The constant carries
        // tiny files, where five per cent is only a few bytes.
        EXPECT_LE(ours->size(), theirs.size() + theirs.size() / 20 + 16)
            << "image " << i << " (" << images[i].width << " x " << images[i].height << "): " << ours->size()
            << " bytes against " << theirs.size();
    }
}

TEST(JpegFiles, RoundTripIsCloseAndOpaque) {
    Image image = Image::filled(32, 16, 0xFF3366CC);
    auto jpeg = write_jpeg(image, 95);
    ASSERT_TRUE(jpeg.ok()) << jpeg.error().message;
    auto back = read_image(*jpeg);
    ASSERT_TRUE(back.ok()) << back.error().message;
    ASSERT_EQ(back->width, 32);
    ASSERT_EQ(back->height, 16);
    for (std::uint32_t p : back->pixels) {
        EXPECT_EQ(p >> 24, 0xFFu);
        EXPECT_NEAR(static_cast<int>((p >> 16) & 0xFF), 0x33, 4);
        EXPECT_NEAR(static_cast<int>(p & 0xFF), 0xCC, 4);
    }
    EXPECT_FALSE(write_jpeg(image, 0).ok());
}

TEST(ImageReaders, BoundSizesBeforeDecoding) {
    auto png = write_png(gradient(64, 8));
    auto jpeg = write_jpeg(gradient(64, 8));
    ASSERT_TRUE(png.ok() && jpeg.ok());
    struct Case {
        const char* name;
        ImageLimits limits;
    };
    // Each limit is one short of what the 64 x 8 image needs (63, 7, and 511 of 512 pixels), or
    // 100 bytes for the file. The other limits keep their defaults, so the named one causes the
    // refusal.
    const Case cases[] = {
        {"width", {.max_width = 63}},
        {"height", {.max_height = 7}},
        {"pixels", {.max_pixels = 511}},
        {"bytes", {.max_file_bytes = 100}},
    };
    for (const Case& c : cases) {
        for (const std::string* file : {&*png, &*jpeg}) {
            auto r = read_image(*file, c.limits);
            ASSERT_FALSE(r.ok()) << c.name;
            EXPECT_EQ(r.error().code, "image_too_large") << c.name;
        }
    }
}

TEST(ImageReaders, DamagedFilesAreErrors) {
    auto png = write_png(gradient(40, 40));
    auto jpeg = write_jpeg(gradient(40, 40));
    ASSERT_TRUE(png.ok() && jpeg.ok());
    std::string corrupt_png = *png;
    corrupt_png[corrupt_png.size() / 2] ^= 0x55;  // breaks the data's checksum
    const std::string inputs[] = {png->substr(0, png->size() / 2), corrupt_png, jpeg->substr(0, 200),
                                  "\x89PNG", "\xFF\xD8\xFF", "GIF89a", ""};
    for (const std::string& bytes : inputs) {
        auto r = read_image(bytes);
        if (r.ok()) continue;  // a cut JPEG may still decode (grey rest): libjpeg warns only
        EXPECT_EQ(r.error().code, "bad_image");
        EXPECT_FALSE(r.error().message.empty());
    }
    // The loop above lets a successful read pass, so the inputs that must fail are asserted once
    // more here.
    EXPECT_FALSE(read_image(png->substr(0, png->size() / 2)).ok());
    EXPECT_FALSE(read_image(corrupt_png).ok());
    EXPECT_FALSE(read_image("GIF89a").ok());
    EXPECT_FALSE(read_jpeg("\xFF\xD8\xFF").ok());
    EXPECT_FALSE(write_png(Image{}).ok());
}

}  // namespace
}  // namespace kg::toolkit
