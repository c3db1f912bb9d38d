// The control channel's transport: a listener on 127.0.0.1 that takes one
// JSON request per line and answers each with one JSON reply line. Every
// request is carried out by the window's own frame (the request queue is
// drained there); a connection waits for its answer on a one-shot reply
// slot of its own.
//
// Safety: any local process can reach a loopback port, so every request
// must carry the per-run secret that the program writes, readable by its
// user only, beside its preference files. Lines, JSON nesting and the input
// a request may queue are bounded.
#pragma once

#include <chrono>
#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

#include "base/env_lookup.h"
#include "base/json.h"
#include "base/result.h"
#include "toolkit/core/context.h"

namespace kg::sheet::ui {

inline constexpr const char* kControlLogTarget = "korvagraph_data::control_server";
inline constexpr std::size_t kControlLineLimit = std::size_t{1} << 26;  // 64 MiB, the line feed not counted
inline constexpr int kControlMaxDepth = 64;                            // nesting of a request's JSON
inline constexpr double kControlReplyWaitSeconds = 60;
inline constexpr const char* kControlTimeoutText = "timed out waiting for the UI (is the window minimised?)";
// A connection is trusted once a line has shown the secret. Before that its
// line is read to at most this many bytes, and the secret must lie within
// them (the client writes it first), so nothing is parsed or held for a
// peer that does not know it.
inline constexpr std::size_t kControlFirstLineLimit = std::size_t{1} << 16;  // 64 KiB
inline constexpr double kControlSecretWaitSeconds = 10;  // for the first line
inline constexpr int kControlMaxWaiting = 8;   // connections not yet trusted: the oldest goes
inline constexpr int kControlMaxTrusted = 8;   // trusted connections at once: more are refused
inline constexpr std::size_t kControlPendingLimit = std::size_t{1} << 27;  // 128 MiB read and held, all connections
inline constexpr double kControlAcceptPauseSeconds = 0.1;  // after a failed accept (no descriptors left)

// One answer, handed from the frame to the waiting connection. The sending
// end is used once or dropped; a dropped sender wakes the receiver at once.
struct ReplySlot {
    std::mutex mutex;
    std::condition_variable ready;
    std::optional<Json> value;
    bool sender_gone = false;
    bool receiver_gone = false;
};

class ReplySender {
public:
    explicit ReplySender(std::shared_ptr<ReplySlot> slot) : slot_(std::move(slot)) {}
    ReplySender(ReplySender&&) noexcept = default;
    ReplySender& operator=(ReplySender&& other) noexcept;
    ReplySender(const ReplySender&) = delete;
    ~ReplySender();
    // False when the connection has given up (the answer is dropped).
    bool send(Json value);

private:
    void release();
    std::shared_ptr<ReplySlot> slot_;
};

// A request on its way to the frame. The request's "id" stays with the
// connection, which puts it into the reply itself.
struct ControlRequest {
    ReplySender reply;
    std::string method;
    Json params;
};

// Many connections send, the frame takes. The connections hold it weakly:
// once the window's state lets it go, requests find the queue gone.
struct ControlRequestQueue {
    std::mutex mutex;
    std::deque<ControlRequest> items;

    void push(ControlRequest request);
    std::optional<ControlRequest> try_pop();
    bool empty();
};

// The connection's two directions: a read of up to n bytes (0 at the end of
// the stream) and a write of a whole reply (false when it failed).
// `trusted`, when set, is told once that the connection has shown the
// secret; false refuses it (too many trusted connections).
struct ControlStreamIo {
    std::function<Result<std::size_t>(char*, std::size_t)> read;
    std::function<bool(std::string_view)> write;
    std::function<bool()> trusted;
};

// The bytes all connections hold, read and not yet used.
struct ControlPendingBudget {
    std::atomic<std::size_t> held{0};
    std::size_t limit = kControlPendingLimit;
};

struct ControlConnectionOptions {
    std::string secret;                        // what every request's "secret" must be
    std::size_t line_limit = kControlLineLimit;
    double reply_wait_seconds = kControlReplyWaitSeconds;
    std::size_t first_line_limit = kControlFirstLineLimit;
    std::shared_ptr<ControlPendingBudget> budget;  // none: unbounded across connections
};

// Whether the raw text of a line carries `"secret": "<secret>"` (before any
// parse; the value compared without stopping at the first difference).
bool control_line_shows_secret(std::string_view line, std::string_view secret);

// The protocol-error reply {"error": text, "ok": false} as its line.
std::string control_protocol_error_line(const std::string& text);

// Serves one connection until it ends: reads lines, checks them, queues
// each request and writes its reply.
void control_connection(const ControlStreamIo& io, const std::weak_ptr<ControlRequestQueue>& queue,
                        const toolkit::RepaintHandle& repaint, const ControlConnectionOptions& options);

// Binds 127.0.0.1:port (0: a free port) and starts the "control" thread
// that accepts connections, one "control-conn" thread each up to the caps
// above (a failed accept pauses the loop). Logs "control
// channel listening on 127.0.0.1:<port>". Errors: the bind's or the thread's.
struct ControlListening {
    std::shared_ptr<ControlRequestQueue> queue;
    std::uint16_t port = 0;  // the port bound
};
Result<ControlListening> control_listener(std::uint16_t port, toolkit::RepaintHandle repaint, std::string secret);

// A fresh secret: 32 random bytes as 64 lower-case hex digits. Errors: when
// the system gives no random bytes.
Result<std::string> new_control_secret();
// The folder of the program's preference files, where the secret's file
// goes: <APPDATA>/CellForge where APPDATA is set, else
// $XDG_CONFIG_HOME/CellForge or ~/.config/CellForge; none without any.
// The program and its clients find it with the same rule.
using ControlEnv = EnvLookup;
std::optional<std::string> settings_folder(const ControlEnv& env);
// Whether the settings folder may be used: missing (it is made, owner-only),
// or a folder of this user that no other user may write (this user's own
// file in its place passes: making the folder then fails and says so). Errors:
// "foreign_settings_folder" with the reason.
Result<void> check_settings_folder(const std::string& folder);
// The secret's file for a port: "<folder>/control-<port>.secret".
std::string control_secret_path(const std::string& folder, std::uint16_t port);
// Writes the secret (and a line feed) readable and writable by the owner
// only, replacing an older file; the folder is made when missing.
Result<void> write_control_secret(const std::string& path, const std::string& secret);
// The secret in such a file (its first line). Errors: "secret_unreadable".
Result<std::string> read_control_secret(const std::string& path);

}  // namespace kg::sheet::ui
