// A stand-in of the account service on 127.0.0.1 over HTTPS, with a
// certificate made when the test starts (openssl) that only this test
// trusts. It checks the PKCE proof key of the exchange against the start's
// challenge (S256) and records every request.
#pragma once

#include <netinet/in.h>
#include <openssl/err.h>
#include <openssl/ssl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "base/json.h"
#include "src-pptx-com-addin/src/account/account_protocol.h"

namespace kg::addin::account::test {

// One request as handle() parsed it. The tests compare these to see what was really sent and in
// which order.
struct SeenRequest {
    std::string method;
    std::string path;
    std::map<std::string, std::string> headers;  // names lower-cased
    std::string body;
};

// One background thread takes connections one after another, reads a single request from each,
// records it and sends the reply that answer() picks. The public fields steer those replies. The
// server thread reads them without a lock of their own, so the tests change them while no request
// is under way.
class AccountServiceStandIn {
public:
    // How the service answers.
    int start_status = 201;
    std::string auth_path = "/signin?tx=tx-1";  // the sign-in page, on this service
    // When set, it replaces base_url() + auth_path in the start answer, which lets a test name a
    // page on another host or over plain http.
    std::optional<std::string> auth_url_override;
    // Held as Json and copied into the start answer unchanged.
    Json expires_in = 300;
    int pending_rounds = 1;   // exchanges answered 202 before the token
    // A value other than 200 is sent with an empty object in place of the token.
    int exchange_status = 200;  // the answer after the pending rounds
    std::string token = "tok-7f3a-secret";
    std::set<std::string> revoked;  // tokens the service no longer accepts

    // The certificate must exist before the context loads it, and the port must be known before
    // base_url() is used. The constructor carries on when openssl fails, so callers check ready()
    // first.
    explicit AccountServiceStandIn(const std::filesystem::path& folder) : folder_(folder) {
        std::filesystem::create_directories(folder_);
        // The address is given as a subjectAltName because TLS clients match an IP address against
        // that entry, not against the common name.
        const std::string command = "openssl req -x509 -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes -days 1 "
                                    "-subj /CN=127.0.0.1 -addext subjectAltName=IP:127.0.0.1 -keyout '" +
                                    (folder_ / "key.pem").string() + "' -out '" + cert_file() + "' 2>/dev/null";
        certificate_made_ = std::system(command.c_str()) == 0;
        ctx_ = SSL_CTX_new(TLS_server_method());
        SSL_CTX_use_certificate_file(ctx_, cert_file().c_str(), SSL_FILETYPE_PEM);
        SSL_CTX_use_PrivateKey_file(ctx_, (folder_ / "key.pem").c_str(), SSL_FILETYPE_PEM);
        fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
        // The port stays 0, which makes the system pick a free one, so several instances can live
        // side by side.
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address);
        // getsockname fills in the port the system chose.
        socklen_t length = sizeof address;
        ::getsockname(fd_, reinterpret_cast<sockaddr*>(&address), &length);
        port_ = ntohs(address.sin_port);
        ::listen(fd_, 16);
        // Started last, in the body, because serve() uses the socket, the context and the members
        // declared after thread_, which are all ready by now.
        thread_ = std::thread([this] { serve(); });
    }
    ~AccountServiceStandIn() {
        // The flag is set before the socket is shut down, so the thread finds it set when accept
        // returns. The context is freed after the join because serve() makes its connections from
        // it.
        stopping_ = true;
        ::shutdown(fd_, SHUT_RDWR);
        ::close(fd_);
        thread_.join();
        SSL_CTX_free(ctx_);
    }

    bool ready() const { return certificate_made_; }
    std::string cert_file() const { return (folder_ / "cert.pem").string(); }
    std::string base_url() const { return "https://127.0.0.1:" + std::to_string(port_); }
    // Returns a copy taken under the lock, so the caller can go through it while the thread
    // records more requests.
    std::vector<SeenRequest> requests() {
        std::lock_guard lock(mutex_);
        return seen_;
    }
    std::vector<std::string> request_lines() {
        std::vector<std::string> out;
        // The lock is taken inside requests(). Taking it here as well would deadlock, since the
        // mutex is not recursive.
        for (const SeenRequest& r : requests()) out.push_back(r.method + " " + r.path);
        return out;
    }
    // Becomes true at the first exchange whose verifier matched and stays true.
    bool proof_key_checked() const { return proof_checked_; }

private:
    // Runs with mutex_ held by handle(), so it must not call requests() or request_lines(). The
    // two client headers are checked before the routing, so without them even a valid path gets
    // 400.
    std::pair<int, std::string> answer(const SeenRequest& r) {
        // Exceptions are turned off, so malformed JSON gives a discarded value instead of throwing
        // on the server thread.
        const Json body = r.body.empty() ? Json() : Json::parse(r.body, nullptr, false);
        if (r.headers.count("x-hub-brand") == 0 || r.headers.at("x-hub-brand") != "korvagraph" ||
            r.headers.count("x-korvagraph-client") == 0 || r.headers.at("x-korvagraph-client") != "pptx-native")
            return {400, R"({"message":"unknown_client"})"};
        if (r.method == "POST" && r.path == "/api/pptx/auth/start") {
            if (start_status != 201) return {start_status, "{}"};
            // Kept for the exchange that follows; a later start replaces it.
            challenge_ = body.value("code_challenge", "");
            Json out{{"transaction_id", "tx-1"},
                     {"auth_url", auth_url_override ? *auth_url_override : base_url() + auth_path},
                     {"user_code", "ABCD-1234"},
                     {"expires_in", expires_in}};
            return {201, out.dump()};
        }
        if (r.method == "POST" && r.path == "/api/pptx/auth/exchange") {
            const std::string verifier = body.value("code_verifier", "");
            if (body.value("transaction_id", "") != "tx-1" ||
                base64url_encode(sha256_digest(verifier)) != challenge_ || verifier.size() != 43)
                return {400, R"({"message":"invalid_transaction"})"};
            proof_checked_ = true;
            // With pending_rounds at 1 the first exchange sees 0 < 1 and gets 202, and the second
            // sees 1 < 1 and goes on to the token. The count is not reset by a new start.
            if (exchanges_++ < pending_rounds) return {202, "{}"};
            if (exchange_status != 200) return {exchange_status, "{}"};
            return {200, Json{{"token", token}, {"user", {{"name", "Ann Lee"}, {"email", "ann@example.com"}}}}.dump()};
        }
        if (r.method == "POST" && r.path == "/api/pptx/auth/cancel") return {204, ""};
        const std::string bearer = r.headers.count("authorization") ? r.headers.at("authorization") : "";
        // A missing header or another scheme gives an empty token.
        const std::string given = bearer.starts_with("Bearer ") ? bearer.substr(7) : "";
        // Only revoked tokens are refused; one the service never issued still gets 200.
        if (r.method == "GET" && r.path == "/api/validate-token")
            return revoked.count(given) ? std::pair{401, std::string("{}")} : std::pair{200, std::string("{}")};
        if (r.method == "DELETE" && r.path == "/api/token") {
            revoked.insert(given);
            return {204, ""};
        }
        return {404, "{}"};
    }

    void serve() {
        while (!stopping_) {
            const int client = ::accept(fd_, nullptr, nullptr);
            // accept fails once the destructor has shut the socket down, and that is how the
            // thread ends.
            if (client < 0) return;
            SSL* ssl = SSL_new(ctx_);
            SSL_set_fd(ssl, client);
            // A client that does not trust the certificate fails here, and its request is never
            // recorded.
            if (SSL_accept(ssl) == 1) handle(ssl);
            SSL_shutdown(ssl);
            SSL_free(ssl);
            ::close(client);
        }
    }

    void handle(SSL* ssl) {
        std::string data;
        char buffer[4096];
        std::size_t header_end = std::string::npos;
        // The headers may arrive in several pieces, and the last piece may already hold part of
        // the body.
        while ((header_end = data.find("\r\n\r\n")) == std::string::npos) {
            const int n = SSL_read(ssl, buffer, sizeof buffer);
            if (n <= 0) return;
            data.append(buffer, static_cast<std::size_t>(n));
        }
        SeenRequest request;
        const std::string head = data.substr(0, header_end);
        std::size_t line_end = head.find("\r\n");
        const std::string first = head.substr(0, line_end);
        request.method = first.substr(0, first.find(' '));
        // The text between the first and last space. For "GET /api/validate-token HTTP/1.1" the
        // spaces are at 3 and 23, so 23 - 3 - 1 = 19 characters are taken from position 4.
        request.path = first.substr(first.find(' ') + 1, first.rfind(' ') - first.find(' ') - 1);
        std::size_t length = 0;
        while (line_end != std::string::npos && line_end < head.size()) {
            // line_end is the CRLF before the line to read, so the line starts two characters
            // later. The last header has no CRLF after it in head, which gives npos and ends the
            // loop.
            const std::size_t next = head.find("\r\n", line_end + 2);
            const std::string line = head.substr(line_end + 2, next == std::string::npos ? std::string::npos : next - line_end - 2);
            const auto colon = line.find(':');
            if (colon != std::string::npos) {
                std::string name = line.substr(0, colon);
                for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
                request.headers[name] = line.substr(line.find_first_not_of(' ', colon + 1));
                if (name == "content-length") length = std::stoul(request.headers[name]);
            }
            line_end = next;
        }
        request.body = data.substr(header_end + 4);
        // Without a Content-Length header the length is 0 and nothing more is read.
        while (request.body.size() < length) {
            const int n = SSL_read(ssl, buffer, sizeof buffer);
            if (n <= 0) break;
            request.body.append(buffer, static_cast<std::size_t>(n));
        }
        std::pair<int, std::string> reply;
        {
            // The request is recorded before the reply goes out, so a client that has its answer
            // can count on finding the request in requests(). The same lock covers the state that
            // answer() changes.
            std::lock_guard lock(mutex_);
            seen_.push_back(request);
            reply = answer(request);
        }
        // The closing header matches serve(), which ends the connection after one reply.
        const std::string response = "HTTP/1.1 " + std::to_string(reply.first) + " X\r\nContent-Length: " +
                                     std::to_string(reply.second.size()) + "\r\nConnection: close\r\n\r\n" +
                                     reply.second;
        SSL_write(ssl, response.data(), static_cast<int>(response.size()));
    }

    std::filesystem::path folder_;
    bool certificate_made_ = false;
    SSL_CTX* ctx_ = nullptr;
    int fd_ = -1;
    int port_ = 0;
    std::thread thread_;
    std::atomic<bool> stopping_{false};
    std::mutex mutex_;
    std::vector<SeenRequest> seen_;
    // Used in answer() alone, and so under mutex_, like exchanges_.
    std::string challenge_;
    // Atomic because the test thread reads it without taking mutex_.
    std::atomic<bool> proof_checked_{false};
    int exchanges_ = 0;
};

}  // namespace kg::addin::account::test
