/*
 * Opens a private libdbus connection, registers it on the bus by sending Hello itself, and turns
 * libdbus failures into Result errors. The usual path runs from session_bus_address through
 * connect to call and add_match, which both take the raw connection. Hello and AddMatch go through
 * call too, so each wait for a reply has the caller's timeout. Connection and Message own their
 * libdbus pointers and release them on every return path.
 */
#include <sys/stat.h>

#include "platform/session_bus/session_bus.h"

namespace kg::platform {

namespace session_bus {

namespace {

struct BusError {
    DBusError e;
    BusError() { dbus_error_init(&e); }
    ~BusError() { dbus_error_free(&e); }
    BusError(const BusError&) = delete;
    BusError& operator=(const BusError&) = delete;
    std::string text() const {
        return std::string(e.name ? e.name : "error") + (e.message ? std::string(": ") + e.message : std::string());
    }
};

}  // namespace

Connection::~Connection() {
    // A private connection has to be closed before its last reference is dropped. The null test
    // covers a Connection that connect never filled.
    if (!connection) return;
    dbus_connection_close(connection);
    dbus_connection_unref(connection);
}

Message::~Message() {
    if (m) dbus_message_unref(m);
}

Result<std::unique_ptr<Message>> call(DBusConnection* c, DBusMessage* call_message, int timeout_ms) {
    BusError err;
    // A null reply covers a timeout and a lost connection as well as an error reply, which libdbus
    // turns into err.
    DBusMessage* reply = dbus_connection_send_with_reply_and_block(c, call_message, timeout_ms, &err.e);
    if (!reply) return Error{"bus_call", err.text()};
    return std::make_unique<Message>(reply);
}

Result<void> add_match(DBusConnection* c, const std::string& rule, int timeout_ms) {
    Message m(dbus_message_new_method_call("org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus",
                                           "AddMatch"));
    const char* text = rule.c_str();
    if (!m.m || !dbus_message_append_args(m.m, DBUS_TYPE_STRING, &text, DBUS_TYPE_INVALID))
        return Error{"bus_call", "out of memory"};
    // Waiting for the reply is what reveals a rule the bus refuses.
    auto reply = call(c, m.m, timeout_ms);
    if (!reply) return reply.error();
    return {};
}

Result<void> connect(Connection& bus, const std::string& address, int timeout_ms) {
    BusError err;
    // The pointer is overwritten, so bus must come in unconnected. If a later step fails, the
    // connection stays in bus and its destructor closes it.
    bus.connection = dbus_connection_open_private(address.c_str(), &err.e);
    if (!bus.connection) return Error{"no_bus", "cannot reach the session bus at " + address + " (" + err.text() + ")"};
    // With this flag set, libdbus would end the whole process when the bus goes away.
    dbus_connection_set_exit_on_disconnect(bus.connection, FALSE);
    Message hello(dbus_message_new_method_call("org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus",
                                               "Hello"));
    if (!hello.m) return Error{"no_bus", "out of memory"};
    auto reply = call(bus.connection, hello.m, timeout_ms);
    if (!reply) return Error{"no_bus", "the session bus did not answer (" + reply.error().message + ")"};
    const char* name = nullptr;
    if (!dbus_message_get_args((*reply)->m, nullptr, DBUS_TYPE_STRING, &name, DBUS_TYPE_INVALID) || !name)
        return Error{"no_bus", "the session bus gave no name"};
    // libdbus did not send this Hello, so it has to be told the name. The text lies inside the
    // reply, which is still held here.
    dbus_bus_set_unique_name(bus.connection, name);
    return {};
}

}  // namespace session_bus

std::string session_bus_address(const EnvLookup& env) {
    if (auto address = env("DBUS_SESSION_BUS_ADDRESS"); address && !address->empty()) return *address;
    const auto runtime = env("XDG_RUNTIME_DIR");
    if (!runtime || runtime->empty()) return {};
    const std::string socket = *runtime + "/bus";
    struct stat st {};
    // A runtime directory of "/run/user/1000" gives "unix:path=/run/user/1000/bus", but only if
    // that path is a socket.
    if (stat(socket.c_str(), &st) != 0 || !S_ISSOCK(st.st_mode)) return {};
    return "unix:path=" + socket;
}

}  // namespace kg::platform
