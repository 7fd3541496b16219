#include "xml/DocumentFileStream.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace xmldoc {
namespace {

// Every CR becomes an LF, sixteen bytes at a time where the processor allows.
void ToLineFeeds(char* bytes, size_t size) {
    size_t at = 0;
#ifdef __SSE2__
    const __m128i cr = _mm_set1_epi8('\r'), lf = _mm_set1_epi8('\n');
    for (; at + 16 <= size; at += 16) {
        const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + at));
        const __m128i hit = _mm_cmpeq_epi8(block, cr);
        const __m128i changed = _mm_or_si128(_mm_and_si128(hit, lf), _mm_andnot_si128(hit, block));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(bytes + at), changed);
    }
#endif
    std::replace(bytes + at, bytes + size, '\r', '\n');
}

} // namespace

DocumentFileStream::DocumentFileStream(const fw::Text& path, LineMode mode) : path_(path), mode_(mode) {}

bool DocumentFileStream::Out(std::string_view bytes) {
    if (failed_) return false;
    if (!file_) {
        // The file is made with the first bytes, so an empty text touches nothing.
        file_ = std::make_unique<fw::FileReplacement>(path_);
        failed_ = !file_->Open();
    }
    failed_ = failed_ || !file_->Write(bytes);
    if (failed_) error_ = errno;
    return !failed_;
}

bool DocumentFileStream::FirstLineEndKnown() {
    // The held bytes before scanned_ hold no line end: each piece is looked at once.
    const size_t end = std::min(held_.find('\r', scanned_), held_.find('\n', scanned_));
    if (end == std::string::npos) {
        scanned_ = held_.size();
        return false;
    }
    // A CR that ends the held text may yet be followed by an LF.
    scanned_ = end;
    if (held_[end] == '\r' && end + 1 == held_.size()) return false;
    if (held_[end] != '\r' || held_[end + 1] == '\n') held_.insert(held_.begin(), '\r');
    return true;
}

bool DocumentFileStream::Put(char* bytes, size_t size) {
    if (refused_ || failed_) return false;
    const std::string_view piece(bytes, size);
    if (mode_ == LineMode::CR) {
        if (decided_) return Out(piece);
        held_.append(piece);
        if (!FirstLineEndKnown()) return true;
        decided_ = true;
        const bool out = Out(held_);
        held_ = std::string();
        return out;
    }
    if (std::memchr(bytes, '\n', size)) {
        refused_ = true;
        return false;
    }
    if (mode_ == LineMode::LF) {
        ToLineFeeds(bytes, size);
        return Out(piece);
    }
    widened_.clear();
    for (size_t at = 0; at < size;) {
        const void* cr = std::memchr(bytes + at, '\r', size - at);
        const size_t end = cr ? static_cast<size_t>(static_cast<const char*>(cr) - bytes) + 1 : size;
        widened_.append(bytes + at, end - at);
        if (cr) widened_ += '\n';
        at = end;
    }
    return Out(widened_);
}

bool DocumentFileStream::Finish() {
    if (refused_ || failed_) return false;
    // CR mode: a text without a line end, or whose only one is a CR at its very end.
    if (!decided_ && !held_.empty() && !Out(held_)) return false;
    if (!file_ || file_->Commit()) return file_ != nullptr;
    error_ = errno;
    return false;
}

} // namespace xmldoc
