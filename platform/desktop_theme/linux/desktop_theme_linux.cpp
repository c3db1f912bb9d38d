#include <cstdlib>
#include <filesystem>
#include <optional>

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


class LinuxDesktopTheme final : public DesktopThemeSource {
public:
    DesktopTheme read() override {
        if (const char* gtk = std::getenv("GTK_THEME")) {
            if (const DesktopTheme t = theme_of_gtk_theme(gtk); t != DesktopTheme::Unknown) return t;
        }
        // The desktop's settings live in its session: without one (no
        // session bus, no runtime folder) there is nothing to ask.
        const char* bus = std::getenv("DBUS_SESSION_BUS_ADDRESS");
        const char* runtime = std::getenv("XDG_RUNTIME_DIR");
        if ((!bus || !*bus) && (!runtime || !*runtime)) return DesktopTheme::Light;
        if (const std::string address = session_bus_address(); !address.empty()) {
            if (const DesktopTheme t = portal_color_scheme(address); t != DesktopTheme::Unknown) return t;
        }
        const std::string gsettings = find_program_on_path("gsettings");
        if (!gsettings.empty()) {
            LaunchRequest request{gsettings, {"get", "org.gnome.desktop.interface", "color-scheme"}, {}, 0};
            if (auto run = machine_runner().run(request, true); run && run->exit_code == 0) {
                if (const DesktopTheme t = theme_of_color_scheme(run->out); t != DesktopTheme::Unknown) return t;
            }
        }
        return DesktopTheme::Light;
    }
};

}  // namespace

DesktopTheme portal_color_scheme(const std::string& bus_address, int timeout_ms) {
    session_bus::Connection bus;
    if (bus_address.empty() || !session_bus::connect(bus, bus_address, timeout_ms)) return DesktopTheme::Unknown;
    session_bus::Message read(dbus_message_new_method_call(session_bus::kPortalName, session_bus::kPortalPath,
                                                           "org.freedesktop.portal.Settings", "Read"));
    const char* space = "org.freedesktop.appearance";
    const char* key = "color-scheme";
    if (!read.m || !dbus_message_append_args(read.m, DBUS_TYPE_STRING, &space, DBUS_TYPE_STRING, &key, DBUS_TYPE_INVALID))
        return DesktopTheme::Unknown;
    auto reply = session_bus::call(bus.connection, read.m, timeout_ms);
    if (!reply) return DesktopTheme::Unknown;
    DBusMessageIter args;
    if (!dbus_message_iter_init((*reply)->m, &args)) return DesktopTheme::Unknown;
    const std::optional<std::uint32_t> scheme = uint_of(&args);
    if (scheme == 1u) return DesktopTheme::Dark;
    if (scheme == 2u) return DesktopTheme::Light;
    return DesktopTheme::Unknown;
}

DesktopThemeSource& machine_desktop_theme() {
    static LinuxDesktopTheme source;
    return source;
}

}  // namespace kg::platform
