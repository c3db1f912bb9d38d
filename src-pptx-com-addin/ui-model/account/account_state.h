// Small records of the add-in's account code and its selection follower:
// the JSON form of the sign-in state, the tokens still stored after a
// sign-out, the check of a configured account-service address, the stored
// session record kept in the credential store, and the follower's reading
// of the presentation's selection.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "base/json.h"

namespace kg::addin {

// ---- sign-in state ---------------------------------------------------------

struct SignedOut {};
struct SignInWaiting {};  // a device sign-in is under way
struct SignedIn {
    std::string name, email;
};
using SignInState = std::variant<SignedOut, SignInWaiting, SignedIn>;

// {"state": "signed_out" | "waiting" | "signed_in"} (signed in: with "name"
// and "email").
Json auth_state_object(const SignInState& state);

// The stored tokens whose revocation failed, in order (kept for a later
// attempt); `revoke` answers true once the service has revoked a token.
std::vector<std::string> tokens_left_after_revoke(const std::function<bool(const std::string&)>& revoke,
                                                  const std::vector<std::string>& tokens);

// The account service's four built-in base addresses (HTTPS, no port, path
// or trailing slash): the product's production service (the default) and
// its acceptance service, then the sister brand's two. No other address can
// be configured.
inline constexpr std::string_view kAccountServiceUrls[] = {
    "https://account.korvagraph.com",
    "https://account-acceptance.korvagraph.com",
    "https://account.ovrane.com",
    "https://account-acceptance.ovrane.com",
};
// Why a configured address was refused, for the settings' message.
inline constexpr std::string_view kServiceUrlRefused =
    "the account service address must be one of the built-in https addresses; the default is kept";
// A configured service address: trimmed and without trailing slashes, one
// of the built-in addresses, or (with `local_allowed`) an https address of
// this machine ("localhost" or 127.0.0.1, an optional port of up to five
// digits). None for anything else; plain http is never accepted.
std::optional<std::string> accepted_service_url(std::string_view configured, bool local_allowed);
// The address to use: the accepted configured one, else the default with
// the refusal to show (kServiceUrlRefused); an empty setting is no refusal.
struct ServiceUrlChoice {
    std::string url;
    std::optional<std::string> refusal;
};
ServiceUrlChoice service_url_or_default(std::string_view configured, bool local_allowed);

// ---- stored session --------------------------------------------------------

// The signed-in session as the account service issued it: the session token
// and the user's display name and e-mail address (either may be empty). The
// account protocol answers it and the credential store keeps it.
struct Session {
    std::string token;
    std::string name;
    std::string email;
    friend bool operator==(const Session&, const Session&) = default;
};
// The longest stored session record read back. A session is a few hundred
// bytes; anything far larger is not one. The sign-in refuses a session whose
// record would be longer, so a session it keeps is one the next start reads.
inline constexpr std::size_t kMaxSessionRecordBytes = 64 * 1024;
// {"email":...,"name":...,"token":...}, compact.
std::string session_to_json(const Session& session);
// None unless the text is a JSON object with a non-empty string `token`;
// `name` and `email` are empty unless strings; none for a text longer than
// kMaxSessionRecordBytes.
std::optional<Session> session_from_json(std::string_view text);

// ---- the selection follower's reading --------------------------------------

// A chart of the slide: its slide and shape words.
using ReadChartKey = std::pair<std::uint64_t, std::uint64_t>;
struct ChartsRead {  // native charts and nothing else
    std::vector<ReadChartKey> keys;
    friend bool operator==(const ChartsRead&, const ChartsRead&) = default;
};
struct NothingRead {
    friend bool operator==(const NothingRead&, const NothingRead&) = default;
};
struct OtherShapesRead {
    friend bool operator==(const OtherShapesRead&, const OtherShapesRead&) = default;
};
struct TextRead {
    friend bool operator==(const TextRead&, const TextRead&) = default;
};
struct FullRead {  // the charts with the selected shapes of no chart
    std::vector<ReadChartKey> keys;
    std::vector<std::uint64_t> others;
    friend bool operator==(const FullRead&, const FullRead&) = default;
};
using SelectionReading = std::variant<ChartsRead, NothingRead, OtherShapesRead, TextRead, FullRead>;

// A chart-list reading with a chart not among `known`.
bool reading_has_new_chart(const SelectionReading& reading, const std::vector<ReadChartKey>& known);
// The reading the follower goes on with and its step: 1 take the charts
// over (a chart list made full), 0 follow a full or other-shapes reading,
// 255 nothing to do.
std::pair<SelectionReading, std::uint8_t> reading_follow_step(const SelectionReading& reading, bool take_over);
// The chart list's keys; none for nothing read; empty for the rest.
std::optional<std::vector<ReadChartKey>> reading_chart_keys(const SelectionReading& reading);
// Nothing read without keys, full with a second list (the other shapes),
// else a chart list.
SelectionReading reading_from_lists(std::vector<ReadChartKey> keys, std::vector<std::uint64_t> others);

}  // namespace kg::addin
