/*
 * Runs a loopback HTTP/1.1 server for tests on one background thread, which accepts connections
 * one at a time, reads a single request from each, records it and answers according to its path.
 * The constructor binds a kernel-chosen port and starts Serve, which polls the listener every 50
 * ms so that it notices the destructor's stop_ flag. Handle parses the request with ReadRequest
 * and appends it to requests_ under lock_, so that Requests can copy the list from the test
 * thread; replies go out through SendAll. Connections to /silent are kept open in held_ until the
 * destructor, which joins the thread before closing them.
 */
#include "tests/framework/HttpTestServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cctype>
#include <chrono>
#include <cstdlib>
#include <stdexcept>

// The explicit length of 9 keeps the embedded zero byte, at which the one-argument constructor
// would end the string.
const std::string TestHttpServer::kBytes = std::string("\xff\xfe\x00 abc\x80\r\n", 9);

namespace {

// Binds to port 0 on loopback so the kernel picks a free port, then reads that port back with
// getsockname into port in host order; the socket is not listening yet.
int BoundSocket(int& port) {
    const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof addr;
    if (fd < 0 || bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 ||
        getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &length) != 0)
        throw std::runtime_error("cannot bind a test socket");
    port = ntohs(addr.sin_port);
    return fd;
}

std::string Lower(std::string s) {
    for (char& c : s)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// Strips spaces and tabs at both ends, so " 12\t" gives "12"; an all-blank string gives an empty
// one.
std::string Trim(const std::string& s) {
    const auto a = s.find_first_not_of(" \t");
    return a == std::string::npos ? std::string() : s.substr(a, s.find_last_not_of(" \t") - a + 1);
}

// Reads one request (head and a Content-Length body); false when the client gave up.
bool ReadRequest(int fd, RecordedRequest& request) {
    std::string data;
    char buffer[4096];
    size_t headEnd;
    // Receives until the blank line ending the head; any body bytes that arrived with the head
    // stay in data and are picked up below.
    while ((headEnd = data.find("\r\n\r\n")) == std::string::npos) {
        const ssize_t n = recv(fd, buffer, sizeof buffer, 0);
        if (n <= 0) return false;
        data.append(buffer, static_cast<size_t>(n));
    }
    size_t lineEnd = data.find("\r\n");
    const std::string requestLine = data.substr(0, lineEnd);
    // The method is everything before the first space and the path lies between the first and last
    // spaces, so "GET /a b HTTP/1.1" gives the path "/a b".
    const auto space1 = requestLine.find(' '), space2 = requestLine.rfind(' ');
    request.method = requestLine.substr(0, space1);
    request.path = requestLine.substr(space1 + 1, space2 - space1 - 1);
    // Walks the header lines: for "GET / HTTP/1.1\r\nA: b\r\n\r\n", lineEnd starts at 14 and
    // headEnd is 20; the single pass reads "A: b", sets lineEnd to 20 and stops.
    while (lineEnd < headEnd) {
        const size_t next = data.find("\r\n", lineEnd + 2);
        const std::string line = data.substr(lineEnd + 2, next - lineEnd - 2);
        const auto colon = line.find(':');
        // Lines without a colon are skipped, and a repeated name keeps its last value.
        if (colon != std::string::npos)
            request.headers[Lower(line.substr(0, colon))] = Trim(line.substr(colon + 1));
        lineEnd = next;
    }
    const auto length =
        request.headers.count("content-length") ? std::stoul(request.headers["content-length"]) : 0;
    request.body = data.substr(headEnd + 4);
    while (request.body.size() < length) {
        const ssize_t n = recv(fd, buffer, sizeof buffer, 0);
        if (n <= 0) return false;
        request.body.append(buffer, static_cast<size_t>(n));
    }
    return true;
}

void SendAll(int fd, const std::string& all) {
    size_t sent = 0;
    while (sent < all.size()) {
        // MSG_NOSIGNAL turns a vanished peer into an error return instead of SIGPIPE; on any error
        // the rest of the reply is dropped silently.
        const ssize_t n = send(fd, all.data() + sent, all.size() - sent, MSG_NOSIGNAL);
        if (n <= 0) return;
        sent += static_cast<size_t>(n);
    }
}

// extra must end in "\r\n" itself, since the blank line follows it directly; a body of "no such
// page" is sent with Content-Length: 12.
void Answer(int fd, int status, const std::string& reason, const std::string& body,
            const std::string& extra = "") {
    SendAll(fd, "HTTP/1.1 " + std::to_string(status) + " " + reason + "\r\nContent-Length: " +
                    std::to_string(body.size()) + "\r\nConnection: close\r\n" + extra + "\r\n" + body);
}

// "/claim/<status>/<length>[?<location>]": the status with a Content-Length of <length>, the
// Location when given, and the body "claimed" whatever the length says; then the connection
// ends.
void AnswerClaim(int fd, const std::string& path) {
    // For "/claim/302/5?/echo": slash is 10, so the status is "302"; query is 12, so the length is
    // the single character "5"; the location becomes "/echo". The body stays the 7 bytes
    // "claimed".
    const size_t slash = path.find('/', 7);
    const size_t query = path.find('?');
    const std::string length = path.substr(slash + 1, query == std::string::npos ? query : query - slash - 1);
    const std::string location =
        query == std::string::npos ? "" : "Location: " + path.substr(query + 1) + "\r\n";
    SendAll(fd, "HTTP/1.1 " + path.substr(7, slash - 7) + " Claimed\r\nContent-Length: " + length +
                    "\r\nConnection: close\r\n" + location + "\r\nclaimed");
}

// "/unsized/<length>": 200 with <length> bytes "x" and no length in the head; the connection's
// end ends the body.
void AnswerUnsized(int fd, const std::string& path) {
    // For "/unsized/3", substr(9) is "3" and the body is "xxx".
    SendAll(fd,
            "HTTP/1.1 200 OK\r\nConnection: close\r\n\r\n" + std::string(std::stoul(path.substr(9)), 'x'));
}

} // namespace

TestHttpServer::TestHttpServer() {
    setenv("no_proxy", "127.0.0.1,localhost", 1); // the tests talk to this server directly
    listener_ = BoundSocket(port_);
    if (listen(listener_, 16) != 0) throw std::runtime_error("cannot listen");
    // The thread starts last, once the listener exists.
    thread_ = std::thread([this] { Serve(); });
}

TestHttpServer::~TestHttpServer() {
    // Serve sees the flag within one 50 ms poll; the join comes before closing held_, so Handle
    // can no longer append to it.
    stop_ = true;
    thread_.join();
    for (int fd : held_)
        close(fd);
    close(listener_);
}

std::string TestHttpServer::Url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(port_) + path;
}

std::vector<RecordedRequest> TestHttpServer::Requests() const {
    std::lock_guard<std::mutex> guard(lock_);
    return requests_;
}

void TestHttpServer::Serve() {
    while (!stop_) {
        pollfd p{listener_, POLLIN, 0};
        // On a timeout or error the loop goes back to check stop_.
        if (poll(&p, 1, 50) <= 0) continue;
        const int fd = accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
        if (fd >= 0) Handle(fd);
    }
}

void TestHttpServer::Handle(int fd) {
    // A client that never completes its request makes recv fail after 5 s, so ReadRequest returns
    // false and the single thread moves on.
    timeval limit{5, 0};
    setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof limit);
    RecordedRequest request;
    if (!ReadRequest(fd, request)) {
        close(fd);
        return;
    }
    {
        std::lock_guard<std::mutex> guard(lock_);
        // The request is recorded before any reply, so a test that has its answer already finds
        // the request in Requests.
        requests_.push_back(request);
    }
    if (request.path == "/silent") {
        held_.push_back(fd);
        return;
    }
    if (request.path == "/echo")
        Answer(fd, 200, "OK", request.method + " " + request.body);
    else if (request.path == "/missing")
        Answer(fd, 404, "Not Found", "no such page");
    else if (request.path == "/empty")
        Answer(fd, 200, "OK", "");
    else if (request.path == "/redirect")
        Answer(fd, 302, "Found", "moved", "Location: /echo\r\n");
    else if (request.path.rfind("/moved/", 0) == 0 && request.path.find('?') == 10)
        Answer(fd, std::stoi(request.path.substr(7, 3)), "Moved", "moved",
               "Location: " + request.path.substr(11) + "\r\n");
    else if (request.path.rfind("/claim/", 0) == 0 && request.path.find('/', 7) != std::string::npos)
        AnswerClaim(fd, request.path);
    else if (request.path.rfind("/unsized/", 0) == 0)
        AnswerUnsized(fd, request.path);
    else if (request.path == "/bytes")
        Answer(fd, 200, "OK", kBytes);
    else if (request.path == "/slow") {
        // Because connections are handled in turn, this delay also holds back every later
        // connection.
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
        Answer(fd, 200, "OK", "late");
    } else
        Answer(fd, 500, "Internal Server Error", "unknown path");
    close(fd);
}

// The socket is closed without ever listening, so nothing listened on the returned port when it
// was chosen.
int UnusedPort() {
    int port = 0;
    close(BoundSocket(port));
    return port;
}
