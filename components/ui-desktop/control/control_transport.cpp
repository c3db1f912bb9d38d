#include "components/ui-desktop/control/control_transport.h"

#include <sys/stat.h>
#include <fcntl.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "base/log.h"
#include "base/random_text.h"
#include "base/unicode_text.h"
#include "base/utf8.h"
#include "platform/listener/listener.h"
#include "platform/thread/thread.h"

namespace kg::sheet::ui {

ReplySender& ReplySender::operator=(ReplySender&& other) noexcept {
    if (this != &other) {
        release();
        slot_ = std::move(other.slot_);
    }
    return *this;
}

ReplySender::~ReplySender() { release(); }

void ReplySender::release() {
    if (!slot_) return;
    {
        std::lock_guard lock(slot_->mutex);
        slot_->sender_gone = true;
    }
    slot_->ready.notify_all();
    slot_.reset();
}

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
    if (given.size() != wanted.size() || wanted.empty()) return false;
    unsigned char diff = 0;
    for (std::size_t i = 0; i < wanted.size(); ++i) diff |= static_cast<unsigned char>(given[i] ^ wanted[i]);
    return diff == 0;
}

}  // namespace

void control_connection(const ControlStreamIo& io, const std::weak_ptr<ControlRequestQueue>& queue,
                        const toolkit::RepaintHandle& repaint, const ControlConnectionOptions& options) {
    std::string pending;  // bytes read and not yet used
    std::size_t scanned = 0;  // bytes of `pending` known to hold no line feed
    bool at_end = false;
    const auto fail = [&](const std::string& text) { (void)io.write(control_protocol_error_line(text)); };
    for (;;) {
        // One line: up to its line feed, at most the limit before it.
        std::string line;
        for (;;) {
            const std::size_t lf = pending.find('\n', scanned);
            if (lf != std::string::npos && lf <= options.line_limit) {
                line = pending.substr(0, lf);
                pending.erase(0, lf + 1);
                scanned = 0;
                break;
            }
            scanned = pending.size();
            if (pending.size() > options.line_limit) {
                fail("request too large (over " + std::to_string(options.line_limit) + " bytes); closing the connection");
                return;
            }
            if (at_end) {
                if (pending.empty()) return;
                line = std::move(pending);
                pending.clear();
                break;
            }
            const std::size_t old = pending.size();
            pending.resize(old + kReadBuffer);
            auto n = io.read(pending.data() + old, kReadBuffer);
            if (!n) {
                pending.resize(old);
                if (!pending.empty()) fail(n.error().message);
                return;
            }
            pending.resize(old + *n);
            if (*n == 0) at_end = true;
        }
        if (!is_valid_utf8(line)) {
            fail("not a control request (invalid UTF-8); closing the connection");
            return;
        }
        const std::string_view text = trim_unicode_space(line);
        if (text.empty()) {
            if (at_end && pending.empty()) return;
            continue;
        }
        if (looks_like_http(text)) {
            fail("HTTP is not served here: this port takes JSON lines; closing the connection");
            return;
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
        const auto secret = request.find("secret");
        if (secret == request.end() || !secret->is_string() ||
            !same_secret(secret->get_ref<const std::string&>(), options.secret)) {
            fail("not a control request (missing or wrong `secret`: every request carries the secret of the "
                 "control file that the program's log names); closing the connection");
            return;
        }
        const auto method = request.find("method");
        if (method == request.end() || !method->is_string()) {
            fail("not a control request (missing string `method`); closing the connection");
            return;
        }
        Json id = request.contains("id") ? request["id"] : Json(nullptr);
        Json params = request.contains("params") ? request["params"] : Json::object();

        auto slot = std::make_shared<ReplySlot>();
        {
            auto target = queue.lock();
            if (!target) return;
            target->push(ControlRequest{ReplySender(slot), method->get<std::string>(), std::move(params)});
        }
        repaint.request_repaint();
        Json reply;
        {
            std::unique_lock lock(slot->mutex);
            slot->ready.wait_for(lock, std::chrono::duration<double>(options.reply_wait_seconds),
                                 [&] { return slot->value.has_value() || slot->sender_gone; });
            if (slot->value) reply = std::move(*slot->value);
            else reply = Json{{"error", kControlTimeoutText}, {"ok", false}};
            slot->receiver_gone = true;
        }
        if (reply.is_object()) reply["id"] = id;
        if (!io.write(dump_compact(reply) + "\n")) return;
        if (at_end && pending.empty()) return;
    }
}

Result<ControlListening> control_listener(std::uint16_t port, toolkit::RepaintHandle repaint, std::string secret) {
    auto bound = platform::LoopbackListener::bind(port);
    if (!bound) return bound.error();
    auto listener = std::make_shared<platform::LoopbackListener>(std::move(*bound));
    auto queue = std::make_shared<ControlRequestQueue>();
    std::weak_ptr<ControlRequestQueue> weak = queue;
    auto options = std::make_shared<const ControlConnectionOptions>(ControlConnectionOptions{std::move(secret)});
    auto started = platform::start_detached_thread("control", [listener, weak, repaint, options] {
        for (;;) {
            auto accepted = listener->accept();
            if (!accepted) continue;
            auto stream = std::make_shared<platform::LoopbackStream>(std::move(*accepted));
            // A connection whose thread cannot start is closed with `stream`.
            (void)platform::start_detached_thread("control-conn", [stream, weak, repaint, options] {
                ControlStreamIo io;
                io.read = [&](char* into, std::size_t n) { return stream->read_some(into, n); };
                io.write = [&](std::string_view bytes) { return stream->write_all(bytes).ok(); };
                control_connection(io, weak, repaint, *options);
                stream->close();
            });
        }
    });
    if (!started) return started.error();
    log_info(kControlLogTarget, "control channel listening on 127.0.0.1:" + std::to_string(listener->port()));
    return ControlListening{queue, listener->port()};
}

Result<std::string> new_control_secret() { return random_hex(32); }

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

std::string control_secret_path(const std::string& folder, std::uint16_t port) {
    return (std::filesystem::path(folder) / ("control-" + std::to_string(port) + ".secret")).string();
}

Result<void> write_control_secret(const std::string& path, const std::string& secret) {
    std::error_code ec;
    const auto folder = std::filesystem::path(path).parent_path();
    if (!folder.empty()) std::filesystem::create_directories(folder, ec);
    if (ec) return Error{"secret_not_written", folder.string() + ": " + ec.message()};
    // A new file made owner-only from the start, then put in place: nobody
    // else ever sees the secret, even for a moment.
    const std::string temp = path + ".tmp" + std::to_string(::getpid());
    ::unlink(temp.c_str());
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) return Error{"secret_not_written", temp + ": " + std::strerror(errno)};
    const std::string text = secret + "\n";
    const bool written = ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
    const bool closed = ::close(fd) == 0;
    if (!written || !closed || ::rename(temp.c_str(), path.c_str()) != 0) {
        const std::string why = std::strerror(errno);
        ::unlink(temp.c_str());
        return Error{"secret_not_written", path + ": " + why};
    }
    return {};
}

Result<std::string> read_control_secret(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return Error{"secret_unreadable", path + ": cannot be read"};
    std::string line;
    char c;
    while (line.size() < 1024 && in.get(c) && c != '\n') line += c;
    if (line.empty()) return Error{"secret_unreadable", path + ": holds no secret"};
    return line;
}

}  // namespace kg::sheet::ui
