#include "base/mapped_file.h"

#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <mutex>
#include <utility>
#include <vector>

namespace kg {

namespace {

// The live mappings, so that a release asked for memory that is no mapping
// of ours (a reader handed a heap buffer) does nothing: MADV_DONTNEED on
// heap memory would clear it.
struct Mappings {
    std::mutex mutex;
    std::vector<std::pair<const char*, std::size_t>> live;
};

Mappings& mappings() {
    static Mappings* all = new Mappings();  // never destroyed: used until exit
    return *all;
}

std::size_t page_size() {
    static const std::size_t size = [] {
        const long n = ::sysconf(_SC_PAGESIZE);
        return n > 0 ? static_cast<std::size_t>(n) : std::size_t{4096};
    }();
    return size;
}

}  // namespace

MappedFile::MappedFile(int fd, std::size_t size) {
    if (fd < 0 || size == 0) return;
    void* at = ::mmap(nullptr, size, PROT_READ, MAP_PRIVATE, fd, 0);
    if (at == MAP_FAILED) return;
    data_ = static_cast<const char*>(at);
    size_ = size;
    Mappings& all = mappings();
    std::lock_guard lock(all.mutex);
    all.live.emplace_back(data_, size_);
}

MappedFile::MappedFile(MappedFile&& other) noexcept
    : data_(std::exchange(other.data_, nullptr)), size_(std::exchange(other.size_, 0)) {}

MappedFile& MappedFile::operator=(MappedFile&& other) noexcept {
    if (this != &other) {
        unmap();
        data_ = std::exchange(other.data_, nullptr);
        size_ = std::exchange(other.size_, 0);
    }
    return *this;
}

MappedFile::~MappedFile() { unmap(); }

void MappedFile::unmap() {
    if (data_ == nullptr) return;
    {
        Mappings& all = mappings();
        std::lock_guard lock(all.mutex);
        std::erase(all.live, std::pair<const char*, std::size_t>(data_, size_));
    }
    ::munmap(const_cast<char*>(data_), size_);
    data_ = nullptr;
    size_ = 0;
}

std::size_t release_mapped_pages(std::string_view bytes) {
    if (bytes.empty()) return 0;
    const std::size_t page = page_size();
    const auto from = reinterpret_cast<std::uintptr_t>(bytes.data());
    const std::uintptr_t first = (from + page - 1) / page * page;
    const std::uintptr_t last = (from + bytes.size()) / page * page;  // past the last whole page
    Mappings& all = mappings();
    std::lock_guard lock(all.mutex);
    const bool inside = std::any_of(all.live.begin(), all.live.end(), [&](const auto& m) {
        const auto start = reinterpret_cast<std::uintptr_t>(m.first);
        return from >= start && from + bytes.size() <= start + m.second;
    });
    if (!inside) return bytes.size();
    if (last <= first) return 0;
    // Under the lock: the mapping cannot be unmapped (and its range given to
    // another allocation) in between.
    ::madvise(reinterpret_cast<void*>(first), last - first, MADV_DONTNEED);
    return last - from;
}

}  // namespace kg
