// What the add-in shares with one data-sheet program's pipe threads: the
// lock that records a holder's failure (poisoned), the message channel to
// the writer thread, the link state the reader thread fills, and the hooks
// the COM server lends the link.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/json.h"
#include "components/sheet-link/link_protocol.h"
#include "platform/clock/clock.h"
#include "platform/window/windows.h"

namespace kg::addin::sheet {

// A mutex that remembers a holder failing while it held it: the guard
// marks it poisoned when it is left by an exception. A poisoned lock stays
// so; every later holder sees it.
struct PoisonMutex {
    std::mutex mutex;
    bool poisoned = false;
};
class PoisonGuard {
public:
    explicit PoisonGuard(PoisonMutex& m) : m_(m), lock_(m.mutex), exceptions_(std::uncaught_exceptions()) {}
    ~PoisonGuard() {
        if (std::uncaught_exceptions() > exceptions_) m_.poisoned = true;
    }
    bool poisoned() const { return m_.poisoned; }
    std::unique_lock<std::mutex>& lock() { return lock_; }
    PoisonGuard(const PoisonGuard&) = delete;
    PoisonGuard& operator=(const PoisonGuard&) = delete;

private:
    PoisonMutex& m_;
    std::unique_lock<std::mutex> lock_;
    int exceptions_;
};

// The writer thread's queue: unbounded, first in first out. Sending never
// waits and fails only when the receiver is gone; the receiver sees the end
// once every sender is dropped and nothing is left.
class LinkChannel;
class LinkSender {
public:
    LinkSender() = default;
    explicit LinkSender(std::shared_ptr<LinkChannel> channel);
    LinkSender(const LinkSender& other);
    LinkSender& operator=(const LinkSender& other);
    LinkSender(LinkSender&& other) noexcept = default;
    LinkSender& operator=(LinkSender&& other) noexcept;
    ~LinkSender();
    bool send(kg::sheet::link::AddinMessage message) const;
    explicit operator bool() const { return channel_ != nullptr; }
    void reset();

private:
    std::shared_ptr<LinkChannel> channel_;
};
class LinkReceiver {
public:
    explicit LinkReceiver(std::shared_ptr<LinkChannel> channel) : channel_(std::move(channel)) {}
    ~LinkReceiver();
    LinkReceiver(LinkReceiver&&) noexcept = default;
    // The next message, waiting as long as needed; none once the channel is closed.
    std::optional<kg::sheet::link::AddinMessage> receive();
    // Drops the receiving end: queued messages are discarded, sends fail.
    void drop();

private:
    std::shared_ptr<LinkChannel> channel_;
};
std::pair<LinkSender, LinkReceiver> make_link_channel();

struct PendingChange {
    std::string chart_ref;
    Json series_data;
    Json sheet;
    std::int64_t seq = 0;
    std::optional<bool> transposed;
    double received_at_ms = 0;
};

// One per started program; every field under `lock`.
struct SheetLinkState {
    PoisonMutex lock;
    std::condition_variable changed;  // with lock.mutex
    std::deque<std::string> notices;  // the last 10
    std::optional<std::string> showing;
    std::optional<PendingChange> pending_change;
    std::optional<std::string> pending_open_source;
    std::optional<Json> ready;  // {"pid", "hwnd", "at_ms"}
    std::optional<Json> last_open;
    std::optional<Json> last_closed;
    std::map<std::uint64_t, Json> replies;
    std::uint64_t query_counter = 0;
    std::uint64_t changes_received = 0;
    bool pipe_ended = false;
    bool closed_by_sheet = false;
    // The presentation window the program's window was last given as its
    // owner: the one put back in front when the user leaves the data sheet
    // by its shortcut (a `closed` whose why is "key").
    std::int64_t owner = 0;
};
inline constexpr std::size_t kMaxLinkNotices = 10;

// Names the calling thread ("kg-sheet-read"; the system keeps 15 bytes).
void name_link_thread(std::string_view name);

// Live pipe threads of the process.
std::atomic<std::int64_t>& pipe_threads();

// What the COM server lends the link (empty hooks: none). Set before the
// first program starts; read by the pipe threads.
struct SheetLinkHooks {
    std::function<std::string()> addin_module_path;          // the add-in library's file
    std::function<platform::window::Hwnd()> frame_window;    // this thread's PowerPoint main window
    std::function<platform::window::Hwnd()> overlay_window;  // where edits are announced
};
void set_sheet_link_hooks(SheetLinkHooks hooks);
SheetLinkHooks sheet_link_hooks();

// The link's monotonic clock (the host's unless a test puts its own).
platform::Clock& link_clock();
void set_link_clock(platform::Clock* clock);
double link_now_ms();

}  // namespace kg::addin::sheet
