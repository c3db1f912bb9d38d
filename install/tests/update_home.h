// An installed user whose local feed offers release 1.9.17, signed, for the
// update tests: the feed's envelope, the served releases, their signer.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/base64.h"
#include "base/json.h"
#include "install/src/registry_store.h"
#include "install/src/verify/download_checks.h"
#include "install/tests/setup_home.h"

namespace kg::setup::test {

inline std::string envelope(std::string_view payload, std::optional<std::string> signature_file) {
    Json signed_part = {{"payload", base64_encode(payload)}};
    if (signature_file) signed_part["signature"] = base64_encode(*signature_file);
    return dump_compact(Json{{"signed", signed_part}});
}

// An installed user with the local feed offering release 1.9.17, signed.
struct UpdateHome : SetupHome {
    UpdateHome() {
        EXPECT_EQ(run({"--quiet"}), 0);
        serve_feed("payload-ok.json");
        server().put("/kg/setup-1.9.17.exe", slurp(signed_data("setup-1.9.17.exe")));
        server().put("/kg/update-1.9.17.msi", slurp(signed_data("update-1.9.17.msi")));
        sign_as("Korvagraph B.V.");
    }
    void serve_feed(std::string_view payload_name, std::string_view signature_suffix = ".minisig") {
        server().put("/kg/feed.json", envelope(slurp(signed_data(payload_name)),
                                               slurp(signed_data(std::string(payload_name) + std::string(signature_suffix)))));
    }
    void sign_as(const std::string& publisher) {
        write_text(stand_ins() / "authenticode.json",
                   dump_compact(Json{{sha256_hex(slurp(signed_data("setup-1.9.17.exe"))), publisher},
                                     {sha256_hex(slurp(signed_data("update-1.9.17.msi"))), publisher}}));
    }
    // The registry saved to the file before the new setup runs and read
    // from it again after, as the program does around the setup it starts.
    void keep_registry_in(const std::string& file) {
        system().store_registry = [this, file]() -> Result<void> {
            auto text = registry.save_text();
            if (!text.ok()) return text.error();
            write_text(file, *text);
            return {};
        };
        system().reload_registry = [this, file]() -> Result<void> {
            auto loaded = registry.load_file(file);
            if (!loaded.ok()) return loaded.error();
            return {};
        };
    }
    // A per-machine install of 1.9.16 under "<root>/programs": its folder.
    std::string install_for_machine() {
        const std::string programs = (root() / "programs").string();
        env["ProgramW6432"] = programs;
        auto machine = machine_store(registry);
        EXPECT_TRUE(machine.write_string(product_key_path(), "Version", "1.9.16").ok());
        EXPECT_TRUE(machine.write_string(product_key_path(), "InstallFolder", programs + "/Korvagraph").ok());
        fs::create_directories(programs + "/Korvagraph");
        return programs + "/Korvagraph";
    }
    // Where a built program run from this home keeps the registry (the file
    // the run and its new setup share), and the environment that leads it
    // there and to this home's folders.
    std::string program_registry_file() const {
        return (root() / "data" / "korvagraph" / "stand-ins" / "registry.json").string();
    }
    std::vector<std::pair<std::string, std::string>> program_environment() const {
        return {{"HOME", (root() / "home").string()},
                {"USERPROFILE", (root() / "home").string()},
                {"XDG_DATA_HOME", (root() / "data").string()},
                {"LOCALAPPDATA", (root() / "local").string()},
                {"TMPDIR", (root() / "tmp").string()}};
    }
    std::string last_log_line() const {
        const std::string log = slurp(folder() + "/update.log");
        const auto end = log.rfind('\n');
        if (end == std::string::npos) return log;
        const auto start = log.rfind('\n', end - 1);
        return log.substr(start == std::string::npos ? 0 : start + 1, end - (start == std::string::npos ? 0 : start + 1));
    }
};

// The download folders the updater left in the temporary folder.
inline std::vector<std::string> download_folders(const UpdateHome& home) {
    std::vector<std::string> found;
    for (const auto& entry : fs::directory_iterator(home.root() / "tmp"))
        if (entry.path().filename().string().starts_with("kg-pptx-update-korvagraph-4242-"))
            found.push_back(entry.path().string());
    return found;
}

}  // namespace kg::setup::test
