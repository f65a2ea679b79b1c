/*
 * Gives tests a real loopback socket to talk to. The constructor binds and listens before it
 * starts the thread, so a client can connect as soon as the object exists. The thread waits for
 * connections, counts them and, depending on the mode, replies and closes or keeps them open, one
 * client after another. The stop flag and the counter are atomic because both threads use them;
 * the held sockets belong to the thread until the destructor has joined it.
 */
#pragma once
// A tiny HTTP server on 127.0.0.1 for tests of web requests, on a free port, in a thread of its
// own that ends with the object (and in any case after kLifetime). It either answers every
// request with a fixed status, or accepts connections and never says a word.

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

namespace sl::test {

class LocalHttpServer {
public:
    enum class Mode { Answer, Silent };
    static constexpr std::chrono::seconds kLifetime{20};

    explicit LocalHttpServer(Mode mode, int status = 200, std::string body = "ok")
        : mode_(mode), status_(status), body_(std::move(body)) {
        fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
        int one = 1;
        ::setsockopt(fd_, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        // Port 0 lets the kernel pick a free port, so parallel tests do not fight over a fixed
        // one. getsockname then reads back which port it was.
        addr.sin_port = 0;
        ::bind(fd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
        ::listen(fd_, 8);
        socklen_t len = sizeof addr;
        ::getsockname(fd_, reinterpret_cast<sockaddr*>(&addr), &len);
        port_ = ntohs(addr.sin_port);
        // Started last, because Run uses the listening socket at once.
        thread_ = std::thread([this] { Run(); });
    }
    ~LocalHttpServer() {
        // The order matters: raise the flag, wait for the thread, then close the sockets. Closed
        // earlier, fd_ could still be in use by poll or accept, and held_ could still be growing.
        stop_ = true;
        thread_.join();
        for (int c : held_) ::close(c);
        ::close(fd_);
    }
    LocalHttpServer(const LocalHttpServer&) = delete;
    LocalHttpServer& operator=(const LocalHttpServer&) = delete;

    int Port() const { return port_; }
    std::string Url(const std::string& path = "/") const {
        return "http://127.0.0.1:" + std::to_string(port_) + path;
    }
    // Counted at accept, before a request is read, so a test can use it to wait until a client has
    // connected.
    int Accepted() const { return accepted_; }

    // A port that nothing listens on: bound once, then closed.
    static int ClosedPort() {
        // listen is never called on this socket, and the port number is read before the close,
        // while the socket still has one.
        int fd = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
        socklen_t len = sizeof addr;
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
        ::close(fd);
        return ntohs(addr.sin_port);
    }

private:
    void Run() {
        const auto end = std::chrono::steady_clock::now() + kLifetime;
        while (!stop_ && std::chrono::steady_clock::now() < end) {
            pollfd p{fd_, POLLIN, 0};
            // The 20 ms limit brings the loop back to check the stop flag and the lifetime. A
            // plain blocking accept would leave the destructor waiting in join.
            if (::poll(&p, 1, 20) <= 0) continue;
            const int c = ::accept(fd_, nullptr, nullptr);
            if (c < 0) continue;
            ++accepted_;
            if (mode_ == Mode::Silent) {
                held_.push_back(c);  // open and silent until the server ends
                continue;
            }
            // The request is read before the reply, since closing a socket with unread input can
            // reset the connection and cost the client its answer.
            ReadRequest(c);
            const std::string reply = "HTTP/1.1 " + std::to_string(status_) + " Status\r\nContent-Length: " +
                                      std::to_string(body_.size()) + "\r\nConnection: close\r\n\r\n" + body_;
            (void)!::write(c, reply.data(), reply.size());
            ::close(c);
        }
    }
    void ReadRequest(int c) {
        std::string got;
        char buf[1024];
        // Reads up to the blank line that ends the headers and does not wait for a request body.
        // Pieces are gathered in got, so an end mark split between two reads is still found. A
        // second without data, a closed connection or an error ends the wait, and the caller
        // replies anyway.
        while (got.find("\r\n\r\n") == std::string::npos && !stop_) {
            pollfd p{c, POLLIN, 0};
            if (::poll(&p, 1, 1000) <= 0) return;
            const ssize_t n = ::read(c, buf, sizeof buf);
            if (n <= 0) return;
            got.append(buf, static_cast<size_t>(n));
        }
    }

    Mode mode_;
    int status_;
    std::string body_;
    int fd_ = -1;
    int port_ = 0;
    std::atomic<bool> stop_{false};
    std::atomic<int> accepted_{0};
    std::vector<int> held_;
    std::thread thread_;
};

}  // namespace sl::test
