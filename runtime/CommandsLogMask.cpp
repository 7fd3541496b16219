#include "runtime/CommandsLogMask.h"

#include "kit/KitText.h"
#include "kit/TicketChannel.h"
#include "runtime/CommandsRequest.h"
#include "runtime/SecretFields.h"

#include <algorithm>
#include <string>
#include <vector>

namespace Commands {
namespace {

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
constexpr size_t kUrlField = 2; // of "HTTPGET" and "HTTPPOST"
constexpr size_t kPostFormField = 3;
const fw::Text& kMask = SecretFields::kMask;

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

fw::Text MaskPasswordFields(LoggedRequest& request) {
    for (const SecretField& secret : kSecretFields) {
        if (!request.Is(secret.keyword)) continue;
        fw::Text* field = request.Field(secret.field);
        if (field && !field->IsEmpty()) *field = kMask;
    }
    if (request.Is("HTTPPOST")) {
        if (fw::Text* form = request.Field(kPostFormField)) *form = SecretFields::MaskForm(*form);
    }
    if (request.Is("HTTPGET") || request.Is("HTTPPOST")) {
        if (fw::Text* url = request.Field(kUrlField)) *url = SecretFields::MaskUrl(*url);
    }
    for (fw::Text& field : request.fields) {
        if (field.Bytes().find("://") != std::string::npos) field = SecretFields::MaskUrlsIn(field);
    }
    return request.Joined(0, request.fields.size());
}

bool IsMailRequest(const fw::Text& request) {
    return LoggedRequest(request).Is("EMAILREAD");
}

// The reply with the password of every "scheme://user:password@" in it masked, as in the
// request's line (an ECHO answers its address as it came).
fw::Text MaskReplyUrls(const fw::Text& reply) {
    return reply.Bytes().find("://") == std::string::npos ? reply : SecretFields::MaskUrlsIn(reply);
}

} // namespace

fw::Text ResponseForLog(const fw::Text& request, const fw::Text& reply) {
    if (!IsMailRequest(request)) return MaskReplyUrls(reply);
    for (const char* word : {"SUCCESS", "ERROR", "FAILED"}) {
        const fw::Text status(word);
        if (reply == status) return reply; // a bare status word carries no mail
        if (reply.Left(status.Length()) == status) return status + kMask;
    }
    return kMask;
}

fw::Text ResponseLogLine(const fw::Text& request, const fw::Text& reply) {
    fw::Text line(TicketChannel::kResponse);
    if (IsMailRequest(request) || reply.Bytes().find("://") != std::string::npos)
        line += ResponseForLog(request, reply);
    else
        line += reply;
    return line;
}

fw::Text KeywordForLog(const fw::Text& request) {
    // The masks change the first field only in two ways: the key that a carried key's
    // "Encrypt" field begins may run on past the field's end (at most 999 characters, never
    // more than 4 bytes each, after its 11 characters), and an address in the first field
    // itself. Masking the request cut just after a ";" beyond both gives the same first field.
    constexpr size_t kKeyReach = (11 + 999) * 4;
    const std::string& bytes = request.Bytes();
    const size_t semicolon = bytes.find(';');
    const fw::Text first(bytes.substr(0, semicolon), request.GetEncoding());
    if (semicolon != std::string::npos && first.Trim().EqualsIgnoreCase(kDebug)) return first.Upper();
    if (!first.Left(kMarker.Length()).EqualsIgnoreCase(kMarker))
        return RequestFields(RequestForLog(first)).Keyword();
    const size_t cut = bytes.size() <= kKeyReach ? std::string::npos : bytes.find(';', kKeyReach);
    return RequestFields(RequestForLog(fw::Text(bytes.substr(0, cut), request.GetEncoding()))).Keyword();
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
