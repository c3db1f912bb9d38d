// The texture cache: lookups make an image the most recently used, the
// least recently used go first when the images pass the bound, and an
// image larger than the bound is handed back without being kept.
#include <gtest/gtest.h>

#include "toolkit/paint/texture_cache.h"

namespace kg::toolkit {
namespace {

// A w x h image: 4 * w * h bytes.
Image solid_image(int w, int h, std::uint32_t fill = 0xFF336699) { return Image::filled(w, h, fill); }

TEST(PaintTextureCache, LeastRecentlyUsedGoFirst) {
    TextureCache cache(3 * 400);  // three 10 x 10 images
    for (std::uint64_t k = 1; k <= 3; ++k) EXPECT_EQ(cache.insert(k, solid_image(10, 10)).status, TextureCache::Inserted::cached);
    EXPECT_NE(cache.get(1), nullptr);  // 1 is now the most recent: 2 is the least
    cache.insert(4, solid_image(10, 10));
    EXPECT_FALSE(cache.contains(2));
    EXPECT_TRUE(cache.contains(1) && cache.contains(3) && cache.contains(4));
    // A larger image drops as many of the least recent as it needs.
    cache.insert(5, solid_image(10, 20));
    EXPECT_FALSE(cache.contains(3));
    EXPECT_FALSE(cache.contains(1));
    EXPECT_TRUE(cache.contains(4) && cache.contains(5));
    EXPECT_EQ(cache.get(2), nullptr);
    EXPECT_EQ(cache.stats(), (TextureCacheStats{2, 1200, 1, 1, 3, 0}));
}

TEST(PaintTextureCache, ReplacingRemovingAndClearing) {
    TextureCache cache(4000);
    cache.insert(7, solid_image(10, 10, 0xFF000000));
    cache.insert(7, solid_image(20, 10, 0xFFFFFFFF));  // replaces: the bytes are the new image's
    EXPECT_EQ(cache.stats().bytes, 800u);
    EXPECT_EQ(cache.stats().entries, 1u);
    EXPECT_EQ(cache.get(7)->at(0, 0), 0xFFFFFFFFu);
    cache.insert(8, solid_image(10, 10));
    cache.insert(9, solid_image(10, 10));
    EXPECT_TRUE(cache.remove(8));
    EXPECT_FALSE(cache.remove(8));
    EXPECT_TRUE(cache.contains(9) && cache.contains(7));
    EXPECT_EQ(cache.stats().bytes, 1200u);
    cache.clear();
    EXPECT_EQ(cache.stats().entries, 0u);
    EXPECT_EQ(cache.stats().bytes, 0u);
}

TEST(PaintTextureCache, AnImageOverTheBoundIsHandedBackNotKept) {
    TextureCache cache(1000);
    cache.insert(1, solid_image(10, 10));
    cache.insert(2, solid_image(10, 10));
    const auto too_large = cache.insert(2, solid_image(20, 20));  // 1,600 bytes
    EXPECT_EQ(too_large.status, TextureCache::Inserted::too_large);
    ASSERT_NE(too_large.image, nullptr);
    EXPECT_EQ(too_large.image->width, 20);
    // The others stay; the key's older image is stale and goes.
    EXPECT_TRUE(cache.contains(1));
    EXPECT_FALSE(cache.contains(2));
    EXPECT_EQ(cache.stats().refused, 1u);
    EXPECT_EQ(cache.stats().evictions, 0u);
    // An image kept by a paint list outlives its eviction.
    const std::shared_ptr<const Image> held = cache.get(1);
    cache.insert(3, solid_image(20, 10));  // 800 bytes: 1 goes to make room
    EXPECT_FALSE(cache.contains(1));
    EXPECT_EQ(held->width, 10);
}

}  // namespace
}  // namespace kg::toolkit
