// The desktop's file chooser through the XDG desktop portal: the methods
// OpenFile and SaveFile of org.freedesktop.portal.FileChooser on the D-Bus
// session bus, answered by the Response signal of the request object they
// return. A desktop that runs the portal (GNOME, KDE, and others through
// xdg-desktop-portal) shows its own dialog, with the program's file types.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/env_lookup.h"
#include "platform/file_dialog/file_dialog.h"
#include "platform/session_bus/session_bus.h"

namespace kg::platform {

struct PortalSettings {
    // The bus; empty: the session's (`session_bus_address`).
    std::string bus_address;
    // Each call on the bus (the portal may be started by the first).
    int call_timeout_ms = 25'000;
    // The user's choice: past it the dialog is closed and nothing is chosen
    // (a portal that never answers never holds the window for longer).
    int answer_timeout_ms = 10 * 60 * 1000;
    // The window the dialog belongs to ("x11:<hex id>"), or none.
    std::string parent_window;
};

// A pick through the portal. Not shown (the caller's next road takes it)
// when there is no bus, the portal does not answer or has no file chooser,
// or its dialog ended neither chosen nor cancelled; a chosen file is given
// as a path (a `file://` URI decoded), a save without an extension takes
// that of the type chosen in the dialog. `available` is whether a bus
// address is known.
std::unique_ptr<FileDialogs> portal_file_dialogs(PortalSettings settings = {});

// The portal's glob patterns of a type: "*.xlsx" and "*.XLSX" for xlsx
// (each case, as the desktops match patterns case by case).
std::vector<std::string> portal_patterns(const FileFilter& filter);

// The local path a file URI the portal answers with names ("file:///a%20b"
// and "file://localhost/a%20b" are "/a b"); none for another scheme or host,
// a relative path, a broken escape or a NUL (escaped or not).
std::optional<std::string> local_path_of_uri(std::string_view uri);

}  // namespace kg::platform
