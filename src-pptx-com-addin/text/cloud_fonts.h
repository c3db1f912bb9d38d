// The cloud fonts that Office downloads into the user's font cache while it
// runs: where they live and which files count.
#pragma once

#include <filesystem>
#include <optional>
#include <vector>

namespace kg::addin::text {

// LOCALAPPDATA joined with Microsoft/FontCache/4/CloudFonts. Linux has no
// LOCALAPPDATA as a rule: then HOME/.local/share stands for it. None when
// neither variable is set.
std::optional<std::filesystem::path> cloud_font_folder();

// Every file below the folder (subfolders walked as they are met) whose
// extension is ttf, otf or ttc in any letter case. A folder that cannot be
// listed is skipped silently; no folder gives none.
std::vector<std::filesystem::path> collect_cloud_font_files(const std::optional<std::filesystem::path>& folder);

}  // namespace kg::addin::text
