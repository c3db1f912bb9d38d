#include "platform/download/http_request.h"

#include <gtest/gtest.h>

namespace kg::platform {
namespace {

// The account transport's send refuses what it must not send before any
// transfer, and a transfer that fails is an error with the transfer's line
// (a local port nothing listens on: no network needed).
TEST(AccountSend, RefusesBadUrlsAndReportsFailedTransfers) {
    struct Case {
        const char* url;
        const char* code;
        const char* text;
    };
    const Case cases[] = {
        {"ftp://example.org/x", "bad_url", "not an http(s) URL: ftp://example.org/x"},
        {"HTTPS://example.org/", "bad_url", "not an http(s) URL: HTTPS://example.org/"},
        {"https://example.org:70000/api", "bad_url", "bad port"},
        {"http://127.0.0.1:1/api/token", "http_failed", "curl: (7) "},
    };
    for (const Case& c : cases) {
        HttpRequest request;
        request.method = "POST";
        request.url = c.url;
        request.body = "{}";
        request.connect_seconds = 5;
        request.total_seconds = 5;
        auto answer = winhttp_send_request(request);
        ASSERT_FALSE(answer.ok()) << c.url;
        EXPECT_EQ(answer.error().code, c.code) << c.url;
        EXPECT_EQ(answer.error().message.rfind(c.text, 0), 0u) << c.url << ": " << answer.error().message;
    }
}

}  // namespace
}  // namespace kg::platform
