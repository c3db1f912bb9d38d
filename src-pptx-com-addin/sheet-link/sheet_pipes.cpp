/*
 * Moves messages between the add-in and its data sheet program over two one-way pipes, one thread
 * for each. The reader cuts incoming bytes into lines, decodes them and records the result in the
 * shared link state under its lock, then wakes whoever waits on the state's condition. Edits and
 * source requests are not carried out here: they are left in the state and the overlay window is
 * told, so that its side can take them. Both threads first wait for the program to connect, and
 * the reader marks the link as ended on its way out.
 */
#include "src-pptx-com-addin/sheet-link/sheet_pipes.h"

#include <cmath>
#include <cstdio>

#include "base/unicode_text.h"
#include "base/utf8.h"
#include "src-pptx-com-addin/sheet-link/link_windows.h"
#include "src-pptx-com-addin/sheet-link/window_place.h"
#include "src-pptx-com-addin/host/guard.h"
#include "src-pptx-com-addin/host/log.h"

namespace kg::addin::sheet {

namespace pw = platform::window;

using kg::sheet::link::ChangedMessage;
using kg::sheet::link::ClosedMessage;
using kg::sheet::link::ErrorMessage;
using kg::sheet::link::OpenSourceMessage;
using kg::sheet::link::OpenedMessage;
using kg::sheet::link::QuitMessage;
using kg::sheet::link::ReadyMessage;
using kg::sheet::link::StateMessage;
using kg::sheet::link::build_to_helper_message;
using kg::sheet::link::kMaxLinkLineBytes;
using kg::sheet::link::parse_to_addin_message;

namespace {

// Joins the lambdas' call operators into one object, so that std::visit picks the handler by
// message type. A message type that no lambda accepts fails to compile instead of being ignored.
template <class... F>
struct PipeOverloads : F... {
    using F::operator()...;
};
template <class... F>
PipeOverloads(F...) -> PipeOverloads<F...>;

// The cast shows a negative handle as its 64-bit pattern: -1 becomes 0xffffffffffffffff, 18
// characters, which fits the buffer.
std::string pipe_hex(std::int64_t v) {
    char out[32];
    std::snprintf(out, sizeof out, "0x%llx", static_cast<unsigned long long>(v));
    return out;
}

// Rounds to whole milliseconds, so 12.6 gives "13"; infinities are written as NaN too.
std::string pipe_ms_text(double ms) {
    if (!std::isfinite(ms)) return "NaN";
    char out[64];
    std::snprintf(out, sizeof out, "%.0f", ms);
    return out;
}

// The caller holds the link lock. Beyond kMaxLinkNotices the oldest notices are dropped, so a
// program that keeps sending bad lines cannot grow the list without end.
void add_notice(SheetLinkState& link, std::string text) {
    link.notices.push_back(std::move(text));
    while (link.notices.size() > kMaxLinkNotices) link.notices.pop_front();
}

// WM_APP+8 to the overlay window; false when there is none or the post fails.
bool announce_to_overlay() {
    // PostMessage queues the message and returns, so the reader does not wait for the window's
    // thread while it holds the link lock, which the taker of the edit needs.
    const SheetLinkHooks hooks = sheet_link_hooks();
    const pw::Hwnd target = hooks.overlay_window ? hooks.overlay_window() : 0;
    return target != 0 && pw::PostMessage(target, kSheetChangeMessage, 0, 0);
}

}  // namespace

Result<std::unique_ptr<platform::pipe::PipeServer>, std::string> create_sheet_pipe(std::string_view name,
                                                                                   platform::pipe::PipeAccess access) {
    auto pipe = platform::pipe::PipeServer::create(name, access);
    if (!pipe) return "cannot create pipe " + std::string(name) + ": " + pipe.error().message;
    return std::move(*pipe);
}

// Does not notify link.changed itself; the reader does so once it has let go of the lock. A line
// that cannot be decoded leaves a notice and changes nothing else.
void handle_helper_line(SheetLinkState& link, std::string_view line) {
    auto decoded = parse_to_addin_message(line);
    if (!decoded) {
        add_notice(link, "unreadable message from the helper: " + decoded.error());
        return;
    }
    const double now = link_now_ms();
    std::visit(
        PipeOverloads{
            [&](ReadyMessage& m) {
                write_log("INFO", "data sheet helper ready: pid " + std::to_string(m.pid) + ", window " + pipe_hex(m.hwnd) +
                                      " (hidden " + (is_window_shown(pw::Hwnd(m.hwnd)) ? "false" : "true") + ")");
                // The window handle kept here is read back when the window closes, to remember its
                // place.
                link.ready = Json{{"pid", m.pid}, {"hwnd", m.hwnd}, {"at_ms", now}};
            },
            [&](OpenedMessage& m) {
                write_log("INFO", "data sheet: window shows " + m.chart_ref + " (" + pipe_ms_text(m.ms) + " ms)");
                if (link.last_open && link.last_open->is_object()) {
                    Json& open = *link.last_open;
                    auto ref = open.find("chart_ref");
                    // Timings are filled in only when the last open was for this same chart, so a
                    // late answer for a chart already switched away from does not time the newer
                    // open. Sent at 1000 and answered at 1250 gives open_ms 250; with no sent time
                    // it gives 0.
                    if (ref != open.end() && ref->is_string() && ref->get<std::string>() == m.chart_ref) {
                        auto sent = open.find("sent_at_ms");
                        const double sent_at = sent != open.end() && sent->is_number() ? sent->get<double>() : now;
                        open["opened_at_ms"] = now;
                        open["open_ms"] = now - sent_at;
                        // JSON has no NaN or infinity, so such a duration is stored as null.
                        open["helper_ms"] = std::isfinite(m.ms) ? Json(m.ms) : Json(nullptr);
                    }
                }
                link.showing = m.chart_ref;
            },
            [&](ChangedMessage& m) {
                // The slot holds one edit and a newer one replaces it, so the window is told only
                // when the slot was empty. Edits 4, 5 and 6 arriving before the slot is taken post
                // one message and leave edit 6; changes_received still grows by 3.
                const bool was_empty = !link.pending_change.has_value();
                link.pending_change = PendingChange{std::move(m.chart_ref), std::move(m.series_data), std::move(m.sheet),
                                                    m.seq, m.transposed, now};
                link.changes_received += 1;
                if (was_empty && !announce_to_overlay())
                    add_notice(link, "an edit arrived but there is no overlay window to write it from");
            },
            [&](ClosedMessage& m) {
                write_log("INFO", "data sheet: window hidden (" + m.chart_ref.value_or("no chart") + ", " + m.why + ")");
                if (link.ready && link.ready->is_object()) {
                    auto hwnd = link.ready->find("hwnd");
                    if (hwnd != link.ready->end() && hwnd->is_number_integer())
                        remember_data_sheet_window_place(pw::Hwnd(hwnd->get<std::int64_t>()));
                }
                // With nothing showing, the next press of a chart's data button opens the sheet
                // instead of closing it.
                link.showing.reset();
                link.closed_by_sheet = true;
                link.last_closed = Json{{"chart_ref", m.chart_ref ? Json(*m.chart_ref) : Json(nullptr)},
                                        {"why", m.why},
                                        {"at_ms", now}};
                // Left by its shortcut, the data sheet hands the user back to
                // the slot: its program may not put another process's window
                // in front, so this side raises the presentation's window.
                if (m.why == "key") {
                    const bool raised = bring_window_to_front(pw::Hwnd(link.owner));
                    (*link.last_closed)["raised"] = raised;
                    if (!raised)
                        write_log("INFO", "data sheet: the presentation window " + pipe_hex(link.owner) +
                                              " is gone; it stays where it is");
                }
            },
            [&](ErrorMessage& m) {
                write_log("WARN", "data sheet helper: " + m.message);
                add_notice(link, std::move(m.message));
            },
            [&](StateMessage& m) {
                // Filed under the request's id, so the asker can find its own answer; a second
                // reply with the same id replaces the first.
                link.replies[m.id] = Json{{"chart_ref", m.chart_ref ? Json(*m.chart_ref) : Json(nullptr)},
                                          {"visible", m.visible},
                                          {"cells", std::move(m.cells)},
                                          {"notice", m.notice ? Json(*m.notice) : Json(nullptr)}};
            },
            [&](OpenSourceMessage& m) {
                // Announced on every request, unlike an edit. The taker handles this request
                // before any pending edit.
                link.pending_open_source = std::move(m.chart_ref);
                announce_to_overlay();
            },
        },
        *decoded);
}

// The lock is released before the notify, and the notify happens even when the lock is poisoned,
// so that waiters wake and see for themselves that no more replies will come.
void mark_helper_pipe_ended(SheetLinkState& link) {
    write_log("INFO", "data sheet helper: its pipe closed (the helper ended)");
    {
        PoisonGuard guard(link.lock);
        if (!guard.poisoned()) {
            link.pipe_ended = true;
            link.showing.reset();
        }
    }
    link.changed.notify_all();
}

void sheet_pipe_writer_thread(LinkReceiver receiver, std::unique_ptr<platform::pipe::PipeServer> pipe,
                              std::uint32_t expected_pid) {
    name_link_thread("kg-sheet-write");
    pipe_threads() += 1;
    (void)run_thread_body("kg-sheet-write", [&] {
        // Blocks until a client connects. Releasing the process record opens the pipe by name for
        // this reason: it ends the wait when the program never came.
        auto end = pipe->wait_for_client(expected_pid);
        pipe.reset();
        if (end) {
            while (auto message = receiver.receive()) {
                // Noted before the write so that the loop stops once the quit line is out;
                // messages queued behind it are not sent.
                const bool quit = std::holds_alternative<QuitMessage>(*message);
                if (!(*end)->write_all(build_to_helper_message(*message))) break;
                if (quit) break;
            }
        }
    });
    receiver.drop();
    pipe_threads() -= 1;
}

// Line state lives across reads because a block may end anywhere: "ab" followed by "c\nde" handles
// "abc" and keeps "de" for the next block.
void sheet_pipe_reader_thread(std::shared_ptr<SheetLinkState> link, std::unique_ptr<platform::pipe::PipeServer> pipe,
                              std::uint32_t expected_pid) {
    name_link_thread("kg-sheet-read");
    pipe_threads() += 1;
    (void)run_thread_body("kg-sheet-read", [&] {
        auto end = pipe->wait_for_client(expected_pid);
        pipe.reset();
        if (end) {
            std::string line;
            std::vector<char> block(kPipeReadBlock);
            bool skipping = false;  // the rest of an over-long line is dropped
            bool running = true;
            while (running) {
                auto got = (*end)->read(block.data(), block.size());
                if (!got || *got == 0) break;
                std::string_view chunk(block.data(), *got);
                while (!chunk.empty() && running) {
                    const std::size_t nl = chunk.find('\n');
                    // Without a newline, nl is npos and the part is the whole rest of the chunk.
                    const std::string_view part = chunk.substr(0, nl);
                    if (!skipping) {
                        // Checked before appending, so the buffer never passes the limit; a line
                        // of exactly kMaxLinkLineBytes is still accepted. The notice is added once
                        // per line, since the rest of it is skipped.
                        if (line.size() + part.size() > kMaxLinkLineBytes) {
                            skipping = true;
                            line.clear();
                            PoisonGuard guard(link->lock);
                            if (guard.poisoned()) {
                                // The break leaves the inner loop only; clearing running is what
                                // stops the reads.
                                running = false;
                                break;
                            }
                            add_notice(*link, "unreadable message from the helper: a line over " +
                                                  std::to_string(kMaxLinkLineBytes) + " bytes");
                        } else {
                            line.append(part);
                        }
                    }
                    if (nl == std::string_view::npos) break;
                    chunk.remove_prefix(nl + 1);
                    // This newline ends the over-long line, whose start was already cleared, so
                    // the next line begins with an empty buffer.
                    if (skipping) {
                        skipping = false;
                        continue;
                    }
                    if (!line.empty() && line.back() == '\r') line.pop_back();
                    // Checked on the whole line, since a character may be split between two
                    // blocks. Invalid text ends the reader, not just this line.
                    if (!is_valid_utf8(line)) {
                        running = false;
                        break;
                    }
                    if (!trim_unicode_space(line).empty()) {
                        PoisonGuard guard(link->lock);
                        if (guard.poisoned()) {
                            running = false;
                            break;
                        }
                        handle_helper_line(*link, line);
                        // Unlocked before the notify so that a woken waiter can take the lock at
                        // once.
                        guard.lock().unlock();
                        link->changed.notify_all();
                    }
                    line.clear();
                }
            }
            (*end)->close();
        }
    });
    // Reached also when no client ever connected, so waiters learn of the end in that case too.
    mark_helper_pipe_ended(*link);
    pipe_threads() -= 1;
    link.reset();
}

}  // namespace kg::addin::sheet
