// A file dialog's content drawn by the toolkit, for windows that have no
// dialog of the desktop's (a headless run, a desktop without a portal or
// zenity): the folder's sub-folders and its files of the chosen type in a
// table of name, size and modified time (folders first, sorted by the
// column whose title was clicked), a typed name or path, places to start
// from, the type, and the buttons that end it.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "toolkit/core/ui.h"

namespace kg::toolkit {

struct FileChooserFilter {
    std::string label;                    // "Excel Workbook"
    std::vector<std::string> extensions;  // lower case, without dots; none: every file
};

// One entry of a folder as the chooser lists it.
struct FolderEntry {
    std::string name;
    bool folder = false;
    std::uint64_t size = 0;                // bytes, of a file
    std::optional<std::int64_t> modified;  // seconds since 1970 (UTC); none when unknown
};

enum class ChooserSort : std::uint8_t { Name, Size, Modified };

// Folders before files, each group by the key (names without regard to
// ASCII case, then byte by byte; folders, which show no size, by name when
// sorting by size), the order reversed within each group when descending;
// equal keys keep name order.
void sort_entries(std::vector<FolderEntry>& entries, ChooserSort by, bool descending);

// One folder's entries: its sub-folders and the files whose extension (any
// case) one of `extensions` names, sorted by name; hidden entries (a
// leading dot) left out. A folder that cannot be read lists nothing. At
// most `limit` entries are read.
struct FolderListing {
    std::vector<FolderEntry> entries;
    bool truncated = false;
};
FolderListing list_folder(const std::string& folder, const std::vector<std::string>& extensions,
                          std::size_t limit = 5000);

// "0 bytes", "1 byte", "999 bytes", "1.5 KB", "12 KB", "3.4 MB", "1.2 GB"
// (units of 1,024; one decimal below ten).
std::string file_size_text(std::uint64_t bytes);
// The local date and time to the minute: "2024-03-05 14:07".
std::string modified_time_text(std::int64_t seconds);

// The path a typed name means in `folder`: "~" and "~/…" start at `home`, a
// relative name is under `folder`; "." and ".." parts are resolved.
std::string resolve_typed_path(const std::string& folder, const std::string& typed, const std::string& home);

// What the chooser keeps between frames.
struct FileChooserState {
    std::string folder;
    std::string name;  // the typed name or path
    std::size_t filter = 0;
    ChooserSort sort = ChooserSort::Name;
    bool descending = false;
    bool focus_name = true;  // the name field takes the focus on the next frame
    std::optional<std::string> problem;
};

struct FileChooserOptions {
    // A save: the name need not exist, and takes the type's extension
    // unless it has the extension of one of the types.
    bool save = false;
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
// it, a file clicked takes its name and a double click chooses it, a
// column's title sorts by it (again: the other way), Enter or the accept
// button chooses the typed name (a folder typed opens instead), Escape or
// Cancel cancels.
FileChooserOutcome file_chooser(Ui& ui, FileChooserState& state, const FileChooserOptions& options);

}  // namespace kg::toolkit
