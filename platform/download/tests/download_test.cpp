#include "platform/download/download.h"

#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "base/test_files.h"

namespace kg::platform {
namespace {

namespace fs = std::filesystem;

// A download that fails (a local port nothing listens on: no network
// needed) leaves the file at its path as it was, and nothing beside it.
TEST(Download, AFailedTransferLeavesTheFileAsItWas) {
    const kg::test_files::TempFolder dir("kg-download");
    const fs::path file = dir / "setup-2.0.0.exe";
    std::ofstream(file, std::ios::binary) << "the last good download";
    DownloadRequest request;
    request.url = "http://127.0.0.1:1/setup-2.0.0.exe";
    request.path = file.string();
    request.max_seconds = 5;
    auto got = machine_downloader().download(request);
    ASSERT_FALSE(got.ok());
    EXPECT_EQ(got.error().code, "download_failed");
    EXPECT_EQ(test_files::slurp(file), "the last good download");
    EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 1);
}

// A server that names no length and sends more than the limit: the
// transfer stops at the limit with its own kind, and the path stays empty.
TEST(Download, AFilePastTheLimitStopsThereWithItsOwnKind) {
    const int listener = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(::bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    socklen_t length = sizeof address;
    ::getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length);
    ASSERT_EQ(::listen(listener, 1), 0);
    std::thread server([listener] {
        const int client = ::accept(listener, nullptr, nullptr);
        if (client < 0) return;
        // The request is not looked at: the answer is the same for any.
        char request[4096];
        (void)!::read(client, request, sizeof request);
        const std::string head = "HTTP/1.1 200 OK\r\nConnection: close\r\n\r\n";
        (void)!::write(client, head.data(), head.size());
        // Until the client goes away, up to 8 MiB.
        const std::string piece(64 * 1024, 'x');
        for (int i = 0; i < 128; ++i)
            if (::send(client, piece.data(), piece.size(), MSG_NOSIGNAL) <= 0) break;
        ::close(client);
    });
    const kg::test_files::TempFolder dir("kg-download");
    DownloadRequest request;
    request.url = "http://127.0.0.1:" + std::to_string(ntohs(address.sin_port)) + "/feed.json";
    request.path = (dir / "feed.json").string();
    request.max_bytes = 256 * 1024;
    auto got = machine_downloader().download(request);
    ::shutdown(listener, SHUT_RDWR);  // the server's accept returns, whatever the transfer did
    server.join();
    ::close(listener);
    ASSERT_FALSE(got.ok());
    EXPECT_EQ(got.error().code, "too_large");
    EXPECT_EQ(got.error().message, "Maximum file size exceeded");
    EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 0);
}

}  // namespace
}  // namespace kg::platform
