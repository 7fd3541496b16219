/*
 * Runs one HTTP request on a TZuHttpThread and blocks the caller on an unseen modal THttpProgress
 * window that shares the same TZuHttp. Afterwards it turns that TZuHttp's fDone, fStatus,
 * fResponse and fError into a KitHttpResult. A process-wide callback, swapped in through
 * SetFailureReport, is told of every result that carries a failure reason.
 */
#include "kit/KitHttpClient.h"

#include "kit/THttpProgress.h"
#include "kit/TZuHttpThread.h"

#include <algorithm>
#include <string>
#include <utility>

namespace {

// This is a function-local static, so the callback exists from first use and is shared by every
// request.
KitHttpFailureReport& FailureReport() {
    static KitHttpFailureReport report;
    return report;
}

} // namespace

KitHttpFailureReport KitHttpClient::SetFailureReport(KitHttpFailureReport report) {
    // The swap installs the new report and hands back the previous one in a single step.
    std::swap(report, FailureReport());
    return report;
}

KitHttpResult KitHttpClient::Request(const fw::Text& url, const fw::Text& postData, int64_t timeoutSeconds,
                                     const KitHttpOptions& options) {
    auto thread = std::make_shared<TZuHttpThread>();
    thread->fURL = url;
    thread->Priority = 100;
    thread->fPost = postData;
    thread->fTimeout = timeoutSeconds;
    thread->fZuHttp = std::make_shared<TZuHttp>();
    thread->fZuHttp->SetMaxContentLength(options.maxBodyBytes);
    thread->fZuHttp->SetContentSink(options.sink);
    thread->fZuHttp->SetRedirects(options.redirects);
    thread->Start();

    std::shared_ptr<THttpProgress> wait = THttpProgress::Create();
    // A zero size and a far-off position keep the wait window out of sight while its modal loop
    // runs.
    wait->SetSize(0, 0);
    wait->SetPosition(10000, 10000);
    wait->fSecond = 0;
    wait->fTimeout = timeoutSeconds;
    // The wait window shares the thread's TZuHttp, so the wait can see the answer.
    wait->fZuHttp = thread->fZuHttp;
    wait->ShowModalUnseen();

    TZuHttp& http = *thread->fZuHttp;
    // A request still on its way when the wait ended is stopped: its answer is never read.
    if (!http.fDone) http.Cancel();
    // The status counts only for a finished request; an unfinished one reports 0 even if fStatus
    // was already set.
    KitHttpResult result{std::move(http.fResponse), http.fDone ? http.fStatus : 0, http.fDone, {}};
    // This leaves the shared TZuHttp with a defined, empty response after the move.
    http.fResponse = fw::Text();
    wait->Close(); // the spent wait window is not needed again
    // Example: a timeout of 0 reads "no answer within 1 s", which matches the one-second minimum
    // of the wait.
    if (!http.fDone)
        result.failure =
            fw::Text("no answer within " + std::to_string(std::max<int64_t>(timeoutSeconds, 1)) + " s");
    else if (http.fStatus == 0)
        result.failure = http.fError.IsEmpty() ? fw::Text("the request failed") : http.fError;
    // The callback is copied first, so a SetFailureReport call made from inside it cannot destroy
    // the function while it runs.
    if (const KitHttpFailureReport report = FailureReport(); report && !result.failure.IsEmpty())
        report(url, result.failure);
    return result;
}
