/*
 * Works out where the cloud font cache lies and lists the font files beneath it. Reading errors
 * are not reported: a folder that can't be opened contributes nothing, and the rest of the walk
 * goes on.
 */
#include "src-pptx-com-addin/text/cloud_fonts.h"

#include <algorithm>
#include <cstdlib>
#include <string>
#include <system_error>

#include "base/ascii_text.h"

namespace kg::addin::text {

namespace {

bool qualifies(const std::filesystem::path& path) {
    const std::string ext = ascii_lower(path.extension().string());
    return ext == ".ttf" || ext == ".otf" || ext == ".ttc";
}

// Depth bound: a link loop or a hostile tree cannot make the walk endless.
constexpr int kMaxDepth = 16;

void walk(const std::filesystem::path& folder, int depth, std::vector<std::filesystem::path>& out) {
    // The starting folder has depth 0, so folders down to depth 16 are read.
    if (depth > kMaxDepth) return;
    std::error_code ec;
    std::filesystem::directory_iterator it(folder, ec), end;
    if (ec) return;
    std::vector<std::filesystem::directory_entry> entries;
    for (; it != end; it.increment(ec)) {
        if (ec) break;
        entries.push_back(*it);
    }
    // The order in which a directory is listed is unspecified; sorting by name makes the result
    // repeatable.
    std::sort(entries.begin(), entries.end(),
              [](const auto& a, const auto& b) { return a.path().filename() < b.path().filename(); });
    for (const auto& entry : entries) {
        std::error_code kind_ec;
        // The directory test follows links, which is why a loop is possible and the depth bound
        // needed.
        if (entry.is_directory(kind_ec)) walk(entry.path(), depth + 1, out);
        else if (!kind_ec && qualifies(entry.path())) out.push_back(entry.path());
    }
}

}  // namespace

std::optional<std::filesystem::path> cloud_font_folder() {
    std::filesystem::path base;
    // A variable that is set but empty counts as unset.
    if (const char* local = std::getenv("LOCALAPPDATA"); local && *local) base = local;
    else if (const char* home = std::getenv("HOME"); home && *home) base = std::filesystem::path(home) / ".local" / "share";
    else return std::nullopt;
    return base / "Microsoft" / "FontCache" / "4" / "CloudFonts";
}

std::vector<std::filesystem::path> collect_cloud_font_files(const std::optional<std::filesystem::path>& folder) {
    std::vector<std::filesystem::path> files;
    if (folder) walk(*folder, 0, files);
    return files;
}

}  // namespace kg::addin::text
