#pragma once
// The interface between the core's HTTPSocket and the HTTP library. The backend lives in
// "libfwhttp.so" beside the core; its one C entry function (HttpBackendEntryName) returns
// the process-wide backend object. The core holds no HTTP library code of its own.
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace fw {

// Takes a response body piece by piece as it arrives, on the transfer's own thread (never
// the main thread), in place of collecting it: it may touch nothing but its own state.
// Returning false ends the transfer at once, and the request then fails.
class HttpBodySink {
  public:
    virtual ~HttpBodySink() = default;
    virtual bool Take(const char* data, size_t size) = 0;
};

// Which redirects a request follows. Whatever the choice, once any hop of a request has gone
// over https, no later hop goes over http; and the caller's Authorization and Cookie headers
// go only to hops with the scheme, host and port of the request's own address.
enum class HttpRedirects {
    Follow,     // to any web address
    SameOrigin, // only to the scheme, host and port of the request's own address
};

struct HttpRequest {
    std::string method; // "GET", "POST", "HEAD", or any other token
    std::string url;
    std::vector<std::pair<std::string, std::string>> headers;
    std::string body;                   // sent for every method but GET and HEAD
    int timeoutSeconds = 0;             // 0: no limit of the request's own; else the whole exchange
    int64_t maxBodyBytes = -1;          // a longer body ends the transfer as an error; -1: none
    std::shared_ptr<HttpBodySink> sink; // takes the body instead of HttpResponse::body
    HttpRedirects redirects = HttpRedirects::Follow; // a refused redirect ends the transfer as an error
};

struct HttpResponse {
    bool received = false; // true: an answer with a status came; false: an error
    int status = 0;
    std::string body;
    int errorCode = 0; // the HTTP library's error number when not received
    std::string errorMessage;
};

// The error number of a body longer than the request's limit.
inline constexpr int HttpBodyTooLarge = 63;

// Set to true to abandon a request; its answer is then never delivered.
using HttpCancelFlag = std::shared_ptr<std::atomic<bool>>;

// The user name and password of an address, as they stand in it (not decoded).
struct HttpUrlLogin {
    std::string user;
    std::string password;
};

// An address as the HTTP library reads a request's address.
struct HttpAddressReading {
    // How many bytes at its start the library takes as its scheme and the colon after it
    // ("http:"); 0 when it takes none (a missing scheme is then guessed). Given also for an
    // address that cannot be read as a whole.
    size_t schemeEnd = 0;
    // The login that a request to it would send; nullopt when the library cannot read it.
    std::optional<HttpUrlLogin> login;
};

class HttpBackend {
  public:
    virtual ~HttpBackend() = default;
    // The address (its bytes as a request sends them) read with the library's own parser as
    // it reads a request's address.
    virtual HttpAddressReading ReadAddress(const std::string& url) const = 0;
    // Sends the request off the main thread and calls done with the outcome on the main
    // loop (the default GLib main context), unless cancel was set in the meantime.
    virtual void Perform(HttpRequest request, HttpCancelFlag cancel,
                         std::function<void(HttpResponse)> done) = 0;
};

} // namespace fw

extern "C" {
// Returns the backend; it stays valid for the life of the process.
typedef fw::HttpBackend* (*FwHttpBackendEntry)(void);
}

namespace fw {
inline constexpr const char* HttpBackendModule = "fwhttp";
inline constexpr const char* HttpBackendEntryName = "fw_http_backend_entry";
} // namespace fw
