#include "runtime/ResponseText.h"
#include "framework/core/Text.h"
#include "framework/core/Utf8.h"
#include <utility>

std::string_view ResponseText::Next(std::string_view piece) {
    if (!kept_.empty()) {
        joined_ = kept_;
        joined_.append(piece);
        piece = joined_;
    }
    // No character runs across the end found here, so the part before it converts on its own
    // as it would within the whole reply.
    const size_t end = fw::utf8::WholeCharactersEnd(piece);
    const std::string_view whole = Convert(piece.substr(0, end));
    kept_.assign(piece.substr(end));
    return whole;
}

std::string_view ResponseText::Last() {
    joined_ = std::move(kept_);
    kept_.clear();
    return Convert(joined_);
}

std::string_view ResponseText::Convert(std::string_view whole) {
    if (fw::utf8::IsValid(whole)) return whole;
    out_ = fw::Text(std::string(whole), fw::Encoding::UTF8).ToUTF8();
    return out_;
}
