// The account service's answers and the records kept in the credential
// store, as a hostile service or a damaged store gives them: the start
// answer, an exchange answer, the revoke queue, and the settings file's
// service address (the stored session record has its own target). A start
// answer that is taken must send the user only to an https page of the
// service's own host; an exchanged session must carry a token; the queue
// must hold no blank line.
#include <string>

#include "base/unicode_text.h"
#include "fuzz/fuzz_target.h"
#include "src-pptx-com-addin/src/account/account_protocol.h"
#include "src-pptx-com-addin/src/account/stored_session.h"

namespace {

class AnswerPlatform final : public kg::addin::account::AuthPlatform {
public:
    AnswerPlatform(std::uint16_t status, std::string body) : status_(status), body_(std::move(body)) {}
    std::string base_url() override { return "https://account.korvagraph.com"; }
    std::string brand() override { return "korvagraph"; }
    kg::Result<kg::addin::account::HttpAnswer> http_request(const std::string&, const std::string&,
                                                            const kg::addin::account::HttpHeaders&,
                                                            const std::optional<std::string>&) override {
        return kg::addin::account::HttpAnswer{status_, body_};
    }
    std::string random_bytes(std::size_t count) override { return std::string(count, '\x07'); }

private:
    std::uint16_t status_;
    std::string body_;
};

}  // namespace

KG_FUZZ_TARGET(account_answers) {
    using namespace kg::addin::account;
    const std::string text(reinterpret_cast<const char*>(data), size);
    AnswerPlatform started(201, text);
    if (auto start = request_sign_in_start(started, false); start.ok()) {
        const std::string page = kg::ascii_lower(start->auth_url);
        const std::string_view origin = "https://account.korvagraph.com";
        KG_FUZZ_EXPECT(page.starts_with(origin) &&
                       (page.size() == origin.size() || std::string_view("/?#\\").find(page[origin.size()]) !=
                                                            std::string_view::npos));
        KG_FUZZ_EXPECT(start->user_code.size() <= 16);
    }
    AnswerPlatform exchanged(200, text);
    const ExchangeRound round = exchange_sign_in(exchanged, StartAnswer{});
    if (const auto* session = std::get_if<Session>(&round)) KG_FUZZ_EXPECT(!session->token.empty());
    for (const std::string& line : kg::trimmed_lines(text)) KG_FUZZ_EXPECT(!line.empty());
    (void)backend_base_url_from_settings(text);
    return 0;
}
