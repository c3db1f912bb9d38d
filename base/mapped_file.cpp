#include "base/mapped_file.h"

#include <signal.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdint>
#include <mutex>
#include <utility>

namespace kg {

namespace {

// The live mappings, in a table of fixed size that the bus-error handler
// reads without locks or allocation: a slot's range is written under a
// sequence count (odd while it changes), so that the handler never takes a
// half-written range for a whole one. Changes (a mapping made or unmapped)
// and releases take the mutex, which the handler never does.
constexpr std::size_t kLiveMappings = 64;
constexpr std::size_t kNoSlot = kLiveMappings;

struct Slot {
    std::atomic<std::uint32_t> sequence{0};
    std::atomic<std::uintptr_t> start{0};
    std::atomic<std::size_t> length{0};  // whole pages; 0 while free
    std::atomic<bool> cut{false};
};

struct Range {
    std::uintptr_t start = 0;
    std::size_t length = 0;
};

struct Mappings {
    std::mutex mutex;
    Slot slots[kLiveMappings];
    bool handler_installed = false;
    struct sigaction previous {};  // the bus-error handler before ours
};

constinit Mappings g_mappings;
constinit std::atomic<std::size_t> g_page_size{0};
constinit std::atomic<void (*)(int, std::size_t)> g_mapped_hook{nullptr};

std::size_t page_size() {
    std::size_t size = g_page_size.load(std::memory_order_relaxed);
    if (size == 0) {
        const long n = ::sysconf(_SC_PAGESIZE);
        size = n > 0 ? static_cast<std::size_t>(n) : std::size_t{4096};
        g_page_size.store(size, std::memory_order_relaxed);
    }
    return size;
}

// Writers hold the mutex.
void write_slot(Slot& slot, Range range) {
    const std::uint32_t s = slot.sequence.load(std::memory_order_relaxed);
    slot.sequence.store(s + 1, std::memory_order_relaxed);
    std::atomic_thread_fence(std::memory_order_release);
    slot.start.store(range.start, std::memory_order_relaxed);
    slot.length.store(range.length, std::memory_order_relaxed);
    slot.cut.store(false, std::memory_order_relaxed);
    slot.sequence.store(s + 2, std::memory_order_release);
}

// A consistent range of the slot (length 0 where it is free, or where it is
// being rewritten by another thread for longer than a few tries).
Range read_slot(const Slot& slot) {
    for (int attempt = 0; attempt < 1000; ++attempt) {
        const std::uint32_t before = slot.sequence.load(std::memory_order_acquire);
        if ((before & 1u) != 0) continue;
        const Range range{slot.start.load(std::memory_order_relaxed), slot.length.load(std::memory_order_relaxed)};
        std::atomic_thread_fence(std::memory_order_acquire);
        if (slot.sequence.load(std::memory_order_relaxed) == before) return range;
    }
    return {};
}

// A fault of ours is handled; any other goes where it would have gone
// without us: to the previous handler, or the default action (the program
// dies).
void pass_on(int signal, siginfo_t* info, void* context) {
    const struct sigaction& previous = g_mappings.previous;
    if ((previous.sa_flags & SA_SIGINFO) != 0 && previous.sa_sigaction != nullptr) {
        previous.sa_sigaction(signal, info, context);
        return;
    }
    if (previous.sa_handler != SIG_DFL && previous.sa_handler != SIG_IGN) {
        previous.sa_handler(signal);
        return;
    }
    // An ignored bus error sent by another process stays ignored; a fault
    // cannot be ignored (returning would fault again forever).
    if (previous.sa_handler == SIG_IGN && info->si_code <= 0) return;
    struct sigaction fallback {};
    fallback.sa_handler = SIG_DFL;
    sigemptyset(&fallback.sa_mask);
    ::sigaction(signal, &fallback, nullptr);
    ::raise(signal);  // delivered as the handler returns
}

// A read past the end of a file shortened under its mapping: the missing
// pages, from the faulting one to the mapping's end, become zero pages and
// the mapping is marked cut; the faulting read is then repeated over them.
void on_bus_error(int signal, siginfo_t* info, void* context) {
    const int saved_errno = errno;
    if (info != nullptr && info->si_code == BUS_ADRERR) {
        const auto at = reinterpret_cast<std::uintptr_t>(info->si_addr);
        const std::size_t page = g_page_size.load(std::memory_order_relaxed);
        for (Slot& slot : g_mappings.slots) {
            const Range range = read_slot(slot);
            if (range.length == 0 || at < range.start || at - range.start >= range.length) continue;
            const std::uintptr_t from = at / page * page;
            void* zeros = ::mmap(reinterpret_cast<void*>(from), range.start + range.length - from, PROT_READ,
                                 MAP_FIXED | MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
            if (zeros == MAP_FAILED) break;
            slot.cut.store(true, std::memory_order_relaxed);
            errno = saved_errno;
            return;
        }
    }
    errno = saved_errno;
    pass_on(signal, info, context);
}

// Installed once, with the mutex held, before the first mapping is used.
bool install_handler() {
    if (g_mappings.handler_installed) return true;
    struct sigaction ours {};
    ours.sa_sigaction = on_bus_error;
    ours.sa_flags = SA_SIGINFO | SA_ONSTACK;
    sigemptyset(&ours.sa_mask);
    if (::sigaction(SIGBUS, &ours, &g_mappings.previous) != 0) return false;
    g_mappings.handler_installed = true;
    return true;
}

std::size_t whole_pages(std::size_t size) {
    const std::size_t page = page_size();
    return (size + page - 1) / page * page;
}

}  // namespace

MappedFile::MappedFile(int fd, std::size_t size) {
    if (fd < 0 || size == 0) return;
    const std::size_t length = whole_pages(size);
    if (length < size) return;
    Stamp stamp;
    if (!stamp_of(fd, stamp)) return;
    {
        std::lock_guard lock(g_mappings.mutex);
        if (!install_handler()) return;
        std::size_t free = kNoSlot;
        for (std::size_t i = 0; i < kLiveMappings && free == kNoSlot; ++i)
            if (g_mappings.slots[i].length.load(std::memory_order_relaxed) == 0) free = i;
        // Too many live mappings to watch one more: the caller reads the
        // file instead.
        if (free == kNoSlot) return;
        void* at = ::mmap(nullptr, size, PROT_READ, MAP_PRIVATE, fd, 0);
        if (at == MAP_FAILED) return;
        data_ = static_cast<const char*>(at);
        size_ = size;
        slot_ = free;
        stamp_ = stamp;
        write_slot(g_mappings.slots[free], Range{reinterpret_cast<std::uintptr_t>(at), length});
    }
    if (auto* hook = g_mapped_hook.load(std::memory_order_acquire)) hook(fd, size);
}

MappedFile::MappedFile(MappedFile&& other) noexcept
    : data_(std::exchange(other.data_, nullptr)),
      size_(std::exchange(other.size_, 0)),
      slot_(other.slot_),
      stamp_(other.stamp_) {}

MappedFile& MappedFile::operator=(MappedFile&& other) noexcept {
    if (this != &other) {
        unmap();
        data_ = std::exchange(other.data_, nullptr);
        size_ = std::exchange(other.size_, 0);
        slot_ = other.slot_;
        stamp_ = other.stamp_;
    }
    return *this;
}

MappedFile::~MappedFile() { unmap(); }

bool MappedFile::cut() const {
    return data_ != nullptr && g_mappings.slots[slot_].cut.load(std::memory_order_relaxed);
}

bool MappedFile::stamp_of(int fd, Stamp& out) {
    struct stat st {};
    if (::fstat(fd, &st) != 0) return false;
    auto ns = [](const timespec& t) { return std::int64_t{t.tv_sec} * 1'000'000'000 + t.tv_nsec; };
    out = Stamp{static_cast<std::uint64_t>(st.st_size), ns(st.st_mtim), ns(st.st_ctim)};
    return true;
}

CutCause MappedFile::cut_cause(int fd) const {
    Stamp now;
    return stamp_of(fd, now) && now == stamp_ ? CutCause::read_error : CutCause::file_changed;
}

void MappedFile::unmap() {
    if (data_ == nullptr) return;
    {
        std::lock_guard lock(g_mappings.mutex);
        write_slot(g_mappings.slots[slot_], Range{});
        // Under the lock: a release cannot advise the range after it is
        // given to another allocation.
        ::munmap(const_cast<char*>(data_), size_);
    }
    data_ = nullptr;
    size_ = 0;
}

std::size_t release_mapped_pages(std::string_view bytes) {
    if (bytes.empty()) return 0;
    const std::size_t page = page_size();
    const auto from = reinterpret_cast<std::uintptr_t>(bytes.data());
    const std::uintptr_t first = (from + page - 1) / page * page;
    const std::uintptr_t last = (from + bytes.size()) / page * page;  // past the last whole page
    std::lock_guard lock(g_mappings.mutex);
    bool inside = false;
    for (const Slot& slot : g_mappings.slots) {
        const Range range = read_slot(slot);
        if (range.length != 0 && from >= range.start && from - range.start <= range.length &&
            bytes.size() <= range.length - (from - range.start)) {
            inside = true;
            break;
        }
    }
    if (!inside) return bytes.size();
    if (last <= first) return 0;
    // Under the lock: the mapping cannot be unmapped (and its range given to
    // another allocation) in between.
    ::madvise(reinterpret_cast<void*>(first), last - first, MADV_DONTNEED);
    return last - from;
}

void set_file_mapped_hook_for_tests(void (*hook)(int fd, std::size_t size)) {
    g_mapped_hook.store(hook, std::memory_order_release);
}

}  // namespace kg
