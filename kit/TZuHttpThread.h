#pragma once
// The worker of one blocking request: it prepares the request on its connection and sends
// it, then ends; the request goes on in the connection.
#include "framework/core/Thread.h"
#include "kit/TZuHttp.h"

#include <memory>

class TZuHttpThread : public fw::Thread {
  public:
    std::shared_ptr<TZuHttp> fZuHttp;
    fw::Text fURL;
    fw::Text fPost;       // form data; empty means a GET request
    int64_t fTimeout = 0; // seconds that the whole exchange may take (below 1: one)
    fw::FolderItemPtr fFile;
    bool fFileDownload = false;

    virtual void Event_Run();

  protected:
    void Run() override { Event_Run(); }

  private:
    void Send();
};
