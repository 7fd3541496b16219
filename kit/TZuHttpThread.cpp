#include "kit/TZuHttpThread.h"

void TZuHttpThread::Event_Run() {
    if (!fZuHttp) return;
    fZuHttp->fDone = false;
    fZuHttp->fFileDownload = fFileDownload;
    fZuHttp->fFile = fFile;
    fZuHttp->fResponse = fw::Text();
    try {
        Send();
    } catch (...) {
        // A request that cannot be sent ends the wait at the next tick with an empty text.
        fZuHttp->fResponse = fw::Text();
        fZuHttp->fDone = true;
    }
}

void TZuHttpThread::Send() {
    // The URL's and the form data's bytes are declared UTF-8, not converted.
    const fw::Text url = fURL.DefineEncoding(fw::Encoding::UTF8);
    if (!fPost.IsEmpty())
        fZuHttp->SetRequestContent(fPost.Bytes(), fw::Text("application/x-www-form-urlencoded"));
    fZuHttp->SetRequestHeader(fw::Text("User-Agent"), fw::Text("Ternvale"));
    fZuHttp->Send(fPost.IsEmpty() ? fw::Text("GET") : fw::Text("POST"), url);
}
