// The update check: fetch the signed feed, verify it, decide, download the
// installer of the scope and check it.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "base/json.h"
#include "base/result.h"
#include "install/src/setup_system.h"

namespace kg::setup {

// The largest installer file an update downloads.
inline constexpr std::uint64_t kMaxSetupDownloadBytes = 209715200;

struct UpdateOffer {
    std::string version;
    std::string url;
    std::string sha256;  // lower case
    std::string signature;
    std::optional<std::string> min_version;
};

struct UpdateCheckResult {
    enum class Kind { Failed, NoUpdate, Ready } kind = Kind::Failed;
    std::string message;
    UpdateOffer offer;
    std::string path;
};

UpdateCheckResult fetch_update(System& system, const std::string& feed_url, bool per_machine,
                               const std::string& installed_version, const std::vector<std::string>& rolled_back,
                               const std::string& download_folder);
// The URL's host in lower case, or the refusal.
Result<std::string> check_update_url(std::string_view url);
// A download within `max_bytes` (a setup: 200 MiB); a failure keeps the
// downloader's kind ("too_large" past the bound).
Result<void> download_with_curl(System& system, const std::string& url, const std::string& path,
                                std::uint64_t max_bytes = kMaxSetupDownloadBytes);
Result<UpdateOffer> read_update_feed(std::string_view feed_bytes, bool per_machine, std::string_view update_key,
                                     std::uint64_t now);
Result<UpdateOffer> feed_offer(const Json& payload, bool per_machine);
// Go (none) or the no-update message.
std::optional<std::string> decide_update(const UpdateOffer& offer, const std::string& installed_version,
                                         const std::vector<std::string>& rolled_back);

}  // namespace kg::setup
