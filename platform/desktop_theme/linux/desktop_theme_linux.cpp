#include <cstdlib>
#include <filesystem>

#include "platform/desktop_theme/desktop_theme.h"
#include "platform/process/process.h"

namespace kg::platform {

namespace {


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

DesktopThemeSource& machine_desktop_theme() {
    static LinuxDesktopTheme source;
    return source;
}

}  // namespace kg::platform
