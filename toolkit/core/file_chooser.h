// A file dialog's content drawn by the toolkit, for windows that have no
// dialog of the desktop's (a headless run, a machine without zenity): the
// folder's sub-folders and its files of the chosen type, a typed name or
// path, places to start from, and the buttons that end it.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "toolkit/core/ui.h"

namespace kg::toolkit {

struct FileChooserFilter {
    std::string label;                    // "Excel Workbook"
    std::vector<std::string> extensions;  // lower case, without dots; none: every file
};

// One folder's entries as the chooser lists them: its sub-folders, then the
// files whose extension (any case) one of `extensions` names, each sorted by
// name; hidden entries (a leading dot) left out. A folder that cannot be
// read lists nothing. At most `limit` entries are read.
struct FolderListing {
    std::vector<std::string> folders;
    std::vector<std::string> files;
    bool truncated = false;
};
FolderListing list_folder(const std::string& folder, const std::vector<std::string>& extensions,
                          std::size_t limit = 5000);

// The path a typed name means in `folder`: "~" and "~/…" start at `home`, a
// relative name is under `folder`; "." and ".." parts are resolved.
std::string resolve_typed_path(const std::string& folder, const std::string& typed, const std::string& home);

// What the chooser keeps between frames.
struct FileChooserState {
    std::string folder;
    std::string name;  // the typed name or path
    std::size_t filter = 0;
    bool focus_name = true;  // the name field takes the focus on the next frame
    std::optional<std::string> problem;
};

struct FileChooserOptions {
    bool save = false;  // a save: the name need not exist, and takes the filter's extension
    std::vector<FileChooserFilter> filters;
    std::vector<std::pair<std::string, std::string>> places;  // (label, folder)
    std::string home;
    std::string accept_label = "Open";
};

struct FileChooserOutcome {
    std::optional<std::string> chosen;  // the path chosen this frame
    bool cancelled = false;
};

// Draws the chooser and handles this frame's input: a folder clicked opens
// it, a file clicked takes its name, Enter or the accept button chooses the
// typed name (a folder typed opens instead), Escape or Cancel cancels.
FileChooserOutcome file_chooser(Ui& ui, FileChooserState& state, const FileChooserOptions& options);

}  // namespace kg::toolkit
