#pragma once
// One HTTP request of the kit's blocking client: the framework's asynchronous socket with
// the answer kept in fResponse (the body of any status) and fDone set once it is handled.
#include "framework/core/FolderItem.h"
#include "framework/core/HTTPSocket.h"
#include "framework/core/Text.h"

#include <cstdint>
#include <string>

class TZuHttp final : public fw::HTTPSocket {
  public:
    TZuHttp();

    fw::Text fResponse;         // body bytes (no encoding); empty on error; "Exception" when unreadable
    bool fDone = false;         // the answer or the error has been handled
    bool fFileDownload = false; // write the body into fFile instead (nothing sets it)
    fw::FolderItemPtr fFile;
    int64_t fFileLen = 0;
    int fStatus = 0; // HTTP status of the answer; 0 until one came
    fw::Text fError; // why the request failed; empty unless it did

    // The body is taken over, not copied.
    virtual void Event_PageReceived(const fw::Text& url, int status, std::string& content);
    virtual void Event_Error(int errorCode, const fw::Text& message);

  private:
    void StoreBody(std::string& content);
};
