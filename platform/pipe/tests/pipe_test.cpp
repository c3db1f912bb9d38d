/*
 * Tests the pipes with real child processes, because the server judges a client by its process id.
 * The children are forked, open the client end by name and leave through _exit, which skips the
 * exit handlers inherited from the test program. Names carry the test's process id and a word of
 * their own, so runs side by side do not meet. Covered are the name rules, a served client,
 * refused clients, and writes to a peer that is gone or not reading.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>

#include "platform/pipe/pipe.h"

namespace kg::platform::pipe {
namespace {

std::string pipe_test_name(const char* what) {
    return "\\\\.\\pipe\\kg-pipe-test-" + std::to_string(::getpid()) + "-" + what;
}

// A child process that opens the pipe for writing, writes the text and ends.
pid_t writer_child(const std::string& name, const std::string& text) {
    const pid_t pid = ::fork();
    if (pid == 0) {
        auto end = open_pipe_client(name, false);
        if (end) (void)(*end)->write_all(text);
        ::_exit(end ? 0 : 1);
    }
    return pid;
}

TEST(Pipe, NamesOfTheSystemsFormOnly) {
    // In turn: no prefix, an empty name, a slash, the parent folder, a space, and a prefix with
    // forward slashes.
    for (const char* bad : {"kg", "\\\\.\\pipe\\", "\\\\.\\pipe\\a/b", "\\\\.\\pipe\\..", "\\\\.\\pipe\\a b",
                            "//./pipe/x"}) {
        auto path = pipe_socket_path(bad);
        ASSERT_FALSE(path) << bad;
        EXPECT_EQ(path.error().code, "bad_pipe_name");
    }
    auto path = pipe_socket_path("\\\\.\\pipe\\kg-pptx-sheet-1-2-to-helper");
    ASSERT_TRUE(path) << path.error().message;
    EXPECT_EQ(path->filename(), "kg-pptx-sheet-1-2-to-helper");
    // Asking for the path has already made the folder, though no pipe exists yet.
    struct stat st {};
    ASSERT_EQ(::lstat(path->parent_path().c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    EXPECT_EQ(st.st_uid, ::geteuid());
}

TEST(Pipe, TheExpectedChildIsServedAndTheNameGoes) {
    const std::string name = pipe_test_name("served");
    auto server = PipeServer::create(name, PipeAccess::inbound);
    ASSERT_TRUE(server) << server.error().message;
    auto path = pipe_socket_path(name);
    struct stat st {};
    ASSERT_EQ(::lstat(path->c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    // A second pipe of the name is refused, as a first instance is.
    EXPECT_EQ(PipeServer::create(name, PipeAccess::inbound).error().code, "pipe_exists");
    // The server is listening since create, so the child may connect, write and end before the
    // parent waits; its bytes stay queued in the socket.
    const pid_t child = writer_child(name, "hello\n");
    auto end = (*server)->wait_for_client(std::uint32_t(child));
    ASSERT_TRUE(end) << end.error().message;
    std::string got;
    char buf[64];
    for (;;) {
        auto n = (*end)->read(buf, sizeof buf);
        ASSERT_TRUE(n);
        if (*n == 0) break;
        got.append(buf, *n);
    }
    EXPECT_EQ(got, "hello\n");
    int status = 0;
    ::waitpid(child, &status, 0);
    EXPECT_NE(::lstat(path->c_str(), &st), 0);  // the name is gone once served
}

TEST(Pipe, AnotherProcessIsRefusedAndTheOwnProcessEndsTheWait) {
    const std::string name = pipe_test_name("refused");
    auto server = PipeServer::create(name, PipeAccess::inbound);
    ASSERT_TRUE(server);
    const pid_t stranger = writer_child(name, "not for you\n");
    int status = 0;
    ::waitpid(stranger, &status, 0);  // connected (queued) and gone
    // The wake-up of a released server: a client in this very process.
    auto wake = open_pipe_client(name, false);
    ASSERT_TRUE(wake);
    // Both clients are queued by now, the stranger first. The sum is a pid the stranger does not
    // have, so it is refused, and the loop goes on to the wake-up client, whose own pid ends the
    // wait.
    auto end = (*server)->wait_for_client(std::uint32_t(stranger) + 1000000);
    ASSERT_FALSE(end);
    EXPECT_EQ(end.error().code, "pipe_closed");
}

TEST(Pipe, AWriteToAPeerThatWentAwayFailsWithoutASignal) {
    const std::string name = pipe_test_name("gone");
    auto server = PipeServer::create(name, PipeAccess::outbound);
    ASSERT_TRUE(server);
    const pid_t child = ::fork();
    if (child == 0) {
        auto end = open_pipe_client(name, true);
        ::_exit(end ? 0 : 1);  // reads nothing, ends
    }
    auto end = (*server)->wait_for_client(std::uint32_t(child));
    ASSERT_TRUE(end);
    // Waiting for the child's end makes sure its socket is closed before the writes begin.
    int status = 0;
    ::waitpid(child, &status, 0);
    const std::string big(1 << 20, 'x');
    Result<void> wrote;
    // The first failed write makes wrote false and ends the loop.
    for (int i = 0; i < 8 && wrote; ++i) wrote = (*end)->write_all(big);
    EXPECT_FALSE(wrote);
    EXPECT_EQ(open_pipe_client(pipe_test_name("nobody"), true).error().code, "pipe_missing");
}

TEST(Pipe, AWriteToAPeerThatStopsReadingFailsAfterItsTimeLimit) {
    const std::string name = pipe_test_name("deaf");
    auto server = PipeServer::create(name, PipeAccess::outbound);
    ASSERT_TRUE(server);
    const pid_t child = ::fork();
    if (child == 0) {
        auto end = open_pipe_client(name, true);
        ::pause();  // holds its end open and never reads
        ::_exit(end ? 0 : 1);
    }
    auto end = (*server)->wait_for_client(std::uint32_t(child));
    ASSERT_TRUE(end);
    // Without a limit, write_all would block for ever once the socket's buffer is full, as the
    // child never reads.
    ASSERT_TRUE((*end)->set_write_time_limit(100));
    const std::string big(1 << 20, 'x');
    Result<void> wrote;
    // Early writes may fit in the buffer, so up to 64 of 1 MiB are tried; when it is full, send
    // waits 100 ms and fails.
    for (int i = 0; i < 64 && wrote; ++i) wrote = (*end)->write_all(big);
    // EXPECT lets the test go on after a failure, so the kill below is still reached; the paused
    // child would not end by itself.
    EXPECT_FALSE(wrote);
    ::kill(child, SIGKILL);
    int status = 0;
    ::waitpid(child, &status, 0);
}

}  // namespace
}  // namespace kg::platform::pipe
