#include "runtime/CommandsRequest.h"

#include "kit/KitText.h"

namespace Commands {

RequestFields::RequestFields(fw::Text request) : text_(std::move(request)) {
    // ";" is one byte in every encoding a request can carry, so splitting on bytes is exact.
    const std::string& bytes = text_.Bytes();
    size_t start = 0;
    for (;;) {
        const size_t semicolon = bytes.find(';', start);
        fields_.emplace_back(bytes.substr(start, semicolon - start), text_.GetEncoding());
        if (semicolon == std::string::npos) break;
        start = semicolon + 1;
    }
}

fw::Text RequestFields::Field(int64_t n) const {
    if (n < 1 || n > Count()) return fw::Text();
    return fields_[static_cast<size_t>(n - 1)];
}

int64_t RequestFields::WholeNumberField(int64_t n) const {
    return ViewConst::MyStrToInt64(Field(n));
}

} // namespace Commands
