// Fetching a file over HTTPS (or plain HTTP to this machine) into a path:
// the download service of the installer. Limits and allowed protocols come
// with each request; certificate checks are always on.
#pragma once

#include <cstdint>
#include <string>

#include "base/result.h"

namespace kg::platform {

struct DownloadRequest {
    std::string url;
    std::string path;                       // created (mode 0600) once the whole file arrived; an existing file or link is refused
    bool allow_http = true;                 // the first request may be http://
    bool redirects_https_only = true;       // every redirect must be https://
    long max_seconds = 120;                 // the whole transfer
    std::uint64_t max_bytes = 209715200;    // the file
};

// Errors: "download_failed" with the transfer's own error line ("The
// requested URL returned error: 404"); "too_large" (its line "Maximum file
// size exceeded") when the file is past `max_bytes`, whether the server
// announced its length or sent more than that.
class Downloader {
public:
    virtual ~Downloader() = default;
    virtual Result<void> download(const DownloadRequest& request) = 0;
};

// The machine's downloader (`linux/`: libcurl).
Downloader& machine_downloader();

}  // namespace kg::platform
