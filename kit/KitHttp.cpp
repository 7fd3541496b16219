/*
 * Thin wrappers that send a request through KitHttpClient and keep only the body, plus the
 * building of urlencoded form data. HttpGet and HttpPost both go through HttpPostNew, so empty
 * form data makes either one a GET, and the status and failure reason are dropped.
 */
#include "kit/KitHttp.h"

#include "kit/KitHttpClient.h"

namespace GlobalsZu {
namespace {

// UTF-8 bytes with everything but letters, digits and "*-._" as %XX; a blank as "+".
std::string FormEncode(const fw::Text& text) {
    // Indexed by each four-bit half of a byte: byte 195 gives "%C3", since 195 >> 4 is 12 ("C")
    // and 195 & 15 is 3.
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    for (char ch : text.ToUTF8()) {
        // Made unsigned so that bytes above 127 compare and shift as 128 to 255; a negative char
        // would index kHex out of range.
        const auto c = static_cast<unsigned char>(ch);
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '*' ||
            c == '-' || c == '.' || c == '_') {
            out += ch;
        } else if (c == ' ') {
            out += '+';
        } else {
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 15];
        }
    }
    return out;
}

} // namespace

fw::Text HttpPostNew(const fw::Text& url, const fw::Text& formData, int64_t timeoutSeconds,
                     int64_t maxBodyBytes) {
    // Only the body survives. A caller that needs the status or the failure reason must call
    // KitHttpClient::Request directly.
    return KitHttpClient::Request(url, formData, timeoutSeconds, {.maxBodyBytes = maxBodyBytes}).body;
}

fw::Text HttpGet(const fw::Text& url, int64_t timeoutSeconds, int64_t maxBodyBytes) {
    return HttpPostNew(url, fw::Text(), timeoutSeconds, maxBodyBytes);
}

fw::Text HttpPost(const fw::Text& url, const fw::Text& formData, int64_t timeoutSeconds,
                  int64_t maxBodyBytes) {
    return HttpPostNew(url, formData, timeoutSeconds, maxBodyBytes);
}

void PostDataAppend(fw::Text& formData, const fw::Text& name, const fw::Text& value) {
    // Name and value are encoded separately, so an "=" or "&" inside either becomes %3D or %26 and
    // cannot split the pair.
    const fw::Text pair(FormEncode(name) + "=" + FormEncode(value));
    // Example: appending ("b", "x y") to "a=1" gives "a=1&b=x+y".
    formData = formData.IsEmpty() ? pair : formData + fw::Text("&") + pair;
}

} // namespace GlobalsZu
