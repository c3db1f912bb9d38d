#include "src-pptx-com-addin/host/thread_session.h"

#include <atomic>

namespace kg::addin {

namespace {

enum class SessionState : unsigned char { NotMade, Alive, Ended };

// Trivially made, so readable while the holder below is being destroyed.
thread_local SessionState t_state = SessionState::NotMade;

struct SessionHolder {
    ThreadSession session;
    ~SessionHolder() {
        t_state = SessionState::Ended;
        session.reset();
    }
};

}  // namespace

ThreadSession* ThreadSession::current() {
    if (t_state == SessionState::Ended) return nullptr;
    // Touching the holder registers its destructor for this thread.
    thread_local SessionHolder holder;
    t_state = SessionState::Alive;
    return &holder.session;
}

void ThreadSession::reset() {
    // Parts released in reverse order of their slots; a part's destructor
    // that asks for another part finds it still there or makes it anew.
    std::vector<Part> parts = std::move(parts_);
    parts_.clear();
    while (!parts.empty()) parts.pop_back();
}

std::size_t ThreadSession::new_slot() {
    static std::atomic<std::size_t> next{0};
    return next.fetch_add(1);
}

}  // namespace kg::addin
