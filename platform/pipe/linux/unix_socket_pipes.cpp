// Pipes as Unix stream sockets in a folder private to the user.
#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "platform/pipe/pipe.h"

namespace kg::platform::pipe {

namespace {

// Nine characters once the doubled backslashes of the source are read as single ones.
constexpr std::string_view kPipePrefix = "\\\\.\\pipe\\";

std::string pipe_errno_text(const char* what) { return std::string(what) + ": " + std::strerror(errno); }

// The slash is left out, which keeps a name from reaching outside the pipe folder. "." and ".."
// pass here and are refused in pipe_socket_path.
bool pipe_name_char_ok(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' || c == '_' || c == '-';
}

Result<std::filesystem::path> private_pipe_folder() {
    std::string folder;
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    // Only an absolute path is taken. When the variable is unset, empty or relative, the folder
    // goes under /tmp with the user's id in its name, so users do not collide.
    if (runtime && runtime[0] == '/')
        folder = std::string(runtime) + "/kg-pipes";
    else
        folder = "/tmp/kg-pipes-" + std::to_string(::geteuid());
    // A folder that is already there is no error yet; the checks below decide whether it can be
    // used.
    if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST)
        return Error{"pipe_folder", pipe_errno_text(("cannot make " + folder).c_str())};
    struct stat st {};
    // lstat does not follow a symbolic link, so a link of this name fails S_ISDIR instead of
    // passing on its target's owner and mode.
    if (::lstat(folder.c_str(), &st) != 0) return Error{"pipe_folder", pipe_errno_text(folder.c_str())};
    // 077 picks out the group's and others' bits: mode 0700 passes, 0750 is refused.
    if (!S_ISDIR(st.st_mode) || st.st_uid != ::geteuid() || (st.st_mode & 077) != 0)
        return Error{"pipe_folder", "the pipe folder " + folder + " is not private to this user"};
    return std::filesystem::path(folder);
}

Result<sockaddr_un> pipe_address(const std::filesystem::path& path) {
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    const std::string text = path.string();
    // sun_path is a fixed array, 108 bytes on Linux, and the closing zero must fit too: 107
    // characters are the most.
    if (text.size() >= sizeof addr.sun_path) return Error{"bad_pipe_name", "the pipe's path is too long: " + text};
    std::memcpy(addr.sun_path, text.c_str(), text.size() + 1);
    return addr;
}

}  // namespace

Result<std::filesystem::path> pipe_socket_path(std::string_view pipe_name) {
    if (pipe_name.substr(0, kPipePrefix.size()) != kPipePrefix)
        return Error{"bad_pipe_name", "not a pipe name: " + std::string(pipe_name)};
    const std::string_view name = pipe_name.substr(kPipePrefix.size());
    if (name.empty() || name.size() > 80 || name == "." || name == "..")
        return Error{"bad_pipe_name", "not a pipe name: " + std::string(pipe_name)};
    for (char c : name)
        if (!pipe_name_char_ok(c)) return Error{"bad_pipe_name", "not a pipe name: " + std::string(pipe_name)};
    auto folder = private_pipe_folder();
    if (!folder) return folder.error();
    return *folder / std::string(name);
}

PipeEnd::~PipeEnd() { close(); }

void PipeEnd::close() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
}

Result<std::size_t> PipeEnd::read(char* into, std::size_t size) {
    if (fd_ < 0) return Error{"pipe_closed", "the pipe is closed"};
    for (;;) {
        const ssize_t n = ::recv(fd_, into, size, 0);
        if (n >= 0) return std::size_t(n);
        if (errno == EINTR) continue;
        return Error{"pipe_read", pipe_errno_text("read")};
    }
}

Result<void> PipeEnd::write_all(std::string_view bytes) {
    if (fd_ < 0) return Error{"pipe_closed", "the pipe is closed"};
    while (!bytes.empty()) {
        const ssize_t n = ::send(fd_, bytes.data(), bytes.size(), MSG_NOSIGNAL);
        // An interrupted send took nothing, so the same bytes are tried again. An expired time
        // limit arrives as EAGAIN and fails below, though earlier parts may already have been
        // sent.
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return Error{"pipe_write", n < 0 ? pipe_errno_text("write") : std::string("write: nothing written")};
        bytes.remove_prefix(std::size_t(n));
    }
    return {};
}

Result<void> PipeEnd::set_write_time_limit(int ms) {
    if (fd_ < 0) return Error{"pipe_closed", "the pipe is closed"};
    timeval limit{};
    // 1500 ms gives 1 second and 500000 microseconds. Zero or less leaves both at 0, which the
    // system takes as no limit. The limit holds for each send, not for write_all as a whole.
    limit.tv_sec = ms > 0 ? ms / 1000 : 0;
    limit.tv_usec = ms > 0 ? (ms % 1000) * 1000 : 0;
    if (::setsockopt(fd_, SOL_SOCKET, SO_SNDTIMEO, &limit, sizeof limit) != 0)
        return Error{"pipe_write", pipe_errno_text("time limit")};
    return {};
}

PipeServer::~PipeServer() {
    unlink_name();
    if (fd_ >= 0) ::close(fd_);
}

void PipeServer::unlink_name() {
    if (!path_.empty()) ::unlink(path_.c_str());
    // With path_ empty a later call does nothing, so the destructor cannot remove a socket that
    // another server has since made under this name.
    path_.clear();
}

Result<std::unique_ptr<PipeServer>> PipeServer::create(std::string_view pipe_name, PipeAccess access) {
    auto path = pipe_socket_path(pipe_name);
    if (!path) return path.error();
    auto addr = pipe_address(*path);
    if (!addr) return addr.error();
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return Error{"pipe_create", pipe_errno_text("socket")};
    // bind fails on an existing name, as a first pipe instance does.
    if (::bind(fd, reinterpret_cast<const sockaddr*>(&*addr), sizeof *addr) != 0) {
        // close may change errno, so the code is kept and put back for pipe_errno_text. The file
        // is not unlinked, because the name may belong to another server.
        const int err = errno;
        ::close(fd);
        errno = err;
        return Error{err == EADDRINUSE ? "pipe_exists" : "pipe_create", pipe_errno_text("bind")};
    }
    // The mode is set before listen: until then a connect is refused, so no client gets in under
    // the mode the umask left.
    if (::chmod(path->c_str(), 0600) != 0 || ::listen(fd, 1) != 0) {
        // Built first, since unlink and close may overwrite errno.
        const Error e{"pipe_create", pipe_errno_text("listen")};
        ::unlink(path->c_str());
        ::close(fd);
        return e;
    }
    return std::unique_ptr<PipeServer>(new PipeServer(std::string(pipe_name), std::move(*path), fd, access));
}

// Accepts until a client passes the checks, then shuts the direction this pipe does not use and
// hands the connection to a PipeEnd, which closes it.
Result<std::unique_ptr<PipeEnd>> PipeServer::wait_for_client(std::uint32_t expected_pid) {
    if (fd_ < 0) return Error{"pipe_closed", "the pipe is closed"};
    for (;;) {
        const int client = ::accept4(fd_, nullptr, nullptr, SOCK_CLOEXEC);
        if (client < 0) {
            if (errno == EINTR) continue;
            return Error{"pipe_connect", pipe_errno_text("accept")};
        }
        ucred peer{};
        socklen_t len = sizeof peer;
        // The system recorded these credentials when the client connected, so they hold even if
        // that process has ended since.
        if (::getsockopt(client, SOL_SOCKET, SO_PEERCRED, &peer, &len) != 0 || peer.uid != ::geteuid()) {
            ::close(client);
            continue;
        }
        // Must come before the expected_pid check, which would refuse the wake-up client as a
        // wrong process and leave the server waiting.
        if (peer.pid == ::getpid()) {
            ::close(client);
            return Error{"pipe_closed", "the pipe was closed before its client came"};
        }
        // An expected_pid of 0 takes any other process of this user.
        if (expected_pid != 0 && std::uint32_t(peer.pid) != expected_pid) {
            ::close(client);
            continue;
        }
        ::shutdown(client, access_ == PipeAccess::outbound ? SHUT_RD : SHUT_WR);
        // One client per pipe: the name and the listening socket go, and a second call answers
        // "pipe_closed". The accepted connection has its own descriptor and lives on.
        unlink_name();
        ::close(fd_);
        fd_ = -1;
        return std::make_unique<PipeEnd>(client);
    }
}

Result<std::unique_ptr<PipeEnd>> open_pipe_client(std::string_view pipe_name, bool for_reading) {
    auto path = pipe_socket_path(pipe_name);
    if (!path) return path.error();
    auto addr = pipe_address(*path);
    if (!addr) return addr.error();
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return Error{"pipe_connect", pipe_errno_text("socket")};
    if (::connect(fd, reinterpret_cast<const sockaddr*>(&*addr), sizeof *addr) != 0) {
        const int err = errno;
        ::close(fd);
        errno = err;
        // ENOENT means no socket file, ECONNREFUSED a file left behind with nobody listening.
        // Either way no server is there.
        return Error{err == ENOENT || err == ECONNREFUSED ? "pipe_missing" : "pipe_connect", pipe_errno_text("connect")};
    }
    ::shutdown(fd, for_reading ? SHUT_WR : SHUT_RD);
    return std::make_unique<PipeEnd>(fd);
}

}  // namespace kg::platform::pipe
