// Reading a mailbox through the vendor's web service, which does the mail protocol.
#include "runtime/services/NetworkServices.h"

#include "kit/KitHttp.h"
#include "runtime/services/ServiceHosts.h"

#include <vector>

namespace Commands {
namespace {

constexpr int64_t kEmailTimeoutSeconds = 20;
constexpr int64_t kMailParts = 4;
const fw::Text kSuccess("SUCCESS");
const fw::Text kError("ERROR");
const fw::Text kPartMark("|&!");

// The six answer fields joined by the separator (always five separators).
fw::Text Answer(const fw::Text& status, const fw::Text& message, const std::vector<fw::Text>& parts,
                const fw::Text& separator) {
    std::vector<fw::Text> fields{status, message};
    for (int64_t i = 0; i < kMailParts; ++i)
        fields.push_back(i < static_cast<int64_t>(parts.size()) ? parts[static_cast<size_t>(i)] : fw::Text());
    fw::Text answer = fields.front();
    for (size_t i = 1; i < fields.size(); ++i)
        answer += separator + fields[i];
    return answer;
}

// The text split at every part mark, up to the fourth part (the rest is dropped).
std::vector<fw::Text> MailParts(const fw::Text& rest) {
    std::vector<fw::Text> parts;
    int64_t from = 1;
    while (static_cast<int64_t>(parts.size()) < kMailParts) {
        const int64_t at = rest.InStrB(kPartMark, from);
        if (at == 0) {
            parts.push_back(rest.MidB(from));
            break;
        }
        parts.push_back(rest.MidB(from, at - from));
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
    const fw::Text reply = GlobalsZu::HttpPost(ServiceHosts::WebServiceHost() + fw::Text("/email_read.php"),
                                               form, kEmailTimeoutSeconds)
                               .DefineEncoding(fw::Encoding::UTF8);

    if (reply.Left(kSuccess.Length()).EqualsIgnoreCase(kSuccess))
        return Answer(kSuccess, fw::Text(), MailParts(reply.Mid(kSuccess.Length() + 1)), separator);
    if (reply.Left(kError.Length()).EqualsIgnoreCase(kError))
        return Answer(kError, reply.Mid(kError.Length() + 2), {}, separator);
    return Answer(fw::Text("FAILED"), fw::Text(), {}, separator);
}

} // namespace Commands
