#pragma once
// A web page's body written into an offered reply file as it arrives, instead of being held
// whole and written afterwards. Only a regular file (or nothing yet) at the offered path is
// written so: the body goes into a new unnamed file in its folder, renamed over the target
// once the whole body came (fw::FileReplacement). A transfer that fails, is cut off or is
// given up leaves the target as it was, and no partial file under any name. A FIFO, a device
// or this process's own output is left to the carrier, which writes the whole reply into it.
//
// Take runs on the transfer's thread; everything else on the main thread.
#include "framework/core/FileOps.h"
#include "framework/core/HttpBackend.h"
#include "runtime/ReplyOffer.h"

#include <memory>
#include <string>

class StreamedReply : public fw::HttpBodySink {
  public:
    // The body's file for the offer, open; null when the offered path is not a regular file or
    // nothing, or cannot be opened so (the carrier then writes the reply as usual).
    static std::shared_ptr<StreamedReply> Open(ReplyOffer& offer);

    bool Take(const char* data, size_t size) override;

    // After the transfer ended: an answer (status not 0) puts the file in place of the target.
    // The offer counts as delivered when the body was placed, or when writing it failed (said
    // on standard error and in the debug log, the target left as it was); a transfer that got
    // no answer leaves the reply to the carrier.
    void Finish(bool answered);

  private:
    explicit StreamedReply(ReplyOffer& offer);
    ReplyOffer& offer_;
    std::string failure_; // why the file could not be opened or written, in words
    fw::FileReplacement file_;
    bool failed_ = false; // a write failed: the transfer was ended for it
};
