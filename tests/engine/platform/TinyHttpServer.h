/*
 * Answers real HTTP requests over the loopback interface, so client code can be tested without an
 * outside network. The constructor opens the socket and starts an accepting thread, which hands
 * each connection to a handler thread of its own. The mutex guards the stop flag and the list of
 * handlers, and the condition variable lets the destructor cut a waiting handler short. Shutdown
 * goes in a fixed order: flag, wake, socket, acceptor, handlers.
 */
#pragma once
// A minimal HTTP/1.1 server on 127.0.0.1 for tests: one thread per connection, one request per
// connection, answers chosen by path.
//   /ok          200 "hello"
//   /json        200 a small JSON object
//   /missing     404 "not here"
//   /slow        waits (up to 5 s, or until the server stops) before answering 200
//   /big         200 with a Content-Length body of 100000 bytes
//   /stream      200 without Content-Length, 100000 bytes in chunks, then close
//   /redirect    302 to /ok
// A TLS handshake is answered by closing the connection.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace TestSupport {

class TinyHttpServer {
public:
    TinyHttpServer() {
        listenFd = socket(AF_INET, SOCK_STREAM, 0);
        int one = 1;
        setsockopt(listenFd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        // Port 0 lets the system pick a free port, which getsockname reads back below, so parallel
        // test runs do not collide.
        addr.sin_port = 0;
        bind(listenFd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
        socklen_t len = sizeof addr;
        getsockname(listenFd, reinterpret_cast<sockaddr*>(&addr), &len);
        port = ntohs(addr.sin_port);
        listen(listenFd, 16);
        // Started last, when the socket is listening and the members declared after the thread,
        // such as the mutex, are already constructed.
        acceptor = std::thread([this] { AcceptLoop(); });
    }
    ~TinyHttpServer() {
        {
            // Set under the mutex, so a handler that has just tested the flag and is about to
            // sleep cannot miss the wake-up.
            std::lock_guard lock(mutex);
            stopping = true;
        }
        wake.notify_all();
        // Shutting the socket down makes a blocked accept return on Linux; closing the descriptor
        // alone would not reliably do so.
        shutdown(listenFd, SHUT_RDWR);
        close(listenFd);
        // Joined before the handlers, because this thread is the one that adds to their list.
        acceptor.join();
        for (auto& t : handlers) t.join();
    }
    std::string Url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port) + path; }
    int Port() const { return port; }

private:
    void AcceptLoop() {
        for (;;) {
            int fd = accept(listenFd, nullptr, nullptr);
            if (fd < 0) return;
            std::lock_guard lock(mutex);
            // A connection accepted after the stop gets no handler, so the list cannot grow while
            // the destructor walks it.
            if (stopping) {
                close(fd);
                return;
            }
            handlers.emplace_back([this, fd] { Handle(fd); });
        }
    }

    static void SendAll(int fd, const std::string& data) {
        size_t sent = 0;
        while (sent < data.size()) {
            // send may take only part of the data, hence the loop. MSG_NOSIGNAL turns a client
            // that has hung up into an error return instead of a SIGPIPE that would end the test
            // process.
            ssize_t n = send(fd, data.data() + sent, data.size() - sent, MSG_NOSIGNAL);
            if (n <= 0) return;
            sent += static_cast<size_t>(n);
        }
    }

    // extra must consist of whole header lines, each with its own CRLF, because the blank line
    // that ends the headers follows it directly.
    static std::string Reply(int status, const char* reason, const std::string& body, const std::string& extra = {}) {
        return "HTTP/1.1 " + std::to_string(status) + " " + reason +
               "\r\nContent-Length: " + std::to_string(body.size()) + "\r\nConnection: close\r\n" + extra + "\r\n" +
               body;
    }

    void Handle(int fd) {
        std::string request;
        char buf[1024];
        // Reads to the blank line after the headers, which may arrive in several pieces. A request
        // body is not waited for.
        while (request.find("\r\n\r\n") == std::string::npos) {
            ssize_t n = recv(fd, buf, sizeof buf, 0);
            if (n <= 0) break;
            request.append(buf, static_cast<size_t>(n));
            if (request[0] == '\x16') break;  // a TLS handshake: this server speaks plain HTTP only
        }
        const size_t sp1 = request.find(' ');
        const size_t sp2 = request.find(' ', sp1 + 1);
        // For "GET /ok HTTP/1.1" the spaces are at 3 and 7, so this takes 3 characters from 4:
        // "/ok". Without a space the path is empty and gets the 404.
        const std::string path = sp1 == std::string::npos ? "" : request.substr(sp1 + 1, sp2 - sp1 - 1);
        if (path == "/ok") {
            SendAll(fd, Reply(200, "OK", "hello"));
        } else if (path == "/json") {
            SendAll(fd, Reply(200, "OK", R"({"oppo": true, "vivo": false, "hw": "yes"})"));
        } else if (path == "/slow") {
            std::unique_lock lock(mutex);
            wake.wait_for(lock, std::chrono::seconds(5), [this] { return stopping; });
            // Released before sending, so a slow client does not block the acceptor or the
            // destructor.
            lock.unlock();
            SendAll(fd, Reply(200, "OK", "late"));
        } else if (path == "/big") {
            SendAll(fd, Reply(200, "OK", std::string(100000, 'b')));
        } else if (path == "/stream") {
            // With no Content-Length, the client learns where the body ends from the close of the
            // connection.
            SendAll(fd, "HTTP/1.1 200 OK\r\nConnection: close\r\n\r\n");
            for (int i = 0; i < 100; ++i) SendAll(fd, std::string(1000, 's'));
        } else if (path == "/redirect") {
            SendAll(fd, Reply(302, "Found", "", "Location: /ok\r\n"));
        } else {
            SendAll(fd, Reply(404, "Not Found", "not here"));
        }
        shutdown(fd, SHUT_WR);
        close(fd);
    }

    int listenFd = -1;
    int port = 0;
    std::thread acceptor;
    std::vector<std::thread> handlers;
    std::mutex mutex;
    std::condition_variable wake;
    bool stopping = false;
};

// A port on 127.0.0.1 that nothing listens on (bound, then closed).
inline int ClosedPort() {
    int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    socklen_t len = sizeof addr;
    getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
    close(fd);
    return ntohs(addr.sin_port);
}

}  // namespace TestSupport
