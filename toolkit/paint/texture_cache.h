// Pictures kept for painting (the pictures of cells and of sheets), keyed by
// the caller's id, within a memory bound: when the images held pass the
// bound, the least recently used go first. A lookup counts as a use.
//
// An image larger than the whole bound is not cached: `insert` answers
// `too_large` and hands the image back for this frame's painting, so a
// single huge picture never empties the cache of everything else. What the
// cache drops stays alive while a paint list still holds it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <list>
#include <memory>
#include <unordered_map>

#include "toolkit/image/image.h"

namespace kg::toolkit {

struct TextureCacheStats {
    std::size_t entries = 0;
    std::uint64_t bytes = 0;       // of the images held (4 per pixel)
    std::uint64_t hits = 0;
    std::uint64_t misses = 0;
    std::uint64_t evictions = 0;   // images dropped to stay within the bound
    std::uint64_t refused = 0;     // images larger than the bound
    friend bool operator==(const TextureCacheStats&, const TextureCacheStats&) = default;
};

class TextureCache {
public:
    explicit TextureCache(std::uint64_t max_bytes = 256ull << 20) : max_bytes_(max_bytes) {}

    // The image under a key (made the most recently used), or null.
    std::shared_ptr<const Image> get(std::uint64_t key);
    // Whether a key is held, without counting a use.
    bool contains(std::uint64_t key) const { return index_.count(key) != 0; }

    enum class Inserted : std::uint8_t { cached, too_large };
    struct InsertResult {
        Inserted status = Inserted::cached;
        std::shared_ptr<const Image> image;  // the image, for painting either way
    };
    // Keeps an image under a key (replacing what the key held) as the most
    // recently used, then drops the least recently used others until the
    // images fit the bound. An image over the bound is not kept, and the
    // key's older image goes too (it is stale); a null image only drops the key.
    InsertResult insert(std::uint64_t key, Image image);
    InsertResult insert(std::uint64_t key, std::shared_ptr<const Image> image);
    // Drops a key's image; false when none was held.
    bool remove(std::uint64_t key);
    void clear();

    std::uint64_t max_bytes() const { return max_bytes_; }
    TextureCacheStats stats() const;

    // The bytes an image takes in the cache.
    static std::uint64_t bytes_of(const Image& image);

private:
    struct Entry {
        std::uint64_t key;
        std::shared_ptr<const Image> image;
        std::uint64_t bytes;
    };
    void evict_to(std::uint64_t bound);

    std::uint64_t max_bytes_;
    std::list<Entry> order_;  // the most recently used first
    std::unordered_map<std::uint64_t, std::list<Entry>::iterator> index_;
    TextureCacheStats stats_;
};

}  // namespace kg::toolkit
