#include "platform/process/packages.h"

namespace kg::platform {

namespace {

// Linux installs programs as files, never as packages with an identity.
class LinuxPackageCatalog final : public PackageCatalog {
public:
    std::optional<std::string> running_package_identity(const std::string&) override { return std::nullopt; }
    std::optional<std::string> package_identity_by_name(const std::string&) override { return std::nullopt; }
    Result<void> start_package(const std::string& identity) override {
        return Error{"launch_failed", "no package " + identity + " on this system"};
    }
};

}  // namespace

PackageCatalog& machine_package_catalog() {
    static LinuxPackageCatalog catalog;
    return catalog;
}

}  // namespace kg::platform
