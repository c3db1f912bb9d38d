// The checks a downloaded installer passes before it may run: the feed's
// SHA-256, its minisign signature and its publisher's signature.
#pragma once

#include <cstddef>
#include <string>

#include "base/result.h"
#include "install/src/setup_system.h"

namespace kg::setup {

struct ExpectedDownload {
    std::string sha256;
    std::string signature;
};

// A download is read a piece of this size at a time.
inline constexpr std::size_t kDownloadPieceBytes = std::size_t{1} << 20;

Result<void> verify_download(System& system, const std::string& path, const ExpectedDownload& expected);
Result<std::string> read_authenticode_signer(System& system, const std::string& path, bool revocation_whole_chain);
Result<void> check_signer(System& system, const std::string& path, std::string_view publisher,
                          bool revocation_whole_chain);
// A name in double quotes with quotes, backslashes and control characters escaped.
std::string quoted_name(std::string_view name);

}  // namespace kg::setup
