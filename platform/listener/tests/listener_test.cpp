/*
 * Runs the listener and its streams over real sockets. One test echoes a line between a server
 * thread and a client until both see the end; the other provokes a refused bind and a refused
 * connect. Ports come from binding 0, so no fixed number has to be free.
 */
#include <gtest/gtest.h>

#include <string>
#include <thread>

#include "platform/listener/listener.h"

namespace kg::platform {
namespace {

TEST(LoopbackListener, EchoesOverAFreePortAndSeesTheEnd) {
    auto listener = LoopbackListener::bind(0);
    ASSERT_TRUE(listener) << listener.error().message;
    ASSERT_NE(listener->port(), 0);
    std::thread server([&] {
        auto stream = listener->accept();
        ASSERT_TRUE(stream);
        char buffer[64];
        for (;;) {
            auto n = stream->read_some(buffer, sizeof buffer);
            ASSERT_TRUE(n);
            if (*n == 0) break;
            ASSERT_TRUE(stream->write_all(std::string_view(buffer, *n)));
        }
    });
    auto client = connect_loopback(listener->port());
    ASSERT_TRUE(client) << client.error().message;
    ASSERT_TRUE(client->write_all("hello\n"));
    // Gives the server's loop its 0. Without it the server would wait for more, its stream would
    // stay open, and the client's loop below would never end.
    client->shutdown_write();
    std::string echoed;
    char buffer[64];
    for (;;) {
        auto n = client->read_some(buffer, sizeof buffer);
        ASSERT_TRUE(n);
        if (*n == 0) break;
        echoed.append(buffer, *n);
    }
    server.join();
    EXPECT_EQ(echoed, "hello\n");
}

TEST(LoopbackListener, APortInUseAndNoListenerAreErrors) {
    auto first = LoopbackListener::bind(0);
    ASSERT_TRUE(first);
    // Refused although bind sets SO_REUSEADDR, since first is still listening.
    auto second = LoopbackListener::bind(first->port());
    ASSERT_FALSE(second);
    EXPECT_EQ(second.error().code, "bind_failed");
    const std::uint16_t port = first->port();
    first = LoopbackListener::bind(0);  // the old port is free again
    auto client = connect_loopback(port);
    ASSERT_FALSE(client);
    EXPECT_EQ(client.error().code, "connect_failed");
}

}  // namespace
}  // namespace kg::platform
