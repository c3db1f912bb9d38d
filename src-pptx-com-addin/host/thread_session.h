// This thread's session with the host: the one per-thread record of the
// add-in. Every per-thread table (call statistics, step timings, the shape
// cache, refused batch phases, drawn text formats, the text measurer ...) is
// a part of it, owned by the layer that defines the part's type: the host
// layer cannot name the types of the layers above it, so parts are told
// apart by type. A part is made on its first use on a thread and released
// when the thread ends or the session is reset.
//
//   struct ShapeCache { std::map<Key, Entry> entries; };   // a type per part
//   ShapeCache& cache = this_thread_part<ShapeCache>();
//
// Tests start from a fresh session with `ThreadSession::current()->reset()`
// (the fixture `FreshThreadSession` in tests/).
#pragma once

#include <cstddef>
#include <memory>
#include <utility>
#include <vector>

namespace kg::addin {

class ThreadSession {
public:
    ThreadSession() = default;
    ThreadSession(const ThreadSession&) = delete;
    ThreadSession& operator=(const ThreadSession&) = delete;
    ~ThreadSession() { reset(); }

    // This thread's session; null while or after the thread ends (a part
    // asked for from another per-thread record's destructor).
    static ThreadSession* current();

    // The part of type P, made by `make()` (default: P{}) on first use.
    template <class P>
    P& part() {
        return part<P>([] { return P{}; });
    }
    template <class P, class Make>
    P& part(Make&& make) {
        const std::size_t slot = slot_of<P>();
        if (slot >= parts_.size()) parts_.resize(slot + 1);
        if (!parts_[slot]) {
            // Made before it is stored: a part whose making asks for
            // another part sees a consistent table.
            P* made = new P(std::forward<Make>(make)());
            parts_[slot] = Part(made, PartDeleter{[](void* p) { delete static_cast<P*>(p); }});
        }
        return *static_cast<P*>(parts_[slot].get());
    }
    // True when the part of type P has been made on this session.
    template <class P>
    bool has() const {
        const std::size_t slot = slot_of<P>();
        return slot < parts_.size() && parts_[slot] != nullptr;
    }

    // Releases every part, the last made first: the next use makes it anew.
    void reset();

private:
    struct PartDeleter {
        void (*destroy)(void*) = nullptr;
        void operator()(void* p) const { destroy(p); }
    };
    using Part = std::unique_ptr<void, PartDeleter>;
    static std::size_t new_slot();
    template <class P>
    static std::size_t slot_of() {
        static const std::size_t slot = new_slot();
        return slot;
    }
    std::vector<Part> parts_;
};

// This thread's part of type P (see above); the thread must not be ending.
template <class P>
P& this_thread_part() {
    return ThreadSession::current()->part<P>();
}

}  // namespace kg::addin
