// A temporary user profile with its environment for the AI-client
// configuration tests.
#pragma once

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include "base/test_files.h"
#include "components/kg-mcp-connect/mcp_provider.h"

namespace kg::mcp::test {

namespace fs = std::filesystem;

using kg::test_files::slurp;
using kg::test_files::write_text;

inline std::string fixture(std::string_view name) { return slurp(fs::path(KG_TEST_DATA_DIR) / name); }

// Each instance owns one directory tree on disk, made by the constructor and deleted by the
// destructor, so two homes in one run do not see each other's files.
class McpHome {
public:
    McpHome() {
        root_ = fs::temp_directory_path() / kg::test_files::own_temp_name("kg-mcp-" + std::to_string(counter()++));
        fs::remove_all(root_);
        fs::create_directories(root_ / "home");
        env["USERPROFILE"] = (root_ / "home").string();
    }
    ~McpHome() {
        // The error_code overload keeps a failed removal from throwing out of the destructor,
        // which would end the test program.
        std::error_code ec;
        fs::remove_all(root_, ec);
    }
    // A copy would delete the same directory while the other object still uses it.
    McpHome(const McpHome&) = delete;
    McpHome& operator=(const McpHome&) = delete;

    fs::path home() const { return root_ / "home"; }
    fs::path root() const { return root_; }

    // What is registered, with a command that names the server program (not created).
    McpServerSpec wanted(std::string command = "/opt/korvagraph/kg-pptx-mcp.exe") const {
        McpServerSpec s;
        s.home = home().string();
        s.command = std::move(command);
        // Captures this and searches env at the time of the call, so a variable set after wanted()
        // is still seen; the spec and its copies must not outlive this McpHome.
        s.env = [this](std::string_view name) -> std::optional<std::string> {
            auto it = env.find(std::string(name));
            if (it == env.end()) return std::nullopt;
            return it->second;
        };
        return s;
    }

    std::map<std::string, std::string> env;

private:
    static int& counter() {
        static int n = 0;
        return n;
    }
    fs::path root_;
};

}  // namespace kg::mcp::test
