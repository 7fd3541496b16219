#pragma once
// Collects many pieces of text in one large, growing block and hands them back as one text,
// so joining thousands of pieces copies each piece once. Pieces are stored as their UTF-8
// bytes. A failure to grow the block sets ViewConst::gReadWriteError and stores nothing.
#include "framework/core/Text.h"
#include <cstdint>
#include <memory>

class TFastReport {
  public:
    static constexpr size_t kBlockBytes = 20000000;

    TFastReport() = default;
    virtual ~TFastReport() = default;

    // A new block of kBlockBytes replaces any earlier one; the length becomes 0.
    void Start();
    // Publishes the collected text in ViewConst::gNewText; the block stays.
    void Finish();
    // Appends the text, then one CR when asked.
    void AppendString(const fw::Text& text, bool addLineEnd);
    void AppendBytes(const char* data, size_t n, bool addLineEnd);
    // Hands the text, double quotes turned into single quotes, to AddComment in pieces of at
    // most 225 characters.
    void WriteStringSTMT(int64_t number, const fw::Text& text);
    // A hook for WriteStringSTMT's pieces; does nothing here.
    virtual void AddComment(int64_t number, const fw::Text& text);
    // The collected text; the block is given back (the length stays until Restart or Start).
    fw::Text FinishAndGetStr();
    // The length becomes 0; the block is kept.
    void Restart() { fLen = 0; }

    int64_t Length() const { return static_cast<int64_t>(fLen); }
    size_t BlockSize() const { return blockSize_; }

  private:
    bool Reserve(size_t needed);
    std::unique_ptr<char[]> fBlock;
    size_t blockSize_ = 0;
    size_t fLen = 0;
};
