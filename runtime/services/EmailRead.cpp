// Reading a mailbox through the vendor's web service, which does the mail protocol.
#include "runtime/services/NetworkServices.h"

#include "kit/KitHttp.h"
#include "kit/KitHttpClient.h"
#include "runtime/services/ReplyLimits.h"
#include "runtime/services/ServiceHosts.h"

#include <vector>

namespace Commands {
namespace {

constexpr int64_t kEmailTimeoutSeconds = 20;
constexpr int64_t kMailParts = 4;
const fw::Text kSuccess("SUCCESS");
const fw::Text kError("ERROR");
const fw::Text kPartMark("|&!");

// The six answer fields joined by the separator (always five separators), built in place.
fw::Text Answer(const fw::Text& status, const fw::Text& message, std::vector<fw::Text> parts,
                const fw::Text& separator) {
    parts.resize(kMailParts);
    size_t bytes = status.Bytes().size() + message.Bytes().size() + kMailParts * separator.Bytes().size() + 1;
    for (const fw::Text& part : parts)
        bytes += part.Bytes().size();
    fw::Text answer = status;
    answer.Reserve(bytes);
    answer += separator;
    answer += message;
    for (fw::Text& part : parts) {
        answer += separator;
        answer += part;
        part = fw::Text(); // each part is let go as soon as it is in the answer
    }
    return answer;
}

// The reply from byte `from` (counted from 1) split at every part mark, up to the fourth
// part (the rest is dropped).
std::vector<fw::Text> MailParts(const fw::Text& reply, int64_t from) {
    std::vector<fw::Text> parts;
    while (static_cast<int64_t>(parts.size()) < kMailParts) {
        const int64_t at = reply.InStrB(kPartMark, from);
        if (at == 0) {
            parts.push_back(reply.MidB(from));
            break;
        }
        parts.push_back(reply.MidB(from, at - from));
        from = at + kPartMark.LenB();
    }
    return parts;
}

} // namespace

fw::Text DoEmailRead(const fw::Text& host, const fw::Text& port, const fw::Text& user,
                     const fw::Text& password, const fw::Text& type, const fw::Text& ssl,
                     const fw::Text& format, const fw::Text& separator) {
    fw::Text form;
    GlobalsZu::PostDataAppend(form, fw::Text("host"), host);
    GlobalsZu::PostDataAppend(form, fw::Text("port"), port);
    GlobalsZu::PostDataAppend(form, fw::Text("user"), user);
    GlobalsZu::PostDataAppend(form, fw::Text("pswd"), password);
    GlobalsZu::PostDataAppend(form, fw::Text("type"), type);
    GlobalsZu::PostDataAppend(form, fw::Text("ssl"), ssl);
    GlobalsZu::PostDataAppend(form, fw::Text("format"), format);
    // The mailbox password is in the form: the request follows no redirect to another host.
    fw::Text reply =
        KitHttpClient::Request(
            ServiceHosts::WebServiceHost() + fw::Text("/email_read.php"), form, kEmailTimeoutSeconds,
            {.maxBodyBytes = ReplyLimits::kChannel, .redirects = fw::HttpRedirects::SameOrigin})
            .body.DefineEncoding(fw::Encoding::UTF8);

    if (reply.Left(kSuccess.Length()).EqualsIgnoreCase(kSuccess)) {
        // The parts start right behind the status word's bytes.
        std::vector<fw::Text> parts = MailParts(reply, reply.Left(kSuccess.Length()).LenB() + 1);
        reply = fw::Text();
        return Answer(kSuccess, fw::Text(), std::move(parts), separator);
    }
    if (reply.Left(kError.Length()).EqualsIgnoreCase(kError)) {
        const fw::Text message = reply.Mid(kError.Length() + 2);
        reply = fw::Text();
        return Answer(kError, message, {}, separator);
    }
    return Answer(fw::Text("FAILED"), fw::Text(), {}, separator);
}

} // namespace Commands
