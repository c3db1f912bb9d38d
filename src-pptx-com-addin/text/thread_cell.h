// A per-thread record: made on a thread's first access, released when the
// thread ends; an access while or after the thread ends gets none. Records
// of one type are told apart by `Tag`.
#pragma once

#include <cstdint>
#include <optional>
#include <utility>

namespace kg::addin {

enum class CellState : std::uint8_t { NotMade, Alive, Destroyed };

template <class T, class Tag = T>
class ThreadCell {
public:
    // This thread's record, made by `make()` on the first access; null once
    // the thread is ending (an error of the caller).
    template <class Make>
    static T* access(Make&& make) {
        if (state_ == CellState::Destroyed) return nullptr;
        if (state_ == CellState::NotMade) {
            // Touching the holder registers its destructor for this thread.
            holder_.value.emplace(std::forward<Make>(make)());
            state_ = CellState::Alive;
        }
        return &*holder_.value;
    }
    static CellState state() { return state_; }

private:
    struct Holder {
        std::optional<T> value;
        ~Holder() {
            state_ = CellState::Destroyed;
            value.reset();
        }
    };
    static inline thread_local CellState state_ = CellState::NotMade;
    static inline thread_local Holder holder_;
};

}  // namespace kg::addin
