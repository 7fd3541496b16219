#pragma once
// Asynchronous HTTP. Requests run off the main thread (libcurl, loaded on first use);
// results come back through the main loop. Redirects are followed; TLS certificates and
// host names are verified. Dropping the socket while its answer is on the way is safe:
// the answer is then discarded, and so is the answer of a request that a new Send replaced.
#include "framework/core/Text.h"
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace fw {

class HTTPSocket {
  public:
    HTTPSocket();
    ~HTTPSocket();
    HTTPSocket(const HTTPSocket&) = delete;
    HTTPSocket& operator=(const HTTPSocket&) = delete;

    void SetRequestHeader(const Text& name, const Text& value);
    void SetRequestContent(const std::string& body, const Text& mimeType);
    void ClearRequestHeaders();
    // Starts the request; the events below report the outcome on the main thread.
    // timeoutSeconds 0: no limit of the socket's own.
    void Send(const Text& method, const Text& url, int timeoutSeconds = 0);
    bool IsBusy() const;

    std::function<void(HTTPSocket&, const Text& url, int status, const std::string& content)> PageReceived;
    // errorCode: the HTTP library's error number (the connection refused, a timeout, a
    // certificate that does not verify, ...); -1 when HTTP support is not available; -2
    // when the request cannot be sent as given (a line break in a header, a NUL in the URL).
    std::function<void(HTTPSocket&, int errorCode, const Text& message)> Error;

    int LastStatus() const { return lastStatus_; }

  private:
    struct Shared;
    std::shared_ptr<Shared> shared_;
    std::vector<std::pair<std::string, std::string>> headers_;
    std::string body_;
    std::string mime_;
    int lastStatus_ = 0;
};

} // namespace fw
