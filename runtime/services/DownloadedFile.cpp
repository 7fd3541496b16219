#include "runtime/services/DownloadedFile.h"

#include "kit/KitHex.h"
#include "runtime/ProblemReport.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace {

const std::string kSuccessMark = "SUCCESS-";
constexpr size_t kWriteChunk = 256 * 1024;

fw::ReplaceOptions FileOptions(int mode) {
    fw::ReplaceOptions options;
    options.mode = mode;
    options.keepMode = false;
    options.trustedLinksOnly = true; // the path is the requester's: no planted folder link
    // The file comes piece by piece as the download goes: only a stall of a FIFO's reader ends it.
    options.readerWait = fw::ReaderWait::ForReplies();
    return options;
}

} // namespace

DownloadedFile::DownloadedFile(const fw::Text& path, int mode, int64_t maxFileBytes, int64_t maxOtherBytes)
    : path_(path.ToUTF8()), file_(path, FileOptions(mode)), maxFileBytes_(maxFileBytes),
      maxOtherBytes_(maxOtherBytes) {}

bool DownloadedFile::Take(const char* data, size_t size) {
    switch (state_) {
    case State::Head:
        return TakeHead(data, size);
    case State::Digits:
        return TakeDigits(data, size);
    case State::Other:
        if (static_cast<int64_t>(head_.size() + size) > maxOtherBytes_) return false;
        head_.append(data, size);
        return true;
    case State::Failed:
        return false;
    }
    return false;
}

// Collects the first eight bytes, which tell a file from any other reply.
bool DownloadedFile::TakeHead(const char* data, size_t size) {
    const size_t wanted = std::min(size, kSuccessMark.size() - head_.size());
    head_.append(data, wanted);
    if (head_.size() < kSuccessMark.size()) return true;
    if (!fw::Text::FromBytes(head_).EqualsIgnoreCase(fw::Text(kSuccessMark))) {
        state_ = State::Other;
        return Take(data + wanted, size - wanted);
    }
    head_.clear();
    state_ = State::Digits;
    if (!file_.Open()) return Fail(WriteFailureReason(fw::Text(path_), errno));
    return TakeDigits(data + wanted, size - wanted);
}

bool DownloadedFile::TakeDigits(const char* data, size_t size) {
    for (size_t i = 0; i < size; ++i) {
        const int value = ViewConst::HexDigitValue(data[i]);
        if (value < 0) return Fail(std::string());
        if (high_ < 0) {
            high_ = value;
            continue;
        }
        buffer_.push_back(static_cast<char>(high_ * 16 + value));
        high_ = -1;
        if (buffer_.size() >= kWriteChunk && !Flush()) return false;
    }
    return true;
}

bool DownloadedFile::Flush() {
    fileBytes_ += static_cast<int64_t>(buffer_.size());
    if (fileBytes_ > maxFileBytes_)
        return Fail("the download is larger than the limit of " + std::to_string(maxFileBytes_) + " bytes");
    if (!file_.Write(buffer_)) return Fail(std::strerror(errno));
    buffer_.clear();
    return true;
}

// A reason of its own is a problem worth telling; bad digits are only a bad reply.
bool DownloadedFile::Fail(const std::string& reason) {
    state_ = State::Failed;
    if (!reason.empty() && problem_.empty()) problem_ = path_ + ": " + reason;
    buffer_.clear();
    buffer_.shrink_to_fit();
    return false;
}

bool DownloadedFile::Finish() {
    if (state_ != State::Digits) return false;
    if (high_ >= 0) return Fail(std::string()); // an odd number of digits
    if (!Flush()) return false;
    if (!file_.Commit()) return Fail(std::strerror(errno));
    return true;
}
