/*
 * Keeps credentials in a map by target, with one mutex guarding both the map and the switch that
 * makes writes fail.
 */
#include "platform/credentials/credential_store.h"

namespace kg::platform {

Result<void> MemoryCredentialStore::write(const std::string& target, const Credential& credential) {
    std::lock_guard lock(mutex_);
    // Refused before the map is touched, so an earlier entry survives.
    if (fail_writes_) return Error{"credential_failed", "the credential store refused the write"};
    entries_[target] = credential;
    return {};
}

std::optional<Credential> MemoryCredentialStore::read(const std::string& target) {
    std::lock_guard lock(mutex_);
    auto it = entries_.find(target);
    if (it == entries_.end()) return std::nullopt;
    // The copy is made under the lock, so later writes do not affect it.
    return it->second;
}

Result<void> MemoryCredentialStore::remove(const std::string& target) {
    std::lock_guard lock(mutex_);
    if (entries_.erase(target) == 0) return Error{"not_found", "Element not found."};
    return {};
}

void MemoryCredentialStore::fail_writes(bool fail) {
    std::lock_guard lock(mutex_);
    fail_writes_ = fail;
}

}  // namespace kg::platform
