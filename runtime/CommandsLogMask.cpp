#include "runtime/CommandsLogMask.h"

#include "runtime/CommandsRequest.h"
#include "kit/KitText.h"

#include <algorithm>
#include <vector>

namespace Commands {
namespace {

// A fixed length, so that the log does not tell how long a secret is.
const fw::Text kMask("********");
const fw::Text kDebugPrefix("DEBUG;");
const fw::Text kMarker("Encrypt");

struct SecretField {
    const char* keyword;
    int64_t field;
};

constexpr SecretField kSecretFields[] = {
    {"EMAILREAD", 5}, {"CLOUDSHARING", 3}, {"CLOUDDOWNLOAD", 3}, {"CLOUDUPLOAD", 3}, {"CLOUDDELETE", 3},
};

// "Encrypt", three characters of key length, then the key masked, then the rest.
fw::Text MaskCarriedKey(const fw::Text& body) {
    const int64_t n = std::max<int64_t>(0, ViewConst::MyStrToInt64(body.Mid(8, 3)));
    if (body.Mid(11, n).IsEmpty()) return body;
    return body.Left(10) + kMask + body.Mid(11 + n);
}

fw::Text MaskPasswordField(const fw::Text& body) {
    const RequestFields fields(body);
    for (const SecretField& secret : kSecretFields) {
        if (!fields.Keyword().EqualsIgnoreCase(fw::Text(secret.keyword))) continue;
        if (fields.Field(secret.field).IsEmpty()) return body;
        std::vector<fw::Text> parts;
        for (int64_t i = 1; i <= fields.Count(); ++i)
            parts.push_back(i == secret.field ? kMask : fields.Field(i));
        return fw::Text::Join(parts, fw::Text(";"));
    }
    return body;
}

} // namespace

fw::Text ResponseForLog(const fw::Text& request, const fw::Text& reply) {
    if (!RequestFields(request).Keyword().EqualsIgnoreCase(fw::Text("EMAILREAD"))) return reply;
    for (const char* word : {"SUCCESS", "ERROR", "FAILED"}) {
        const fw::Text status(word);
        if (reply.Left(status.Length()) == status) return status + kMask;
    }
    return kMask;
}

fw::Text RequestForLog(const fw::Text& request) {
    const bool prefixed = request.Left(kDebugPrefix.Length()).EqualsIgnoreCase(kDebugPrefix);
    const fw::Text prefix = prefixed ? request.Left(kDebugPrefix.Length()) : fw::Text();
    const fw::Text body = prefixed ? request.Mid(kDebugPrefix.Length() + 1) : request;
    if (body.Left(kMarker.Length()).EqualsIgnoreCase(kMarker)) return prefix + MaskCarriedKey(body);
    return prefix + MaskPasswordField(body);
}

} // namespace Commands
