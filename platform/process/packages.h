// Programs installed as packages (on Windows: Store / MSIX packages), which
// are started through their package identity ("Family!App") instead of a
// file. The catalog finds the identity of a running program, or of an
// installed package by name, and starts a package.
//
// Linux has no such packages: the machine's catalog finds none and refuses
// every start. `FakePackageCatalog` is a catalog a test fills.
#pragma once

#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "base/result.h"

namespace kg::platform {

class PackageCatalog {
public:
    virtual ~PackageCatalog() = default;
    // The identity of the package the running process of that name was
    // started from; none when it runs from no package (or does not run).
    virtual std::optional<std::string> running_package_identity(const std::string& process_name) = 0;
    // The identity of an installed package of that name (its application of
    // the same name when it has one, else its first).
    virtual std::optional<std::string> package_identity_by_name(const std::string& process_name) = 0;
    // Starts a package's application, not waited for. Errors: "launch_failed".
    virtual Result<void> start_package(const std::string& identity) = 0;
};

// The machine's catalog.
PackageCatalog& machine_package_catalog();

// A catalog of the test's making; starts are noted, never run.
class FakePackageCatalog final : public PackageCatalog {
public:
    std::optional<std::string> running_package_identity(const std::string& process_name) override;
    std::optional<std::string> package_identity_by_name(const std::string& process_name) override;
    Result<void> start_package(const std::string& identity) override;

    void set_running(const std::string& process_name, std::optional<std::string> identity);
    void set_installed(const std::string& process_name, std::optional<std::string> identity);
    void refuse_starts_with(std::optional<Error> refusal);
    std::vector<std::string> started() const;

private:
    mutable std::mutex mutex_;
    std::map<std::string, std::string> running_;
    std::map<std::string, std::string> installed_;
    std::optional<Error> refusal_;
    std::vector<std::string> started_;
};

}  // namespace kg::platform
