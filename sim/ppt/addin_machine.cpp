#include "sim/ppt/addin_machine.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <string>

#include "base/file_read.h"
#include "base/file_replace.h"
#include "base/json.h"

namespace kg::sim::ppt {

namespace {

int bind_closed_local_port() {
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return 0;
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        ::close(fd);
        return 0;
    }
    return int(ntohs(address.sin_port));  // the socket stays open until the process ends
}

}  // namespace

int closed_local_port() {
    static const int port = bind_closed_local_port();
    return port;
}

namespace {

// Sets the key of the add-in's settings file in `home` unless the file
// names it already (the caller's choice stands); other keys are kept.
Result<void> give_addin_setting(const std::filesystem::path& home, const std::string& key, const std::string& value) {
    const std::filesystem::path file = home / "pptx-com-addin.json";
    constexpr JsonLimits limits{1u << 20, 64};
    Json settings = Json::object();
    if (auto text = read_file_within(file.string(), limits.max_bytes); text.ok() || text.error().code != "not_found") {
        auto parsed = text.ok() ? parse_json(*text, limits) : Result<Json>(text.error());
        if (!parsed.ok() || !parsed->is_object())
            return Error{"no_home", "the add-in's settings file " + file.string() + " is not a JSON object"};
        settings = std::move(*parsed);
    }
    if (settings.contains(key)) return {};
    settings[key] = value;
    std::error_code ec;
    std::filesystem::create_directories(home, ec);
    if (!replace_file(file.string(), dump_compact(settings)).ok())
        return Error{"no_home", "cannot write the add-in's settings file " + file.string()};
    return {};
}

}  // namespace

Result<void> point_addin_backend_at_closed_port(const std::filesystem::path& home) {
    const int port = closed_local_port();
    if (port == 0) return Error{"no_home", "cannot reserve a local port for the account service"};
    return give_addin_setting(home, "backend", "https://127.0.0.1:" + std::to_string(port));
}

Result<void> name_simulated_data_sheet(const std::filesystem::path& home, const std::string& program) {
    return give_addin_setting(home, "dataSheetProgram", program);
}

}  // namespace kg::sim::ppt
