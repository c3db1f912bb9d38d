// The loopback listener over POSIX sockets.
#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "platform/listener/listener.h"

namespace kg::platform {

namespace {

// Reads errno as it stands, so call it before another system call can overwrite it.
std::string errno_text() { return std::strerror(errno); }

// Port and address are stored in network byte order. Port 0 lets the system choose a free one at
// bind.
sockaddr_in loopback_address(std::uint16_t port) {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    return address;
}

// Sets the caller's descriptor to -1, so the destructor after a close() does nothing. Closing the
// same number twice could hit a descriptor the system has handed out again.
void close_fd(int& fd) {
    if (fd >= 0) ::close(fd);
    fd = -1;
}

}  // namespace

struct LoopbackStream::Impl {
    int fd = -1;
    // The early error returns of bind and connect_loopback rely on this to close a socket already
    // opened.
    ~Impl() { close_fd(fd); }
};

struct LoopbackListener::Impl {
    int fd = -1;
    std::uint16_t port = 0;
    ~Impl() { close_fd(fd); }
};

LoopbackStream::LoopbackStream(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
LoopbackStream::LoopbackStream(LoopbackStream&&) noexcept = default;
LoopbackStream& LoopbackStream::operator=(LoopbackStream&&) noexcept = default;
LoopbackStream::~LoopbackStream() = default;

Result<std::size_t> LoopbackStream::read_some(char* into, std::size_t size) {
    // impl_ is null after a move and fd is -1 after close(). Both give an error, not the 0 that
    // means the end of the stream.
    if (!impl_ || impl_->fd < 0) return Error{"read_failed", "the connection is closed"};
    for (;;) {
        const ssize_t n = ::recv(impl_->fd, into, size, 0);
        if (n >= 0) return static_cast<std::size_t>(n);
        // A signal broke off the wait before any byte came, so the read starts again, with its
        // full time limit. An expired limit arrives as EAGAIN and falls through to the error.
        if (errno == EINTR) continue;
        return Error{"read_failed", errno_text()};
    }
}

Result<void> LoopbackStream::write_all(std::string_view bytes) {
    if (!impl_ || impl_->fd < 0) return Error{"write_failed", "the connection is closed"};
    while (!bytes.empty()) {
        // MSG_NOSIGNAL turns a write to a peer that has gone into an EPIPE error; SIGPIPE would by
        // default end the process.
        const ssize_t n = ::send(impl_->fd, bytes.data(), bytes.size(), MSG_NOSIGNAL);
        if (n < 0) {
            if (errno == EINTR) continue;
            return Error{"write_failed", errno_text()};
        }
        // send may take only a part: of 10 bytes with n = 4, the other 6 go round again.
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return {};
}

void LoopbackStream::shutdown_write() {
    if (impl_ && impl_->fd >= 0) ::shutdown(impl_->fd, SHUT_WR);
}

void LoopbackStream::shutdown_both() {
    // fd keeps its value here, so a thread blocked in read_some still holds a valid descriptor;
    // close() would change it under that thread.
    if (impl_ && impl_->fd >= 0) ::shutdown(impl_->fd, SHUT_RDWR);
}

void LoopbackStream::set_read_timeout(double seconds) {
    if (!impl_ || impl_->fd < 0) return;
    // The system takes an all-zero time as no limit, so zero or negative seconds clear an earlier
    // timeout.
    timeval limit{};
    if (seconds > 0) {
        limit.tv_sec = static_cast<time_t>(seconds);
        // The fraction becomes microseconds: 1.5 seconds gives tv_sec 1 and tv_usec 500000.
        limit.tv_usec = static_cast<suseconds_t>((seconds - static_cast<double>(limit.tv_sec)) * 1e6);
    }
    ::setsockopt(impl_->fd, SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof limit);
}

void LoopbackStream::close() {
    if (impl_) close_fd(impl_->fd);
}

LoopbackListener::LoopbackListener(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
LoopbackListener::LoopbackListener(LoopbackListener&&) noexcept = default;
LoopbackListener& LoopbackListener::operator=(LoopbackListener&&) noexcept = default;
LoopbackListener::~LoopbackListener() = default;

Result<LoopbackListener> LoopbackListener::bind(std::uint16_t port) {
    auto impl = std::make_unique<Impl>();
    impl->fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (impl->fd < 0) return Error{"bind_failed", errno_text()};
    // Lets the port be bound again while old connections on it are still in TIME_WAIT. On Linux a
    // port with a live listener is refused all the same.
    const int on = 1;
    ::setsockopt(impl->fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    sockaddr_in address = loopback_address(port);
    // The system's own queue length: a short queue makes every client past
    // it wait for the system's resend of its connect (a second on Linux)
    // while the program is busy in a frame.
    if (::bind(impl->fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 ||
        ::listen(impl->fd, SOMAXCONN) != 0)
        return Error{"bind_failed", errno_text()};
    // For port 0 the system has picked the number, so the real one is read back from the socket
    // into address.
    socklen_t length = sizeof address;
    if (::getsockname(impl->fd, reinterpret_cast<sockaddr*>(&address), &length) != 0)
        return Error{"bind_failed", errno_text()};
    impl->port = ntohs(address.sin_port);
    return LoopbackListener(std::move(impl));
}

std::uint16_t LoopbackListener::port() const { return impl_ ? impl_->port : 0; }

Result<LoopbackStream> LoopbackListener::accept() {
    if (!impl_ || impl_->fd < 0) return Error{"accept_failed", "the listener is closed"};
    for (;;) {
        // The flag is given again because an accepted socket does not inherit close-on-exec from
        // its listener.
        const int fd = ::accept4(impl_->fd, nullptr, nullptr, SOCK_CLOEXEC);
        if (fd >= 0) {
            auto stream = std::make_unique<LoopbackStream::Impl>();
            stream->fd = fd;
            // Small writes go out at once instead of waiting for earlier bytes to be acknowledged.
            const int on = 1;
            ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
            return LoopbackStream(std::move(stream));
        }
        if (errno == EINTR) continue;
        return Error{"accept_failed", errno_text()};
    }
}

Result<LoopbackStream> connect_loopback(std::uint16_t port) {
    auto impl = std::make_unique<LoopbackStream::Impl>();
    impl->fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (impl->fd < 0) return Error{"connect_failed", errno_text()};
    const sockaddr_in address = loopback_address(port);
    for (;;) {
        if (::connect(impl->fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0) break;
        if (errno == EINTR) continue;
        return Error{"connect_failed", loopback_address_text(port) + ": " + errno_text()};
    }
    const int on = 1;
    ::setsockopt(impl->fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
    return LoopbackStream(std::move(impl));
}

}  // namespace kg::platform
