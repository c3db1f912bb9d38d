// The portal's file chooser over libdbus: a private connection to the
// session bus, the request's Response signal subscribed before the call (so
// a quick answer is not missed), then the answer waited for while the
// portal stays on the bus.
#include <dbus/dbus.h>

#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <optional>
#include <string_view>
#include <vector>

#include "base/ascii_text.h"
#include "base/concat.h"
#include "base/hex_digit.h"
#include "base/random_text.h"
#include "base/result.h"
#include "platform/file_dialog/portal_dialogs.h"
#include "platform/session_bus/session_bus.h"

namespace kg::platform {

namespace {

using session_bus::kPortalName;
using session_bus::kPortalPath;
using Bus = session_bus::Connection;
using session_bus::Message;
using session_bus::add_match;
using session_bus::call;
using session_bus::connect;

constexpr const char* kChooser = "org.freedesktop.portal.FileChooser";
constexpr const char* kRequest = "org.freedesktop.portal.Request";

// --- The options of a call: a{sv} -----------------------------------------

void put_variant(DBusMessageIter* dict, const char* key, const char* signature,
                 const std::function<void(DBusMessageIter*)>& value) {
    // Containers are closed innermost first, and a parent must not be appended to while its child
    // is open. A dict entry is opened without a signature, while a variant needs that of the one
    // value it holds; the callback must append exactly that type.
    DBusMessageIter entry, variant;
    dbus_message_iter_open_container(dict, DBUS_TYPE_DICT_ENTRY, nullptr, &entry);
    dbus_message_iter_append_basic(&entry, DBUS_TYPE_STRING, &key);
    dbus_message_iter_open_container(&entry, DBUS_TYPE_VARIANT, signature, &variant);
    value(&variant);
    dbus_message_iter_close_container(&entry, &variant);
    dbus_message_iter_close_container(dict, &entry);
}

void put_string(DBusMessageIter* dict, const char* key, const std::string& text) {
    put_variant(dict, key, "s", [&](DBusMessageIter* v) {
        // libdbus takes the address of the value, which for a string is the address of a char
        // pointer. The text is copied into the message, so the local need not outlive the call.
        const char* s = text.c_str();
        dbus_message_iter_append_basic(v, DBUS_TYPE_STRING, &s);
    });
}

void put_bool(DBusMessageIter* dict, const char* key, bool on) {
    put_variant(dict, key, "b", [&](DBusMessageIter* v) {
        // A D-Bus boolean is read as 32 bits, so the address of a C++ bool must not be passed:
        // libdbus would read past it.
        const dbus_bool_t b = on ? TRUE : FALSE;
        dbus_message_iter_append_basic(v, DBUS_TYPE_BOOLEAN, &b);
    });
}

// One filter: (label, [(0, glob)...]).
void put_filter(DBusMessageIter* into, const FileFilter& f) {
    // Appends one value of type (sa(us)) wherever the iterator stands: in the open "filters" array
    // or in the "current_filter" variant. Label "Book" with xlsx gives ("Book", [(0, "*.xlsx"),
    // (0, "*.XLSX")]).
    DBusMessageIter item, patterns;
    dbus_message_iter_open_container(into, DBUS_TYPE_STRUCT, nullptr, &item);
    const char* label = f.label.c_str();
    dbus_message_iter_append_basic(&item, DBUS_TYPE_STRING, &label);
    dbus_message_iter_open_container(&item, DBUS_TYPE_ARRAY, "(us)", &patterns);
    for (const std::string& glob : portal_patterns(f)) {
        DBusMessageIter pair;
        dbus_message_iter_open_container(&patterns, DBUS_TYPE_STRUCT, nullptr, &pair);
        const dbus_uint32_t kind = 0;  // a glob, not a MIME type
        const char* text = glob.c_str();
        dbus_message_iter_append_basic(&pair, DBUS_TYPE_UINT32, &kind);
        dbus_message_iter_append_basic(&pair, DBUS_TYPE_STRING, &text);
        dbus_message_iter_close_container(&patterns, &pair);
    }
    dbus_message_iter_close_container(&item, &patterns);
    dbus_message_iter_close_container(into, &item);
}

// What one pick wants. The pick methods fill it, pick adds the token, and wait_for_answer reads
// save and filters again to complete the name of a saved file.
struct Ask {
    bool save = false;
    std::string title;
    std::string token;
    std::string current_name;
    std::vector<FileFilter> filters;
};

// Appends the arguments in the order the method's signature ssa{sv} demands: parent window, title,
// options. The caller owns the message returned; it is null when libdbus could not allocate it.
DBusMessage* chooser_call(const std::string& parent, const Ask& ask) {
    DBusMessage* m = dbus_message_new_method_call(kPortalName, kPortalPath, kChooser, ask.save ? "SaveFile" : "OpenFile");
    if (!m) return nullptr;
    DBusMessageIter args, dict;
    dbus_message_iter_init_append(m, &args);
    const char* parent_text = parent.c_str();
    const char* title = ask.title.c_str();
    dbus_message_iter_append_basic(&args, DBUS_TYPE_STRING, &parent_text);
    dbus_message_iter_append_basic(&args, DBUS_TYPE_STRING, &title);
    dbus_message_iter_open_container(&args, DBUS_TYPE_ARRAY, "{sv}", &dict);
    put_string(&dict, "handle_token", ask.token);
    put_bool(&dict, "modal", true);
    // Only an open carries this option. Several files are declined, in line with wait_for_answer,
    // which takes the first URI alone.
    if (!ask.save) put_bool(&dict, "multiple", false);
    if (ask.save && !ask.current_name.empty()) put_string(&dict, "current_name", ask.current_name);
    // Without filters both options are left out; front() below needs at least one entry.
    if (!ask.filters.empty()) {
        put_variant(&dict, "filters", "a(sa(us))", [&](DBusMessageIter* v) {
            DBusMessageIter list;
            dbus_message_iter_open_container(v, DBUS_TYPE_ARRAY, "(sa(us))", &list);
            for (const FileFilter& f : ask.filters) put_filter(&list, f);
            dbus_message_iter_close_container(v, &list);
        });
        // Built by the same function as the list, so it equals the list's first entry exactly and
        // the dialog can match the two.
        put_variant(&dict, "current_filter", "(sa(us))", [&](DBusMessageIter* v) { put_filter(v, ask.filters.front()); });
    }
    dbus_message_iter_close_container(&args, &dict);
    return m;
}

// --- The answer -----------------------------------------------------------


struct Answer {
    // Starts as neither chosen (0) nor cancelled (1), so a signal whose code cannot be read ends
    // as not shown and not as a choice.
    std::uint32_t response = 2;
    std::vector<std::string> uris;
    std::string chosen_filter;  // the label of the type chosen in the dialog
};

// Reads the arguments (u, a{sv}), checking each type before the value is fetched, because libdbus
// writes whatever type is there into the storage given. What was read before a mismatch is kept: a
// code without options gives that code and no URIs. Unknown keys are passed over. Strings from
// libdbus point into the message, so they are copied into the answer.
Answer read_answer(DBusMessage* signal) {
    Answer out;
    DBusMessageIter args, dict;
    if (!dbus_message_iter_init(signal, &args) || dbus_message_iter_get_arg_type(&args) != DBUS_TYPE_UINT32) return out;
    dbus_message_iter_get_basic(&args, &out.response);
    if (!dbus_message_iter_next(&args) || dbus_message_iter_get_arg_type(&args) != DBUS_TYPE_ARRAY) return out;
    dbus_message_iter_recurse(&args, &dict);
    for (; dbus_message_iter_get_arg_type(&dict) == DBUS_TYPE_DICT_ENTRY; dbus_message_iter_next(&dict)) {
        DBusMessageIter entry, value;
        dbus_message_iter_recurse(&dict, &entry);
        if (dbus_message_iter_get_arg_type(&entry) != DBUS_TYPE_STRING) continue;
        const char* key = nullptr;
        dbus_message_iter_get_basic(&entry, &key);
        if (!dbus_message_iter_next(&entry) || dbus_message_iter_get_arg_type(&entry) != DBUS_TYPE_VARIANT) continue;
        dbus_message_iter_recurse(&entry, &value);
        if (std::strcmp(key, "uris") == 0 && dbus_message_iter_get_arg_type(&value) == DBUS_TYPE_ARRAY) {
            DBusMessageIter list;
            dbus_message_iter_recurse(&value, &list);
            for (; dbus_message_iter_get_arg_type(&list) == DBUS_TYPE_STRING; dbus_message_iter_next(&list)) {
                const char* uri = nullptr;
                dbus_message_iter_get_basic(&list, &uri);
                out.uris.emplace_back(uri);
            }
        } else if (std::strcmp(key, "current_filter") == 0 && dbus_message_iter_get_arg_type(&value) == DBUS_TYPE_STRUCT) {
            // The filter comes back as a whole (sa(us)); its first field, the label, is enough to
            // find it among the filters asked with.
            DBusMessageIter item;
            dbus_message_iter_recurse(&value, &item);
            if (dbus_message_iter_get_arg_type(&item) == DBUS_TYPE_STRING) {
                const char* label = nullptr;
                dbus_message_iter_get_basic(&item, &label);
                out.chosen_filter = label;
            }
        }
    }
    return out;
}

// The request object's path the portal gives a call with this token: the
// caller's unique name without its ":" and with "_" for each ".".
std::string request_path(DBusConnection* c, const std::string& token) {
    // For the unique name ":1.42" and token "korvagraph_ab" the path ends in
    // "/request/1_42/korvagraph_ab". The dots must go because an element of an object path may
    // hold only letters, digits and underscores.
    std::string sender = dbus_bus_get_unique_name(c) ? dbus_bus_get_unique_name(c) : "";
    if (!sender.empty() && sender[0] == ':') sender.erase(0, 1);
    for (char& ch : sender)
        if (ch == '.') ch = '_';
    return concat({kPortalPath, "/request/", sender, "/", token});
}

bool is_response(DBusMessage* m, const std::string& path) {
    // The path tells this request's answer from another's. It is tested for null first, since a
    // std::string must not be compared with a null pointer.
    return dbus_message_is_signal(m, kRequest, "Response") && dbus_message_get_path(m) && path == dbus_message_get_path(m);
}

// The portal left the bus: NameOwnerChanged of its name with no new owner.
bool portal_left(DBusMessage* m) {
    if (!dbus_message_is_signal(m, "org.freedesktop.DBus", "NameOwnerChanged")) return false;
    const char *name = nullptr, *old_owner = nullptr, *new_owner = nullptr;
    // With no error object passed, a mismatch shows only in the return value. The three strings
    // belong to the message and must not be freed.
    if (!dbus_message_get_args(m, nullptr, DBUS_TYPE_STRING, &name, DBUS_TYPE_STRING, &old_owner, DBUS_TYPE_STRING,
                               &new_owner, DBUS_TYPE_INVALID))
        return false;
    // The same signal comes when the portal starts, which the first call may cause; new_owner then
    // holds a name such as ":1.7" and the wait goes on.
    return std::strcmp(name, kPortalName) == 0 && new_owner[0] == '\0';
}

// Looks for a dot after the last slash only, so a dotted folder does not count: "/w/v1.2/out" with
// the label of an xlsx filter becomes "/w/v1.2/out.xlsx", while "/w/out.xlsx" stays even if the
// CSV type was chosen. An empty or unknown label, or a filter without extensions, leaves the path
// as it is.
std::string with_extension_of(const std::string& path, const std::string& filter, const std::vector<FileFilter>& filters) {
    const std::size_t slash = path.rfind('/');
    if (path.find('.', slash == std::string::npos ? 0 : slash + 1) != std::string::npos) return path;
    for (const FileFilter& f : filters)
        if (f.label == filter && !f.extensions.empty()) return path + "." + f.extensions.front();
    return path;
}

// Each pick opens its own connection and keeps its state in locals; picks share just the settings,
// which stay unchanged after construction, and an atomic counter.
class PortalDialogs final : public FileDialogs {
public:
    explicit PortalDialogs(PortalSettings settings) : settings_(std::move(settings)) {
        // libdbus needs its locks set up before several threads use it, and a pick may run on a
        // thread other than the one that built this object. Repeated calls do no harm.
        dbus_threads_init_default();
    }

    FilePick pick_open(const std::vector<FileFilter>& filters) override {
        Ask ask;
        ask.title = "Open";
        ask.filters = filters;
        return pick(ask);
    }
    FilePick pick_save(const std::string& default_name, const std::vector<FileFilter>& filters) override {
        Ask ask;
        ask.save = true;
        ask.title = "Save As";
        ask.current_name = default_name;
        ask.filters = filters;
        return pick(ask);
    }
    // Makes no connection: a known address whose bus is dead still counts as available, and the
    // pick then reports not shown.
    bool available() const override { return !address().empty(); }

private:
    std::string address() const { return settings_.bus_address.empty() ? session_bus_address() : settings_.bus_address; }

    // Runs one dialog from start to end on the calling thread: connect, subscribe, call, wait. A
    // failure before the wait is returned as not shown, so the caller can try its next road.
    FilePick pick(Ask ask) {
        // Looked up once, so the check and the connection use the same address.
        const std::string at = address();
        if (at.empty()) return FilePick::not_shown("no session bus");
        Bus bus;
        if (auto connected = connect(bus, at, settings_.call_timeout_ms); !connected)
            return FilePick::not_shown(connected.error().message);
        DBusConnection* c = bus.connection;
        // An unguessable token: the request path it makes is ours alone.
        auto token = random_hex(8);
        // The token becomes the last element of an object path, which limits its characters.
        // Without random text the process id and a counter keep it distinct: the first such pick
        // in process 4711 gets "korvagraph_4711_1".
        ask.token = "korvagraph_" + (token ? *token : std::to_string(getpid()) + "_" + std::to_string(++calls_));
        std::string path = request_path(c, ask.token);
        const std::string response_rule =
            "type='signal',interface='" + std::string(kRequest) + "',member='Response',path='" + path + "'";
        const std::string owner_rule = "type='signal',sender='org.freedesktop.DBus',interface='org.freedesktop.DBus',"
                                       "member='NameOwnerChanged',arg0='" + std::string(kPortalName) + "'";
        // Both subscriptions must stand before the call. Without the first the choice would not be
        // heard; without the second a portal that dies would hold the caller until the time limit.
        for (const std::string& rule : {response_rule, owner_rule})
            if (auto added = add_match(c, rule, settings_.call_timeout_ms); !added)
                return FilePick::not_shown("the session bus refused a subscription (" + added.error().message + ")");
        Message request(chooser_call(settings_.parent_window, ask));
        if (!request.m) return FilePick::not_shown("out of memory");
        auto reply = call(c, request.m, settings_.call_timeout_ms);
        if (!reply) return FilePick::not_shown("the desktop portal's file chooser did not answer (" + reply.error().message + ")");
        // A portal older than the request paths gives another: its signal is
        // asked for too (an answer sent before that is waited out).
        const char* handle = nullptr;
        if (dbus_message_get_args((*reply)->m, nullptr, DBUS_TYPE_OBJECT_PATH, &handle, DBUS_TYPE_INVALID) && handle &&
            path != handle) {
            // The handle points into the reply, so it is copied. wait_for_answer compares with
            // this path and sends Close to it, so it must be the one the portal really uses.
            path = handle;
            (void)add_match(c, "type='signal',interface='" + std::string(kRequest) + "',member='Response',path='" + path + "'",
                            settings_.call_timeout_ms);
        }
        return wait_for_answer(c, path, ask);
    }

    FilePick wait_for_answer(DBusConnection* c, const std::string& path, const Ask& ask) {
        // A steady clock, so that setting the system time neither cuts the wait short nor prolongs
        // it.
        const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(settings_.answer_timeout_ms);
        while (std::chrono::steady_clock::now() < until) {
            // Sleeps at most 100 ms for traffic, so the time limit is checked even on a silent
            // bus. False means the connection is closed.
            if (!dbus_connection_read_write(c, 100)) return FilePick::not_shown("the session bus went away");
            // Empties the queue before the next read, which could otherwise sleep while an answer
            // already lies there. Messages come in order of arrival, so an answer queued ahead of
            // the portal's leaving still counts.
            while (DBusMessage* raw = dbus_connection_pop_message(c)) {
                Message m(raw);
                if (portal_left(m.m)) return FilePick::not_shown("the desktop portal left the session bus");
                // Other messages reach this connection too, such as the bus's own signals; they
                // are dropped.
                if (!is_response(m.m, path)) continue;
                const Answer answer = read_answer(m.m);
                if (answer.response == 1) return FilePick{};  // cancelled
                if (answer.response != 0)
                    return FilePick::not_shown("the desktop portal's dialog ended without a choice");
                // A choice that names no file is treated like a cancelled dialog.
                if (answer.uris.empty()) return FilePick{};
                const auto local = local_path_of_uri(answer.uris.front());
                if (!local) {
                    // shown stays true: the user has already answered a dialog, so no second one
                    // should open. The problem tells why there is no path.
                    FilePick none;
                    none.problem = "the desktop portal chose " + answer.uris.front() + ", which is no local file";
                    return none;
                }
                FilePick chosen;
                // Only a save may name a file that does not exist yet; an open must keep the exact
                // name of the file chosen.
                chosen.path = ask.save ? with_extension_of(*local, answer.chosen_filter, ask.filters) : *local;
                return chosen;
            }
        }
        // The dialog is put away: it answers no one now.
        Message close(dbus_message_new_method_call(kPortalName, path.c_str(), kRequest, "Close"));
        // Sending only queues the message, so it is flushed before pick gives up the connection.
        // No reply is wanted, as nobody would be left to read it.
        if (close.m) {
            dbus_message_set_no_reply(close.m, TRUE);
            dbus_connection_send(c, close.m, nullptr);
            dbus_connection_flush(c);
        }
        // Also reported as shown, so that running out of time does not bring up the next road's
        // dialog.
        FilePick none;
        none.problem = "the desktop portal's dialog gave no answer in time";
        return none;
    }

    PortalSettings settings_;
    std::atomic<unsigned> calls_{0};
};

}  // namespace

std::optional<std::string> local_path_of_uri(std::string_view uri) {
    constexpr std::string_view kScheme = "file://";
    // The size is checked first, so the prefix can be cut off without running past the end. The
    // scheme matches in either case.
    if (uri.size() < kScheme.size() || !ascii_iequals(uri.substr(0, kScheme.size()), kScheme)) return std::nullopt;
    uri.remove_prefix(kScheme.size());
    if (ascii_iequals(uri.substr(0, 9), "localhost")) uri.remove_prefix(9);
    if (uri.empty() || uri[0] != '/') return std::nullopt;
    std::string path;
    for (std::size_t i = 0; i < uri.size(); ++i) {
        if (uri[i] == '\0') return std::nullopt;  // no path holds one, escaped or not
        if (uri[i] != '%') {
            path += uri[i];
            continue;
        }
        // An escape needs two more characters: in "/a%4" the percent sign is at 2 and the size is
        // 4, so 2 + 2 >= 4 refuses it.
        if (i + 2 >= uri.size()) return std::nullopt;
        const std::optional<int> hi = hex_digit_value(uri[i + 1]), lo = hex_digit_value(uri[i + 2]);
        if (!hi || !lo) return std::nullopt;
        // "%20" gives 2 * 16 + 0 = 32, a space. Bytes are decoded one at a time, so a UTF-8
        // character spread over several escapes comes out whole.
        const char c = static_cast<char>(*hi * 16 + *lo);
        if (c == '\0') return std::nullopt;
        path += c;
        // Skips the two digits; the loop's own step passes the percent sign.
        i += 2;
    }
    return path;
}

std::vector<std::string> portal_patterns(const FileFilter& filter) {
    std::vector<std::string> out;
    for (const std::string& e : filter.extensions) {
        out.push_back("*." + ascii_lower(e));
        // An extension without letters, such as "001", is the same in both cases and gets one
        // pattern. Mixed spellings such as "Xlsx" are not listed.
        if (const std::string upper = ascii_upper(e); upper != ascii_lower(e)) out.push_back("*." + upper);
    }
    // A filter without extensions means all files; an empty pattern list would match none.
    if (out.empty()) out.push_back("*");
    return out;
}

std::unique_ptr<FileDialogs> portal_file_dialogs(PortalSettings settings) {
    return std::make_unique<PortalDialogs>(std::move(settings));
}

}  // namespace kg::platform
