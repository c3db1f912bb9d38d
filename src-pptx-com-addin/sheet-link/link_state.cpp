/*
 * Carries messages to a receiving thread through one shared, locked queue, and keeps the
 * process-wide hooks, clock and thread count of the link. Each non-empty sender adds one to the
 * channel's count and takes it off on reset, which is how a waiting receiver learns that no more
 * can come.
 */
#include "src-pptx-com-addin/sheet-link/link_state.h"

#include <pthread.h>


#include "src-pptx-com-addin/host/host_clock.h"

namespace kg::addin::sheet {

using kg::sheet::link::AddinMessage;

class LinkChannel {
public:
    std::mutex mutex;
    std::condition_variable wake;
    std::deque<AddinMessage> queue;
    int senders = 0;
    bool receiver_gone = false;
};

LinkSender::LinkSender(std::shared_ptr<LinkChannel> channel) : channel_(std::move(channel)) {
    if (channel_) {
        std::lock_guard lock(channel_->mutex);
        channel_->senders += 1;
    }
}

// Delegates so that the copy is counted as a sender of its own.
LinkSender::LinkSender(const LinkSender& other) : LinkSender(other.channel_) {}

LinkSender& LinkSender::operator=(const LinkSender& other) {
    if (this != &other) {
        // The temporary adds the count and the move assignment takes it over, leaving the
        // temporary empty, so its destructor subtracts nothing.
        reset();
        *this = LinkSender(other.channel_);
    }
    return *this;
}

LinkSender& LinkSender::operator=(LinkSender&& other) noexcept {
    if (this != &other) {
        reset();
        channel_ = std::move(other.channel_);
    }
    return *this;
}

LinkSender::~LinkSender() { reset(); }

void LinkSender::reset() {
    if (!channel_) return;
    {
        std::lock_guard lock(channel_->mutex);
        channel_->senders -= 1;
    }
    // Wakes a receiver that may be waiting for the count to reach zero. The channel is let go only
    // afterwards, as this may be its last owner.
    channel_->wake.notify_all();
    channel_.reset();
}

bool LinkSender::send(AddinMessage message) const {
    if (!channel_) return false;
    {
        std::lock_guard lock(channel_->mutex);
        if (channel_->receiver_gone) return false;
        channel_->queue.push_back(std::move(message));
    }
    channel_->wake.notify_all();
    return true;
}

LinkReceiver::~LinkReceiver() { drop(); }

void LinkReceiver::drop() {
    if (!channel_) return;
    std::lock_guard lock(channel_->mutex);
    channel_->receiver_gone = true;
    channel_->queue.clear();
}

std::optional<AddinMessage> LinkReceiver::receive() {
    if (!channel_) return std::nullopt;
    std::unique_lock lock(channel_->mutex);
    // Messages still queued when the last sender goes are delivered first; the end is reported
    // only on an empty queue.
    channel_->wake.wait(lock, [&] { return !channel_->queue.empty() || channel_->senders == 0; });
    if (channel_->queue.empty()) return std::nullopt;
    AddinMessage m = std::move(channel_->queue.front());
    channel_->queue.pop_front();
    return m;
}

std::pair<LinkSender, LinkReceiver> make_link_channel() {
    auto channel = std::make_shared<LinkChannel>();
    return {LinkSender(channel), LinkReceiver(channel)};
}

void name_link_thread(std::string_view name) {
    // Linux refuses names over 15 bytes plus the terminator, so a longer one is cut rather than
    // lost. The copy also supplies the terminator a string_view may lack.
    const std::string cut(name.substr(0, 15));
    pthread_setname_np(pthread_self(), cut.c_str());
}

std::atomic<std::int64_t>& pipe_threads() {
    static std::atomic<std::int64_t> count{0};
    return count;
}

namespace {
std::mutex g_link_hooks_mutex;
SheetLinkHooks& link_hooks_cell() {
    static SheetLinkHooks hooks;
    return hooks;
}
std::atomic<platform::Clock*> g_link_clock{nullptr};
}  // namespace

void set_sheet_link_hooks(SheetLinkHooks hooks) {
    std::lock_guard lock(g_link_hooks_mutex);
    link_hooks_cell() = std::move(hooks);
}

SheetLinkHooks sheet_link_hooks() {
    std::lock_guard lock(g_link_hooks_mutex);
    // Returns a copy, so callers run the hooks without holding the mutex.
    return link_hooks_cell();
}

platform::Clock& link_clock() {
    platform::Clock* c = g_link_clock.load(std::memory_order_acquire);
    // With no clock set, or after setting null, the host's clock answers.
    return c ? *c : host_clock();
}
void set_link_clock(platform::Clock* clock) { g_link_clock.store(clock, std::memory_order_release); }
double link_now_ms() { return link_clock().now_ms(); }

}  // namespace kg::addin::sheet
