#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <mutex>
#include <optional>
#include <utility>

#include "platform/desktop_theme/desktop_theme.h"
#include "platform/process/process.h"
#include "platform/session_bus/session_bus.h"

namespace kg::platform {

namespace {

// The setting's value: Read answers it in a variant of its own (a variant
// holding a variant); a portal of the newer ReadOne may answer it bare.
std::optional<std::uint32_t> uint_of(DBusMessageIter* it, int depth = 0) {
    const int type = dbus_message_iter_get_arg_type(it);
    if (type == DBUS_TYPE_UINT32) {
        dbus_uint32_t u = 0;
        dbus_message_iter_get_basic(it, &u);
        return u;
    }
    if (type != DBUS_TYPE_VARIANT || depth > 2) return std::nullopt;
    DBusMessageIter inner;
    dbus_message_iter_recurse(it, &inner);
    return uint_of(&inner, depth + 1);
}


// A GTK_THEME naming a theme decides it (the variable does not change
// while the program runs).
std::optional<DesktopTheme> gtk_theme_choice(const EnvLookup& env) {
    if (const auto gtk = env("GTK_THEME")) {
        if (const DesktopTheme t = theme_of_gtk_theme(*gtk); t != DesktopTheme::Unknown) return t;
    }
    return std::nullopt;
}

// The desktop's settings live in its session: without one (no session bus,
// no runtime folder) there is nothing to ask.
bool in_desktop_session(const EnvLookup& env) {
    const auto set = [&](const char* name) {
        const auto v = env(name);
        return v && !v->empty();
    };
    return set("DBUS_SESSION_BUS_ADDRESS") || set("XDG_RUNTIME_DIR");
}

constexpr int kPortalTimeoutMs = 5000;

// Settings.Read of the colour scheme on a connection open to the bus.
DesktopTheme read_portal_color_scheme(DBusConnection* c, int timeout_ms) {
    session_bus::Message read(dbus_message_new_method_call(session_bus::kPortalName, session_bus::kPortalPath,
                                                           "org.freedesktop.portal.Settings", "Read"));
    const char* space = "org.freedesktop.appearance";
    const char* key = "color-scheme";
    if (!read.m || !dbus_message_append_args(read.m, DBUS_TYPE_STRING, &space, DBUS_TYPE_STRING, &key, DBUS_TYPE_INVALID))
        return DesktopTheme::Unknown;
    auto reply = session_bus::call(c, read.m, timeout_ms);
    if (!reply) return DesktopTheme::Unknown;
    DBusMessageIter args;
    if (!dbus_message_iter_init((*reply)->m, &args)) return DesktopTheme::Unknown;
    const std::optional<std::uint32_t> scheme = uint_of(&args);
    if (scheme == 1u) return DesktopTheme::Dark;
    if (scheme == 2u) return DesktopTheme::Light;
    return DesktopTheme::Unknown;
}

class LinuxDesktopTheme final : public DesktopThemeSource {
public:
    explicit LinuxDesktopTheme(EnvLookup env) : env_(std::move(env)) {}

    DesktopTheme read() override {
        if (const auto t = gtk_theme_choice(env_)) return *t;
        if (!in_desktop_session(env_)) return DesktopTheme::Light;
        if (const std::string address = session_bus_address(env_); !address.empty()) {
            if (const DesktopTheme t = portal_scheme(address); t != DesktopTheme::Unknown) return t;
        }
        const std::string gsettings = find_program_on_path("gsettings", env_);
        if (!gsettings.empty()) {
            LaunchRequest request{gsettings, {"get", "org.gnome.desktop.interface", "color-scheme"}, {}, 0};
            if (auto run = machine_runner().run(request, true); run && run->exit_code == 0) {
                if (const DesktopTheme t = theme_of_color_scheme(run->out); t != DesktopTheme::Unknown) return t;
            }
        }
        return DesktopTheme::Light;
    }

    std::shared_ptr<DesktopThemeChanges> listen() override {
        if (gtk_theme_choice(env_) || !in_desktop_session(env_)) return no_desktop_theme_changes();
        return portal_setting_changes(session_bus_address(env_));
    }

private:
    // The portal's colour scheme over the connection kept. A connection
    // found broken by the read (the bus went) is let go and the read made
    // once more on a new one, so a bus that came back answers at once.
    DesktopTheme portal_scheme(const std::string& address) {
        std::lock_guard lock(mutex_);
        if (address != bus_address_) {
            bus_.reset();
            bus_address_ = address;
        }
        for (;;) {
            const bool fresh = !bus_;
            if (fresh) {
                auto bus = std::make_unique<session_bus::Connection>();
                if (!session_bus::connect(*bus, address, kPortalTimeoutMs)) return DesktopTheme::Unknown;
                bus_ = std::move(bus);
            }
            DBusConnection* c = bus_->connection;
            const DesktopTheme t = read_portal_color_scheme(c, kPortalTimeoutMs);
            // The connection subscribes to nothing; what else came to it
            // (the bus's NameAcquired, a stray message) is let go rather
            // than kept for the source's life.
            while (DBusMessage* other = dbus_connection_pop_message(c)) dbus_message_unref(other);
            if (dbus_connection_get_is_connected(c)) return t;
            bus_.reset();
            if (fresh) return t;
        }
    }

    EnvLookup env_;
    std::mutex mutex_;
    std::string bus_address_;
    std::unique_ptr<session_bus::Connection> bus_;
};

constexpr const char* kSettings = "org.freedesktop.portal.Settings";
constexpr const char* kAppearance = "org.freedesktop.appearance";
constexpr const char* kColorScheme = "color-scheme";

// Whether a message popped from the bus tells of a change: the portal's
// SettingChanged of the colour scheme, or the portal's name changing hands
// (a portal started or gone reads differently). The signal's value is not
// taken: the setting is read again from the portal, so a signal sent by
// another program only costs a read.
bool tells_of_change(DBusMessage* m) {
    const char* first = nullptr;
    const char* second = nullptr;
    if (dbus_message_is_signal(m, kSettings, "SettingChanged"))
        return dbus_message_get_args(m, nullptr, DBUS_TYPE_STRING, &first, DBUS_TYPE_STRING, &second,
                                     DBUS_TYPE_INVALID) &&
               std::strcmp(first, kAppearance) == 0 && std::strcmp(second, kColorScheme) == 0;
    if (dbus_message_is_signal(m, "org.freedesktop.DBus", "NameOwnerChanged"))
        return dbus_message_get_args(m, nullptr, DBUS_TYPE_STRING, &first, DBUS_TYPE_INVALID) &&
               std::strcmp(first, session_bus::kPortalName) == 0;
    return false;
}

class PortalSettingChanges final : public DesktopThemeChanges {
public:
    PortalSettingChanges(std::string address, int timeout_ms, int max_backoff_ms)
        : address_(std::move(address)),
          timeout_ms_(timeout_ms),
          max_backoff_ms_(std::max(max_backoff_ms, 1)),
          stop_fd_(eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)) {
        if (!address_.empty() && !subscribe()) backoff_ms_ = first_backoff();
    }
    ~PortalSettingChanges() override {
        if (stop_fd_ >= 0) close(stop_fd_);
    }
    PortalSettingChanges(const PortalSettingChanges&) = delete;
    PortalSettingChanges& operator=(const PortalSettingChanges&) = delete;

    bool wait() override {
        for (;;) {
            if (stopped()) return false;
            if (!bus_) {
                // Nothing to listen to: the wait lasts until the stop.
                if (address_.empty()) {
                    (void)wait_readable(-1, -1);
                    return false;
                }
                if (!wait_readable(-1, backoff_ms_)) return false;
                if (subscribe()) return true;  // a change may have come meanwhile
                backoff_ms_ = std::min(backoff_ms_ * 2, max_backoff_ms_);
                continue;
            }
            DBusConnection* c = bus_->connection;
            // What came with the calls or since the last look, then the bus's
            // socket waited for.
            bool changed = false;
            (void)dbus_connection_read_write(c, 0);
            while (DBusMessage* raw = dbus_connection_pop_message(c)) {
                session_bus::Message m(raw);
                changed = tells_of_change(m.m) || changed;
            }
            if (!dbus_connection_get_is_connected(c)) {
                bus_.reset();
                backoff_ms_ = first_backoff();
                continue;
            }
            if (changed) return true;
            int fd = -1;
            if (!dbus_connection_get_unix_fd(c, &fd) || fd < 0) {
                bus_.reset();
                backoff_ms_ = first_backoff();
                continue;
            }
            if (!wait_readable(fd, -1)) return false;
        }
    }

    void stop() override {
        const std::uint64_t one = 1;
        while (stop_fd_ >= 0 && write(stop_fd_, &one, sizeof one) < 0 && errno == EINTR) {
        }
    }

private:
    int first_backoff() const { return std::min(1000, max_backoff_ms_); }

    bool stopped() const {
        pollfd p{stop_fd_, POLLIN, 0};
        return stop_fd_ < 0 || poll(&p, 1, 0) > 0;
    }

    // Waits until `fd` (none when negative) can be read, at most
    // `timeout_ms` (none when negative); false when stopped.
    bool wait_readable(int fd, int timeout_ms) {
        pollfd p[2] = {{stop_fd_, POLLIN, 0}, {fd, POLLIN, 0}};
        for (;;) {
            const int n = poll(p, fd >= 0 ? 2 : 1, timeout_ms);
            if (n < 0 && errno == EINTR) continue;
            return !(n > 0 && (p[0].revents & POLLIN));
        }
    }

    bool subscribe() {
        auto bus = std::make_unique<session_bus::Connection>();
        if (!session_bus::connect(*bus, address_, timeout_ms_)) return false;
        const std::string setting = "type='signal',sender='" + std::string(session_bus::kPortalName) +
                                    "',interface='" + kSettings + "',member='SettingChanged',arg0='" + kAppearance +
                                    "',arg1='" + kColorScheme + "'";
        const std::string owner = "type='signal',sender='org.freedesktop.DBus',interface='org.freedesktop.DBus',"
                                  "member='NameOwnerChanged',arg0='" + std::string(session_bus::kPortalName) + "'";
        for (const std::string& rule : {setting, owner})
            if (!session_bus::add_match(bus->connection, rule, timeout_ms_)) return false;
        bus_ = std::move(bus);
        return true;
    }

    std::string address_;
    int timeout_ms_, max_backoff_ms_;
    int stop_fd_;
    std::unique_ptr<session_bus::Connection> bus_;
    int backoff_ms_ = 1000;
};

}  // namespace

std::shared_ptr<DesktopThemeChanges> portal_setting_changes(const std::string& bus_address, int timeout_ms,
                                                            int max_backoff_ms) {
    return std::make_shared<PortalSettingChanges>(bus_address, timeout_ms, max_backoff_ms);
}

std::unique_ptr<DesktopThemeSource> desktop_theme_source(EnvLookup env) {
    return std::make_unique<LinuxDesktopTheme>(std::move(env));
}

DesktopThemeSource& machine_desktop_theme() {
    // Never destroyed: the detached watcher thread may be reading from it
    // while the process ends.
    static DesktopThemeSource& source = *desktop_theme_source(process_env()).release();
    return source;
}

}  // namespace kg::platform
