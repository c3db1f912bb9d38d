#include "src-pptx-com-addin/src/account/account_protocol.h"

#include <openssl/sha.h>
#include <sys/random.h>

#include <fstream>
#include <sstream>
#include <stdexcept>

#include "base/base64.h"
#include "base/json.h"
#include "base/unicode_text.h"
#include "platform/download/http_request.h"
#include "src-pptx-com-addin/host/env.h"
#include "src-pptx-com-addin/host/log.h"
#include "src-pptx-com-addin/src/account/request_headers.h"

namespace kg::addin::account {

namespace {

// Answers are read as JSON; a body that is not JSON reads as null.
Json answer_json(const std::string& body) {
    auto parsed = parse_json(body, JsonLimits{2u << 20, 32});
    return parsed.ok() ? std::move(*parsed) : Json();
}

std::string string_at(const Json& value, std::initializer_list<const char*> path) {
    const Json* at = &value;
    for (const char* key : path) {
        if (!at->is_object() || !at->contains(key)) return {};
        at = &(*at)[key];
    }
    return at->is_string() ? at->get<std::string>() : std::string();
}

Result<HttpAnswer> send(AuthPlatform& platform, const char* method, const char* path,
                        const std::optional<std::string>& bearer, const std::optional<Json>& body) {
    std::optional<std::string> text;
    if (body) text = dump_compact(*body);
    return platform.http_request(method, platform.base_url() + path, account_request_headers(platform, bearer), text);
}

bool valid_user_code(const std::string& code) {
    if (code.size() > 16) return false;
    for (char c : code)
        if (!(c == '-' || (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'))) return false;
    return true;
}

std::uint64_t expires_in_of(const Json& answer) {
    if (!answer.is_object() || !answer.contains("expires_in")) return 300;
    const Json& v = answer["expires_in"];
    if (v.is_number_unsigned()) return v.get<std::uint64_t>();
    if (v.is_number_integer()) return v.get<std::int64_t>() >= 0 ? static_cast<std::uint64_t>(v.get<std::int64_t>()) : 300;
    if (v.is_number_float()) {
        const double d = v.get<double>();
        if (d >= 0 && d < 1.8e19 && d == static_cast<double>(static_cast<std::uint64_t>(d)))
            return static_cast<std::uint64_t>(d);
    }
    return 300;
}

// The scheme and authority ("host:port") of a URL, lower-cased; none
// without "://" or with user information before the host.
std::optional<std::pair<std::string, std::string>> url_origin(const std::string& url) {
    const auto scheme_end = url.find("://");
    if (scheme_end == std::string::npos) return std::nullopt;
    const std::string rest = url.substr(scheme_end + 3);
    const std::string authority = rest.substr(0, rest.find_first_of("/?#\\"));
    if (authority.empty() || authority.find('@') != std::string::npos) return std::nullopt;
    return std::make_pair(ascii_lower(url.substr(0, scheme_end)), ascii_lower(authority));
}

// The page the user is sent to must be https on the service's own host.
bool is_service_page(const std::string& page, const std::string& base_url) {
    const auto p = url_origin(page);
    const auto b = url_origin(base_url);
    return p && b && p->first == "https" && p->second == b->second;
}

}  // namespace

ServiceUrlChoice backend_choice_from_settings(const std::optional<std::string>& settings_text, bool local_allowed) {
    const ServiceUrlChoice production{std::string(kAccountServiceUrls[0]), std::nullopt};
    const std::optional<Json> parsed = addin_settings_object(settings_text);
    if (!parsed || !parsed->contains("backend") || !(*parsed)["backend"].is_string()) return production;
    const std::string value = (*parsed)["backend"].get<std::string>();
    if (kg::trim_unicode_space(value) == "acceptance") return {std::string(kAccountServiceUrls[1]), std::nullopt};
    return service_url_or_default(value, local_allowed);
}

std::string backend_base_url_from_settings(const std::optional<std::string>& settings_text) {
    return backend_choice_from_settings(settings_text).url;
}

std::string read_backend_base_url() {
    const std::optional<std::string> text = read_addin_settings_text();
    if (!text) return backend_base_url_from_settings(std::nullopt);
    ServiceUrlChoice choice = backend_choice_from_settings(*text, eval_mode());
    if (choice.refusal) write_log("WARN", "settings \"backend\": " + *choice.refusal);
    return std::move(choice.url);
}

HttpHeaders account_request_headers(AuthPlatform& platform, const std::optional<std::string>& bearer) {
    HttpHeaders headers = {{"Accept", "application/json"},
                           {"Content-Type", "application/json"},
                           {"X-Hub-Brand", platform.brand()},
                           {"X-Korvagraph-Client", "pptx-native"}};
    if (bearer) headers.emplace_back("Authorization", "Bearer " + *bearer);
    return headers;
}

std::string sha256_digest(std::string_view bytes) {
    unsigned char digest[SHA256_DIGEST_LENGTH];
    SHA256(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(), digest);
    return std::string(reinterpret_cast<const char*>(digest), sizeof digest);
}

Result<StartAnswer, std::string> request_sign_in_start(AuthPlatform& platform, bool force_login) {
    StartAnswer start;
    start.code_verifier = base64url_encode(platform.random_bytes(32));
    const std::string challenge = base64url_encode(sha256_digest(start.code_verifier));
    const Json body{{"client", "native"}, {"code_challenge", challenge}, {"force_login", force_login},
                    {"platform", "windows"}};
    auto answer = send(platform, "POST", "/api/pptx/auth/start", std::nullopt, body);
    if (!answer.ok()) return std::string(kNoConnection);
    if (answer->status != 201)
        return "Sign-in could not start (the server answered " + std::to_string(answer->status) +
               "). Try again in a moment.";
    const Json json = answer_json(answer->body);
    if (!json.is_object() || !json.contains("transaction_id") || !json["transaction_id"].is_string() ||
        !json.contains("auth_url") || !json["auth_url"].is_string())
        return std::string(kStartNotUnderstood);
    start.transaction_id = json["transaction_id"].get<std::string>();
    start.auth_url = json["auth_url"].get<std::string>();
    if (!is_service_page(start.auth_url, platform.base_url())) return std::string(kStartNotUnderstood);
    const std::string code = string_at(json, {"user_code"});
    start.user_code = valid_user_code(code) ? code : std::string();
    start.expires_in = expires_in_of(json);
    return start;
}

ExchangeRound exchange_sign_in(AuthPlatform& platform, const StartAnswer& start) {
    const Json body{{"code_verifier", start.code_verifier}, {"transaction_id", start.transaction_id}};
    auto answer = send(platform, "POST", "/api/pptx/auth/exchange", std::nullopt, body);
    if (!answer.ok()) return Pending{};
    const Json json = answer_json(answer->body);
    const std::uint16_t status = answer->status;
    if (status == 200) {
        const std::string token = string_at(json, {"token"});
        if (token.empty()) return Failure{"Sign-in failed: the server sent no token. Try again."};
        Session session{token, string_at(json, {"user", "name"}), string_at(json, {"user", "email"})};
        // Kept, it would be a record the next start cannot read: the user
        // would be signed out then without a word.
        if (session_to_json(session).size() > kMaxSessionRecordBytes) {
            // The service opened the session all the same: it is ended there
            // as a sign-out ends one, or it stays live where the user can
            // neither see nor end it. Asked once, now, not queued for a later
            // start: the queue is a stored record too, and the token may be
            // what made this one too large. The refusal stands whatever the
            // service answers; the token is never logged.
            if (!revoke_token(platform, token))
                write_log("WARN", "sign-in: the refused session could not be revoked at the service");
            return Failure{std::string(kSessionTooLarge)};
        }
        return session;
    }
    if (status == 400) {
        if (json.is_object() && json.contains("message") && json["message"] == "invalid_transaction")
            return Failure{"This sign-in expired or was cancelled. Sign in again."};
        return Failure{"Sign-in failed. Sign in again."};
    }
    if (status == 202 || status == 429 || status >= 500) return Pending{};
    return Failure{"Sign-in failed (the server answered " + std::to_string(status) + "). Sign in again."};
}

Result<Session, std::string> poll_sign_in_exchange(AuthPlatform& platform, const StartAnswer& start,
                                                   const std::function<bool()>& is_cancelled,
                                                   const std::function<void(std::uint64_t)>& sleep) {
    const std::uint64_t rounds = std::max<std::uint64_t>(start.expires_in / 2, 1);
    for (std::uint64_t round = 0; round < rounds; ++round) {
        if (is_cancelled()) {
            cancel_sign_in_request(platform, start);
            return std::string();
        }
        ExchangeRound result = exchange_sign_in(platform, start);
        if (auto* session = std::get_if<Session>(&result)) return std::move(*session);
        if (auto* failure = std::get_if<Failure>(&result)) return std::move(failure->message);
        sleep(2);
    }
    cancel_sign_in_request(platform, start);
    return std::string(kExpired);
}

void cancel_sign_in_request(AuthPlatform& platform, const StartAnswer& start) {
    (void)send(platform, "POST", "/api/pptx/auth/cancel", std::nullopt, Json{{"transaction_id", start.transaction_id}});
}

TokenCheck validate_token(AuthPlatform& platform, const std::string& token) {
    auto answer = send(platform, "GET", "/api/validate-token", token, std::nullopt);
    if (!answer.ok()) return TokenCheck::unknown;
    if (answer->status == 200) return TokenCheck::valid;
    if (answer->status == 401) return TokenCheck::revoked;
    return TokenCheck::unknown;
}

bool revoke_token(AuthPlatform& platform, const std::string& token) {
    auto answer = send(platform, "DELETE", "/api/token", token, std::nullopt);
    if (!answer.ok()) return false;
    return (answer->status >= 200 && answer->status <= 299) || answer->status == 401;
}

// The machine's client is made with the platform, on the thread that makes
// it and before any worker asks: the client's library then sets itself up
// outside the workers, and what it does at the process's exit comes after
// the sign-in state (made after its platform) has waited for them.
MachineAuthPlatform::MachineAuthPlatform() { (void)platform::machine_http_client(); }

std::string MachineAuthPlatform::base_url() { return fixed_base_url ? *fixed_base_url : read_backend_base_url(); }

Result<HttpAnswer> MachineAuthPlatform::http_request(const std::string& method, const std::string& url,
                                                     const HttpHeaders& headers,
                                                     const std::optional<std::string>& body) {
    // A line break inside a name or value would start a header of its own
    // (a session token comes from the service): such a request is refused.
    for (const auto& [name, value] : headers)
        if ((name + value).find_first_of("\r\n") != std::string::npos)
            return Error{"bad_header", "the request header " + name.substr(0, name.find_first_of("\r\n")) +
                                           " holds a line break"};
    platform::HttpRequest request;
    request.method = method;
    request.url = url;
    request.header_block = join_request_headers(headers);
    request.body = body;
    request.user_agent = brand() + "-pptx-addin/" + std::string(kAddinVersion);
    request.connect_seconds = 10;
    request.total_seconds = 45;
    request.max_body_bytes = 1048576;
    request.extra_ca_file = extra_ca_file;
    auto response = platform::winhttp_send_request(request);
    if (!response.ok()) return response.error();
    return HttpAnswer{response->status, std::move(response->body)};
}

std::string MachineAuthPlatform::random_bytes(std::size_t count) {
    std::string bytes(count, '\0');
    std::size_t got = 0;
    while (got < count) {
        const ssize_t n = ::getrandom(bytes.data() + got, count - got, 0);
        if (n <= 0) throw std::runtime_error("the random source failed");  // caught by the worker's guard
        got += static_cast<std::size_t>(n);
    }
    return bytes;
}

}  // namespace kg::addin::account
