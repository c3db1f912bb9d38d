/*
 * Keeps shared images in a list ordered by last use, with a hash index from key to list node, so a
 * lookup or removal takes constant time on average. An entry is in both or in neither, and
 * stats_.bytes is the sum of the sizes recorded in the list, so code that adds or drops an entry
 * must update all three.
 */
#include "toolkit/paint/texture_cache.h"

namespace kg::toolkit {

std::uint64_t TextureCache::bytes_of(const Image& image) {
    return static_cast<std::uint64_t>(image.pixels.size()) * sizeof(std::uint32_t);
}

std::shared_ptr<const Image> TextureCache::get(std::uint64_t key) {
    const auto it = index_.find(key);
    if (it == index_.end()) {
        ++stats_.misses;
        return nullptr;
    }
    ++stats_.hits;
    // Splicing moves the node without invalidating iterators, so the index needs no update.
    order_.splice(order_.begin(), order_, it->second);
    return it->second->image;
}

TextureCache::InsertResult TextureCache::insert(std::uint64_t key, Image image) {
    return insert(key, std::make_shared<const Image>(std::move(image)));
}

TextureCache::InsertResult TextureCache::insert(std::uint64_t key, std::shared_ptr<const Image> image) {
    remove(key);
    if (!image) return {Inserted::cached, nullptr};
    const std::uint64_t bytes = bytes_of(*image);
    if (bytes > max_bytes_) {
        ++stats_.refused;
        return {Inserted::too_large, std::move(image)};
    }
    order_.push_front(Entry{key, image, bytes});
    index_[key] = order_.begin();
    stats_.bytes += bytes;
    // The new entry is at the front and fits the bound alone, so eviction stops before reaching
    // it.
    evict_to(max_bytes_);
    return {Inserted::cached, std::move(image)};
}

bool TextureCache::remove(std::uint64_t key) {
    const auto it = index_.find(key);
    if (it == index_.end()) return false;
    stats_.bytes -= it->second->bytes;
    order_.erase(it->second);
    index_.erase(it);
    return true;
}

void TextureCache::clear() {
    order_.clear();
    index_.clear();
    stats_.bytes = 0;
}

void TextureCache::evict_to(std::uint64_t bound) {
    while (stats_.bytes > bound && !order_.empty()) {
        const Entry& last = order_.back();
        // The reference points into the node, so size and key are read before pop_back destroys
        // it.
        stats_.bytes -= last.bytes;
        index_.erase(last.key);
        order_.pop_back();
        ++stats_.evictions;
    }
}

TextureCacheStats TextureCache::stats() const {
    TextureCacheStats s = stats_;
    s.entries = index_.size();
    return s;
}

}  // namespace kg::toolkit
