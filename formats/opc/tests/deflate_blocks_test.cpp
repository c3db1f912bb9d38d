#include "formats/opc/deflate_blocks.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <random>

namespace kg::formats::opc {
namespace {

// A complete raw deflate stream made by zlib: an independent compressor,
// whose strategies and levels give every kind of block.
std::string zlib_stream(std::string_view data, int level, int strategy) {
    z_stream z{};
    EXPECT_EQ(deflateInit2(&z, level, Z_DEFLATED, -MAX_WBITS, 8, strategy), Z_OK);
    std::string out(deflateBound(&z, static_cast<uLong>(data.size())) + 16, '\0');
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
    z.avail_in = static_cast<uInt>(data.size());
    z.next_out = reinterpret_cast<Bytef*>(out.data());
    z.avail_out = static_cast<uInt>(out.size());
    EXPECT_EQ(deflate(&z, Z_FINISH), Z_STREAM_END);
    out.resize(z.total_out);
    deflateEnd(&z);
    return out;
}

std::string zlib_inflate(std::string_view stream, std::size_t size) {
    std::string out(size + 1, '\0');
    z_stream z{};
    inflateInit2(&z, -MAX_WBITS);
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(stream.data()));
    z.avail_in = static_cast<uInt>(stream.size());
    z.next_out = reinterpret_cast<Bytef*>(out.data());
    z.avail_out = static_cast<uInt>(out.size());
    const int rc = inflate(&z, Z_FINISH);
    out.resize(z.total_out);
    inflateEnd(&z);
    return rc == Z_STREAM_END ? out : "not one stream";
}

std::string sample(std::size_t size, unsigned seed) {
    // Rows of text with runs of random bytes: dynamic blocks, and stored
    // ones where the bytes do not compress.
    std::mt19937 random(seed);
    std::string out;
    while (out.size() < size) {
        if (random() % 4 == 0) {
            for (int i = 0; i < 3000; ++i) out += static_cast<char>(random());
        } else {
            out += "<row r=\"" + std::to_string(random() % 100000) + "\"><c><v>" + std::to_string(random()) + "</v></c></row>";
        }
    }
    out.resize(size);
    return out;
}

TEST(DeflateBlocks, FindsTheEndOfEveryKindOfStream) {
    const struct {
        const char* name;
        int level, strategy;
        std::size_t size;
    } cases[] = {
        {"stored", 0, Z_DEFAULT_STRATEGY, 200'000},     {"fixed", 6, Z_FIXED, 300'000},
        {"dynamic", 6, Z_DEFAULT_STRATEGY, 700'000},   {"runs", 9, Z_RLE, 100'000},
        {"one byte", 6, Z_DEFAULT_STRATEGY, 1},        {"empty", 6, Z_DEFAULT_STRATEGY, 0},
        {"fast", 1, Z_DEFAULT_STRATEGY, 400'000},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string data = sample(c.size, 7);
        const std::string stream = zlib_stream(data, c.level, c.strategy);
        const auto end = find_deflate_stream_end(stream, data.size());
        ASSERT_TRUE(end);
        EXPECT_EQ(end->inflated_bytes, data.size());
        EXPECT_EQ((end->end_bit + 7) / 8, stream.size());  // zlib pads only to the byte
        EXPECT_LT(end->final_block_bit, end->end_bit);
        // Trailing bytes are not part of the stream.
        EXPECT_EQ(find_deflate_stream_end(stream + "junk", data.size())->end_bit, end->end_bit);
    }
}

TEST(DeflateBlocks, OpenedStreamsJoinIntoOne) {
    // Three pieces of different kinds deflated apart, joined: one stream
    // that zlib inflates to the three pieces in order.
    const std::string a = sample(500'000, 1), b = sample(70'000, 2), c = sample(123'457, 3);
    const auto first = open_deflate_stream(zlib_stream(a, 6, Z_DEFAULT_STRATEGY), a.size());
    const auto second = open_deflate_stream(zlib_stream(b, 6, Z_FIXED), b.size());
    ASSERT_TRUE(first && second);
    const std::string joined = *first + *second + zlib_stream(c, 0, Z_DEFAULT_STRATEGY);
    EXPECT_EQ(zlib_inflate(joined, a.size() + b.size() + c.size()), a + b + c);
    // An opened stream is no longer complete on its own.
    EXPECT_EQ(zlib_inflate(*first, a.size()), "not one stream");
}

TEST(DeflateBlocks, RefusesWhatIsNotOneStream) {
    const std::string data = sample(30'000, 5);
    const std::string stream = zlib_stream(data, 6, Z_DEFAULT_STRATEGY);
    EXPECT_FALSE(open_deflate_stream(stream, data.size() - 1));  // another size
    EXPECT_FALSE(find_deflate_stream_end(stream, data.size() - 1));
    for (std::size_t cut = 0; cut < stream.size(); cut += 499) EXPECT_FALSE(find_deflate_stream_end(stream.substr(0, cut), data.size()));
    // Damaged bytes give another stream or none, never a crash.
    std::mt19937 random(9);
    for (int i = 0; i < 100; ++i) {
        std::string damaged = stream;
        damaged[random() % damaged.size()] ^= static_cast<char>(1 + random() % 255);
        (void)find_deflate_stream_end(damaged, data.size());
    }
    EXPECT_FALSE(find_deflate_stream_end(std::string("\x07", 1), 10));  // block type 3
}

}  // namespace
}  // namespace kg::formats::opc
