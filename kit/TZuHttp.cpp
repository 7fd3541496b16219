/*
 * Routes the socket's two callbacks into fields that a waiting caller reads. A received page of
 * any status fills fStatus and the body, and an error fills fError. Both handlers set fDone after
 * the other fields.
 */
#include "kit/TZuHttp.h"

#include "framework/core/BinaryStream.h"

TZuHttp::TZuHttp() {
    PageReceived = [this](fw::HTTPSocket&, const fw::Text& url, int status, std::string& content) {
        Event_PageReceived(url, status, content);
    };
    Error = [this](fw::HTTPSocket&, int errorCode, const fw::Text& message) {
        Event_Error(errorCode, message);
    };
}

void TZuHttp::Event_PageReceived(const fw::Text&, int status, std::string& content) {
    // Any status is an answer: its body is the result.
    fStatus = status;
    // Anything StoreBody throws, such as a download that could not be written, still ends the
    // wait, with "Exception" as the response.
    try {
        StoreBody(content);
    } catch (...) {
        fResponse = fw::Text("Exception");
    }
    // Set only after the status and the response are filled in.
    fDone = true;
}

void TZuHttp::StoreBody(std::string& content) {
    // The body goes to a file only when a file is also given; otherwise it becomes fResponse. For
    // a download, fResponse is left empty and fFileLen holds the body's byte count.
    if (fFileDownload && fFile) {
        fw::BinaryStreamPtr out = fw::BinaryStream::Create(*fFile);
        if (!out || !out->Write(fw::Text::FromBytes(content)))
            throw std::runtime_error("download not written");
        out->Close();
        fFileLen = static_cast<int64_t>(content.size());
        fResponse = fw::Text();
        return;
    }
    fResponse = fw::Text::FromBytes(std::move(content));
}

void TZuHttp::Event_Error(int, const fw::Text& message) {
    // An error clears any response left from an earlier answer.
    fResponse = fw::Text();
    fError = message;
    fDone = true;
}
