#include <charconv>

#include "platform/download/http_request.h"

namespace kg::platform {

Result<void> check_http_url(const std::string& url) {
    const auto scheme_end = url.find("://");
    if (scheme_end == std::string::npos) return Error{"bad_url", "not an http(s) URL: " + url};
    const std::string scheme = url.substr(0, scheme_end);
    if (scheme != "http" && scheme != "https") return Error{"bad_url", "not an http(s) URL: " + url};
    const std::string rest = url.substr(scheme_end + 3);
    const std::string host = rest.substr(0, rest.find('/'));
    const auto colon = host.rfind(':');
    if (colon == std::string::npos) return {};
    std::string_view port = std::string_view(host).substr(colon + 1);
    if (port.starts_with('+')) port.remove_prefix(1);
    unsigned value = 0;
    auto [end, ec] = std::from_chars(port.data(), port.data() + port.size(), value);
    if (port.empty() || ec != std::errc() || end != port.data() + port.size() || value > 65535)
        return Error{"bad_url", "bad port"};
    return {};
}

}  // namespace kg::platform
