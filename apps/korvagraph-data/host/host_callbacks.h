// The host operations the program hands the spreadsheet window: the system's
// file dialogs with the program's filters, the link opener, the clipboard
// (the window's system clipboard, reached once the window exists) and the
// entries into printing.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "components/ui-desktop/state/spreadsheet_ui.h"
#include "platform/file_dialog/file_dialog.h"
#include "platform/print/print.h"
#include "platform/process/process.h"
#include "toolkit/core/context.h"

namespace kg::data {

// The clipboard the three clipboard operations share: the window's, handed
// over when the window has been made.
struct SharedClipboard {
    std::optional<toolkit::ClipboardHost> host;
};

struct HostServices {
    platform::FileDialogs* dialogs = nullptr;
    platform::ProcessLauncher* launcher = nullptr;
    std::shared_ptr<SharedClipboard> clipboard;
    // The program that opens a link (a full path); empty: found on the
    // search path ("xdg-open").
    std::string link_opener;
    // Printing and the printer list; none: the window cannot print.
    platform::PrintSystem* print_system = nullptr;
    // The folder downloads go to (downloads.h); none: the window has no
    // download.
    std::optional<std::string> downloads = std::nullopt;
};

std::vector<platform::FileFilter> workbook_open_filters();
std::vector<platform::FileFilter> picture_filters();
// The save types with the one matching `extension` first.
std::vector<platform::FileFilter> save_filters(const std::string& extension);
// What the save dialog proposes for a suggested name: its stem (valid UTF-8,
// else "Book1") and its extension lower-cased when it is one of xlsx, csv,
// html, pdf, else xlsx.
std::pair<std::string, std::string> proposed_save_name(const std::string& suggested);

sheet::ui::UiHostCallbacks make_host_callbacks(HostServices services);

}  // namespace kg::data
