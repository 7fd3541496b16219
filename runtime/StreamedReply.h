#pragma once
// A web page's body written into an offered reply file as it arrives, instead of being held
// whole and written afterwards, by the rule of fw::FileReplacement: a regular file (or nothing
// yet) at the offered path gets the body in a new unnamed file in its folder, renamed over the
// target once the whole body came; a transfer that fails, is cut off or is given up leaves the
// target as it was, and no partial file under any name. A FIFO, a device or this process's own
// output is written into as the body comes (what was written stays written); a file that is
// read back for requests is only ever replaced. A channel file gets "RESPONSE:" and the body as
// text (ResponseText).
//
// Take runs on the transfer's thread; everything else on the main thread.
#include "framework/core/FileOps.h"
#include "framework/core/HttpBackend.h"
#include "runtime/ReplyOffer.h"
#include "runtime/ResponseText.h"

#include <atomic>
#include <memory>
#include <string>
#include <string_view>

class StreamedReply : public fw::HttpBodySink {
  public:
    // The body's file for the offer, open; null when the offered path cannot be written so
    // (the carrier then writes the reply as usual).
    static std::shared_ptr<StreamedReply> Open(ReplyOffer& offer);

    bool Take(const char* data, size_t size) override;
    // The body began as a request for a file that is read back for requests: the transfer was
    // ended at its first bytes, and nothing of it is placed.
    bool ReadsAsRequest() const { return readsAsRequest_; }

    // After the transfer ended: an answer (status not 0) puts the file in place of the target.
    // The offer counts as delivered when the body was placed, or when writing it failed (said
    // on standard error and in the debug log, the target left as it was); a transfer that got
    // no answer leaves the reply to the carrier, unless the target is a stream: that is then
    // closed, and said cut short when some of the body went into it.
    void Finish(bool answered);
    // The wait for the transfer ended before the transfer did: nothing more is written. Into a
    // stream, the offer counts as delivered, and the reply is said cut short when some of the
    // body went into it.
    void GiveUp();

  private:
    explicit StreamedReply(ReplyOffer& offer);
    // Keeps the body's first bytes while the offer is read back; false once they read as a request.
    bool HeadAllowed(std::string_view piece);
    // What the file gets of the piece (for a channel file, the text it makes).
    std::string_view Written(std::string_view piece);
    void SayCutShort() const;
    ReplyOffer& offer_;           // main thread only: the transfer may outlive it
    const ReplyOffer::Form form_; // the offer's, for the transfer's thread
    std::string failure_;         // why the file could not be opened or written, in words
    fw::FileReplacement file_;
    bool intoStream_ = false; // the target is written into, not replaced (set before the transfer)
    std::atomic<bool> givenUp_{false};
    std::atomic<bool> begun_{false}; // some of the body came to be written
    bool failed_ = false;            // a write failed: the transfer was ended for it
    std::string head_;               // the body's first bytes, as far as a request's envelope reaches
    bool readsAsRequest_ = false;
    ResponseText text_;
};
