// The home folder of the add-in that kg-ppt loads as the host does: where
// it writes its log and running marker.
#pragma once

#include <filesystem>
#include <memory>

#include "base/result.h"

namespace kg::cli {

// The add-in writes its log and running marker in its home folder: the
// test mode's KORVAGRAPH_HOME when the caller set one, else a folder of
// this run, removed at the end.
struct AddinHome {
    std::filesystem::path folder;
    bool own = false;
    ~AddinHome() {
        std::error_code ec;
        if (own) std::filesystem::remove_all(folder, ec);
    }
};

Result<std::unique_ptr<AddinHome>> prepare_home();

}  // namespace kg::cli
