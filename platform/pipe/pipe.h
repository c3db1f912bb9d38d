// Local pipes between this program and a program it started: one server
// end per pipe name, one client, bytes in one direction. Names have the
// system's form "\\.\pipe\NAME". Outside input arrives through them: the
// caller bounds what it reads.
//
// Linux: a pipe is a Unix stream socket named NAME in a folder private to
// this user ($XDG_RUNTIME_DIR/kg-pipes, else /tmp/kg-pipes-<uid>; mode 0700,
// owned by the user, refused otherwise), the socket file mode 0600. The
// server takes one client and checks who it is (the peer's uid and pid from
// the socket), as a named pipe's server asks the system of its client.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "base/result.h"

namespace kg::platform::pipe {

// The direction as the server sees it: outbound, the server writes.
enum class PipeAccess { inbound, outbound };

// The file a pipe name stands for; errors "bad_pipe_name" (not of the form
// "\\.\pipe\NAME" with NAME of letters, digits, ".", "_" and "-", or too
// long) and "pipe_folder" (the private folder cannot be made or is not
// private to this user).
Result<std::filesystem::path> pipe_socket_path(std::string_view pipe_name);

// One connected end: reads or writes, never both. Errors carry the
// system's text. A write never raises a signal; a peer that went away is a
// failed write.
class PipeEnd {
public:
    explicit PipeEnd(int fd) : fd_(fd) {}
    ~PipeEnd();
    PipeEnd(const PipeEnd&) = delete;
    PipeEnd& operator=(const PipeEnd&) = delete;
    // Some bytes, 0 at the end of input (the peer closed its end).
    Result<std::size_t> read(char* into, std::size_t size);
    // All of the bytes, retrying partial and interrupted writes.
    Result<void> write_all(std::string_view bytes);
    // From now on a write that waits longer than `ms` for the peer to take
    // the bytes fails ("pipe_write"): a peer that stops reading is a
    // broken pipe, not a hung writer. 0: no limit (the default).
    Result<void> set_write_time_limit(int ms);
    void close();

private:
    int fd_ = -1;
};

// The server end of one pipe before and after its client came.
class PipeServer {
public:
    ~PipeServer();
    PipeServer(const PipeServer&) = delete;
    PipeServer& operator=(const PipeServer&) = delete;

    // Creates the pipe; fails ("pipe_exists") when a pipe of that name is
    // there already, as a first instance does.
    static Result<std::unique_ptr<PipeServer>> create(std::string_view pipe_name, PipeAccess access);
    // Waits for the client and gives its connected end. A client of
    // another user, or (with expected_pid) of another process, is refused
    // and the wait goes on; a client in this process itself (the wake-up of
    // a waiting server when its program is released) ends the wait with
    // "pipe_closed". The pipe's name is gone once a client is taken.
    Result<std::unique_ptr<PipeEnd>> wait_for_client(std::uint32_t expected_pid);
    const std::string& name() const { return name_; }

private:
    PipeServer(std::string name, std::filesystem::path path, int fd, PipeAccess access)
        : name_(std::move(name)), path_(std::move(path)), fd_(fd), access_(access) {}
    void unlink_name();
    std::string name_;
    std::filesystem::path path_;
    int fd_ = -1;
    PipeAccess access_;
};

// The client end: opens the pipe for reading (the server writes) or for
// writing. Errors "pipe_missing" (nobody serves that name) and the
// system's text otherwise.
Result<std::unique_ptr<PipeEnd>> open_pipe_client(std::string_view pipe_name, bool for_reading);

}  // namespace kg::platform::pipe
