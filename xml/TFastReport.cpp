#include "xml/TFastReport.h"

#include "xml/XmlBytes.h"
#include "xml/XmlGlobals.h"

#include <cstring>
#include <new>

namespace {
// The block is left uninitialised: only the bytes that pieces fill are ever touched, so a
// large block costs no more than the text it holds.
std::unique_ptr<char[]> NewBlock(size_t size) {
    return std::unique_ptr<char[]>(new char[size]);
}
} // namespace

void TFastReport::Start() {
    fBlock.reset();
    blockSize_ = 0;
    fBlock = NewBlock(kBlockBytes);
    blockSize_ = kBlockBytes;
    fLen = 0;
}

void TFastReport::Finish() {
    ViewConst::gNewText =
        (fLen == 0 || !fBlock) ? fw::Text() : xmlbytes::FromUtf8(std::string(fBlock.get(), fLen));
}

bool TFastReport::Reserve(size_t needed) {
    if (fBlock && blockSize_ >= needed) return true;
    if (!fBlock) {
        // The text was handed out (or never started): there is nothing to keep.
        needed -= fLen;
        fLen = 0;
    }
    try {
        const size_t size = needed + kBlockBytes;
        auto grown = NewBlock(size);
        if (fLen > 0 && fBlock) std::memcpy(grown.get(), fBlock.get(), fLen);
        fBlock = std::move(grown);
        blockSize_ = size;
        return true;
    } catch (const std::bad_alloc&) {
        return false;
    }
}

void TFastReport::AppendBytes(const char* data, size_t n, bool addLineEnd) {
    // Room for the piece and one line end, whether or not a line end is asked for.
    if (!Reserve(fLen + n + 1)) {
        ViewConst::gReadWriteError = true;
        return;
    }
    if (n > 0) std::memcpy(fBlock.get() + fLen, data, n);
    fLen += n;
    if (addLineEnd) fBlock[fLen++] = '\r';
}

void TFastReport::AppendString(const fw::Text& text, bool addLineEnd) {
    if (text.GetEncoding() == fw::Encoding::UTF8 || text.GetEncoding() == fw::Encoding::None) {
        AppendBytes(text.Bytes().data(), text.Bytes().size(), addLineEnd);
        return;
    }
    std::string bytes = xmlbytes::ContentBytes(text);
    AppendBytes(bytes.data(), bytes.size(), addLineEnd);
}

void TFastReport::WriteStringSTMT(int64_t number, const fw::Text& text) {
    if (text.IsEmpty()) return;
    fw::Text rest = text.ReplaceAllB("\"", "'");
    while (!rest.IsEmpty()) {
        if (rest.Length() > 225) {
            AddComment(number, rest.Left(225));
            rest = rest.Mid(226);
        } else {
            AddComment(number, rest);
            return;
        }
    }
}

void TFastReport::AddComment(int64_t, const fw::Text&) {}

fw::Text TFastReport::FinishAndGetStr() {
    if (fLen == 0 || !fBlock) return fw::Text();
    fw::Text result = xmlbytes::FromUtf8(std::string(fBlock.get(), fLen));
    fBlock.reset();
    blockSize_ = 0;
    return result;
}
