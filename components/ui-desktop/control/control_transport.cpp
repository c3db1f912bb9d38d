/*
 * Accepts loopback connections on one detached thread, serves each on a thread of its own, and
 * passes their requests to whoever drains the shared queue. A connection thread cuts its input
 * into lines, checks the secret, parses, pushes a request holding one end of a fresh reply slot,
 * asks for a repaint and blocks until that slot is answered, dropped or timed out. The threads
 * share the queue (held weakly), the byte budget and the connection list, whose mutex guards every
 * connection's state. The later functions choose, check, write and read the file that holds the
 * secret.
 */
#include "components/ui-desktop/control/control_transport.h"

#include <sys/stat.h>
#include <fcntl.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <thread>
#include <vector>

#include "base/file_read.h"
#include "base/log.h"
#include "base/random_text.h"
#include "base/unicode_text.h"
#include "base/utf8.h"
#include "platform/listener/listener.h"
#include "platform/thread/thread.h"

namespace kg::sheet::ui {

// The old slot is released before the new one is taken, so a receiver waiting on it is woken
// instead of sitting out its timeout. Without the self check, a self-move would release the very
// slot it is meant to keep.
ReplySender& ReplySender::operator=(ReplySender&& other) noexcept {
    if (this != &other) {
        release();
        slot_ = std::move(other.slot_);
    }
    return *this;
}

ReplySender::~ReplySender() { release(); }

// The flag is set under the mutex, so a receiver between testing its predicate and going to sleep
// cannot miss it. Resetting the slot makes a second call a no-op, which is what the destructor
// runs into after a send.
void ReplySender::release() {
    if (!slot_) return;
    {
        std::lock_guard lock(slot_->mutex);
        slot_->sender_gone = true;
    }
    slot_->ready.notify_all();
    slot_.reset();
}

// Works once: the slot is gone afterwards, so a second call returns false. The value is stored
// before release() raises `sender_gone` and notifies, and the receiver looks at the value first,
// so an answer is never mistaken for a dropped sender.
bool ReplySender::send(Json value) {
    if (!slot_) return false;
    bool taken = false;
    {
        std::lock_guard lock(slot_->mutex);
        if (!slot_->receiver_gone && !slot_->value) {
            slot_->value = std::move(value);
            taken = true;
        }
    }
    release();
    return taken;
}

void ControlRequestQueue::push(ControlRequest request) {
    std::lock_guard lock(mutex);
    items.push_back(std::move(request));
}

// The emptiness test and the removal share one lock. Calling empty() and then popping would not,
// as another thread may change the queue in between.
std::optional<ControlRequest> ControlRequestQueue::try_pop() {
    std::lock_guard lock(mutex);
    if (items.empty()) return std::nullopt;
    ControlRequest front = std::move(items.front());
    items.pop_front();
    return front;
}

bool ControlRequestQueue::empty() {
    std::lock_guard lock(mutex);
    return items.empty();
}

std::string control_protocol_error_line(const std::string& text) {
    return dump_compact(Json{{"error", text}, {"ok", false}}) + "\n";
}

namespace {

constexpr std::size_t kReadBuffer = 8192;

// Matches a known method as the first word, or a last word that starts with "HTTP/", so "FOO /
// HTTP/1.1" is caught by its end. A line without a space is never taken for HTTP.
bool looks_like_http(std::string_view line) {
    const std::size_t first = line.find(' ');
    if (first == std::string_view::npos) return false;
    static constexpr std::array<std::string_view, 10> kMethods = {"GET",     "HEAD",    "POST",  "PUT",   "DELETE",
                                                                  "CONNECT", "OPTIONS", "TRACE", "PATCH", "PRI"};
    const std::string_view word = line.substr(0, first);
    for (std::string_view m : kMethods)
        if (word == m) return true;
    const std::string_view last = line.substr(line.rfind(' ') + 1);
    return last.size() >= 5 && last.starts_with("HTTP/");
}

// Compares without stopping at the first difference.
bool same_secret(std::string_view given, std::string_view wanted) {
    // An empty wanted secret matches nothing, so options left without one refuse every request.
    if (given.size() != wanted.size() || wanted.empty()) return false;
    unsigned char diff = 0;
    for (std::size_t i = 0; i < wanted.size(); ++i) diff |= static_cast<unsigned char>(given[i] ^ wanted[i]);
    return diff == 0;
}

// The bytes one connection holds, counted against the shared budget.
class HeldBytes {
public:
    explicit HeldBytes(ControlPendingBudget* budget) : budget_(budget) {}
    HeldBytes(const HeldBytes&) = delete;
    HeldBytes& operator=(const HeldBytes&) = delete;
    ~HeldBytes() { set(0); }
    // False (nothing changed) when growing to n would pass the budget.
    bool set(std::size_t n) {
        // `n` is the new total, not a step. Only growth can fail; callers that shrink may ignore
        // the result.
        if (!budget_ || n == held_) return true;
        if (n > held_) {
            const std::size_t more = n - held_;
            // Reserves first and checks afterwards, so two threads cannot both pass on the same
            // free room. With a limit of 100 and 90 held, asking for 20 more gives 90 + 20 > 100,
            // and the 20 are given back.
            const std::size_t before = budget_->held.fetch_add(more);
            if (before + more > budget_->limit) {
                budget_->held.fetch_sub(more);
                return false;
            }
        } else {
            budget_->held.fetch_sub(held_ - n);
        }
        held_ = n;
        return true;
    }

private:
    ControlPendingBudget* budget_;
    std::size_t held_ = 0;
};

bool is_json_space(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

}  // namespace

// Looks at the raw bytes, so a secret written with JSON escapes does not match, and a key at any
// depth counts. In {"secret": "ab"} the key is found at 1, the colon at 9 and the opening quote at
// 11; the closing quote at 14 leaves the two bytes from 12. A value cut off before its closing
// quote is skipped.
bool control_line_shows_secret(std::string_view line, std::string_view secret) {
    constexpr std::string_view kKey = "\"secret\"";
    bool shown = false;
    for (std::size_t at = line.find(kKey); at != std::string_view::npos; at = line.find(kKey, at + 1)) {
        std::size_t i = at + kKey.size();
        while (i < line.size() && is_json_space(line[i])) ++i;
        if (i >= line.size() || line[i] != ':') continue;
        ++i;
        while (i < line.size() && is_json_space(line[i])) ++i;
        if (i >= line.size() || line[i] != '"') continue;
        const std::size_t end = line.find('"', i + 1);
        if (end == std::string_view::npos) continue;
        // The comparison stands before `|| shown`, so it still runs for later keys after one has
        // matched.
        shown = same_secret(line.substr(i + 1, end - i - 1), secret) || shown;
    }
    return shown;
}

// Every return ends the connection; the caller unlists and closes the stream. Requests on one
// connection are strictly serial: the next line is not looked at until the reply to the last one
// is written.
void control_connection(const ControlStreamIo& io, const std::weak_ptr<ControlRequestQueue>& queue,
                        const toolkit::RepaintHandle& repaint, const ControlConnectionOptions& options) {
    std::string pending;  // bytes read and not yet used
    std::size_t scanned = 0;  // bytes of `pending` known to hold no line feed
    bool at_end = false;
    bool trusted = false;
    HeldBytes held(options.budget.get());
    // The write's result is ignored because each caller returns right after, whether or not the
    // peer got the message.
    const auto fail = [&](const std::string& text) { (void)io.write(control_protocol_error_line(text)); };
    const std::string secret_refused =
        "not a control request (missing or wrong `secret`: every request carries the secret of the control file "
        "that the program's log names); closing the connection";
    // Trusts the connection once it has shown the secret; false when it is
    // refused (the error written).
    const auto trust = [&] {
        trusted = true;
        if (io.trusted && !io.trusted()) {
            fail("too many control connections (at most " + std::to_string(kControlMaxTrusted) +
                 "); closing the connection");
            return false;
        }
        return true;
    };
    for (;;) {
        // One line: up to its line feed, at most the limit before it.
        std::string line;
        for (;;) {
            // Worked out again on every pass, because trust() may have raised it since the last
            // one.
            const std::size_t limit = trusted ? options.line_limit : std::min(options.line_limit, options.first_line_limit);
            const std::size_t lf = pending.find('\n', scanned);
            // The line feed is not counted: with a limit of 4, "abcd\n" has it at 4 and passes,
            // while "abcde\n" has it at 5 and does not.
            if (lf != std::string::npos && lf <= limit) {
                line = pending.substr(0, lf);
                pending.erase(0, lf + 1);
                scanned = 0;
                break;
            }
            // A line feed past the limit is looked at again once the limit
            // grows (a first line that showed the secret), so it still ends
            // its own line and the next one is not read into it.
            scanned = lf == std::string::npos ? pending.size() : lf;
            if (pending.size() > limit) {
                if (!trusted && limit < options.line_limit) {
                    // A long first line: its secret must come in its first bytes.
                    if (!control_line_shows_secret(std::string_view(pending).substr(0, limit), options.secret)) {
                        fail(secret_refused);
                        return;
                    }
                    if (!trust()) return;
                    // Goes round without reading: `pending` is measured again, now against the
                    // full line limit, and may already hold the whole line.
                    continue;
                }
                fail("request too large (over " + std::to_string(options.line_limit) + " bytes); closing the connection");
                return;
            }
            // The last line may lack its line feed and is still served. Emptying `pending` here is
            // what lets the later end checks stop the loop.
            if (at_end) {
                if (pending.empty()) return;
                line = std::move(pending);
                pending.clear();
                break;
            }
            const std::size_t old = pending.size();
            // The whole read buffer is charged before `pending` grows, so the budget also covers
            // room that the read may leave unfilled.
            if (!held.set(old + kReadBuffer)) {
                fail("the control channel holds too many unread bytes; closing the connection");
                return;
            }
            pending.resize(old + kReadBuffer);
            auto n = io.read(pending.data() + old, kReadBuffer);
            if (!n) {
                // Cuts off the unfilled room again. A read that fails between lines ends the
                // connection silently; one that fails inside a line has its error written first.
                pending.resize(old);
                if (!pending.empty()) fail(n.error().message);
                return;
            }
            pending.resize(old + *n);
            if (*n == 0) at_end = true;
        }
        (void)held.set(pending.size() + line.size());
        if (!is_valid_utf8(line)) {
            fail("not a control request (invalid UTF-8); closing the connection");
            return;
        }
        const std::string_view text = trim_unicode_space(line);
        // Blank lines are skipped without a reply and do not show the secret, so the connection
        // stays as trusted or untrusted as it was.
        if (text.empty()) {
            if (at_end && pending.empty()) return;
            continue;
        }
        // Comes before the secret check, so an HTTP client is told about the protocol and not
        // about a missing secret.
        if (looks_like_http(text)) {
            fail("HTTP is not served here: this port takes JSON lines; closing the connection");
            return;
        }
        // Nothing is parsed for a peer that has not shown the secret.
        if (!trusted) {
            if (!control_line_shows_secret(text, options.secret)) {
                fail(secret_refused);
                return;
            }
            if (!trust()) return;
        }
        auto parsed = parse_json(text, JsonLimits{options.line_limit, kControlMaxDepth});
        if (!parsed) {
            fail("invalid JSON (" + parsed.error().message +
                 "); expected one JSON request object per line; closing the connection");
            return;
        }
        Json& request = *parsed;
        if (!request.is_object()) {
            fail("not a control request (expected a JSON object); closing the connection");
            return;
        }
        // Needed on top of the raw scan, which runs only until the connection is trusted and
        // accepts the key at any depth. {"a": {"secret": "..."}} can pass the scan but fails here,
        // since the member must be at the top level of every request.
        const auto secret = request.find("secret");
        if (secret == request.end() || !secret->is_string() ||
            !same_secret(secret->get_ref<const std::string&>(), options.secret)) {
            fail(secret_refused);
            return;
        }
        // The secret alone introduces the connection (a client does so as it
        // connects, so an idle client is trusted): no reply.
        if (request.size() == 1) {
            if (at_end && pending.empty()) return;
            continue;
        }
        const auto method = request.find("method");
        if (method == request.end() || !method->is_string()) {
            fail("not a control request (missing string `method`); closing the connection");
            return;
        }
        std::string method_name = method->get<std::string>();
        // Copied out because the request is dropped before the reply is built. A request without
        // an id gets "id": null back.
        Json id = request.contains("id") ? request["id"] : Json(nullptr);
        Json params = request.contains("params") ? std::move(request["params"]) : Json::object();
        // The line and its parse are let go while the frame works.
        request = Json();
        line = std::string();
        (void)held.set(pending.size());

        // One slot per request: an answer that comes after the timeout lands in an abandoned slot
        // and cannot be taken for the answer to the next request.
        auto slot = std::make_shared<ReplySlot>();
        {
            // The strong reference lasts only for the push, so a connection waiting for its answer
            // does not keep the queue alive. If the queue goes while the request is still in it,
            // the dropped sender wakes the wait below.
            auto target = queue.lock();
            if (!target) return;
            target->push(ControlRequest{ReplySender(slot), std::move(method_name), std::move(params)});
        }
        // Must follow the push, or the frame it asks for could find the queue still empty.
        repaint.request_repaint();
        Json reply;
        {
            std::unique_lock lock(slot->mutex);
            // The predicate covers an answer that arrives before the wait begins as well as
            // spurious wakeups. A sender dropped without a value ends the wait early but gets the
            // same timeout text.
            slot->ready.wait_for(lock, std::chrono::duration<double>(options.reply_wait_seconds),
                                 [&] { return slot->value.has_value() || slot->sender_gone; });
            if (slot->value) reply = std::move(*slot->value);
            else reply = Json{{"error", kControlTimeoutText}, {"ok", false}};
            // Set under the lock that read the value, so send() returns true only for an answer
            // that was picked up here.
            slot->receiver_gone = true;
        }
        // Overwrites any id the answer itself carries; a reply that is not an object goes out
        // without one.
        if (reply.is_object()) reply["id"] = id;
        if (!io.write(dump_compact(reply) + "\n")) return;
        if (at_end && pending.empty()) return;
    }
}

namespace {

struct ControlConnection {
    std::shared_ptr<platform::LoopbackStream> stream;
    // Guarded by the mutex of ControlConnections. It leaves `waiting` once, for `trusted` or
    // `ending`, and never returns.
    enum class State { waiting, trusted, ending } state = State::waiting;
};

// The connections being served. A new one beyond the waiting cap ends the
// oldest that has not shown the secret (an idle flood cannot lock the
// owner's client out); trust beyond its cap is refused. A stream is only
// shut down while listed, and its thread unlists it before closing it.
class ControlConnections {
public:
    // With 8 waiting, a ninth ends the first waiting entry, leaving 7, and is then listed as the
    // eighth. Entries stay in order of arrival, so the first one found is the oldest. An ended
    // entry stays listed until its own thread removes it, but counts towards neither cap.
    void add(const std::shared_ptr<ControlConnection>& connection) {
        std::lock_guard lock(mutex_);
        using State = ControlConnection::State;
        int waiting = 0;
        for (const auto& c : items_) waiting += c->state == State::waiting ? 1 : 0;
        for (auto it = items_.begin(); waiting >= kControlMaxWaiting && it != items_.end(); ++it) {
            if ((*it)->state != State::waiting) continue;
            (*it)->stream->shutdown_both();
            (*it)->state = State::ending;
            --waiting;
        }
        items_.push_back(connection);
    }
    bool trust(const std::shared_ptr<ControlConnection>& connection) {
        std::lock_guard lock(mutex_);
        using State = ControlConnection::State;
        // The connection may have been ended by add() just before its secret arrived; it must not
        // come back as trusted.
        if (connection->state != State::waiting) return false;
        int trusted = 0;
        // Counted under the same lock as the change below, so two connections cannot both take the
        // last place.
        for (const auto& c : items_) trusted += c->state == State::trusted ? 1 : 0;
        if (trusted >= kControlMaxTrusted) return false;
        connection->state = State::trusted;
        return true;
    }
    void remove(const std::shared_ptr<ControlConnection>& connection) {
        std::lock_guard lock(mutex_);
        std::erase(items_, connection);
    }

private:
    std::mutex mutex_;
    std::vector<std::shared_ptr<ControlConnection>> items_;
};

}  // namespace

// Binding happens in the caller's thread, so a port in use is reported at once and the port is
// known on return. The threads hold the queue weakly, which leaves the returned one as its only
// lasting owner: dropping it makes later requests end their connections. The accept loop has no
// exit and keeps the listener for the life of the process.
Result<ControlListening> control_listener(std::uint16_t port, toolkit::RepaintHandle repaint, std::string secret) {
    auto bound = platform::LoopbackListener::bind(port);
    if (!bound) return bound.error();
    auto listener = std::make_shared<platform::LoopbackListener>(std::move(*bound));
    auto queue = std::make_shared<ControlRequestQueue>();
    std::weak_ptr<ControlRequestQueue> weak = queue;
    ControlConnectionOptions connection_options;
    connection_options.secret = std::move(secret);
    connection_options.budget = std::make_shared<ControlPendingBudget>();
    auto options = std::make_shared<const ControlConnectionOptions>(std::move(connection_options));
    auto connections = std::make_shared<ControlConnections>();
    auto started = platform::start_detached_thread("control", [listener, weak, repaint, options, connections] {
        bool failing = false;
        for (;;) {
            auto accepted = listener->accept();
            if (!accepted) {
                // Out of descriptors, most likely: the loop waits instead of
                // spinning, and says so once a streak.
                if (!failing) log_warn(kControlLogTarget, "control channel: accept failed: " + accepted.error().message);
                failing = true;
                std::this_thread::sleep_for(std::chrono::duration<double>(kControlAcceptPauseSeconds));
                continue;
            }
            // Ends the streak, so the next failure is logged again.
            failing = false;
            auto connection = std::make_shared<ControlConnection>();
            connection->stream = std::make_shared<platform::LoopbackStream>(std::move(*accepted));
            connection->stream->set_read_timeout(kControlSecretWaitSeconds);
            // Listed before its thread starts; otherwise a short-lived connection could be removed
            // before it was added and would then stay in the list for good.
            connections->add(connection);
            auto body = [connection, connections, weak, repaint, options] {
                // The callbacks below capture locals by reference, which works because
                // control_connection returns before this body does.
                auto& stream = *connection->stream;
                ControlStreamIo io;
                io.read = [&](char* into, std::size_t n) { return stream.read_some(into, n); };
                io.write = [&](std::string_view bytes) { return stream.write_all(bytes).ok(); };
                io.trusted = [&] {
                    if (!connections->trust(connection)) return false;
                    stream.set_read_timeout(0);
                    return true;
                };
                control_connection(io, weak, repaint, *options);
                // Must come before the close: add() shuts down only listed streams, and remove()
                // waits for its mutex.
                connections->remove(connection);
                stream.close();
            };
            // The body never runs in this case, so its cleanup is done here.
            if (!platform::start_detached_thread("control-conn", body)) {
                connections->remove(connection);
                connection->stream->close();
            }
        }
    });
    if (!started) return started.error();
    log_info(kControlLogTarget, "control channel listening on 127.0.0.1:" + std::to_string(listener->port()));
    return ControlListening{queue, listener->port()};
}

Result<std::string> new_control_secret() { return random_hex(32); }

// The first usable variable wins. An unset, empty or non-UTF-8 one is passed over, as is a
// relative XDG_CONFIG_HOME or HOME. Because usable() never returns an empty string, front() and
// back() are valid. HOME=/home/u/ gives /home/u/.config/CellForge, with no doubled slash.
std::optional<std::string> settings_folder(const ControlEnv& env) {
    const auto usable = [&](const char* name) -> std::optional<std::string> {
        auto v = env(name);
        if (!v || v->empty() || !is_valid_utf8(*v)) return std::nullopt;
        return v;
    };
    const auto join = [](const std::string& a, const std::string& b) {
        return a.back() == '/' ? a + b : a + "/" + b;
    };
    if (auto appdata = usable("APPDATA")) return join(*appdata, "CellForge");
    if (auto xdg = usable("XDG_CONFIG_HOME"); xdg && xdg->front() == '/') return join(*xdg, "CellForge");
    if (auto home = usable("HOME"); home && home->front() == '/') return join(join(*home, ".config"), "CellForge");
    return std::nullopt;
}

Result<void> check_settings_folder(const std::string& folder) {
    struct stat st {};
    // stat follows symbolic links, so owner and mode are those of the folder a link leads to.
    if (::stat(folder.c_str(), &st) != 0) {
        if (errno == ENOENT) return {};
        return Error{"foreign_settings_folder", "the settings folder " + folder + " cannot be used: " + std::strerror(errno)};
    }
    if (st.st_uid != ::geteuid())
        return Error{"foreign_settings_folder", "the settings folder " + folder + " belongs to another user"};
    // The user's own file in its place: making the folder fails and says so.
    if (!S_ISDIR(st.st_mode)) return {};
    // Tests the write bits of group and others: 0755 & 022 is 0 and passes, 0775 & 022 is 020 and
    // is refused.
    if ((st.st_mode & 022) != 0)
        return Error{"foreign_settings_folder", "the settings folder " + folder + " may be written by other users"};
    return {};
}

std::string control_secret_path(const std::string& folder, std::uint16_t port) {
    return (std::filesystem::path(folder) / ("control-" + std::to_string(port) + ".secret")).string();
}

Result<void> write_control_secret(const std::string& path, const std::string& secret) {
    std::error_code ec;
    const auto folder = std::filesystem::path(path).parent_path();
    if (!folder.empty()) {
        if (auto own = check_settings_folder(folder.string()); !own) return Error{"secret_not_written", own.error().message};
        // create_directories returns true only when it made something, so a folder that was
        // already there keeps its permissions.
        if (std::filesystem::create_directories(folder, ec) && !ec)
            std::filesystem::permissions(folder, std::filesystem::perms::owner_all, ec);
    }
    if (ec) return Error{"secret_not_written", folder.string() + ": " + ec.message()};
    // A new file made owner-only from the start, then put in place: nobody
    // else ever sees the secret, even for a moment.
    const std::string temp = path + ".tmp" + std::to_string(::getpid());
    ::unlink(temp.c_str());
    // O_EXCL refuses any name that already exists, links included; the unlink before it clears a
    // leftover of an earlier process with the same id.
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) return Error{"secret_not_written", temp + ": " + std::strerror(errno)};
    const std::string text = secret + "\n";
    // A short write counts as a failure, so a cut-off secret is never put in place.
    const bool written = ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
    const bool closed = ::close(fd) == 0;
    // The rename is reached only after a full write and a good close, so `path` holds either the
    // old file or the complete new one.
    if (!written || !closed || ::rename(temp.c_str(), path.c_str()) != 0) {
        // Copied before the unlink, which may change errno.
        const std::string why = std::strerror(errno);
        ::unlink(temp.c_str());
        return Error{"secret_not_written", path + ": " + why};
    }
    return {};
}

Result<std::string> read_control_secret(const std::string& path) {
    // A secret file is one short line: no more is read of it, and a FIFO in
    // its place is refused without waiting for a writer.
    constexpr std::size_t kMaxSecretFileBytes = 4096;
    const auto text = read_file_within(path, kMaxSecretFileBytes);
    if (!text.ok()) return Error{"secret_unreadable", path + ": cannot be read"};
    // Without a line feed find() gives npos, and the cap of 1024 bytes applies. "ab12\n" gives 4
    // and so "ab12".
    std::string line = text->substr(0, std::min<std::size_t>(text->find('\n'), 1024));
    if (line.empty()) return Error{"secret_unreadable", path + ": holds no secret"};
    return line;
}

}  // namespace kg::sheet::ui
