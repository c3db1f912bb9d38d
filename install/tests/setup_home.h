// A temporary home for the installer's tests: its environment, the registry
// and the stand-ins of the machine's services, a local HTTP server for the
// update feed, and runs of the command line with their output.
#pragma once

#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "base/base64.h"
#include "base/test_files.h"
#include "install/src/dispatch.h"
#include "install/src/setup_system.h"

namespace kg::setup::test {

namespace fs = std::filesystem;

using kg::test_files::slurp;
using kg::test_files::write_text;

inline fs::path signed_data(std::string_view name) { return fs::path(KG_TEST_DATA_DIR) / "signed" / name; }

// What the server answers for a path besides a whole file: bytes sent as
// they stand (a status line, headers and as much of a body as wanted), then
// the connection closed, or kept open and fed one byte at a time for as long
// as the client stays.
struct RawReply {
    std::string bytes;
    bool trickle = false;
};

// Serves files by path on 127.0.0.1 at a port the system picks; every other
// path answers 404.
class LocalHttpServer {
public:
    LocalHttpServer() {
        fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address);
        socklen_t length = sizeof address;
        ::getsockname(fd_, reinterpret_cast<sockaddr*>(&address), &length);
        port_ = ntohs(address.sin_port);
        ::listen(fd_, 8);
        thread_ = std::thread([this] { serve(); });
    }
    ~LocalHttpServer() {
        stop_ = true;
        ::shutdown(fd_, SHUT_RDWR);
        ::close(fd_);
        thread_.join();
    }
    int port() const { return port_; }
    void put(const std::string& path, std::string bytes) {
        std::lock_guard lock(mutex_);
        files_[path] = std::move(bytes);
    }
    void put_raw(const std::string& path, RawReply reply) {
        std::lock_guard lock(mutex_);
        raw_[path] = std::move(reply);
    }
    std::vector<std::string> requests() const {
        std::lock_guard lock(mutex_);
        return requests_;
    }

private:
    void serve() {
        while (!stop_) {
            const int client = ::accept(fd_, nullptr, nullptr);
            if (client < 0) return;
            std::string request;
            char buffer[4096];
            while (request.find("\r\n\r\n") == std::string::npos) {
                const ssize_t n = ::read(client, buffer, sizeof buffer);
                if (n <= 0) break;
                request.append(buffer, static_cast<std::size_t>(n));
            }
            const auto start = request.find(' ') + 1;
            const std::string path = request.substr(start, request.find(' ', start) - start);
            std::string body;
            bool found = false;
            std::optional<RawReply> raw;
            {
                std::lock_guard lock(mutex_);
                requests_.push_back(path);
                if (auto it = files_.find(path); it != files_.end()) {
                    body = it->second;
                    found = true;
                }
                if (auto it = raw_.find(path); it != raw_.end()) raw = it->second;
            }
            std::string reply = found ? "HTTP/1.1 200 OK\r\n" : "HTTP/1.1 404 Not Found\r\n";
            reply += "Content-Length: " + std::to_string(body.size()) + "\r\nConnection: close\r\n\r\n" + body;
            if (raw) reply = raw->bytes;
            bool open = send_all(client, reply);
            // A byte whenever the client has not gone away within a moment:
            // the transfer never ends on its own.
            while (open && raw && raw->trickle && !stop_) {
                pollfd watch{client, POLLIN, 0};
                if (::poll(&watch, 1, 20) != 0) break;  // closed (or sent more): done
                open = send_all(client, "x");
            }
            ::close(client);
        }
    }

    // Never raises SIGPIPE when the client has gone.
    static bool send_all(int client, std::string_view bytes) {
        for (std::size_t done = 0; done < bytes.size();) {
            const ssize_t n = ::send(client, bytes.data() + done, bytes.size() - done, MSG_NOSIGNAL);
            if (n <= 0) return false;
            done += static_cast<std::size_t>(n);
        }
        return true;
    }

    int fd_ = -1;
    int port_ = 0;
    std::atomic<bool> stop_{false};
    std::thread thread_;
    mutable std::mutex mutex_;
    std::map<std::string, std::string> files_;
    std::map<std::string, RawReply> raw_;
    std::vector<std::string> requests_;
};

// The network as the tests see it: the signed feeds name 127.0.0.1 without
// a port, which this routes to the local server's port.
class RoutedDownloader final : public platform::Downloader {
public:
    explicit RoutedDownloader(int port) : port_(port) {}
    Result<void> download(const platform::DownloadRequest& request) override {
        platform::DownloadRequest routed = request;
        for (const char* host : {"://127.0.0.1/", "://localhost/"}) {
            const auto at = routed.url.find(host);
            if (at != std::string::npos)
                routed.url.insert(at + std::string_view(host).size() - 1, ":" + std::to_string(port_));
        }
        urls.push_back(request.url);
        requests.push_back(request);
        if (time_limit && request.url.find(time_limit->first) != std::string::npos)
            routed.max_seconds = time_limit->second;
        return platform::machine_downloader().download(routed);
    }
    std::vector<std::string> urls;
    // The requests as the updater made them, before routing.
    std::vector<platform::DownloadRequest> requests;
    // A shorter time bound (seconds) in place of the one asked for, for the
    // URLs that hold the text: a test of a transfer that never ends need not
    // wait the updater's full bound, and the other downloads keep theirs.
    std::optional<std::pair<std::string, long>> time_limit;

private:
    int port_;
};

// Records the programs it is asked to run and answers a chosen exit code.
class RecordingRunner final : public platform::ProgramRunner {
public:
    Result<platform::ProgramRun> run(const platform::LaunchRequest& request, bool) override {
        runs.push_back(request);
        if (while_running) while_running();
        // The folder the program runs from, as it stands at that moment.
        struct stat info{};
        const std::string parent = fs::path(request.program).parent_path().string();
        if (::lstat(parent.c_str(), &info) == 0) folders.push_back({info.st_uid, info.st_mode & 07777});
        if (refuse) return Error{"launch_failed", "Permission denied (os error 13)"};
        if (pass_through) {
            platform::RunLimits limits;
            limits.environment = environment;
            platform::LaunchRequest real = request;
            if (!substitute_program.empty()) real.program = substitute_program;
            if (substitute_args) real.args = *substitute_args;
            auto ran = platform::run_program_limited(real, limits);
            if (ran.ok()) output = {ran->out, ran->err};
            return ran;
        }
        platform::ProgramRun r;
        r.exit_code = exit_code;
        return r;
    }
    std::vector<platform::LaunchRequest> runs;
    struct Folder {
        uid_t owner;
        mode_t mode;
    };
    std::vector<Folder> folders;
    std::uint32_t exit_code = 0;
    bool refuse = false;
    bool pass_through = false;  // run the program for real
    // What runs for real in the requested program's place, and with which
    // arguments (none: the requested ones).
    std::string substitute_program;
    std::optional<std::vector<std::string>> substitute_args;
    // What the program run for real wrote: its output and error output.
    std::pair<std::string, std::string> output;
    // What the program does while it runs, in this process's place.
    std::function<void()> while_running;
    // What the program run for real has in its environment besides this
    // process's (which is never written: the test's server threads read it).
    std::vector<std::pair<std::string, std::string>> environment;
};

class SetupHome {
public:
    SetupHome()
        : root_(make_root()),
          tasks_((root_ / "stand-ins" / "tasks").string()),
          msi_((root_ / "stand-ins" / "msi").string()),
          signer_((root_ / "stand-ins").string()),
          downloader_(server_.port()),
          system_{registry,
                  tasks_,
                  msi_,
                  signer_,
                  downloader_,
                  runner,
                  launcher,
                  out_,
                  err_,
                  [this](std::string_view name) -> std::optional<std::string> {
                      auto it = env.find(std::string(name));
                      if (it == env.end()) return std::nullopt;
                      return it->second;
                  },
                  [this] { return processes; },
                  [this] { return now; },
                  (root_ / "tmp").string(),
                  4242,
                  [this]() -> Result<std::string> { return running_program; },
                  {},
                  {},
                  {},
                  {},
                  {}} {
        env["LOCALAPPDATA"] = (root_ / "local").string();
        env["USERPROFILE"] = (root_ / "home").string();
        env["HOME"] = (root_ / "home").string();
        env["USERNAME"] = "ann";
        env["USERDOMAIN"] = "OFFICE";
        fs::create_directories(root_ / "tmp");
        fs::create_directories(root_ / "home");
        running_program = (root_ / "download" / "kg_pptx_setup").string();
        write_text(running_program, "the setup program's own bytes");
        system_.carried_addin = addin_image;
        system_.carried_mcp = mcp_image;
        system_.carried_data_sheet = data_sheet_image;
        system_.settings.feed_url = "http://127.0.0.1/kg/feed.json";
        system_.settings.update_key = base64_encode(slurp(signed_data("update-test.pub")));
    }
    ~SetupHome() {
        std::error_code ignored;
        fs::remove_all(root_, ignored);
    }

    int run(std::vector<std::string> args) {
        out_.str("");
        err_.str("");
        return run_setup(system_, args);
    }
    std::string out() const { return out_.str(); }
    std::string err() const { return err_.str(); }
    System& system() { return system_; }
    LocalHttpServer& server() { return server_; }
    RoutedDownloader& downloader() { return downloader_; }

    fs::path root() const { return root_; }
    std::string folder() const { return (root_ / "local" / "Korvagraph" / "PowerPoint add-in").string(); }
    std::string installed_setup() const { return folder() + "/setup.exe"; }
    fs::path task_file() const { return root_ / "stand-ins" / "tasks" / "Korvagraph PowerPoint add-in update.xml"; }
    fs::path stand_ins() const { return root_ / "stand-ins"; }

    platform::MemoryRegistry registry;
    RecordingRunner runner;
    platform::RecordingLauncher launcher;
    std::map<std::string, std::string> env;
    std::vector<std::string> processes;
    std::int64_t now = 1'800'000'000;  // 2027-01-15
    std::string running_program;
    std::string addin_image = "add-in library image of release 1.9.16";
    std::string mcp_image = "MCP server program image";
    std::string data_sheet_image = "data-sheet program image";

private:
    static fs::path make_root() {
        std::string pattern = (fs::temp_directory_path() / "kg-setup-test-XXXXXX").string();
        return fs::path(::mkdtemp(pattern.data()));
    }

    fs::path root_;
    LocalHttpServer server_;
    platform::FolderTaskScheduler tasks_;
    platform::RecordingWindowsInstaller msi_;
    platform::ListedSignerCheck signer_;
    RoutedDownloader downloader_;
    std::ostringstream out_;
    std::ostringstream err_;
    System system_;
};

}  // namespace kg::setup::test
