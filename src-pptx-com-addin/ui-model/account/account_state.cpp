/*
 * Turns account and selection records into JSON or plain values and checks which service address
 * may be used. The functions share no mutable state: each works on its arguments and returns a new
 * value. service_url_or_default rests on accepted_service_url, and session_from_json reads back
 * the object that session_to_json writes. The selection functions branch on the alternative a
 * SelectionReading holds, so a new alternative there has to be weighed in each of them.
 */
#include "src-pptx-com-addin/ui-model/account/account_state.h"

#include <algorithm>

#include "base/unicode_text.h"

namespace kg::addin {

namespace {

constexpr JsonLimits kSessionLimits{kMaxSessionRecordBytes, 8};

// True for empty text as well, so the caller tests for an empty port itself.
bool all_digits(std::string_view s) {
    return std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// "https://localhost" or "https://127.0.0.1", then nothing or ":" and one
// to five digits.
bool is_local_https(std::string_view url) {
    constexpr std::string_view kScheme = "https://";
    if (!url.starts_with(kScheme)) return false;
    std::string_view rest = url.substr(kScheme.size());
    for (std::string_view host : {std::string_view("localhost"), std::string_view("127.0.0.1")}) {
        if (!rest.starts_with(host)) continue;
        const std::string_view after = rest.substr(host.size());
        if (after.empty()) return true;
        // The host has to end here: "localhost.example" also starts with "localhost", but leaves
        // ".example" and is refused.
        if (after.front() != ':') return false;
        const std::string_view port = after.substr(1);
        // Digits alone may follow the colon, which keeps out a path, a query or a second host
        // after the port.
        return !port.empty() && port.size() <= 5 && all_digits(port);
    }
    return false;
}

}  // namespace

Json auth_state_object(const SignInState& state) {
    if (std::holds_alternative<SignedOut>(state)) return Json{{"state", "signed_out"}};
    if (std::holds_alternative<SignInWaiting>(state)) return Json{{"state", "waiting"}};
    // The two other alternatives have returned by now; one added to SignInState without its own
    // branch would make std::get throw here.
    const auto& in = std::get<SignedIn>(state);
    return Json{{"state", "signed_in"}, {"name", in.name}, {"email", in.email}};
}

std::vector<std::string> tokens_left_after_revoke(const std::function<bool(const std::string&)>& revoke,
                                                  const std::vector<std::string>& tokens) {
    std::vector<std::string> left;
    // A failure does not stop the loop: each token gets its one attempt, and the failed ones keep
    // their order.
    for (const std::string& t : tokens)
        if (!revoke(t)) left.push_back(t);
    return left;
}

std::optional<std::string> accepted_service_url(std::string_view configured, bool local_allowed) {
    // Space is trimmed once, before the slashes, so a space in front of a trailing slash stays and
    // the address then matches nothing.
    std::string_view url = trim_unicode_space(configured);
    while (!url.empty() && url.back() == '/') url.remove_suffix(1);
    if (url.empty()) return std::nullopt;
    for (std::string_view known : kAccountServiceUrls)
        if (url == known) return std::string(url);
    if (local_allowed && is_local_https(url)) return std::string(url);
    return std::nullopt;
}

ServiceUrlChoice service_url_or_default(std::string_view configured, bool local_allowed) {
    if (auto url = accepted_service_url(configured, local_allowed)) return {*url, std::nullopt};
    // Tested on the setting without its slashes removed: blank text gives no refusal, while "/"
    // alone gives the default together with the refusal text.
    const bool empty = trim_unicode_space(configured).empty();
    return {std::string(kAccountServiceUrls[0]), empty ? std::nullopt : std::optional<std::string>(kServiceUrlRefused)};
}

std::string session_to_json(const Session& session) {
    return dump_compact(Json{{"email", session.email}, {"name", session.name}, {"token", session.token}});
}

std::optional<Session> session_from_json(std::string_view text) {
    auto parsed = parse_json(text, kSessionLimits);
    if (!parsed.ok() || !parsed->is_object()) return std::nullopt;
    const Json& o = *parsed;
    // A missing key and a value of another type both read as empty text, so get is not called on a
    // non-string.
    const auto text_of = [&](const char* key) {
        const auto it = o.find(key);
        return it != o.end() && it->is_string() ? it->get<std::string>() : std::string();
    };
    // The order has to follow the fields of Session; all three are strings, so a swap would still
    // compile.
    Session s{text_of("token"), text_of("name"), text_of("email")};
    if (s.token.empty()) return std::nullopt;
    return s;
}

// False for a FullRead too, although it carries chart keys.
bool reading_has_new_chart(const SelectionReading& reading, const std::vector<ReadChartKey>& known) {
    const auto* charts = std::get_if<ChartsRead>(&reading);
    if (!charts) return false;
    return std::any_of(charts->keys.begin(), charts->keys.end(), [&](const ReadChartKey& k) {
        return std::find(known.begin(), known.end(), k) == known.end();
    });
}

std::pair<SelectionReading, std::uint8_t> reading_follow_step(const SelectionReading& reading, bool take_over) {
    if (const auto* charts = std::get_if<ChartsRead>(&reading)) {
        // The same keys go on as a FullRead with no other shapes, a form reading_from_lists does
        // not produce.
        if (take_over) return {FullRead{charts->keys, {}}, 1};
        return {reading, 255};
    }
    if (std::holds_alternative<FullRead>(reading) || std::holds_alternative<OtherShapesRead>(reading))
        return {reading, 0};
    return {reading, 255};
}

// FullRead falls in the last case: its keys are not handed out, and the caller gets an empty list
// rather than none.
std::optional<std::vector<ReadChartKey>> reading_chart_keys(const SelectionReading& reading) {
    if (const auto* charts = std::get_if<ChartsRead>(&reading)) return charts->keys;
    if (std::holds_alternative<NothingRead>(reading)) return std::nullopt;
    return std::vector<ReadChartKey>{};
}

SelectionReading reading_from_lists(std::vector<ReadChartKey> keys, std::vector<std::uint64_t> others) {
    // Tested first, so other shapes without a chart also give NothingRead, not OtherShapesRead.
    if (keys.empty()) return NothingRead{};
    if (!others.empty()) return FullRead{std::move(keys), std::move(others)};
    return ChartsRead{std::move(keys)};
}

}  // namespace kg::addin
