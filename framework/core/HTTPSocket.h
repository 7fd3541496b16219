#pragma once
// Asynchronous HTTP. Requests run off the main thread (libcurl, loaded on first use);
// results come back through the main loop. Redirects are followed as the request's rule
// allows (never back to http once a hop went over https), each before its body is read, and
// as curl follows them the caller's Authorization and Cookie headers go to no other scheme,
// host or port; TLS certificates and host names are verified.
// Dropping the socket while its answer is on the way is safe: the transfer stops and the
// answer is discarded, and so is the answer of a request that a new Send replaced.
#include "framework/core/HttpBackend.h"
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
    // The most body bytes the final answer may bring (a redirect's body is never read,
    // whatever length its head announces, nor is a HEAD answer's); a longer body, or a longer
    // length announced in its head, ends the transfer at once and is reported through Error
    // (HttpBodyTooLarge). A length too large to be a number is no length: the body is then
    // counted as it arrives. -1 (the default): no limit.
    void SetMaxContentLength(int64_t bytes) { maxContent_ = bytes; }
    // Hands the bodies of the following requests to the sink as they arrive, on the
    // transfer's own thread, instead of collecting them (PageReceived then gets an empty
    // content). Null: collect again.
    void SetContentSink(std::shared_ptr<HttpBodySink> sink) { sink_ = std::move(sink); }
    // Which redirects the following requests follow (by default any web address); a
    // refused redirect is reported through Error.
    void SetRedirects(HttpRedirects redirects) { redirects_ = redirects; }
    // Starts the request; the events below report the outcome on the main thread.
    // timeoutSeconds 0: no limit of the socket's own; else it bounds the whole exchange.
    void Send(const Text& method, const Text& url, int timeoutSeconds = 0);
    bool IsBusy() const;
    // Stops the request on its way: the transfer ends and no event reports it.
    void Cancel();

    // The handler may take the content (move from it): nothing reads it afterwards.
    std::function<void(HTTPSocket&, const Text& url, int status, std::string& content)> PageReceived;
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
    int64_t maxContent_ = -1;
    std::shared_ptr<HttpBodySink> sink_;
    HttpRedirects redirects_ = HttpRedirects::Follow;
    int lastStatus_ = 0;
};

} // namespace fw
