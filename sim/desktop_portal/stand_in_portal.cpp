/*
 * Runs a private D-Bus daemon and, on it, a thread that plays the desktop portal's file chooser
 * and colour scheme setting. PrivateBus writes a config into a temporary folder, forks the daemon
 * and reads its address from a pipe; StandInPortal::start needs that address, joins the bus, takes
 * the portal's name and starts serve(). From then on only that thread touches the connection until
 * the destructor has joined it. The other portal methods just change or copy fields under mutex_,
 * and serve() picks the changes up on its next turn. Calls are turned into JSON by value_of, and
 * the reply and signal builders write the answers back.
 */
#include "sim/desktop_portal/stand_in_portal.h"

#include <dbus/dbus.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <utility>

#include "base/file_replace.h"
#include "base/random_text.h"
#include "platform/process/process.h"

namespace kg::sim::desktop_portal {

namespace {

namespace fs = std::filesystem;

constexpr const char* kPortalName = "org.freedesktop.portal.Desktop";
constexpr const char* kPortalPath = "/org/freedesktop/portal/desktop";
constexpr const char* kChooser = "org.freedesktop.portal.FileChooser";
constexpr const char* kSettings = "org.freedesktop.portal.Settings";

// Any D-Bus value as JSON; a byte array (a path) as its text.
Json value_of(DBusMessageIter* it) {
    // Reads the value the iterator stands on and leaves the iterator there, so the caller moves on
    // with dbus_message_iter_next. Containers are walked by recursion with an iterator of their
    // own.
    switch (dbus_message_iter_get_arg_type(it)) {
        case DBUS_TYPE_STRING:
        case DBUS_TYPE_OBJECT_PATH:
        case DBUS_TYPE_SIGNATURE: {
            const char* s = nullptr;
            dbus_message_iter_get_basic(it, &s);
            // The pointer leads into the message's own memory, so the text is copied before the
            // message is released.
            return Json(std::string(s ? s : ""));
        }
        case DBUS_TYPE_BOOLEAN: {
            // dbus_bool_t is 32 bits wide; libdbus would write past the end of a C++ bool.
            dbus_bool_t b = FALSE;
            dbus_message_iter_get_basic(it, &b);
            return Json(b != FALSE);
        }
        case DBUS_TYPE_UINT32: {
            dbus_uint32_t u = 0;
            dbus_message_iter_get_basic(it, &u);
            return Json(u);
        }
        case DBUS_TYPE_INT32: {
            dbus_int32_t i = 0;
            dbus_message_iter_get_basic(it, &i);
            return Json(i);
        }
        case DBUS_TYPE_VARIANT: {
            DBusMessageIter inner;
            dbus_message_iter_recurse(it, &inner);
            // The variant wrapper leaves no trace: a variant holding the uint32 2 becomes plain 2.
            return value_of(&inner);
        }
        case DBUS_TYPE_ARRAY: {
            DBusMessageIter inner;
            dbus_message_iter_recurse(it, &inner);
            // The declared element type is asked, not the first element, so an empty array still
            // gets the right kind: "" for bytes, {} for a dictionary, [] for the rest.
            if (dbus_message_iter_get_element_type(it) == DBUS_TYPE_BYTE) {
                // Paths travel as bytes with a closing NUL. Zeros at the end are dropped, so '/',
                // 'a', 0 becomes "/a"; a zero further in stays.
                std::string bytes;
                for (; dbus_message_iter_get_arg_type(&inner) == DBUS_TYPE_BYTE; dbus_message_iter_next(&inner)) {
                    unsigned char b = 0;
                    dbus_message_iter_get_basic(&inner, &b);
                    bytes += static_cast<char>(b);
                }
                while (!bytes.empty() && bytes.back() == '\0') bytes.pop_back();
                return Json(bytes);
            }
            if (dbus_message_iter_get_element_type(it) == DBUS_TYPE_DICT_ENTRY) {
                Json out = Json::object();
                for (; dbus_message_iter_get_arg_type(&inner) == DBUS_TYPE_DICT_ENTRY; dbus_message_iter_next(&inner)) {
                    DBusMessageIter entry;
                    dbus_message_iter_recurse(&inner, &entry);
                    // An entry holds the key first and the value second, so the key must be read
                    // before the step. A key that is no string is stored under its JSON text: the
                    // number 5 becomes "5".
                    const Json key = value_of(&entry);
                    dbus_message_iter_next(&entry);
                    out[key.is_string() ? key.get<std::string>() : key.dump()] = value_of(&entry);
                }
                return out;
            }
            Json out = Json::array();
            for (; dbus_message_iter_get_arg_type(&inner) != DBUS_TYPE_INVALID; dbus_message_iter_next(&inner))
                out.push_back(value_of(&inner));
            return out;
        }
        // A struct becomes an array in field order, without names: the filter ("Images", [(0,
        // "*.png")]) reads as ["Images", [[0, "*.png"]]].
        case DBUS_TYPE_STRUCT: {
            DBusMessageIter inner;
            dbus_message_iter_recurse(it, &inner);
            Json out = Json::array();
            for (; dbus_message_iter_get_arg_type(&inner) != DBUS_TYPE_INVALID; dbus_message_iter_next(&inner))
                out.push_back(value_of(&inner));
            return out;
        }
        // Types without a case, such as doubles and 64-bit integers, become null, which keeps the
        // places of their neighbours in an array or struct.
        default: return Json(nullptr);
    }
}

// Turns a unique bus name into one element of an object path, where ':' and '.' are not allowed:
// ":1.42" becomes "1_42". The client works out the same text to know where its Response will come
// from.
std::string sender_part(const char* sender) {
    std::string s = sender ? sender : "";
    if (!s.empty() && s[0] == ':') s.erase(0, 1);
    for (char& c : s)
        if (c == '.') c = '_';
    return s;
}

// Writes a filter as (sa(us)) with its label and no patterns. The empty list is still opened and
// closed, since the struct would not match its signature without it.
void append_filter(DBusMessageIter* into, const std::string& label) {
    DBusMessageIter item, patterns;
    dbus_message_iter_open_container(into, DBUS_TYPE_STRUCT, nullptr, &item);
    const char* text = label.c_str();
    dbus_message_iter_append_basic(&item, DBUS_TYPE_STRING, &text);
    dbus_message_iter_open_container(&item, DBUS_TYPE_ARRAY, "(us)", &patterns);
    dbus_message_iter_close_container(&item, &patterns);
    dbus_message_iter_close_container(into, &item);
}

// The Response signal of a request: (u response, a{sv} results).
DBusMessage* response_signal(const std::string& path, const ChooserAnswer& answer) {
    // The caller owns the message returned here and must unref it; null means libdbus had no
    // memory for it.
    DBusMessage* m = dbus_message_new_signal(path.c_str(), "org.freedesktop.portal.Request", "Response");
    if (!m) return nullptr;
    DBusMessageIter args, dict;
    dbus_message_iter_init_append(m, &args);
    dbus_message_iter_append_basic(&args, DBUS_TYPE_UINT32, &answer.response);
    dbus_message_iter_open_container(&args, DBUS_TYPE_ARRAY, "{sv}", &dict);
    // Writes one {sv} entry. The signature must describe exactly what fill appends, and the
    // containers close in the reverse of the order they opened in, as libdbus demands.
    const auto entry = [&](const char* key, const char* signature, auto&& fill) {
        DBusMessageIter e, v;
        dbus_message_iter_open_container(&dict, DBUS_TYPE_DICT_ENTRY, nullptr, &e);
        dbus_message_iter_append_basic(&e, DBUS_TYPE_STRING, &key);
        dbus_message_iter_open_container(&e, DBUS_TYPE_VARIANT, signature, &v);
        fill(&v);
        dbus_message_iter_close_container(&e, &v);
        dbus_message_iter_close_container(&dict, &e);
    };
    // Response 0 is the portal's success. With other codes the results stay an empty dictionary,
    // which still has to be there for the signal to have its two arguments.
    if (answer.response == 0) {
        entry("uris", "as", [&](DBusMessageIter* v) {
            DBusMessageIter list;
            dbus_message_iter_open_container(v, DBUS_TYPE_ARRAY, "s", &list);
            for (const std::string& uri : answer.uris) {
                const char* text = uri.c_str();
                dbus_message_iter_append_basic(&list, DBUS_TYPE_STRING, &text);
            }
            dbus_message_iter_close_container(v, &list);
        });
        if (!answer.current_filter.empty())
            entry("current_filter", "(sa(us))", [&](DBusMessageIter* v) { append_filter(v, answer.current_filter); });
    }
    dbus_message_iter_close_container(&args, &dict);
    return m;
}

// Settings.Read's answer: the value in a variant of its own (v holding v),
// or the portal's error for a setting it does not have.
DBusMessage* settings_reply(DBusMessage* call, std::optional<std::uint32_t> scheme) {
    const char* space = nullptr;
    const char* key = nullptr;
    // With other argument types this is false and the comparison stops before strcmp sees the null
    // pointers. The strings belong to the call and are not freed.
    const bool known = dbus_message_get_args(call, nullptr, DBUS_TYPE_STRING, &space, DBUS_TYPE_STRING, &key,
                                             DBUS_TYPE_INVALID) &&
                       std::strcmp(space, "org.freedesktop.appearance") == 0 && std::strcmp(key, "color-scheme") == 0;
    if (!known || !scheme)
        return dbus_message_new_error(call, "org.freedesktop.portal.Error.NotFound", "Requested setting not found");
    DBusMessage* reply = dbus_message_new_method_return(call);
    if (!reply) return nullptr;
    DBusMessageIter args, outer, inner;
    dbus_message_iter_init_append(reply, &args);
    // A scheme of 1 goes out as variant(variant(uint32 1)). The change signal below wraps its
    // value only once, so the two layouts are not interchangeable.
    dbus_message_iter_open_container(&args, DBUS_TYPE_VARIANT, "v", &outer);
    dbus_message_iter_open_container(&outer, DBUS_TYPE_VARIANT, "u", &inner);
    const dbus_uint32_t value = *scheme;
    dbus_message_iter_append_basic(&inner, DBUS_TYPE_UINT32, &value);
    dbus_message_iter_close_container(&outer, &inner);
    dbus_message_iter_close_container(&args, &outer);
    return reply;
}

// The portal's SettingChanged signal of the colour scheme: (s namespace,
// s key, v value).
DBusMessage* setting_changed_signal(std::uint32_t scheme) {
    DBusMessage* m = dbus_message_new_signal(kPortalPath, kSettings, "SettingChanged");
    if (!m) return nullptr;
    const char* space = "org.freedesktop.appearance";
    const char* key = "color-scheme";
    DBusMessageIter args, value;
    dbus_message_iter_init_append(m, &args);
    dbus_message_iter_append_basic(&args, DBUS_TYPE_STRING, &space);
    dbus_message_iter_append_basic(&args, DBUS_TYPE_STRING, &key);
    // One variant only, unlike the reply to Read.
    dbus_message_iter_open_container(&args, DBUS_TYPE_VARIANT, "u", &value);
    const dbus_uint32_t v = scheme;
    dbus_message_iter_append_basic(&value, DBUS_TYPE_UINT32, &v);
    dbus_message_iter_close_container(&args, &value);
    return m;
}

}  // namespace

// --- The bus ----------------------------------------------------------------

Result<std::unique_ptr<PrivateBus>> PrivateBus::start() {
    const std::string daemon = platform::find_program_on_path("dbus-daemon");
    if (daemon.empty()) return Error{"no_dbus_daemon", "dbus-daemon is not installed (Debian's dbus package)"};
    // The random tag gives each bus a folder of its own, so programs running side by side do not
    // share a socket or config.
    auto tag = random_hex(6);
    if (!tag) return tag.error();
    // Made before the folder, so that an early return from here on runs the destructor, which
    // removes the folder and ends a daemon already started.
    std::unique_ptr<PrivateBus> bus(new PrivateBus());
    bus->daemon_ = daemon;
    bus->folder_ = (fs::temp_directory_path() / ("kg-bus-" + *tag)).string();
    std::error_code ec;
    fs::create_directories(bus->folder_, ec);
    if (ec) return Error{"bus_failed", "cannot make " + bus->folder_ + ": " + ec.message()};
    // A session bus that only routes: no service is started on it, so the
    // machine's own portal never answers in the stand-in's place.
    const std::string config = bus->folder_ + "/session.conf";
    // The daemon listens on a socket inside the folder. The policy lets clients own names, which
    // StandInPortal::start relies on when it asks for the portal's name.
    const std::string text = "<!DOCTYPE busconfig PUBLIC \"-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN\"\n"
                             " \"http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd\">\n"
                             "<busconfig>\n  <type>session</type>\n"
                             "  <listen>unix:path=" + bus->folder_ + "/bus</listen>\n"
                             "  <auth>EXTERNAL</auth>\n"
                             "  <policy context=\"default\">\n"
                             "    <allow send_destination=\"*\" eavesdrop=\"true\"/>\n"
                             "    <allow eavesdrop=\"true\"/>\n    <allow own=\"*\"/>\n  </policy>\n</busconfig>\n";
    if (auto written = replace_file(config, text); !written)
        return Error{"bus_failed", "cannot write " + config + ": " + written.error().message};
    if (auto launched = bus->launch(); !launched) return launched.error();
    return bus;
}

// Used by start() and again by restart(); it expects daemon_ and folder_ to be set and
// session.conf to be written already.
Result<void> PrivateBus::launch() {
    const std::string config = folder_ + "/session.conf";
    // The daemon is this process's child, which the system ends with it
    // (a test killed on its time limit leaves no bus behind).
    int out[2];
    if (pipe2(out, O_CLOEXEC) != 0) return Error{"bus_failed", "no pipe for dbus-daemon's address"};
    // Built before the fork: in a program with threads the child may make only async-signal-safe
    // calls until execv, and allocating a string is not one.
    const std::string config_arg = "--config-file=" + config;
    const pid_t child = fork();
    if (child < 0) {
        close(out[0]);
        close(out[1]);
        return Error{"bus_failed", "cannot start dbus-daemon"};
    }
    if (child == 0) {
        // Signals its parent holds back are the daemon's to take.
        sigset_t none;
        // A signal mask survives both fork and execv. If SIGTERM stayed blocked, the daemon would
        // not end on the kill in restart() or the destructor, and the waitpid after it would hang.
        sigemptyset(&none);
        sigprocmask(SIG_SETMASK, &none, nullptr);
        // Linux sends this signal when the thread that forked ends, so start() and restart()
        // belong on a thread that lives as long as the bus is needed.
        prctl(PR_SET_PDEATHSIG, SIGTERM);
        dup2(out[1], 3);
        // "--nofork" keeps the daemon in the forked process, so that pid_ is the one to signal and
        // wait for. The 3 is the descriptor set up just above.
        const char* args[] = {daemon_.c_str(), config_arg.c_str(), "--nofork", "--print-address=3", nullptr};
        execv(daemon_.c_str(), const_cast<char* const*>(args));
        // Reached only if execv failed. _exit leaves the parent's exit handlers and buffered
        // output alone; the parent then sees the pipe end without an address.
        _exit(127);
    }
    // While this process held a write end, read would never report the end of the pipe, and a
    // daemon that died early would be waited for until the time ran out.
    close(out[1]);
    // Stored before the wait, so that the destructor also ends and reaps a daemon that never gave
    // its address.
    pid_ = child;
    // Its address, once it listens (10 s at most).
    std::string line;
    pollfd wait{out[0], POLLIN, 0};
    // The address may arrive in pieces, so chunks are gathered until a newline shows that it is
    // whole.
    while (line.find('\n') == std::string::npos && poll(&wait, 1, 10'000) > 0) {
        char chunk[256];
        const ssize_t n = read(out[0], chunk, sizeof chunk);
        if (n <= 0) break;
        line.append(chunk, static_cast<std::size_t>(n));
    }
    close(out[0]);
    if (line.find('\n') == std::string::npos) return Error{"bus_failed", "dbus-daemon gave no address"};
    address_ = line.substr(0, line.find('\n'));
    return {};
}

Result<void> PrivateBus::restart() {
    // The old daemon is reaped before the new one takes the same socket path. pid_ is cleared so
    // that a failed launch does not leave the destructor signalling a number the system may have
    // reused. Clients of the old bus lose their connection: serve() ends too, and a new
    // StandInPortal is needed.
    if (pid_ > 0) {
        kill(pid_, SIGTERM);
        waitpid(pid_, nullptr, 0);
        pid_ = 0;
    }
    return launch();
}

PrivateBus::~PrivateBus() {
    if (pid_ > 0) {
        kill(pid_, SIGTERM);
        waitpid(pid_, nullptr, 0);
    }
    // The folder goes after the daemon has ended. The error code form is used because a destructor
    // must not throw.
    std::error_code ec;
    fs::remove_all(folder_, ec);
}

// --- The portal -------------------------------------------------------------

struct StandInPortal::Connection {
    DBusConnection* c = nullptr;
    // A private connection must be closed before its last reference is dropped. c is still null
    // when the connection could not be opened.
    ~Connection() {
        if (!c) return;
        dbus_connection_close(c);
        dbus_connection_unref(c);
    }
};

Result<std::unique_ptr<StandInPortal>> StandInPortal::start(const std::string& address) {
    dbus_threads_init_default();
    std::unique_ptr<StandInPortal> portal(new StandInPortal());
    portal->bus_ = std::make_unique<Connection>();
    DBusError err;
    dbus_error_init(&err);
    // A private connection is not shared with other libdbus users in the process, so closing it
    // cannot cut theirs off.
    DBusConnection* c = dbus_connection_open_private(address.c_str(), &err);
    // The message is copied into the Error before dbus_error_free releases it. It may be null: a
    // name refused because another owner has it sets no D-Bus error.
    const auto failed = [&](const std::string& what) {
        Error e{"portal_failed", what + ": " + (err.message ? err.message : "")};
        dbus_error_free(&err);
        return e;
    };
    if (!c) return failed("cannot reach " + address);
    portal->bus_->c = c;
    // Losing the bus, as in PrivateBus::restart(), must not end the whole process.
    dbus_connection_set_exit_on_disconnect(c, FALSE);
    // Registering comes before the name is asked for, as the bus accepts nothing else from a
    // client that has not said hello.
    if (!dbus_bus_register(c, &err)) return failed("cannot join the bus");
    // Without queueing, a name already taken is refused at once instead of leaving this portal
    // waiting in line unnoticed.
    if (dbus_bus_request_name(c, kPortalName, DBUS_NAME_FLAG_DO_NOT_QUEUE, &err) != DBUS_REQUEST_NAME_REPLY_PRIMARY_OWNER)
        return failed("cannot own " + std::string(kPortalName));
    // Started last, when the connection is ready. The raw pointer holds because moving the
    // unique_ptr does not move the object, and the destructor joins the thread.
    portal->thread_ = std::thread([raw = portal.get()] { raw->serve(); });
    return portal;
}

StandInPortal::~StandInPortal() {
    // An idle serve() sees the flag within about 20 ms. The join comes before the members, and
    // with them the connection, are destroyed.
    stop_ = true;
    if (thread_.joinable()) thread_.join();
}

void StandInPortal::answer_with(ChooserAnswer answer) {
    std::lock_guard lock(mutex_);
    // Used for calls that arrive while no on_call function is set; such a function takes
    // precedence.
    answer_ = std::move(answer);
}

void StandInPortal::on_call(std::function<ChooserAnswer(const ChooserCall&)> answer) {
    // The function later runs on the serving thread with mutex_ held. What it refers to must
    // outlive the portal's thread, and it must not wait for another thread that is calling this
    // portal.
    std::lock_guard lock(mutex_);
    on_call_ = std::move(answer);
}

std::vector<ChooserCall> StandInPortal::calls() const {
    std::lock_guard lock(mutex_);
    return calls_;
}

void StandInPortal::set_color_scheme(std::optional<std::uint32_t> scheme) {
    std::lock_guard lock(mutex_);
    // Value and count change under one lock, so the signal cannot carry the earlier value. Where
    // an on_color_scheme function is set, its result is sent instead.
    color_scheme_ = scheme;
    ++announcements_;
}

void StandInPortal::announce_color_scheme() {
    std::lock_guard lock(mutex_);
    // For a scheme kept elsewhere: serve() asks for the value when it sends the signal, not here.
    ++announcements_;
}

std::vector<std::string> StandInPortal::color_scheme_readers() const {
    // Holds one entry per Read call in order of arrival, repeats included. It is added before the
    // reply goes out, so an entry does not mean the reader has its answer yet.
    std::lock_guard lock(mutex_);
    return readers_;
}

void StandInPortal::on_color_scheme(std::function<std::optional<std::uint32_t>()> read) {
    // The function is asked afresh for each Read and each round of announcements. An empty result
    // makes Read fail with NotFound and an announcement send nothing.
    std::lock_guard lock(mutex_);
    on_color_scheme_ = std::move(read);
}

void StandInPortal::serve() {
    DBusConnection* c = bus_->c;
    // Waits up to 20 ms for traffic and returns false once the connection is gone, which ends the
    // thread. It only moves bytes; the messages are taken from the queue below.
    while (!stop_ && dbus_connection_read_write(c, 20)) {
        std::size_t announce = 0;
        std::optional<std::uint32_t> scheme;
        {
            std::lock_guard lock(mutex_);
            // Taking the whole count merges announcements: schemes set to 1, 2 and 1 between two
            // turns give a single signal with 1.
            announce = std::exchange(announcements_, 0);
            if (announce) scheme = on_color_scheme_ ? on_color_scheme_() : color_scheme_;
        }
        if (announce && scheme)
            if (DBusMessage* signal = setting_changed_signal(*scheme)) {
                // Sending only queues the message and takes a reference of its own, so ours is
                // dropped; the flush writes it out.
                dbus_connection_send(c, signal, nullptr);
                dbus_message_unref(signal);
                dbus_connection_flush(c);
            }
        // Empties the queue before waiting again. Each popped message is owned here, so every way
        // out of the loop body must unref it.
        while (DBusMessage* m = dbus_connection_pop_message(c)) {
            if (dbus_message_is_method_call(m, kSettings, "Read")) {
                std::optional<std::uint32_t> scheme;
                {
                    std::lock_guard lock(mutex_);
                    const char* sender = dbus_message_get_sender(m);
                    readers_.emplace_back(sender ? sender : "");
                    scheme = on_color_scheme_ ? on_color_scheme_() : color_scheme_;
                }
                if (DBusMessage* reply = settings_reply(m, scheme)) {
                    dbus_connection_send(c, reply, nullptr);
                    dbus_message_unref(reply);
                    dbus_connection_flush(c);
                }
                dbus_message_unref(m);
                continue;
            }
            const bool open = dbus_message_is_method_call(m, kChooser, "OpenFile");
            // Whatever is neither of the two chooser calls is dropped here, including signals such
            // as the bus's own NameAcquired.
            if (!open && !dbus_message_is_method_call(m, kChooser, "SaveFile")) {
                dbus_message_unref(m);
                continue;
            }
            ChooserCall got;
            got.method = open ? "OpenFile" : "SaveFile";
            DBusMessageIter args;
            if (dbus_message_iter_init(m, &args)) {
                got.parent_window = value_of(&args).get<std::string>();
                dbus_message_iter_next(&args);
                got.title = value_of(&args).get<std::string>();
                dbus_message_iter_next(&args);
                got.options = value_of(&args);
            }
            const Json token = got.options.is_object() && got.options.contains("handle_token") ? got.options["handle_token"]
                                                                                               : Json("t");
            // The request path the client expects: sender ":1.42" with token "app7" gives
            // "/org/freedesktop/portal/desktop/request/1_42/app7". Without a token, or with one
            // that is no string, the last part is "t".
            const std::string path = std::string(kPortalPath) + "/request/" + sender_part(dbus_message_get_sender(m)) + "/" +
                                     (token.is_string() ? token.get<std::string>() : "t");
            ChooserAnswer answer;
            {
                std::lock_guard lock(mutex_);
                // Recorded before the reply is sent, so a client that has its reply can count on
                // finding the call in calls().
                calls_.push_back(got);
                answer = on_call_ ? on_call_(got) : answer_;
            }
            // The reply with the request handle is queued before the Response signal, and one
            // connection keeps that order, so the client knows the handle by the time the result
            // comes.
            if (DBusMessage* reply = dbus_message_new_method_return(m)) {
                const char* handle = path.c_str();
                dbus_message_append_args(reply, DBUS_TYPE_OBJECT_PATH, &handle, DBUS_TYPE_INVALID);
                dbus_connection_send(c, reply, nullptr);
                dbus_message_unref(reply);
            }
            // With answer false the client gets its handle but no Response, like a dialog left
            // open.
            if (answer.answer)
                if (DBusMessage* signal = response_signal(path, answer)) {
                    dbus_connection_send(c, signal, nullptr);
                    dbus_message_unref(signal);
                }
            dbus_connection_flush(c);
            dbus_message_unref(m);
        }
    }
}

}  // namespace kg::sim::desktop_portal
