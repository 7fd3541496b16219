#pragma once
// The body of a cloud download reply as it arrives: "SUCCESS-" and the file's bytes as
// hexadecimal digits (either case) are decoded straight into a new file beside the
// target, so that a file of any size costs no more memory than a small one. Any other
// reply is kept (when short) so that its first word can be read. The new file replaces
// the target only when the whole reply was good, and a file above the size limit is never
// finished: the old file stays.
//
// Take runs on the transfer's thread; everything else on the main thread, once the
// transfer has ended.
#include "framework/core/FileOps.h"
#include "framework/core/HttpBackend.h"
#include "framework/core/Text.h"

#include <cstdint>
#include <memory>
#include <string>

class DownloadedFile : public fw::HttpBodySink {
  public:
    // path: the target; mode: the new file's permission bits; maxFileBytes: the largest
    // file accepted; maxOtherBytes: the longest reply of another kind.
    DownloadedFile(const fw::Text& path, int mode, int64_t maxFileBytes, int64_t maxOtherBytes);

    bool Take(const char* data, size_t size) override;

    // The reply began "SUCCESS-" (letter case ignored).
    bool IsFile() const { return state_ == State::Digits || state_ == State::Failed; }
    // The reply when it was of another kind (empty for a file).
    const std::string& OtherReply() const { return head_; }
    // Puts the new file in place of the target after a whole reply of good digits; false
    // when it cannot (Problem then says why when the file system refused).
    bool Finish();
    // "<path>: <reason>" when the file could not be written or was too large; else empty.
    const std::string& Problem() const { return problem_; }

  private:
    enum class State { Head, Digits, Other, Failed };
    bool TakeHead(const char* data, size_t size);
    bool TakeDigits(const char* data, size_t size);
    bool Flush();
    bool Fail(const std::string& reason);

    std::string path_;
    fw::FileReplacement file_;
    int64_t maxFileBytes_;
    int64_t maxOtherBytes_;
    State state_ = State::Head;
    std::string head_;   // the reply's start (all of it, for another kind of reply)
    std::string buffer_; // decoded bytes not yet written
    int high_ = -1;      // the first digit of a byte whose second has not come yet
    int64_t fileBytes_ = 0;
    std::string problem_;
};
