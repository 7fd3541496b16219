#include "runtime/CommandsLogMask.h"

#include "kit/KitHex.h"
#include "kit/KitText.h"
#include "kit/TicketChannel.h"
#include "runtime/CommandsRequest.h"

#include <algorithm>
#include <array>
#include <string>
#include <vector>

namespace Commands {
namespace {

// A fixed length, so that the log does not tell how long a secret is.
const fw::Text kMask("********");
const fw::Text kDebug("DEBUG");
const fw::Text kMarker("Encrypt");
const fw::Text kSeparator(";");

struct SecretField {
    const char* keyword;
    size_t field; // counted from the keyword, which is field 1
};

constexpr SecretField kSecretFields[] = {
    {"EMAILREAD", 5}, {"CLOUDSHARING", 3}, {"CLOUDDOWNLOAD", 3}, {"CLOUDUPLOAD", 3}, {"CLOUDDELETE", 3},
};
constexpr size_t kPostFormField = 3;
constexpr std::array<const char*, 5> kSecretFormNames{"pswd", "password", "passwd", "pass", "pwd"};

// The request's fields as the dispatcher splits them, and where its keyword stands.
struct LoggedRequest {
    std::vector<fw::Text> fields;
    size_t keyword = 0;

    explicit LoggedRequest(const fw::Text& request) {
        const RequestFields split(request);
        for (int64_t i = 1; i <= split.Count(); ++i)
            fields.push_back(split.Field(i));
        while (keyword + 1 < fields.size() && fields[keyword].Trim().EqualsIgnoreCase(kDebug))
            ++keyword;
    }
    fw::Text Keyword() const { return fields[keyword].Trim().Upper(); }
    bool Is(const char* word) const { return Keyword() == fw::Text(word); }
    // Field n counted from the keyword; null beyond the last.
    fw::Text* Field(size_t n) { return keyword + n - 1 < fields.size() ? &fields[keyword + n - 1] : nullptr; }
    fw::Text Joined(size_t from, size_t to) const {
        return fw::Text::Join(std::vector<fw::Text>(fields.begin() + from, fields.begin() + to), kSeparator);
    }
};

// "Encrypt", three characters of key length, then the key masked, then the rest.
fw::Text MaskCarriedKey(const fw::Text& body) {
    const int64_t n = std::max<int64_t>(0, ViewConst::MyStrToInt64(body.Mid(8, 3)));
    if (body.Mid(11, n).IsEmpty()) return body;
    return body.Left(10) + kMask + body.Mid(11 + n);
}

// A form field's name as the receiver reads it: "+" as a blank, "%XX" as its byte.
std::string DecodedName(const std::string& name) {
    std::string out;
    for (size_t i = 0; i < name.size(); ++i) {
        if (name[i] == '+') {
            out += ' ';
        } else if (name[i] == '%' && i + 2 < name.size() && ViewConst::HexDigitValue(name[i + 1]) >= 0 &&
                   ViewConst::HexDigitValue(name[i + 2]) >= 0) {
            out += static_cast<char>(ViewConst::HexDigitValue(name[i + 1]) * 16 +
                                     ViewConst::HexDigitValue(name[i + 2]));
            i += 2;
        } else {
            out += name[i];
        }
    }
    return out;
}

bool SecretFormName(const std::string& name) {
    const fw::Text decoded(DecodedName(name));
    return std::any_of(kSecretFormNames.begin(), kSecretFormNames.end(),
                       [&](const char* secret) { return decoded.EqualsIgnoreCase(fw::Text(secret)); });
}

// Form data with the values of its password fields masked.
fw::Text MaskFormPasswords(const fw::Text& form) {
    std::vector<fw::Text> pairs = form.Split(fw::Text("&"));
    bool masked = false;
    for (fw::Text& pair : pairs) {
        const size_t equals = pair.Bytes().find('=');
        if (equals == std::string::npos || equals + 1 == pair.Bytes().size()) continue;
        if (!SecretFormName(pair.Bytes().substr(0, equals))) continue;
        pair = fw::Text(pair.Bytes().substr(0, equals + 1), pair.GetEncoding()) + kMask;
        masked = true;
    }
    return masked ? fw::Text::Join(pairs, fw::Text("&")) : form;
}

fw::Text MaskPasswordFields(LoggedRequest& request) {
    for (const SecretField& secret : kSecretFields) {
        if (!request.Is(secret.keyword)) continue;
        fw::Text* field = request.Field(secret.field);
        if (field && !field->IsEmpty()) *field = kMask;
    }
    if (request.Is("HTTPPOST")) {
        if (fw::Text* form = request.Field(kPostFormField)) *form = MaskFormPasswords(*form);
    }
    return request.Joined(0, request.fields.size());
}

bool IsMailRequest(const fw::Text& request) {
    return LoggedRequest(request).Is("EMAILREAD");
}

} // namespace

fw::Text ResponseForLog(const fw::Text& request, const fw::Text& reply) {
    if (!IsMailRequest(request)) return reply;
    for (const char* word : {"SUCCESS", "ERROR", "FAILED"}) {
        const fw::Text status(word);
        if (reply == status) return reply; // a bare status word carries no mail
        if (reply.Left(status.Length()) == status) return status + kMask;
    }
    return kMask;
}

fw::Text ResponseLogLine(const fw::Text& request, const fw::Text& reply) {
    fw::Text line(TicketChannel::kResponse);
    if (IsMailRequest(request))
        line += ResponseForLog(request, reply);
    else
        line += reply;
    return line;
}

fw::Text RequestForLog(const fw::Text& request) {
    LoggedRequest logged(request);
    if (logged.fields[logged.keyword].Left(kMarker.Length()).EqualsIgnoreCase(kMarker)) {
        const fw::Text prefix =
            logged.keyword == 0 ? fw::Text() : logged.Joined(0, logged.keyword) + kSeparator;
        return prefix + MaskCarriedKey(logged.Joined(logged.keyword, logged.fields.size()));
    }
    return MaskPasswordFields(logged);
}

} // namespace Commands
