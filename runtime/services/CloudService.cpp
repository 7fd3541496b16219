/*
 * Builds the cloud host's command URLs and form bodies and sends every cloud command through
 * KitHttpClient, redirects held to the same origin. CloudPost and CloudGet give only the reply's
 * body. CloudPostInto streams the body to a sink and returns the whole result, so the caller can
 * see whether the transfer ended and what status came. ReadCloudIndex parses the index reply that
 * CloudIndex fetches, which the cloud keywords ask for before any other command.
 */
#include "runtime/services/CloudService.h"

#include "kit/KitHttp.h"
#include "kit/KitText.h"
#include "runtime/services/ReplyLimits.h"
#include "runtime/services/ServiceHosts.h"

#include <algorithm>

namespace Commands {
namespace {

constexpr int64_t kIndexTimeoutSeconds = 20;
const fw::Text kHeaderSeparator("~");
const fw::Text kEntrySeparator("|");

fw::Text CloudURL(const char* command) {
    return ServiceHosts::CloudServiceHost() + fw::Text("/vamblet_cloud/cloudsharing.php?cmd=") +
           fw::Text(command);
}

fw::Text Form(CloudForm fields) {
    fw::Text form;
    for (const auto& [name, value] : fields)
        GlobalsZu::PostDataAppend(form, fw::Text(name), value);
    return form;
}

} // namespace

// Every cloud request stays with the cloud host: the folder's password goes with them.
constexpr fw::HttpRedirects kCloudRedirects = fw::HttpRedirects::SameOrigin;

fw::Text CloudPost(const char* command, CloudForm fields, int64_t timeoutSeconds, int64_t maxReplyBytes) {
    return KitHttpClient::Request(CloudURL(command), Form(fields), timeoutSeconds,
                                  {.maxBodyBytes = maxReplyBytes, .redirects = kCloudRedirects})
        .body;
}

KitHttpResult CloudPostInto(const char* command, CloudForm fields, int64_t timeoutSeconds,
                            std::shared_ptr<fw::HttpBodySink> sink) {
    // The sink bounds what it keeps and writes.
    return KitHttpClient::Request(
        CloudURL(command), Form(fields), timeoutSeconds,
        {.maxBodyBytes = -1, .sink = std::move(sink), .redirects = kCloudRedirects});
}

fw::Text CloudGet(const char* command, int64_t timeoutSeconds, int64_t maxReplyBytes) {
    return KitHttpClient::Request(CloudURL(command), fw::Text(), timeoutSeconds,
                                  {.maxBodyBytes = maxReplyBytes, .redirects = kCloudRedirects})
        .body;
}

bool StartsWithWord(const fw::Text& text, const fw::Text& word) {
    // Left keeps the whole text when it is shorter than the word, so a shorter text never matches;
    // an empty word matches any text.
    return text.Left(word.Length()).EqualsIgnoreCase(word);
}

bool ReadCloudIndex(const fw::Text& reply, CloudFolderIndex& index) {
    index = CloudFolderIndex();
    if (!StartsWithWord(reply, fw::Text("READ~")) && !StartsWithWord(reply, fw::Text("WRITE~"))) {
        index.failure = reply.IsEmpty() ? fw::Text("FAILED") : reply;
        return false;
    }
    const std::string& bytes = reply.Bytes();
    // Counts every '|' in the reply, header included: "WRITE~50~10|a|b" gives 2.
    index.fileCount = static_cast<int64_t>(std::count(bytes.begin(), bytes.end(), '|'));
    // Positions are used as counted from 1, with 0 for no '|'. For "READ~5~2|x" the '|' is at 9,
    // so LeftB(8) gives "READ~5~2" and MidB(10) gives "x".
    const int64_t firstEntry = reply.InStrB(kEntrySeparator);
    const fw::Text header = firstEntry == 0 ? reply : reply.LeftB(firstEntry - 1);
    if (firstEntry > 0) index.fileList = reply.MidB(firstEntry + 1);
    // Fields are numbered from 1 after the header is split on '~': in "WRITE~50~10~S", 50 is the
    // file limit, 10 the size limit and "S" marks the folder suspended.
    index.fileLimit = ViewConst::MyStrToInt64(header.NthField(kHeaderSeparator, 2));
    index.sizeLimit = ViewConst::MyStrToInt64(header.NthField(kHeaderSeparator, 3));
    // Compared exactly, letter case counting, unlike the prefix check above: a header "write~..."
    // passes that check but gives no write right.
    index.writeRight = header.NthField(kHeaderSeparator, 1) == fw::Text("WRITE");
    index.suspended = header.NthField(kHeaderSeparator, 4).EqualsIgnoreCase(fw::Text("S"));
    return true;
}

bool CloudIndex(const fw::Text& cloudID, const fw::Text& password, CloudFolderIndex& index) {
    const fw::Text reply = CloudPost("index", {{"cloudid", cloudID}, {"pswd", password}},
                                     kIndexTimeoutSeconds, ReplyLimits::kChannel);
    return ReadCloudIndex(reply, index);
}

} // namespace Commands
