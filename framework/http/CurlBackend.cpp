// Worker threads for HTTP requests and the hand-over of their outcome to the main loop.
#include "framework/http/CurlBackend.h"
#include "framework/core/SigPipeBlocker.h"

#include "framework/http/CurlTransfer.h"
#include "framework/http/CurlUrl.h"

#include <curl/curl.h>
#include <glib.h>

#include <thread>

namespace fw {
namespace {

struct Delivery {
    std::function<void(HttpResponse)> done;
    HttpResponse response;
    HttpCancelFlag cancel;
};

gboolean Deliver(gpointer data) {
    auto* delivery = static_cast<Delivery*>(data);
    if (!delivery->cancel->load() && delivery->done) {
        try {
            delivery->done(std::move(delivery->response));
        } catch (...) {
            // The core guards its handlers; nothing may cross this C frame regardless.
        }
    }
    return G_SOURCE_REMOVE;
}

void DeleteDelivery(gpointer data) {
    delete static_cast<Delivery*>(data);
}

// Safe from any thread: the default main context is woken up and runs Deliver.
void HandToMainLoop(std::function<void(HttpResponse)> done, HttpResponse response, HttpCancelFlag cancel) {
    auto* delivery = new Delivery{std::move(done), std::move(response), std::move(cancel)};
    g_idle_add_full(G_PRIORITY_DEFAULT, Deliver, delivery, DeleteDelivery);
}

} // namespace

CurlBackend::CurlBackend() {
    curl_global_init(CURL_GLOBAL_DEFAULT);
}

void CurlBackend::Perform(HttpRequest request, HttpCancelFlag cancel,
                          std::function<void(HttpResponse)> done) {
    try {
        std::thread worker([request = std::move(request), cancel, done]() mutable {
            // A body sink writing into a pipe whose reader left gets EPIPE, piece after piece,
            // without blocking and taking back the signal at each write.
            const SigPipeBlocker noSigPipe;
            HttpResponse response;
            try {
                response = PerformTransfer(request, *cancel);
            } catch (const std::exception& e) {
                // Out of memory, most likely: the request fails, the process goes on.
                response = HttpResponse();
                response.errorCode = CURLE_OUT_OF_MEMORY;
                response.errorMessage = e.what();
            }
            try {
                if (!cancel->load()) HandToMainLoop(std::move(done), std::move(response), cancel);
            } catch (...) {
                // Nothing can be handed over: the waiting code ends at its timeout.
            }
        });
        worker.detach();
    } catch (const std::exception& e) {
        HttpResponse failure;
        failure.errorCode = CURLE_FAILED_INIT;
        failure.errorMessage = std::string("Cannot start the HTTP worker: ") + e.what();
        HandToMainLoop(std::move(done), std::move(failure), std::move(cancel));
    }
}

HttpAddressReading CurlBackend::ReadAddress(const std::string& url) const {
    return ReadCurlAddress(url.c_str());
}

} // namespace fw

// The module's entry. The backend is never destroyed: detached workers may still be
// running curl when the process exits.
extern "C" __attribute__((visibility("default"))) fw::HttpBackend* fw_http_backend_entry(void) {
    static fw::HttpBackend* const backend = new fw::CurlBackend();
    return backend;
}
