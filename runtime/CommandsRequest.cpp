#include "runtime/CommandsRequest.h"

#include "kit/KitText.h"

namespace Commands {

RequestFields::RequestFields(fw::Text request) : text_(std::move(request)) {
    // ";" is one byte in every encoding a request can carry, so splitting on bytes is exact.
    const std::string& bytes = text_.Bytes();
    size_t start = 0;
    for (;;) {
        const size_t semicolon = bytes.find(';', start);
        if (semicolon == std::string::npos) {
            fields_.emplace_back(start, bytes.size() - start);
            break;
        }
        fields_.emplace_back(start, semicolon - start);
        start = semicolon + 1;
    }
}

fw::Text RequestFields::Field(int64_t n) const {
    if (n < 1 || n > Count()) return fw::Text();
    const auto& [start, length] = fields_[static_cast<size_t>(n - 1)];
    return fw::Text(text_.Bytes().substr(start, length), text_.GetEncoding());
}

int64_t RequestFields::WholeNumberField(int64_t n) const {
    return ViewConst::MyStrToInt64(Field(n));
}

} // namespace Commands
