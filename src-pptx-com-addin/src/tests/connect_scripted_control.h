// A machine for the AI-client tests whose programs the test describes.
#pragma once

#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "src-pptx-com-addin/src/connect/client_restart.h"

namespace kg::addin::connect::test {

// A machine whose programs the test describes: which images run, how many
// close requests and forced ends each takes to exit, which packages exist.
class ScriptedControl final : public ClientProcessControl {
public:
    std::map<std::string, int> running;  // image -> requests still needed (forced counts 2)
    std::map<std::string, std::string> identities;  // running process name -> identity
    std::set<std::string> files;
    std::vector<std::string> log;

    bool is_process_running(const std::string& image) override { return running.count(image) > 0; }
    void end_process(const std::string& image, bool force) override {
        log.push_back(std::string(force ? "force " : "close ") + image);
        auto it = running.find(image);
        if (it == running.end()) return;
        it->second -= force ? 2 : 1;
        if (it->second <= 0) running.erase(it);
    }
    std::optional<std::string> running_package_identity(const std::string& name) override {
        log.push_back("identity " + name);
        auto it = identities.find(name);
        return it == identities.end() ? std::nullopt : std::optional<std::string>(it->second);
    }
    std::optional<std::string> package_identity_by_name(const std::string&) override { return std::nullopt; }
    bool is_file(const std::string& path) override { return files.count(path) > 0; }
    Result<void> start_file(const std::string& path) override {
        log.push_back("start " + path);
        return {};
    }
    Result<void> start_package(const std::string& identity) override {
        log.push_back("package " + identity);
        return {};
    }
    void pause_ms(int) override {}
};

}  // namespace kg::addin::connect::test
