#pragma once
// A small HTTP/1.1 server on 127.0.0.1 for the HTTP socket's tests. It answers one request
// per connection on its own thread and records every request it reads.
//   /echo      200, "<method> <body>"          /missing   404 with a body
//   /empty     200 with no body                /redirect  302 to /echo
//   /bytes     200, bytes that are not UTF-8   /slow      200 "late", after 500 ms
//   /silent    reads the request, never answers
//   /moved/<status>?<location>   the status (a redirect) to the location, taken as it stands
//   /claim/<status>/<length>[?<location>]   the status with that Content-Length (and the
//              Location), whatever the length the body "claimed" after it
//   /unsized/<length>   200 with <length> bytes "x", no length in the head, then the end
#include <atomic>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

struct RecordedRequest {
    std::string method, path, body;
    std::map<std::string, std::string> headers; // names in lower case
};

class TestHttpServer {
  public:
    TestHttpServer();
    ~TestHttpServer();
    TestHttpServer(const TestHttpServer&) = delete;
    TestHttpServer& operator=(const TestHttpServer&) = delete;

    std::string Url(const std::string& path) const;
    std::vector<RecordedRequest> Requests() const;
    static const std::string kBytes; // the body of /bytes

  private:
    void Serve();
    void Handle(int fd);
    int listener_ = -1;
    int port_ = 0;
    std::atomic<bool> stop_{false};
    mutable std::mutex lock_;
    std::vector<RecordedRequest> requests_;
    std::vector<int> held_; // connections that are never answered
    std::thread thread_;
};

// A port on 127.0.0.1 where nothing listens.
int UnusedPort();
