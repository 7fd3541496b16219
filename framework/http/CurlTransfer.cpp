// A blocking libcurl transfer; called on a worker thread of the backend.
#include "framework/http/CurlTransfer.h"

#include "framework/http/CurlRedirectGuard.h"

#include <curl/curl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <memory>
#include <new>
#include <string>

namespace fw {
namespace {

static_assert(HttpBodyTooLarge == CURLE_FILESIZE_EXCEEDED); // the error number libcurl's own limit gives

constexpr long kReceiveBufferBytes = 256 * 1024;

struct EasyDeleter {
    void operator()(CURL* curl) const { curl_easy_cleanup(curl); }
};
using Easy = std::unique_ptr<CURL, EasyDeleter>;

// Where the body goes while it arrives: into the response, or to the request's sink, never
// beyond the request's limit.
struct BodyIntake {
    CURL* curl;
    const HttpRequest& request;
    std::string& body;
    int64_t received = 0;
    bool tooLarge = false;
    bool sinkStopped = false; // the sink took no more
};

// Maps a large room ahead of the copy, in huge pages where the system gives them, with one
// call instead of one fault for each 4 KiB page as the body is copied in: for a body of
// megabytes the faults cost more than the copy. At most kMappedAhead bytes are mapped ahead
// (an announced length is only a claim); the rest faults in as it is written. Only a hint:
// where it fails, pages fault in as usual.
void MapRoom(std::string& body) {
    constexpr size_t kLargeRoom = 1024 * 1024;
    constexpr size_t kMappedAhead = 32 * 1024 * 1024;
    if (body.capacity() < kLargeRoom) return;
    const auto page = static_cast<uintptr_t>(sysconf(_SC_PAGESIZE));
    const auto start = (reinterpret_cast<uintptr_t>(body.data() + body.size()) + page - 1) & ~(page - 1);
    const auto end = reinterpret_cast<uintptr_t>(body.data() + body.capacity()) & ~(page - 1);
    if (end <= start) return;
    madvise(reinterpret_cast<void*>(start), end - start, MADV_HUGEPAGE);
    madvise(reinterpret_cast<void*>(start), std::min<size_t>(end - start, kMappedAhead), MADV_POPULATE_WRITE);
}

// Room for the body: the announced length at once when there is one, else doubling, but
// never past the limit, so that a body near the limit is held in no more than the limit's
// bytes. (A string asked for less than twice its room takes twice anyway: growing past
// half the limit therefore moves into a new string of exactly the limit.)
void MakeRoom(BodyIntake& intake, size_t more) {
    std::string& body = intake.body;
    const size_t needed = body.size() + more;
    if (needed <= body.capacity()) return;
    const int64_t limit = intake.request.maxBodyBytes;
    curl_off_t announced = -1;
    if (body.empty()) curl_easy_getinfo(intake.curl, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &announced);
    size_t room = std::max(needed, announced > 0 ? static_cast<size_t>(announced) : body.capacity() * 2);
    if (limit >= 0) room = std::min(room, std::max(needed, static_cast<size_t>(limit)));
    if (room >= body.capacity() * 2) {
        body.reserve(room);
    } else {
        std::string grown;
        grown.reserve(room);
        grown.append(body);
        body.swap(grown);
    }
    MapRoom(body);
}

// At the end of the final answer's head: a length announced beyond the limit fails before
// any of the body is read, as libcurl's own size limit would. The length is the one libcurl
// acts on (none for a chunked body or an answer that has no body). The limit is applied here,
// not by libcurl, because libcurl applies its own to every head, a redirect's among them.
// A HEAD request is sent without a body to read (CURLOPT_NOBODY, kept over its redirects):
// the length its answer announces is only that of the body a GET would bring.
bool AcceptAnnounced(BodyIntake& intake) {
    const int64_t limit = intake.request.maxBodyBytes;
    if (intake.request.method == "HEAD") return true;
    curl_off_t announced = -1;
    curl_easy_getinfo(intake.curl, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &announced);
    if (limit >= 0 && announced > limit) intake.tooLarge = true;
    return !intake.tooLarge;
}

// Returning less than it was given ends the transfer (CURLE_WRITE_ERROR).
size_t Collect(char* data, size_t size, size_t count, void* intakePointer) {
    auto& intake = *static_cast<BodyIntake*>(intakePointer);
    const size_t bytes = size * count;
    const int64_t limit = intake.request.maxBodyBytes;
    intake.received += static_cast<int64_t>(bytes);
    if (limit >= 0 && intake.received > limit) {
        intake.tooLarge = true;
        return 0;
    }
    if (intake.request.sink) {
        if (intake.request.sink->Take(data, bytes)) return bytes;
        intake.sinkStopped = true;
        return 0;
    }
    try {
        MakeRoom(intake, bytes);
        intake.body.append(data, bytes);
    } catch (const std::bad_alloc&) {
        return 0; // no memory for the body: the transfer fails instead of the process
    }
    return bytes;
}

int CheckCancel(void* cancel, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    return static_cast<const std::atomic<bool>*>(cancel)->load() ? 1 : 0;
}

void SetMethod(CURL* curl, const HttpRequest& request) {
    if (request.method == "GET") {
        curl_easy_setopt(curl, CURLOPT_HTTPGET, 1L);
    } else if (request.method == "HEAD") {
        curl_easy_setopt(curl, CURLOPT_NOBODY, 1L);
    } else {
        curl_easy_setopt(curl, CURLOPT_POST, 1L);
        curl_easy_setopt(curl, CURLOPT_POSTFIELDS, request.body.data());
        curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(request.body.size()));
        if (request.method != "POST") curl_easy_setopt(curl, CURLOPT_CUSTOMREQUEST, request.method.c_str());
    }
}

void SetSafety(CURL* curl) {
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L); // worker threads: no signals for timeouts
    // Only web addresses, also after a redirect (each is a new address of the transfer):
    // never file:, ftp: or the like.
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
}

// Runs the transfer, and again for each redirect that the guard lets it follow, all within
// the request's timeout. A redirect's own body is nobody's: the guard ends its answer at its
// head, so no byte of it reaches the body or the sink.
CURLcode PerformFollowing(CURL* c, const HttpRequest& request, CurlRedirectGuard& redirects) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(request.timeoutSeconds);
    for (;;) {
        if (request.timeoutSeconds > 0) {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                deadline - std::chrono::steady_clock::now());
            if (left.count() <= 0) return CURLE_OPERATION_TIMEDOUT;
            curl_easy_setopt(c, CURLOPT_TIMEOUT_MS, static_cast<long>(left.count()));
        }
        redirects.StartAnswer();
        const CURLcode code = curl_easy_perform(c);
        if (!redirects.Redirecting()) return code;
        if (!redirects.Follow()) return CURLE_TOO_MANY_REDIRECTS;
    }
}

} // namespace

HttpResponse PerformTransfer(const HttpRequest& request, const std::atomic<bool>& cancel) {
    HttpResponse response;
    Easy curl(curl_easy_init());
    if (!curl) {
        response.errorCode = CURLE_FAILED_INIT;
        response.errorMessage = curl_easy_strerror(CURLE_FAILED_INIT);
        return response;
    }
    char errorText[CURL_ERROR_SIZE] = {};
    CURL* c = curl.get();
    SetSafety(c);
    CurlRedirectGuard redirects(c, request);
    redirects.Install();
    SetMethod(c, request);
    curl_easy_setopt(c, CURLOPT_ERRORBUFFER, errorText);
    BodyIntake intake{c, request, response.body};
    curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, Collect);
    curl_easy_setopt(c, CURLOPT_WRITEDATA, &intake);
    redirects.OnFinalHead([&intake] { return AcceptAnnounced(intake); });
    // Larger reads than the library's 16 KiB: a long body arrives in fewer calls.
    curl_easy_setopt(c, CURLOPT_BUFFERSIZE, kReceiveBufferBytes);
    curl_easy_setopt(c, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(c, CURLOPT_XFERINFOFUNCTION, CheckCancel);
    curl_easy_setopt(c, CURLOPT_XFERINFODATA, const_cast<std::atomic<bool>*>(&cancel));
    const CURLcode code = PerformFollowing(c, request, redirects);
    if (code == CURLE_OK) {
        long status = 0;
        curl_easy_getinfo(c, CURLINFO_RESPONSE_CODE, &status);
        response.received = true;
        response.status = static_cast<int>(status);
        return response;
    }
    response.body.clear();
    response.body.shrink_to_fit();
    if (intake.tooLarge) {
        response.errorCode = HttpBodyTooLarge;
        response.errorMessage =
            "The response body is longer than " + std::to_string(request.maxBodyBytes) + " bytes";
        return response;
    }
    response.errorCode = static_cast<int>(code);
    if (!redirects.Refusal().empty())
        response.errorMessage = redirects.Refusal();
    else if (code == CURLE_OUT_OF_MEMORY && redirects.InHead())
        // What libcurl reports for a header line over its limit (a 1 MB Location, say).
        response.errorMessage = "a line of the answer's head is longer than the HTTP library reads";
    else if (intake.sinkStopped)
        response.errorMessage = "the body's receiver took no more of it (over its limit, or not writable)";
    else
        response.errorMessage = errorText[0] ? errorText : curl_easy_strerror(code);
    return response;
}

} // namespace fw
