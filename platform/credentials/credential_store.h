// The user's credential store: small secrets kept for this user on this
// machine under a target name. Never a plain file.
#pragma once

#include <map>
#include <mutex>
#include <optional>
#include <string>

#include "base/result.h"

namespace kg::platform {

struct Credential {
    std::string user_name;
    std::string blob;  // UTF-8 text
};

class CredentialStore {
public:
    virtual ~CredentialStore() = default;
    // Replaces an entry of the same target. Errors: "credential_failed".
    virtual Result<void> write(const std::string& target, const Credential& credential) = 0;
    // None for a missing entry and for any failure.
    virtual std::optional<Credential> read(const std::string& target) = 0;
    // Errors: "not_found", "credential_failed".
    virtual Result<void> remove(const std::string& target) = 0;
};

// Entries kept in memory (tests); safe to use from several threads.
class MemoryCredentialStore final : public CredentialStore {
public:
    Result<void> write(const std::string& target, const Credential& credential) override;
    std::optional<Credential> read(const std::string& target) override;
    Result<void> remove(const std::string& target) override;
    // Tests: the next writes fail.
    void fail_writes(bool fail);

private:
    std::mutex mutex_;
    std::map<std::string, Credential> entries_;
    bool fail_writes_ = false;
};

// The machine's store (`linux/`: the Secret Service through libsecret when a
// session keyring answers; without one nothing is remembered and writes
// fail).
CredentialStore& machine_credential_store();

}  // namespace kg::platform
