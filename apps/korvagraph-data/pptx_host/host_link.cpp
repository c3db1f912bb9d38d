/*
 * Carries out the add-in's messages for the data sheet's window. The reading loop splits the
 * pipe's bytes into lines, parses each and mostly leaves the result in the slots of `HostShared`,
 * then wakes the window, which takes it from there; answers go back through `PipeWriter`. A second
 * thread watches for an open that the window does not load in time. When the pipe fails or ends,
 * or the add-in asks to quit, the whole process ends through `exit_now`.
 */
#include "apps/korvagraph-data/pptx_host/host_link.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <thread>

#include "apps/korvagraph-data/pptx_host/host_args.h"
#include "apps/korvagraph-data/pptx_host/host_window.h"
#include "base/log.h"
#include "components/sheet-link/chart_grid.h"
#include "base/utf8.h"
#include "platform/thread/thread.h"

namespace kg::data::pptx {

namespace {

// Joins the lambdas' call operators so that `std::visit` picks one by message type. None of them
// is generic, so a new message type without its own lambda does not compile.
template <class... F>
struct Overloads : F... {
    using F::operator()...;
};
template <class... F>
Overloads(F...) -> Overloads<F...>;

void wake(HostShared& shared) {
    if (shared.wake) shared.wake();
}

// The add-in's place for the window: moved as the desktop knows it, or
// straight through the toolkit when it could not be made known.
void place_window(HostShared& shared, const link::WindowPlace& place) {
    if (!move_window(shared.window, place)) queue_window_place(shared, place);
}

// A place moves only a hidden window, and only to a size of its own.
void show_for_open(HostShared& shared, const std::optional<link::WindowPlace>& place) {
    // Elements 2 and 3 are the width and height. A place with a zero size is skipped as a whole,
    // its position included.
    if (place && !window_is_visible(shared.window) && (*place)[2] > 0 && (*place)[3] > 0) place_window(shared, *place);
    queue_window_command(shared, toolkit::ViewportCommand::show(true));
    queue_window_command(shared, toolkit::ViewportCommand::raise());
    wake(shared);
    // Comes last: the callers have already put the open in its slot, and a watch that looked
    // before that would find nothing and go back to sleep.
    if (shared.start_open_timer) shared.start_open_timer();
}


}  // namespace

namespace {
// Guards the list of files, which can be added to by one thread while another is ending the
// process.
std::mutex g_exit_files_lock;
std::vector<std::string> g_exit_files;
std::atomic<std::int64_t> g_exit_window{0};
}  // namespace

void withdraw_window_at_exit(std::int64_t window) { g_exit_window.store(window); }

void remove_at_exit(std::string path) {
    std::lock_guard<std::mutex> held(g_exit_files_lock);
    g_exit_files.push_back(std::move(path));
}

// Ends the process from whichever thread calls it. `_exit` runs no destructors and no exit
// handlers, so whatever must be tidied up has to be done here by hand.
void exit_now(int code, std::string_view why) {
    log_info(kHostLogTarget, std::string("pptx host: ") + std::string(why) + "; the data sheet ends");
    {
        std::lock_guard<std::mutex> held(g_exit_files_lock);
        // The result is ignored on purpose: a file that is already gone needs nothing more, and
        // the process ends either way.
        for (const std::string& path : g_exit_files) ::unlink(path.c_str());
    }
    withdraw_host_window(g_exit_window.load());
    // `_exit` does not flush the C streams, so log text still buffered would be lost.
    std::fflush(stderr);
    ::_exit(code);
}

// The line is built before the lock is taken, so the lock covers just the write and keeps lines
// from different threads from mixing. A failed write ends the process, so callers have no error to
// handle.
void PipeWriter::send(const link::HelperMessage& message) {
    const std::string line = link::build_to_addin_message(message);
    std::lock_guard<std::mutex> held(lock_);
    if (!write_(line)) exit_now(0, "a write to the add-in failed (its pipe is broken or it stopped reading)");
}

void follow_owner_state(HostShared& shared) {
    // The owner the window has (the slot keeps the one last asked for,
    // which may have been refused).
    const bool minimized = window_is_minimized(window_owner(shared.window));
    // `exchange` gives the previous state, so the window is woken just when the owner was
    // minimized or restored, not at every call.
    if (shared.owner_minimized.exchange(minimized) != minimized) wake(shared);
}

// The new command goes behind those still waiting, because their order matters: a window is shown
// before it is raised. It does not wake the window; the caller does that once its commands are
// queued.
void queue_window_command(HostShared& shared, toolkit::ViewportCommand command) {
    auto commands = shared.window_commands.take();
    commands.push_back(std::move(command));
    shared.window_commands.put(std::move(commands));
}

void queue_window_place(HostShared& shared, const link::WindowPlace& place) {
    queue_window_command(shared, toolkit::ViewportCommand::outer_position({float(place[0]), float(place[1])}));
    queue_window_command(shared, toolkit::ViewportCommand::outer_size({float(place[2]), float(place[3])}));
}

// `shown` is cleared first, so that a switch arriving from now on is answered as one after a
// close. The chart reference is taken, not copied: the window holds no chart once this is
// reported.
void hide_and_report_closed(HostShared& shared, PipeWriter& writer, const std::string& why) {
    shared.shown.store(false);
    queue_window_command(shared, toolkit::ViewportCommand::show(false));
    wake(shared);
    writer.send(link::ClosedMessage{shared.chart_ref.take(), why});
}

void report_window_error(PipeWriter& writer, const std::string& text) {
    writer.send(link::ErrorMessage{"window: " + text});
}

namespace {

// A chart whose data grid is larger than a chart takes is refused before
// its grid is built: the error, then "closed" for it ("refused").
bool refuse_oversized(PipeWriter& writer, const std::string& chart_ref, const Json& document) {
    // Callers ask this before they touch the shared state, so a refused chart leaves the one on
    // show, and any open still waiting, as they were.
    auto size = link::check_chart_grid_size(document);
    if (size) return false;
    writer.send(link::ErrorMessage{"open of " + chart_ref + " refused: " + size.error().message});
    writer.send(link::ClosedMessage{chart_ref, "refused"});
    return true;
}

}  // namespace

// Handles one line and answers false just for a quit, on which the loop ends the process. A blank
// line is skipped without an answer, and a line that does not parse is answered with an error
// while reading goes on.
bool handle_addin_line(HostShared& shared, PipeWriter& writer, std::string_view line) {
    if (std::all_of(line.begin(), line.end(), [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }))
        return true;
    auto message = link::parse_to_helper_message(line);
    if (!message) {
        writer.send(link::ErrorMessage{message.error()});
        return true;
    }
    // Sorted out before the visit because the handlers return nothing; the empty quit handler
    // below is there to make the set complete.
    if (std::holds_alternative<link::QuitMessage>(*message)) return false;
    std::visit(Overloads{
                   [&](link::OpenMessage& m) {
                       if (refuse_oversized(writer, m.chart_ref, m.document)) return;
                       // Recorded before the window has loaded anything, so that a failure message
                       // for this chart is recognised at once.
                       shared.asked_ref.put(m.chart_ref);
                       shared.shown.store(true);
                       // The arrival time is what `check_open_load` measures the waiting time
                       // from. The document is moved, so it must not be read after this.
                       shared.pending_open.put(PendingOpen{m.chart_ref, m.title, std::move(m.document), m.place,
                                                           std::chrono::steady_clock::now()});
                       // Set after the put: a flag left set only routes a
                       // later close through the window.
                       shared.open_unanswered.store(true);
                       show_for_open(shared, m.place);
                   },
                   [&](link::SwitchMessage& m) {
                       // The user closed the window since the add-in decided to switch.
                       if (!shared.shown.load()) {
                           // The chart asked for is reported closed, so the add-in gets an answer
                           // for it, and the window stays hidden.
                           report_window_error(writer, "switch to " + m.chart_ref + " after the window closed; ignored");
                           writer.send(link::ClosedMessage{m.chart_ref, "switch-after-close"});
                           return;
                       }
                       if (refuse_oversized(writer, m.chart_ref, m.document)) return;
                       shared.asked_ref.put(m.chart_ref);
                       // A switch carries no place: the window stays where the user has it.
                       shared.pending_open.put(PendingOpen{m.chart_ref, m.title, std::move(m.document), std::nullopt,
                                                           std::chrono::steady_clock::now()});
                       shared.open_unanswered.store(true);
                       show_for_open(shared, std::nullopt);
                   },
                   [&](link::CloseMessage&) {
                       // An open still waiting for the window is loaded and
                       // answered before the close is (in the window's frame).
                       if (!window_is_visible(shared.window) && !shared.open_unanswered.load()) {
                           hide_and_report_closed(shared, writer, "close");
                           return;
                       }
                       // The window commits the cell being edited, sends the
                       // last change and closes in order, if it runs a frame
                       // in time; else the reader closes it.
                       shared.pending_close.put(std::string("close"));
                       wake(shared);
                       const auto until = std::chrono::steady_clock::now() + shared.close_take_limit;
                       // The window shows that it took the close by emptying the slot. The reader
                       // handles no other line while it waits here, at most for about
                       // `close_take_limit`.
                       while (shared.pending_close.copy() && std::chrono::steady_clock::now() < until)
                           std::this_thread::sleep_for(std::chrono::milliseconds(10));
                       // Taking the slot decides who closes. If the window took it after the
                       // loop's last look, this gives nothing and the reader leaves the close, and
                       // its report, to the window.
                       if (shared.pending_close.take()) {
                           // The window did not take it: an open it never
                           // loaded is withdrawn with the close.
                           if (auto open = shared.pending_open.take()) {
                               shared.open_unanswered.store(false);
                               shared.shown.store(false);
                               queue_window_command(shared, toolkit::ViewportCommand::show(false));
                               wake(shared);
                               writer.send(link::ClosedMessage{open->chart_ref, "close"});
                               return;
                           }
                           hide_and_report_closed(shared, writer, "close");
                       }
                   },
                   [&](link::OwnerMessage& m) {
                       shared.owner.put(m.hwnd);
                       if (!set_window_owner(shared.window, m.hwnd))
                           writer.send(link::ErrorMessage{"could not make window " + window_handle_hex(m.hwnd) +
                                                          " the owner"});
                       // Runs whether or not the owner was accepted, since it looks at the owner
                       // the window really has.
                       follow_owner_state(shared);
                   },
                   [&](link::QuitMessage&) {},
                   [&](link::QueryMessage& m) {
                       // Answered from copies the window leaves in the shared state, so the reader
                       // need not wait for a frame.
                       writer.send(link::StateMessage{m.id, shared.chart_ref.copy(), window_is_visible(shared.window),
                                                      shared.cells_mirror.copy(), shared.notice_mirror.copy()});
                   },
                   [&](link::FailedMessage& m) {
                       // Compared with the chart asked for, not the one the
                       // window shows: the add-in may learn that a chart went
                       // (deleted, its making undone) before the window's
                       // frame has loaded it.
                       if (shared.asked_ref.copy() == m.chart_ref) {
                           shared.failure.put(ChangeFailure{m.seq, m.message, m.chart_ref});
                           wake(shared);
                       } else {
                           log_warn(kHostLogTarget, "pptx host: the add-in could not apply change " +
                                                        std::to_string(m.seq) + " of " + m.chart_ref +
                                                        ", which is no longer shown: " + m.message);
                       }
                   },
                   [&](link::FollowMessage& m) {
                       // Ignored once the window is closed, so a late message cannot bring it
                       // back. Unlike at an open, the place is applied to a visible window too.
                       if (!m.shown || !shared.shown.load()) return;
                       if (m.place) place_window(shared, *m.place);
                       wake(shared);
                   },
               },
               *message);
    return true;
}

namespace {
// The room the splitter keeps between lines: most lines are short.
constexpr std::size_t kKeptLineRoom = 64 * 1024;
}  // namespace

// Gathers bytes into lines whatever the block borders are: "ab\ncd" followed by "e\r\n" hands over
// "ab" and then "cde". An unfinished line waits in `pending_` for the next call.
void LineSplitter::feed(std::string_view bytes, const std::function<void(std::string_view)>& line) {
    while (!bytes.empty()) {
        const auto end = bytes.find('\n');
        const std::string_view part = bytes.substr(0, end);
        // Keeps at most one byte more than the limit, enough to tell that a line is too long. The
        // rest of such a line is dropped up to its newline, so endless input cannot fill the
        // memory.
        const std::size_t room = link::kMaxLinkLineBytes + 1 - std::min(pending_.size(), link::kMaxLinkLineBytes + 1);
        pending_.append(part.substr(0, std::min(room, part.size())));
        if (end == std::string_view::npos) return;
        // The line is handed over from the buffer, which keeps its room for
        // the next one unless a long line made it large.
        std::string_view done = pending_;
        if (!done.empty() && done.back() == '\r') done.remove_suffix(1);
        // The view points into `pending_`, which is emptied right after, so the callback must copy
        // whatever it wants to keep.
        line(done);
        if (pending_.capacity() > kKeptLineRoom) pending_ = std::string();
        else pending_.clear();
        bytes.remove_prefix(end + 1);
    }
}

// Does not return: a failed read, an end of input, a line that is not UTF-8 and a quit all leave
// through `exit_now`. `read` gives none for a failure and 0 for the end of the pipe.
void pptx_host_loop(HostShared& shared, PipeWriter& writer,
                    const std::function<std::optional<std::size_t>(char*, std::size_t)>& read) {
    LineSplitter splitter;
    std::vector<char> block(8192);
    for (;;) {
        const auto got = read(block.data(), block.size());
        if (!got) exit_now(0, "the add-in's pipe failed");
        if (*got == 0) exit_now(0, "the add-in's pipe ended");
        splitter.feed(std::string_view(block.data(), *got), [&](std::string_view line) {
            if (auto why = line_ends_reading(line)) exit_now(0, *why);
            if (!handle_addin_line(shared, writer, line)) exit_now(0, "the add-in asked it to quit");
        });
    }
}

// Answers whether there is still an open to watch, so the caller knows to look again. While the
// open is within its limit, each look wakes the window once more.
bool check_open_load(HostShared& shared, PipeWriter& writer, std::chrono::steady_clock::time_point now,
                     std::chrono::milliseconds limit) {
    const auto since = shared.open_waiting_since();
    if (!since) return false;
    if (now - *since < limit) {
        wake(shared);
        return true;
    }
    auto open = shared.pending_open.take();
    // The window took the open between the look and the take, so it is being loaded and nothing is
    // to be reported.
    if (!open) return false;
    // The slot may hold a newer open than the one measured above. With a limit of 3000 ms, an open
    // that arrived 100 ms ago is put back and gets its full time.
    if (now - open->arrived < limit) {
        shared.pending_open.put(std::move(open));  // a later open came meanwhile
        return true;
    }
    shared.open_unanswered.store(false);
    report_window_error(writer, "open of " + open->chart_ref + " not loaded in 3 s; hidden");
    hide_and_report_closed(shared, writer, "not-loaded");
    return false;
}

Result<std::shared_ptr<OpenLoadWatch>> OpenLoadWatch::start(std::weak_ptr<HostShared> shared,
                                                            std::shared_ptr<PipeWriter> writer) {
    // The thread is detached, so the watch must keep itself alive: the lambda holds a share of it.
    auto watch = std::make_shared<OpenLoadWatch>();
    // The thread holds the watch; the shared state only weakly.
    auto started = platform::start_detached_thread("pptx-host-open-watch", [watch, shared, writer] {
        watch->run(shared, writer);
    });
    if (!started) return started.error();
    return watch;
}

void OpenLoadWatch::arm() {
    {
        std::lock_guard<std::mutex> held(lock_);
        armed_ = true;
    }
    // Notified after the lock is released, so the woken thread does not run straight into it.
    wake_.notify_one();
}

void OpenLoadWatch::run(const std::weak_ptr<HostShared>& shared, const std::shared_ptr<PipeWriter>& writer) {
    constexpr auto kLook = std::chrono::milliseconds(25);
    for (;;) {
        {
            std::unique_lock<std::mutex> held(lock_);
            // Sleeps without polling until an open arrives. The flag outlasts the notification, so
            // an `arm` that comes while the thread is busy is not lost.
            wake_.wait(held, [&] { return armed_; });
            armed_ = false;
        }
        for (;;) {
            auto state = shared.lock();
            if (!state) return;
            if (!check_open_load(*state, *writer, std::chrono::steady_clock::now())) break;
            // Lets go of the shared state before sleeping; otherwise the watch would keep it alive
            // through each pause.
            state.reset();
            std::unique_lock<std::mutex> held(lock_);
            // A new `arm` cuts the pause short, and the next look covers the open it came for.
            wake_.wait_for(held, kLook, [&] { return armed_; });
            armed_ = false;
        }
    }
}

std::optional<std::string> line_ends_reading(std::string_view line) {
    // An overlong line was cut by the splitter, perhaps in the middle of a character, so a UTF-8
    // check would prove nothing. It goes on to `handle_addin_line`, and reading continues.
    if (line.size() > link::kMaxLinkLineBytes) return std::nullopt;
    if (!is_valid_utf8(line)) return std::string("the add-in sent a line that is not UTF-8");
    return std::nullopt;
}

// Removes Ctrl+Shift+D presses from the frame's events and answers whether there was one. Without
// one the events stay untouched, so a typed "d" still reaches the cell.
bool remove_close_shortcut_events(std::vector<toolkit::Event>& events) {
    const auto is_shortcut = [](const toolkit::Event& e) {
        const auto* key = std::get_if<toolkit::KeyEvent>(&e);
        return key && key->key == toolkit::Key::D && key->pressed && key->modifiers.ctrl && key->modifiers.shift &&
               !key->modifiers.alt;
    };
    if (std::none_of(events.begin(), events.end(), is_shortcut)) return false;
    std::erase_if(events, [&](const toolkit::Event& e) {
        if (is_shortcut(e)) return true;
        // The same key press may also arrive as text, which would otherwise be typed into a cell.
        if (const auto* text = std::get_if<toolkit::TextEvent>(&e)) return text->text == "d" || text->text == "D";
        return false;
    });
    return true;
}

}  // namespace kg::data::pptx
