#include "kit/KitHttpClient.h"

#include "kit/THttpProgress.h"
#include "kit/TZuHttpThread.h"

KitHttpResult KitHttpClient::Request(const fw::Text& url, const fw::Text& postData, int64_t timeoutSeconds) {
    auto thread = std::make_shared<TZuHttpThread>();
    thread->fURL = url;
    thread->Priority = 100;
    thread->fPost = postData;
    thread->fZuHttp = std::make_shared<TZuHttp>();
    thread->Start();

    std::shared_ptr<THttpProgress> wait = THttpProgress::Create();
    wait->SetSize(0, 0);
    wait->SetPosition(10000, 10000);
    wait->fSecond = 0;
    wait->fTimeout = timeoutSeconds;
    wait->fZuHttp = thread->fZuHttp;
    wait->ShowModalUnseen();

    const TZuHttp& http = *thread->fZuHttp;
    KitHttpResult result{http.fResponse, http.fDone ? http.fStatus : 0};
    wait->Close(); // the spent wait window is not needed again
    return result;
}
