// Listing a cloud folder and deleting a file from it.
#include "runtime/services/NetworkServices.h"

#include "runtime/services/CloudService.h"
#include "runtime/services/ReplyLimits.h"

namespace Commands {
namespace {

constexpr int64_t kDeleteTimeoutSeconds = 60;

fw::Text RightsWord(const CloudFolderIndex& index) {
    if (index.suspended) return fw::Text("SUSPEND");
    return fw::Text(index.writeRight ? "WRITE" : "READ");
}

} // namespace

fw::Text DoCloudSharing(const fw::Text& cloudID, const fw::Text& password) {
    CloudFolderIndex index;
    if (!CloudIndex(cloudID, password, index)) return index.failure;
    // Built in place: the file list may be long, and no copy of it is made on the way.
    const fw::Text comma(",");
    fw::Text answer("SUCCESS,");
    answer += fw::Str(index.fileCount) + comma + fw::Str(index.fileLimit) + comma + fw::Str(index.sizeLimit) +
              comma;
    answer.Reserve(answer.Bytes().size() + index.fileList.Bytes().size() + 16);
    answer += index.fileList;
    index.fileList = fw::Text();
    answer += comma + RightsWord(index);
    return answer;
}

fw::Text DoCloudDelete(const fw::Text& cloudID, const fw::Text& password, const fw::Text& cloudFileName) {
    CloudFolderIndex index;
    if (!CloudIndex(cloudID, password, index)) return index.failure;
    if (index.suspended) return fw::Text("FAILED-SUSPENDED");
    if (!index.writeRight) return fw::Text("FAILED-NOWRITE");
    // The password goes too, so that the service can check the caller.
    const fw::Text reply =
        CloudPost("delete", {{"cloudid", cloudID}, {"name", cloudFileName}, {"pswd", password}},
                  kDeleteTimeoutSeconds, ReplyLimits::kShort);
    return reply.IsEmpty() ? fw::Text("FAILED") : reply;
}

} // namespace Commands
