// An account platform answering from a script, for the protocol's rules
// without a network.
#pragma once

#include <deque>
#include <string>
#include <vector>

#include "src-pptx-com-addin/src/account/account_protocol.h"

namespace kg::addin::account::test {

// Plays back queued answers in order and records each request, so a test fills `answers`
// beforehand and compares `sent` afterwards.
class ScriptedPlatform final : public AuthPlatform {
public:
    std::string base_url() override { return "https://account.korvagraph.com"; }
    std::string brand() override { return "korvagraph"; }
    Result<HttpAnswer> http_request(const std::string& method, const std::string& url, const HttpHeaders& headers,
                                    const std::optional<std::string>& body) override {
        // Cuts the base address off by length, so the URL must begin with it. A POST to "/x" with
        // body "b" is kept as "POST /x b".
        sent.push_back(method + " " + url.substr(base_url().size()) + (body ? " " + *body : ""));
        last_headers = headers;
        if (answers.empty()) return Error{"http_failed", "no answer"};
        auto next = answers.front();
        answers.pop_front();
        // A status 0 entry is used up by its failure, so the entry after it answers the next
        // request.
        if (next.status == 0) return Error{"http_failed", "no answer"};
        return next;
    }
    // The same bytes each time, so values derived from them are repeatable.
    std::string random_bytes(std::size_t count) override { return std::string(count, '\x01'); }

    std::deque<HttpAnswer> answers;  // status 0: the request fails
    std::vector<std::string> sent;
    HttpHeaders last_headers;
};

}  // namespace kg::addin::account::test
