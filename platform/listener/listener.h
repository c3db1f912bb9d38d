// A TCP listener bound to 127.0.0.1 only, and the byte streams of its
// connections. The listener and each stream belong to one thread at a time;
// a stream is closed when its object goes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "base/result.h"

namespace kg::platform {

class LoopbackStream {
public:
    struct Impl;
    explicit LoopbackStream(std::unique_ptr<Impl> impl);
    LoopbackStream(LoopbackStream&&) noexcept;
    LoopbackStream& operator=(LoopbackStream&&) noexcept;
    ~LoopbackStream();

    // Up to `size` bytes; 0 at the end of the stream. Errors: "read_failed"
    // with the system's text.
    Result<std::size_t> read_some(char* into, std::size_t size);
    // Errors: "write_failed" with the system's text (a peer gone included).
    Result<void> write_all(std::string_view bytes);
    // Ends the sending side (the peer reads the end of the stream).
    void shutdown_write();
    // Ends both sides: a read blocked in another thread returns the end of
    // the stream. The stream stays open until `close`.
    void shutdown_both();
    // A read that waits longer than `seconds` fails ("read_failed"); 0
    // waits for ever.
    void set_read_timeout(double seconds);
    void close();

private:
    std::unique_ptr<Impl> impl_;
};

class LoopbackListener {
public:
    struct Impl;
    // Errors: "bind_failed" (the port in use, no permission) with the
    // system's text.
    static Result<LoopbackListener> bind(std::uint16_t port);
    explicit LoopbackListener(std::unique_ptr<Impl> impl);
    LoopbackListener(LoopbackListener&&) noexcept;
    LoopbackListener& operator=(LoopbackListener&&) noexcept;
    ~LoopbackListener();

    // The port bound (the one chosen when 0 was asked).
    std::uint16_t port() const;
    // The next connection. Errors: "accept_failed".
    Result<LoopbackStream> accept();

private:
    std::unique_ptr<Impl> impl_;
};

// "127.0.0.1:<port>", as logs and errors name the address.
std::string loopback_address_text(std::uint16_t port);

// Connects to 127.0.0.1:port. Errors: "connect_failed" with the system's text.
Result<LoopbackStream> connect_loopback(std::uint16_t port);

}  // namespace kg::platform
