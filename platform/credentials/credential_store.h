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

// The system's own store (`linux/`: the Secret Service through libsecret
// when a session keyring answers; without one nothing is remembered and
// writes fail).
CredentialStore& system_credential_store();

// The store the product uses: the host's stand-in when one was handed over,
// else the system's. Every call asks afresh, so a reference kept from
// before a hand-over follows it.
CredentialStore& machine_credential_store();

// A program that stands in for the machine the product runs on (the
// simulated presentation application and the tests) hands its own store
// here before the product starts; null gives the system's store back. The
// library is shared, so the program and the add-in library it loads see
// one store, as they would see the one system store on Windows. Nothing
// outside the process can reach this.
void use_host_credential_store(CredentialStore* store);

}  // namespace kg::platform
