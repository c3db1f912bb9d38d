/*
 * Keeps two tables from program name to package identity, one for running programs and one for
 * installed packages; a name set in one is not found through the other. Starts are only appended
 * to a list, unless a refusal is set, which is then returned instead. One mutex guards all of this
 * state, so a test may fill the catalog while other threads query it.
 */
#include "platform/process/packages.h"

namespace kg::platform {

namespace {
std::optional<std::string> packages_lookup(const std::map<std::string, std::string>& table, const std::string& name) {
    auto it = table.find(name);
    if (it == table.end()) return std::nullopt;
    return it->second;
}
void packages_set(std::map<std::string, std::string>& table, const std::string& name, std::optional<std::string> id) {
    // An empty optional removes the name; an identity that is an empty string is still stored and
    // found.
    if (id) table[name] = std::move(*id);
    else table.erase(name);
}
}  // namespace

std::optional<std::string> FakePackageCatalog::running_package_identity(const std::string& process_name) {
    std::lock_guard lock(mutex_);
    return packages_lookup(running_, process_name);
}

std::optional<std::string> FakePackageCatalog::package_identity_by_name(const std::string& process_name) {
    std::lock_guard lock(mutex_);
    return packages_lookup(installed_, process_name);
}

Result<void> FakePackageCatalog::start_package(const std::string& identity) {
    std::lock_guard lock(mutex_);
    // Checked before the start is noted, so a refused one never shows up in started().
    if (refusal_) return *refusal_;
    started_.push_back(identity);
    return {};
}

void FakePackageCatalog::set_running(const std::string& process_name, std::optional<std::string> identity) {
    std::lock_guard lock(mutex_);
    packages_set(running_, process_name, std::move(identity));
}

void FakePackageCatalog::set_installed(const std::string& process_name, std::optional<std::string> identity) {
    std::lock_guard lock(mutex_);
    packages_set(installed_, process_name, std::move(identity));
}

void FakePackageCatalog::refuse_starts_with(std::optional<Error> refusal) {
    std::lock_guard lock(mutex_);
    refusal_ = std::move(refusal);
}

std::vector<std::string> FakePackageCatalog::started() const {
    std::lock_guard lock(mutex_);
    return started_;
}

}  // namespace kg::platform
