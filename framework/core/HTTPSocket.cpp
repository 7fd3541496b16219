// HTTPSocket: builds the request and hands it to the HTTP backend module, loaded on first
// use; the answer comes back on the main loop through the socket's shared state.
#include "framework/core/HTTPSocket.h"

#include "framework/core/EventLoop.h"
#include "framework/core/Guard.h"
#include "framework/core/HttpAddress.h"
#include "framework/core/HttpBackend.h"
#include "framework/core/HttpBackendModule.h"
#include "framework/core/NativePath.h"
#include "framework/core/TextCodec.h"

#include <algorithm>
#include <string_view>

namespace fw {

// Lives as long as the socket or any answer on its way; owner is null once the socket
// is gone. Main thread only.
struct HTTPSocket::Shared {
    HTTPSocket* owner = nullptr;
    bool busy = false;
    unsigned generation = 0; // the request whose answer is wanted
    HttpCancelFlag cancel;

    void Abandon() {
        if (cancel) cancel->store(true);
        cancel.reset();
        busy = false;
    }

    void Deliver(unsigned answered, const Text& url, HttpResponse& response) {
        if (!owner || answered != generation) return;
        busy = false;
        cancel.reset();
        HTTPSocket& socket = *owner;
        // The handlers may drop or reuse the socket: call copies, touch nothing after.
        if (response.received) {
            socket.lastStatus_ = response.status;
            auto handler = socket.PageReceived;
            if (handler) Guarded([&] { handler(socket, url, response.status, response.body); });
        } else {
            auto handler = socket.Error;
            if (handler) Guarded([&] { handler(socket, response.errorCode, Text(response.errorMessage)); });
        }
    }
};

namespace {

// Request parts go out as their bytes, as file names do (raw bytes kept as they are).
constexpr auto NativeBytes = NativePathBytes;

bool HasAny(const std::string& s, std::string_view bad) {
    return s.find_first_of(bad) != std::string::npos;
}

bool SameName(const std::string& a, const std::string& b) {
    return codec::EqualsIgnoringAsciiCase(a, b);
}

// Why the request cannot go out as given (a line break would smuggle in more header
// lines, a NUL would cut the URL short); empty when it can.
std::string Problem(const HttpRequest& request) {
    using namespace std::string_view_literals;
    if (request.method.empty() || HasAny(request.method, " \t\r\n\0:"sv)) return "Invalid HTTP method";
    if (request.url.empty() || HasAny(request.url, "\r\n\0"sv)) return "Invalid URL";
    for (const auto& [name, value] : request.headers) {
        if (name.empty() || HasAny(name, " \t\r\n\0:"sv) || HasAny(value, "\r\n\0"sv))
            return "Invalid request header";
    }
    return std::string();
}

} // namespace

HTTPSocket::HTTPSocket() : shared_(std::make_shared<Shared>()) {
    shared_->owner = this;
}

HTTPSocket::~HTTPSocket() {
    shared_->owner = nullptr;
    shared_->Abandon();
}

void HTTPSocket::SetRequestHeader(const Text& name, const Text& value) {
    const std::string key = NativeBytes(name);
    auto same = [&](const auto& header) { return SameName(header.first, key); };
    auto it = std::find_if(headers_.begin(), headers_.end(), same);
    if (it != headers_.end())
        it->second = NativeBytes(value);
    else
        headers_.emplace_back(key, NativeBytes(value));
}

void HTTPSocket::SetRequestContent(const std::string& body, const Text& mimeType) {
    body_ = body;
    mime_ = NativeBytes(mimeType);
}

void HTTPSocket::ClearRequestHeaders() {
    headers_.clear();
}

bool HTTPSocket::IsBusy() const {
    return shared_->busy;
}

void HTTPSocket::Cancel() {
    shared_->Abandon();
}

void HTTPSocket::Send(const Text& method, const Text& url, int timeoutSeconds) {
    shared_->Abandon(); // an answer still on its way for this socket is no longer wanted
    HttpRequest request;
    request.method = NativeBytes(method);
    request.url = HttpAddressBytes(url);
    request.headers = headers_;
    const bool typed = std::any_of(headers_.begin(), headers_.end(),
                                   [](const auto& h) { return SameName(h.first, "Content-Type"); });
    if (!mime_.empty() && !typed) request.headers.emplace_back("Content-Type", mime_);
    request.body = body_;
    request.timeoutSeconds = std::max(0, timeoutSeconds);
    request.maxBodyBytes = maxContent_;
    request.sink = sink_;
    request.redirects = redirects_;

    shared_->busy = true;
    shared_->cancel = std::make_shared<std::atomic<bool>>(false);
    lastStatus_ = 0;
    const unsigned generation = ++shared_->generation;
    std::weak_ptr<Shared> weak = shared_;
    auto done = [weak, generation, url](HttpResponse response) {
        if (auto shared = weak.lock()) shared->Deliver(generation, url, response);
    };

    HttpResponse failure;
    failure.errorMessage = Problem(request);
    failure.errorCode = failure.errorMessage.empty() ? -1 : -2;
    HttpBackend* backend = failure.errorMessage.empty() ? LoadedHttpBackend() : nullptr;
    if (backend) {
        backend->Perform(std::move(request), shared_->cancel, std::move(done));
        return;
    }
    if (failure.errorMessage.empty()) failure.errorMessage = "HTTP support is not available (libfwhttp.so)";
    RunSoon([done, failure]() mutable { done(std::move(failure)); }); // events always come from the main loop
}

} // namespace fw
