/*
 * Keeps two records in the credential store, each under its own target name: the session as JSON
 * and the revoke queue as one token per line. Text read back is first made valid UTF-8, then
 * parsed; a missing record reads as no session or an empty queue.
 */
#include "src-pptx-com-addin/src/account/stored_session.h"

#include "base/json.h"
#include "base/unicode_text.h"
#include "base/utf8.h"
#include "src-pptx-com-addin/host/env.h"
#include "src-pptx-com-addin/host/log.h"

namespace kg::addin::account {

namespace {

// Valid bytes are copied as they are. Otherwise the text is rebuilt one scalar at a time, with
// next_scalar moving pos forward, so the parsers are handed well-formed UTF-8.
std::string valid_text(std::string_view bytes) {
    if (is_valid_utf8(bytes)) return std::string(bytes);
    std::string out;
    for (std::size_t pos = 0; pos < bytes.size();) append_utf8(out, next_scalar(bytes, pos));
    return out;
}

std::string joined_lines(const std::vector<std::string>& tokens) {
    std::string out;
    for (const std::string& t : tokens) {
        // Separates tokens without a trailing newline: "a" and "b" give "a\nb".
        if (!out.empty()) out += '\n';
        out += t;
    }
    return out;
}

}  // namespace

std::string session_target_name() {
    std::string target = "korvagraph-pptx-addin";
    if (auto folder = home_override()) target += "@" + folder->string();
    return target;
}

std::string revoke_target_name() {
    std::string target = session_target_name();
    const auto at = target.find("-pptx-addin");
    // 11 is the length of "-pptx-addin". The first match lies in the fixed prefix, so a folder
    // suffix survives: "...-pptx-addin@/t" becomes "...-pptx-addin-revoke@/t".
    target.replace(at, 11, "-pptx-addin-revoke");
    return target;
}

Result<void> write_stored_session(platform::CredentialStore& store, const Session& session) {
    return store.write(session_target_name(), platform::Credential{session.email, session_to_json(session)});
}

std::optional<Session> read_stored_session(platform::CredentialStore& store) {
    auto credential = store.read(session_target_name());
    if (!credential) return std::nullopt;
    return session_from_json(valid_text(credential->blob));
}

Result<void> delete_stored_session(platform::CredentialStore& store) { return store.remove(session_target_name()); }

std::vector<std::string> read_revoke_queue(platform::CredentialStore& store) {
    auto credential = store.read(revoke_target_name());
    if (!credential) return {};
    return kg::trimmed_lines(valid_text(credential->blob));
}

void write_revoke_queue(platform::CredentialStore& store, const std::vector<std::string>& tokens) {
    // An empty queue removes the record; read_revoke_queue then returns an empty list.
    if (tokens.empty()) {
        (void)store.remove(revoke_target_name());
        return;
    }
    if (!store.write(revoke_target_name(), platform::Credential{"revoke", joined_lines(tokens)}).ok())
        write_log("WARN", "sign-out: the token to revoke could not be kept in Credential Manager");
}

// Works on a copy and stores nothing itself. A token already queued is not added twice: "a", "b"
// plus "b" stays "a\nb".
std::string queue_token_for_revoke(const std::vector<std::string>& queue, const std::string& token) {
    std::vector<std::string> out = queue;
    if (std::find(out.begin(), out.end(), token) == out.end()) out.push_back(token);
    return joined_lines(out);
}

}  // namespace kg::addin::account
