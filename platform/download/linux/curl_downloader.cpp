// Downloads through libcurl: redirects followed only to https, the file and
// the time bounded, peer and host verified. The bytes are written as they
// arrive and counted, so a server that sends no length is cut at the limit;
// they go to a temporary file that replaces the target only when the whole
// transfer succeeded, so a failed download leaves no part of itself there.
#include <curl/curl.h>

#include <sys/stat.h>

#include <optional>

#include "base/file_replace.h"
#include "platform/download/download.h"
#include "platform/download/linux/curl_global.h"

namespace kg::platform {

namespace {

struct Sink {
    std::optional<FileReplacement> file;
    std::uint64_t written = 0;
    std::uint64_t limit = 0;
    bool over = false;
    bool failed = false;
};

std::size_t write_part(char* data, std::size_t size, std::size_t count, void* user) {
    auto* sink = static_cast<Sink*>(user);
    const std::size_t n = size * count;
    if (sink->written + n > sink->limit) {
        sink->over = true;
        return 0;
    }
    sink->written += n;
    if (!sink->file->write(std::string_view(data, n)).ok()) {
        sink->failed = true;
        return 0;
    }
    return n;
}

class CurlDownloader final : public Downloader {
public:
    CurlDownloader() { curl_global_once(); }

    Result<void> download(const DownloadRequest& request) override {
        CURL* curl = curl_easy_init();
        if (!curl) return Error{"download_failed", "curl could not start"};
        Sink sink;
        sink.limit = request.max_bytes;
        // Made afresh: an existing file or a link planted at the path is
        // refused, never written through; the bytes go to a temporary file
        // (owner-only) that takes the path only when the whole transfer
        // succeeded.
        struct stat existing {};
        const bool taken = ::lstat(request.path.c_str(), &existing) == 0;
        auto file = taken ? Result<FileReplacement>(Error{"exists", "exists"}) : FileReplacement::begin(request.path, 0600);
        if (!file.ok()) {
            curl_easy_cleanup(curl);
            return Error{"download_failed", "could not write " + request.path};
        }
        sink.file.emplace(std::move(*file));
        char error_line[CURL_ERROR_SIZE] = {};
        curl_easy_setopt(curl, CURLOPT_URL, request.url.c_str());
        curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, request.allow_http ? "https,http" : "https");
        curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, request.redirects_https_only ? "https" : "https,http");
        curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
        curl_easy_setopt(curl, CURLOPT_MAXREDIRS, 10L);
        curl_easy_setopt(curl, CURLOPT_FAILONERROR, 1L);
        curl_easy_setopt(curl, CURLOPT_TIMEOUT, request.max_seconds);
        curl_easy_setopt(curl, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(request.max_bytes));
        curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
        curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
        curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
        curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, error_line);
        curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, write_part);
        curl_easy_setopt(curl, CURLOPT_WRITEDATA, &sink);
        const CURLcode code = curl_easy_perform(curl);
        curl_easy_cleanup(curl);
        // Past the limit, by the bytes counted as they came or by the length
        // the server announced: a kind of its own, so a caller can say which
        // bound its file broke.
        if (sink.over) return Error{"too_large", "Maximum file size exceeded"};
        if (sink.failed) return Error{"download_failed", "could not write " + request.path};
        if (code != CURLE_OK) {
            std::string line = error_line[0] ? error_line : curl_easy_strerror(code);
            return Error{code == CURLE_FILESIZE_EXCEEDED ? "too_large" : "download_failed",
                         "curl: (" + std::to_string(static_cast<int>(code)) + ") " + line};
        }
        if (!sink.file->commit().ok()) return Error{"download_failed", "could not write " + request.path};
        return {};
    }
};

}  // namespace

Downloader& machine_downloader() {
    static CurlDownloader downloader;
    return downloader;
}

}  // namespace kg::platform
