#include "kit/TZuHttpThread.h"

#include <algorithm>
#include <limits>

void TZuHttpThread::Event_Run() {
    if (!fZuHttp) return;
    fZuHttp->fDone = false;
    fZuHttp->fFileDownload = fFileDownload;
    fZuHttp->fFile = fFile;
    fZuHttp->fResponse = fw::Text();
    fZuHttp->fError = fw::Text();
    try {
        Send();
    } catch (...) {
        // A request that cannot be sent ends the wait at once with an empty text.
        fZuHttp->fResponse = fw::Text();
        fZuHttp->fError = fw::Text("the request could not be sent");
        fZuHttp->fDone = true;
    }
}

void TZuHttpThread::Send() {
    // The URL's and the form data's bytes are declared UTF-8, not converted.
    const fw::Text url = fURL.DefineEncoding(fw::Encoding::UTF8);
    if (!fPost.IsEmpty())
        fZuHttp->SetRequestContent(fPost.Bytes(), fw::Text("application/x-www-form-urlencoded"));
    fZuHttp->SetRequestHeader(fw::Text("User-Agent"), fw::Text("Ternvale"));
    const int timeout = static_cast<int>(std::clamp<int64_t>(fTimeout, 1, std::numeric_limits<int>::max()));
    fZuHttp->Send(fPost.IsEmpty() ? fw::Text("GET") : fw::Text("POST"), url, timeout);
}
