// The PowerPoint-host mode's two pipes: the locked writer of the
// "-to-addin" pipe, the slots the pipe reader and the window share, the
// reader's bounded line splitter and what it does with each of the
// add-in's messages. The reader never touches the workbook: what needs it
// waits in a slot for the window's next frame, which the reader wakes.
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/json.h"
#include "base/result.h"
#include "components/sheet-link/link_protocol.h"
#include "toolkit/core/context.h"
#include "toolkit/core/input.h"

namespace kg::data::pptx {

namespace link = sheet::link;

// How long one line may wait for the add-in to take it: a peer that stops
// reading is taken for gone.
inline constexpr int kWriteTimeLimitMs = 5000;

// Ends the process at once with `code` after logging why: the data sheet
// never outlives its add-in. A file named by remove_at_exit (the control
// channel's secret) is removed first, and the window's desktop record.
[[noreturn]] void exit_now(int code, std::string_view why);
void remove_at_exit(std::string path);
// The window `exit_now` withdraws from the desktop (host_window.h).
void withdraw_window_at_exit(std::int64_t window);

// Where the lines to the add-in go; a failed write ends the process.
class PipeWriter {
public:
    explicit PipeWriter(std::function<bool(std::string_view)> write) : write_(std::move(write)) {}
    // Writes the message's line whole under the lock.
    void send(const link::HelperMessage& message);

private:
    std::mutex lock_;
    std::function<bool(std::string_view)> write_;
};

struct PendingOpen {
    std::string chart_ref;
    std::string title;
    Json document;
    std::optional<link::WindowPlace> place;
    std::chrono::steady_clock::time_point arrived;
};

// A slot: one value behind its own lock, held for one copy or swap.
template <class T>
class Slot {
public:
    void put(T value) {
        std::lock_guard<std::mutex> held(lock_);
        value_ = std::move(value);
    }
    T take() {
        std::lock_guard<std::mutex> held(lock_);
        return std::exchange(value_, T{});
    }
    T copy() const {
        std::lock_guard<std::mutex> held(lock_);
        return value_;
    }
    // What `look` answers of the value, under the lock (nothing copied).
    template <class F>
    auto peek(F look) const {
        std::lock_guard<std::mutex> held(lock_);
        return look(value_);
    }

private:
    mutable std::mutex lock_;
    T value_{};
};

// A change that could not reach the chart: its number, why, and the chart
// it is about.
struct ChangeFailure {
    std::uint64_t seq = 0;
    std::string message;
    std::string chart_ref;
};

struct HostShared {
    Slot<std::optional<ChangeFailure>> failure;
    Slot<std::optional<std::string>> notice_mirror;
    Slot<std::optional<std::string>> chart_ref;
    // The chart of the last open or switch the reader handed the window,
    // shown or still to be loaded: the add-in's failures for it wait in
    // `failure` for the window, which shows one once that chart is shown;
    // one about any other chart is past.
    Slot<std::optional<std::string>> asked_ref;
    Slot<std::int64_t> owner;  // the owner asked for last; 0: none
    std::int64_t window = 0;  // this window's handle as the add-in is told it (host_window.h)
    Slot<Json> cells_mirror;
    Slot<std::optional<PendingOpen>> pending_open;
    Slot<std::optional<std::string>> pending_close;
    // The show, hide, place and raise the reader asks of the window, sent
    // as the toolkit's window commands in the next frame.
    Slot<std::vector<toolkit::ViewportCommand>> window_commands;
    std::atomic<bool> shown{false};
    // An open or switch whose "opened" the window has not sent yet: a close
    // behind it waits for the window, which answers the open first.
    std::atomic<bool> open_unanswered{false};
    // The owner is minimised: the window hides with it and comes back with
    // it, as an owned window does (follow_owner_state).
    std::atomic<bool> owner_minimized{false};
    // Wakes the window's thread for a frame.
    std::function<void()> wake;
    // Starts the not-loaded timer of an open or switch just put in its slot.
    std::function<void()> start_open_timer;
    // How long the reader waits for the window to take a close before it
    // hides the window itself.
    std::chrono::milliseconds close_take_limit{500};

    // Whether an open waits in its slot, and since when.
    std::optional<std::chrono::steady_clock::time_point> open_waiting_since() const {
        return pending_open.peek([](const std::optional<PendingOpen>& open) {
            return open ? std::optional(open->arrived) : std::nullopt;
        });
    }
};

// How long an open may wait for the window to take it.
inline constexpr std::chrono::milliseconds kOpenLoadLimit{3000};
// One look of the not-loaded timer at the open waiting in its slot at
// `now`: wakes the window while it waits; once it has waited `limit`, takes
// it out, reports "window: open of <chartRef> not loaded in 3 s; hidden" and
// hides the window ("not-loaded"). True while an open still waits.
bool check_open_load(HostShared& shared, PipeWriter& writer, std::chrono::steady_clock::time_point now,
                     std::chrono::milliseconds limit = kOpenLoadLimit);

// The not-loaded timer of every open: one thread ("pptx-host-open-watch"),
// asleep until `arm` says an open was put in its slot, then looking every
// 25 ms until none waits.
class OpenLoadWatch {
public:
    // Errors: the thread's start.
    static Result<std::shared_ptr<OpenLoadWatch>> start(std::weak_ptr<HostShared> shared,
                                                        std::shared_ptr<PipeWriter> writer);
    void arm();

private:
    void run(const std::weak_ptr<HostShared>& shared, const std::shared_ptr<PipeWriter>& writer);
    std::mutex lock_;
    std::condition_variable wake_;
    bool armed_ = false;
};

// Reads whether the owner is minimised and wakes the window when that
// changed (the desktop's watch calls it, and the owner message).
void follow_owner_state(HostShared& shared);

void queue_window_command(HostShared& shared, toolkit::ViewportCommand command);
// The commands that place the window's frame at a place (screen pixels).
void queue_window_place(HostShared& shared, const link::WindowPlace& place);
// Clears the shown flag, hides the window, empties the chart slot and sends
// closed {chartRef, why}.
void hide_and_report_closed(HostShared& shared, PipeWriter& writer, const std::string& why);
void report_window_error(PipeWriter& writer, const std::string& text);

// What the reader does with one line of the add-in (without its line end);
// false for quit, after which the reader ends the process.
bool handle_addin_line(HostShared& shared, PipeWriter& writer, std::string_view line);

// Why a line of the add-in ends the reading (a line that is not UTF-8);
// none for a line to answer. A line over the bound, cut inside a character
// where it was kept, is answered as too large, as any other.
std::optional<std::string> line_ends_reading(std::string_view line);

// Splits the pipe's bytes into lines; a line longer than the link's bound
// is kept to one byte over it, so that the codec refuses it with its error.
class LineSplitter {
public:
    // Calls `line` for each complete line of `bytes` (without its line end);
    // the view lasts for the call.
    void feed(std::string_view bytes, const std::function<void(std::string_view)>& line);

private:
    std::string pending_;
};

// The body of the thread "pptx-host-pipe": reads with `read` until the
// pipe ends or fails, then ends the process. Never returns.
[[noreturn]] void pptx_host_loop(HostShared& shared, PipeWriter& writer,
                                 const std::function<std::optional<std::size_t>(char*, std::size_t)>& read);

// Ctrl+Shift+D (without Alt) closes the data sheet: when the events hold
// its press, removes every such press and the "d"/"D" texts it typed and
// gives true.
bool remove_close_shortcut_events(std::vector<toolkit::Event>& events);

}  // namespace kg::data::pptx
