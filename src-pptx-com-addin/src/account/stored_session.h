// The signed-in session and the queue of tokens still to revoke, kept in the
// user's credential store so that the next start signs the user in again and
// a sign-out without network is finished later.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/credentials/credential_store.h"
#include "src-pptx-com-addin/src/account/account_protocol.h"

namespace kg::addin::account {

// "korvagraph-pptx-addin", or with the test-harness home override
// "korvagraph-pptx-addin@<folder>", so test runs never touch a user's
// session.
std::string session_target_name();
std::string revoke_target_name();

Result<void> write_stored_session(platform::CredentialStore& store, const Session& session);
std::optional<Session> read_stored_session(platform::CredentialStore& store);
Result<void> delete_stored_session(platform::CredentialStore& store);

// Called only under the revoke-queue lock.
std::vector<std::string> read_revoke_queue(platform::CredentialStore& store);
void write_revoke_queue(platform::CredentialStore& store, const std::vector<std::string>& tokens);
std::string queue_token_for_revoke(const std::vector<std::string>& queue, const std::string& token);

// The credential's payload is the stored session record.
using kg::addin::session_from_json;
using kg::addin::session_to_json;

}  // namespace kg::addin::account
