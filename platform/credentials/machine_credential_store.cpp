/*
 * Routes credential calls to the host's store when one is set and to the system's otherwise,
 * choosing again at each call.
 */
#include <atomic>

#include "platform/credentials/credential_store.h"

namespace kg::platform {

namespace {

std::atomic<CredentialStore*> g_host_credential_store{nullptr};

CredentialStore& credential_store_in_force() {
    // Loaded once, so the null test and the use see the same pointer even if another thread
    // replaces it in between.
    CredentialStore* host = g_host_credential_store.load();
    return host ? *host : system_credential_store();
}

// Forwards every call to the store in force at the time of the call.
class ForwardingCredentialStore final : public CredentialStore {
public:
    Result<void> write(const std::string& target, const Credential& credential) override {
        return credential_store_in_force().write(target, credential);
    }
    std::optional<Credential> read(const std::string& target) override {
        return credential_store_in_force().read(target);
    }
    Result<void> remove(const std::string& target) override { return credential_store_in_force().remove(target); }
};

}  // namespace

CredentialStore& machine_credential_store() {
    static ForwardingCredentialStore store;
    return store;
}

// Takes no ownership: the store must outlive every call that can still reach it.
void use_host_credential_store(CredentialStore* store) { g_host_credential_store.store(store); }

}  // namespace kg::platform
