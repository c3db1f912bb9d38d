// The account service's protocol: a browser sign-in shown to the user as a
// short code and polled for its result, protected by a PKCE proof key (S256),
// the check of a stored token and its revocation. Written against
// `AuthPlatform`, so the transport and the random source can be swapped.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "base/base64.h"
#include "base/result.h"
#include "src-pptx-com-addin/ui-model/account/account_state.h"

namespace kg::addin::account {

struct HttpAnswer {
    std::uint16_t status = 0;
    std::string body;
};

using HttpHeaders = std::vector<std::pair<std::string, std::string>>;

class AuthPlatform {
public:
    virtual ~AuthPlatform() = default;
    virtual std::string base_url() = 0;
    virtual std::string brand() = 0;
    // The request's failure as a text (no answer at all).
    virtual Result<HttpAnswer> http_request(const std::string& method, const std::string& url,
                                            const HttpHeaders& headers, const std::optional<std::string>& body) = 0;
    virtual std::string random_bytes(std::size_t count) = 0;
};

struct StartAnswer {
    std::string transaction_id;
    std::string auth_url;
    std::string code_verifier;
    std::string user_code;
    std::uint64_t expires_in = 300;
};

using kg::addin::Session;

struct Pending {};
struct Failure {
    std::string message;
};
using ExchangeRound = std::variant<Pending, Session, Failure>;

enum class TokenCheck { valid, revoked, unknown };

// Messages shown to the user.
inline constexpr std::string_view kNoConnection =
    "No connection to the server. Check your internet connection and try again.";
inline constexpr std::string_view kStartNotUnderstood = "Sign-in could not start: the server's answer was not understood.";
inline constexpr std::string_view kExpired = "The sign-in took too long and expired. Sign in again.";
// A session whose stored record would be over what the next start reads.
inline constexpr std::string_view kSessionTooLarge =
    "Sign-in failed: the server sent a session too large to keep. Try again.";

// The base URL in force: the settings file's "backend" in the add-in's home
// folder, one of the four built-in services, else the production service.
// Under the test harness (KORVAGRAPH_EVAL=1) a local https address
// (localhost or 127.0.0.1 with a port) is taken too: test runs point the
// add-in at their own service or at a closed port, never at a real one.
std::string read_backend_base_url();
// The same rule on the settings file's text (none: no file), with the
// refusal of a configured address that is not a built-in one (plain http
// included) for the log; "acceptance" names the product's acceptance service.
// `local_allowed`: the test harness's local https addresses count.
ServiceUrlChoice backend_choice_from_settings(const std::optional<std::string>& settings_text,
                                             bool local_allowed = false);
std::string backend_base_url_from_settings(const std::optional<std::string>& settings_text);

Result<StartAnswer, std::string> request_sign_in_start(AuthPlatform& platform, bool force_login);
ExchangeRound exchange_sign_in(AuthPlatform& platform, const StartAnswer& start);
// A session, or a message (empty after a cancel).
Result<Session, std::string> poll_sign_in_exchange(AuthPlatform& platform, const StartAnswer& start,
                                                   const std::function<bool()>& is_cancelled,
                                                   const std::function<void(std::uint64_t seconds)>& sleep);
void cancel_sign_in_request(AuthPlatform& platform, const StartAnswer& start);
TokenCheck validate_token(AuthPlatform& platform, const std::string& token);
bool revoke_token(AuthPlatform& platform, const std::string& token);

HttpHeaders account_request_headers(AuthPlatform& platform, const std::optional<std::string>& bearer);
// The PKCE verifier and challenge are written in the URL alphabet, unpadded.
using kg::base64url_encode;
std::string sha256_digest(std::string_view bytes);

// The add-in's platform: the settings file's base URL, the brand word, the
// machine's HTTP client and random source. `extra_ca_file` and `base_url`
// are for tests running their own service.
class MachineAuthPlatform final : public AuthPlatform {
public:
    MachineAuthPlatform();
    std::string base_url() override;
    std::string brand() override { return "korvagraph"; }
    Result<HttpAnswer> http_request(const std::string& method, const std::string& url, const HttpHeaders& headers,
                                    const std::optional<std::string>& body) override;
    std::string random_bytes(std::size_t count) override;

    std::optional<std::string> fixed_base_url;
    std::string extra_ca_file;
};

}  // namespace kg::addin::account
