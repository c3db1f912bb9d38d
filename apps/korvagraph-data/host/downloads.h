// Downloads: where a window without a file dialog keeps the files it saves
// or exports, as a browser keeps its downloads. The folder is the user's
// Downloads folder (XDG_DOWNLOAD_DIR); a file is never written over one
// already there: "Budget.csv", then "Budget (1).csv", and so on.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "apps/korvagraph-data/options/start_options.h"
#include "base/result.h"

namespace kg::data {

// XDG_DOWNLOAD_DIR from the environment, else from `user-dirs.dirs` in the
// configuration folder ($XDG_CONFIG_HOME, else ~/.config; "$HOME/" at its
// start is the home folder), else ~/Downloads; an absolute path, none
// without any of them.
std::optional<std::string> downloads_folder(const EnvLookup& env);

// The file's name as it may stand in the folder: its last path part, with
// control characters left out; "download" when nothing usable is left.
std::string download_file_name(std::string_view name);

// Saves the bytes in the folder (made when missing) under the name, the
// first of "name.ext", "name (1).ext" … "name (999).ext" that is free (the
// name is taken exclusively, without following links, then written through
// the safe file save); gives the path written. Errors: "download_failed"
// with the path and the system's reason.
Result<std::string> save_download(const std::string& folder, std::string_view name, std::string_view bytes);

}  // namespace kg::data
