// The D-Bus session bus through libdbus, as the clients of the desktop's
// portal use it: a private connection that says Hello within a time limit
// (libdbus's own registration would wait its default 25 s on a bus that
// does not answer), method calls answered within a limit, and signal
// subscriptions.
#pragma once

#include <dbus/dbus.h>

#include <memory>
#include <string>

#include "base/env_lookup.h"
#include "base/result.h"

namespace kg::platform {

// The session bus's address: DBUS_SESSION_BUS_ADDRESS, else the socket
// `$XDG_RUNTIME_DIR/bus` where it exists; empty when there is neither. The
// bus is never started for the purpose.
std::string session_bus_address(const EnvLookup& env = process_env());

namespace session_bus {

// The XDG desktop portal's bus name and object.
inline constexpr const char* kPortalName = "org.freedesktop.portal.Desktop";
inline constexpr const char* kPortalPath = "/org/freedesktop/portal/desktop";

// A private connection, closed when it goes.
struct Connection {
    DBusConnection* connection = nullptr;
    Connection() = default;
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;
    ~Connection();
};

// A message held, released when it goes.
struct Message {
    DBusMessage* m = nullptr;
    explicit Message(DBusMessage* message) : m(message) {}
    Message(const Message&) = delete;
    Message& operator=(const Message&) = delete;
    ~Message();
};

// Connects and says Hello within the time limit. Errors: "no_bus".
Result<void> connect(Connection& bus, const std::string& address, int timeout_ms);
// A method call answered within the time limit: its reply, or "bus_call"
// with the error the bus or the peer gave.
Result<std::unique_ptr<Message>> call(DBusConnection* c, DBusMessage* call_message, int timeout_ms);
// Subscribes to the signals a match rule names. Errors: "bus_call".
Result<void> add_match(DBusConnection* c, const std::string& rule, int timeout_ms);

}  // namespace session_bus

}  // namespace kg::platform
