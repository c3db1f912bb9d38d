// Requests through libcurl: peer and host verified, no redirects followed,
// the answer counted as it arrives and cut past its limit.
#include <curl/curl.h>

#include "base/utf8.h"
#include "platform/download/http_request.h"
#include "platform/download/linux/curl_global.h"

namespace kg::platform {

namespace {

struct Answer {
    std::string body;
    std::size_t limit = 0;
};

std::size_t take_part(char* data, std::size_t size, std::size_t count, void* user) {
    auto* answer = static_cast<Answer*>(user);
    const std::size_t n = size * count;
    if (answer->body.size() > answer->limit) return n;  // past the limit: dropped
    answer->body.append(data, n);
    return n;
}

std::string valid_text(const std::string& bytes) {
    if (is_valid_utf8(bytes)) return bytes;
    std::string out;
    for (std::size_t pos = 0; pos < bytes.size();) append_utf8(out, next_scalar(bytes, pos));
    return out;
}

class CurlHttpClient final : public HttpClient {
public:
    CurlHttpClient() { curl_global_once(); }

    Result<HttpResponse> request(const HttpRequest& request) override {
        if (auto checked = check_http_url(request.url); !checked.ok()) return checked.error();
        CURL* curl = curl_easy_init();
        if (!curl) return Error{"http_failed", "curl could not start"};
        // The block's lines, one list entry each.
        curl_slist* headers = nullptr;
        for (std::size_t at = 0; at < request.header_block.size();) {
            std::size_t end = request.header_block.find("\r\n", at);
            if (end == std::string::npos) end = request.header_block.size();
            if (end > at) headers = curl_slist_append(headers, request.header_block.substr(at, end - at).c_str());
            at = end + 2;
        }
        Answer answer;
        answer.limit = request.max_body_bytes;
        char error_line[CURL_ERROR_SIZE] = {};
        curl_easy_setopt(curl, CURLOPT_URL, request.url.c_str());
        curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "https,http");
        curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 0L);
        curl_easy_setopt(curl, CURLOPT_CUSTOMREQUEST, request.method.c_str());
        if (request.method == "GET") curl_easy_setopt(curl, CURLOPT_HTTPGET, 1L);
        if (request.body) {
            curl_easy_setopt(curl, CURLOPT_POSTFIELDS, request.body->data());
            curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(request.body->size()));
        }
        curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
        if (!request.user_agent.empty()) curl_easy_setopt(curl, CURLOPT_USERAGENT, request.user_agent.c_str());
        curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, request.connect_seconds);
        curl_easy_setopt(curl, CURLOPT_TIMEOUT, request.total_seconds);
        curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
        curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
        if (!request.extra_ca_file.empty()) curl_easy_setopt(curl, CURLOPT_CAINFO, request.extra_ca_file.c_str());
        curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
        curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, error_line);
        curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, take_part);
        curl_easy_setopt(curl, CURLOPT_WRITEDATA, &answer);
        const CURLcode code = curl_easy_perform(curl);
        long status = 0;
        curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
        curl_easy_cleanup(curl);
        curl_slist_free_all(headers);
        if (code != CURLE_OK) {
            std::string line = error_line[0] ? error_line : curl_easy_strerror(code);
            return Error{"http_failed", "curl: (" + std::to_string(static_cast<int>(code)) + ") " + line};
        }
        return HttpResponse{static_cast<std::uint16_t>(status & 0xFFFF), valid_text(answer.body)};
    }
};

}  // namespace

HttpClient& machine_http_client() {
    static CurlHttpClient client;
    return client;
}

Result<HttpResponse> winhttp_send_request(const HttpRequest& request) { return machine_http_client().request(request); }

}  // namespace kg::platform
