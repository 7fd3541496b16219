#pragma once
// The interface between the core's HTTPSocket and the HTTP library. The backend lives in
// "libfwhttp.so" beside the core; its one C entry function (HttpBackendEntryName) returns
// the process-wide backend object. The core holds no HTTP library code of its own.
#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace fw {

struct HttpRequest {
    std::string method; // "GET", "POST", "HEAD", or any other token
    std::string url;
    std::vector<std::pair<std::string, std::string>> headers;
    std::string body;       // sent for every method but GET and HEAD
    int timeoutSeconds = 0; // 0: no limit of the request's own
};

struct HttpResponse {
    bool received = false; // true: an answer with a status came; false: an error
    int status = 0;
    std::string body;
    int errorCode = 0; // the HTTP library's error number when not received
    std::string errorMessage;
};

// Set to true to abandon a request; its answer is then never delivered.
using HttpCancelFlag = std::shared_ptr<std::atomic<bool>>;

class HttpBackend {
  public:
    virtual ~HttpBackend() = default;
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
