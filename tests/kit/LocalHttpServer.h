/*
 * Runs a loopback HTTP server whose lifetime is its object. The constructor binds a free port and
 * starts an accept thread, which spawns one worker per connection to read one request and reply.
 * The open sockets and the worker list are shared under one mutex. The destructor first stops
 * accepting, then shuts every open connection so that blocked workers return, and joins them all.
 */
#pragma once
// A small HTTP/1.1 server on 127.0.0.1 for the kit's client tests. Each connection gets a
// thread; the answer depends on the path:
//   /echo      200, body "<method>|<User-Agent>|<Content-Type>|<request body>"
//   /notfound  404 with a body
//   /empty     200 with an empty body
//   /bytes     200 with bytes that are not UTF-8
//   /late      200 after 2.5 seconds
//   /never     reads the request and never answers
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace kittest {

class LocalHttpServer {
  public:
    // addr keeps port 0, so bind takes any free loopback port and getsockname reads back the one
    // chosen. SO_REUSEADDR allows rebinding soon after an earlier server closed.
    LocalHttpServer() {
        listener_ = socket(AF_INET, SOCK_STREAM, 0);
        int yes = 1;
        setsockopt(listener_, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        bind(listener_, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
        listen(listener_, 16);
        socklen_t len = sizeof addr;
        getsockname(listener_, reinterpret_cast<sockaddr*>(&addr), &len);
        port_ = ntohs(addr.sin_port);
        acceptor_ = std::thread([this] { AcceptLoop(); });
    }
    ~LocalHttpServer() {
        stopping_ = true;
        // Shutting the listener makes the blocked accept fail, which ends AcceptLoop even before
        // it sees stopping_.
        shutdown(listener_, SHUT_RDWR);
        close(listener_);
        acceptor_.join();
        std::vector<std::thread> workers;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            // Shutting each open connection wakes a worker blocked in read, such as one serving
            // /never. The joins happen outside the lock because Finish takes the same mutex.
            for (int fd : connections_)
                shutdown(fd, SHUT_RDWR);
            workers.swap(workers_);
        }
        for (std::thread& t : workers)
            t.join();
    }
    std::string Url(const std::string& path) const {
        return "http://127.0.0.1:" + std::to_string(port_) + path;
    }
    int Requests() const { return requests_; }

    // A port on which nothing listens, so that a connection there is refused.
    static int ClosedPort() {
        const int fd = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
        socklen_t len = sizeof addr;
        getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
        close(fd);
        return ntohs(addr.sin_port);
    }

  private:
    void AcceptLoop() {
        while (!stopping_) {
            const int fd = accept(listener_, nullptr, nullptr);
            if (fd < 0) break;
            std::lock_guard<std::mutex> lock(mutex_);
            connections_.push_back(fd);
            workers_.emplace_back([this, fd] { Serve(fd); });
        }
    }

    // The key begins with CR LF, so the request line never matches and names are case sensitive.
    // For the last header, find gives npos and substr clips the value to the end of head. A
    // missing header gives an empty string.
    static std::string Header(const std::string& head, const std::string& name) {
        const std::string key = "\r\n" + name + ": ";
        const size_t at = head.find(key);
        if (at == std::string::npos) return std::string();
        const size_t from = at + key.size();
        return head.substr(from, head.find("\r\n", from) - from);
    }

    void Serve(int fd) {
        std::string in;
        char buf[4096];
        size_t headEnd;
        // A read that ends or fails before the blank line closing the headers ends the connection
        // with no reply.
        while ((headEnd = in.find("\r\n\r\n")) == std::string::npos) {
            const ssize_t n = read(fd, buf, sizeof buf);
            if (n <= 0) return Finish(fd);
            in.append(buf, static_cast<size_t>(n));
        }
        const std::string head = in.substr(0, headEnd);
        // Without Content-Length, strtoul reads the empty string as 0 and no body is awaited.
        // Bytes already read past the headers start the body.
        const size_t length = std::strtoul(Header(head, "Content-Length").c_str(), nullptr, 10);
        std::string body = in.substr(headEnd + 4);
        while (body.size() < length) {
            const ssize_t n = read(fd, buf, sizeof buf);
            if (n <= 0) break;
            body.append(buf, static_cast<size_t>(n));
        }
        ++requests_;
        const std::string method = head.substr(0, head.find(' '));
        // The request line splits at blanks, so GET /echo HTTP/1.1 gives method GET and path
        // /echo.
        const size_t pathStart = head.find(' ') + 1;
        const std::string path = head.substr(pathStart, head.find(' ', pathStart) - pathStart);
        if (path == "/never") {
            // Drains until the client gives up or the destructor shuts the socket.
            while (read(fd, buf, sizeof buf) > 0) {
            }
            return Finish(fd);
        }
        if (path == "/late") std::this_thread::sleep_for(std::chrono::milliseconds(2500));
        // Any other path, /empty among them, gets 200 with an empty body.
        int status = 200;
        std::string answer;
        if (path == "/echo") {
            answer =
                method + "|" + Header(head, "User-Agent") + "|" + Header(head, "Content-Type") + "|" + body;
        } else if (path == "/notfound") {
            status = 404;
            answer = "missing page";
        } else if (path == "/bytes") {
            answer = std::string("\xFF\xFE\x00"
                                 "abc\r\n",
                                 8);
        } else if (path == "/late") {
            answer = "late answer";
        }
        // The reason phrase is OK for 200 and Not Found for any other status. Connection: close,
        // together with Finish, makes each connection carry one request.
        const std::string reply =
            "HTTP/1.1 " + std::to_string(status) + (status == 200 ? " OK" : " Not Found") +
            "\r\nContent-Length: " + std::to_string(answer.size()) + "\r\nConnection: close\r\n\r\n" + answer;
        (void)!write(fd, reply.data(), reply.size());
        Finish(fd);
    }

    void Finish(int fd) {
        shutdown(fd, SHUT_RDWR);
        close(fd);
        std::lock_guard<std::mutex> lock(mutex_);
        std::erase(connections_, fd);
    }

    int listener_ = -1;
    int port_ = 0;
    std::atomic<bool> stopping_{false};
    std::atomic<int> requests_{0};
    std::thread acceptor_;
    std::mutex mutex_;
    std::vector<int> connections_;
    // Workers are kept, not detached, so the destructor can join each one. Finished workers stay
    // listed until then.
    std::vector<std::thread> workers_;
};

} // namespace kittest
