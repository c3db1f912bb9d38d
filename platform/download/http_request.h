// One HTTP request with a short text answer: the account service's calls.
// Certificate checks are always on; a request may name one more trusted
// certificate file (a test's own service), never switch the checks off.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "base/result.h"

namespace kg::platform {

struct HttpRequest {
    std::string method;  // "GET", "POST", "DELETE"
    std::string url;     // http:// or https://
    // The request's headers as one block of "<name>: <value>\r\n" lines, as
    // WinHttpAddRequestHeaders takes them.
    std::string header_block;
    std::optional<std::string> body;                           // none: no data sent
    std::string user_agent;
    long connect_seconds = 10;
    long total_seconds = 45;
    std::size_t max_body_bytes = 1048576;  // a longer answer is cut there
    std::string extra_ca_file;             // empty: the system's certificates only
};

struct HttpResponse {
    std::uint16_t status = 0;
    std::string body;  // UTF-8, invalid sequences replaced by U+FFFD
};

// Errors: "http_failed" with the transfer's own error line; "bad_url" for a
// URL that is not http(s) or whose port is not a number from 0 to 65535.
class HttpClient {
public:
    virtual ~HttpClient() = default;
    virtual Result<HttpResponse> request(const HttpRequest& request) = 0;
};

// The machine's client (`linux/`: libcurl).
HttpClient& machine_http_client();

// The account service's send: the request (its method, URL and headers, as
// the opened request holds them) goes out with its body, whose length is
// both the part sent now and the total, and the answer is read. On Windows
// this is WinHttpSendRequest (no extra headers, context 0) and its receive;
// on Linux the whole exchange is one transfer of the machine's client.
Result<HttpResponse> winhttp_send_request(const HttpRequest& request);

// The URL checks done before any request: scheme "http" or "https" (lower
// case), and a port after the host's last ":" that is a decimal number from
// 0 to 65535 with an optional "+".
Result<void> check_http_url(const std::string& url);

}  // namespace kg::platform
