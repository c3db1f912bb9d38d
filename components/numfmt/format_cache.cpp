// The two caches of compiled formats. Both are bounded by emptying them when
// full rather than by an eviction order: formats in use stay alive through
// their callers' references.
#include <mutex>
#include <string>
#include <unordered_map>

#include "components/numfmt/number_format.h"

namespace kg::sheet {
namespace {

struct TextHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
};

using FormatMap = std::unordered_map<std::string, NumberFormatPtr, TextHash, std::equal_to<>>;

constexpr std::size_t kProcessCacheMax = 4096;  // emptied when it holds more
constexpr std::size_t kThreadCacheMax = 64;     // emptied before inserting at this size
constexpr std::size_t kThreadCacheMaxCodeBytes = 256;

struct ProcessCache {
    std::mutex mutex;
    FormatMap map;
};

ProcessCache& process_cache() {
    static ProcessCache* cache = new ProcessCache;  // never destroyed: usable during exit
    return *cache;
}

struct ThreadCache {
    FormatMap map;
    bool in_use = false;
    ~ThreadCache();
};

// Trivially destructible, so it can still be read while the thread's other
// storage is being torn down.
thread_local bool t_cache_alive = true;

ThreadCache::~ThreadCache() { t_cache_alive = false; }

}  // namespace

NumberFormatPtr compile_number_format_cached(std::string_view code) {
    if (code.size() > kMaxCachedCodeBytes) return compile_number_format(code);
    ProcessCache& cache = process_cache();
    {
        std::lock_guard lock(cache.mutex);
        if (auto it = cache.map.find(code); it != cache.map.end()) return it->second;
    }
    NumberFormatPtr format = compile_number_format(code);
    std::lock_guard lock(cache.mutex);
    if (cache.map.size() > kProcessCacheMax) cache.map.clear();
    cache.map.insert_or_assign(std::string(code), format);
    return format;
}

NumberFormatPtr compile_number_format_thread_cached(std::string_view code) {
    if (code.size() > kThreadCacheMaxCodeBytes || !t_cache_alive) return compile_number_format(code);
    thread_local ThreadCache cache;
    if (!t_cache_alive || cache.in_use) return compile_number_format(code);
    struct InUse {
        bool& flag;
        explicit InUse(bool& f) : flag(f) { flag = true; }
        ~InUse() { flag = false; }
    } in_use(cache.in_use);
    if (auto it = cache.map.find(code); it != cache.map.end()) return it->second;
    NumberFormatPtr format = compile_number_format(code);
    if (cache.map.size() >= kThreadCacheMax) cache.map.clear();
    cache.map.emplace(std::string(code), format);
    return format;
}

}  // namespace kg::sheet
