// Copying a local file into the cloud folder: in one request, or in parts of 2,000,000
// hexadecimal characters tied together by the service's time token.
#include "runtime/services/NetworkServices.h"

#include "framework/core/FileOps.h"
#include "kit/KitHex.h"
#include "kit/KitPaths.h"
#include "runtime/services/CloudService.h"
#include "runtime/services/ReplyLimits.h"

#include <algorithm>
#include <array>
#include <string>
#include <utility>
#include <vector>

namespace Commands {
namespace {

constexpr int64_t kUploadTimeoutSeconds = 60;
constexpr int64_t kStartTimeoutSeconds = 30;
constexpr size_t kPartLength = 2000000;
// A remainder up to this length rides with the last full part.
constexpr size_t kLargestTail = 1000000;
constexpr int64_t kBytesPerMegabyte = 1048576;
const fw::Text kSuccess("SUCCESS");
const fw::Text kSuccessMark("SUCCESS-");

// The extensions accepted for upload, letter case counting.
constexpr std::array<const char*, 19> kAcceptedTypes{
    ".exe",  ".pdf",  ".zip", ".xlse", ".xml", ".apk", ".vkd", ".wmv",  ".mp4",  ".xlsm",
    ".xlsx", ".xlsb", ".jpg", ".png",  ".gif", ".csv", ".txt", ".html", ".accde"};

// The extension's bytes must equal a listed one exactly, so ".PDF" is refused, and so is a name
// with no extension.
bool AcceptedType(const fw::Text& path) {
    const std::string ext = ViewConst::ExtractFileExt(path).Bytes();
    return std::any_of(kAcceptedTypes.begin(), kAcceptedTypes.end(), [&](const char* t) { return ext == t; });
}

// The limit is multiplied in 128 bits, so a huge limit cannot overflow. A file exactly at the
// limit counts as too big: a limit of 10 refuses 10,485,760 bytes.
bool TooBig(int64_t size, int64_t sizeLimitMegabytes) {
    return static_cast<__int128>(size) >= static_cast<__int128>(sizeLimitMegabytes) * kBytesPerMegabyte;
}

fw::Text FailedIfEmpty(const fw::Text& reply) {
    return reply.IsEmpty() ? fw::Text("FAILED") : reply;
}

// The parts of the hexadecimal text: 2,000,000 characters each, the last taking a
// remainder of up to 1,000,000 characters with it.
std::vector<std::pair<size_t, size_t>> PartRanges(size_t length) {
    // For 5,500,000 characters: 2 full parts, and the remainder of 1,500,000 is over the tail
    // limit, so it gets a third part. For 4,800,000 characters the last part is 2,800,000 long.
    // Only lengths of at least 2,000,000 reach here, so there is always at least one part.
    size_t count = length / kPartLength;
    if (length % kPartLength > kLargestTail) ++count;
    std::vector<std::pair<size_t, size_t>> ranges;
    for (size_t i = 0; i < count; ++i) {
        const size_t start = i * kPartLength;
        ranges.emplace_back(start, i + 1 < count ? kPartLength : length - start);
    }
    return ranges;
}

fw::Text UploadInParts(const fw::Text& cloudID, const fw::Text& password, const fw::Text& name,
                       const fw::Text& hex) {
    // Asked with no form. Only a reply starting "SUCCESS-" (case aside) goes on.
    const fw::Text start = CloudGet("uploadstart", kStartTimeoutSeconds, ReplyLimits::kShort);
    if (!StartsWithWord(start, kSuccessMark)) return fw::Text("FAILED");
    // MidB(9) starts right after the dash, so "SUCCESS-abc" gives the token "abc".
    const fw::Text token = start.MidB(kSuccessMark.LenB() + 1);
    const auto ranges = PartRanges(static_cast<size_t>(hex.LenB()));
    for (size_t i = 0; i < ranges.size(); ++i) {
        const fw::Text data = fw::Text::FromBytes(hex.Bytes().substr(ranges[i].first, ranges[i].second));
        // Parts are numbered from 1, and each carries the same token.
        const fw::Text reply = CloudPost("uploadpart",
                                         {{"cloudid", cloudID},
                                          {"time", token},
                                          {"part", fw::Str(static_cast<int64_t>(i + 1))},
                                          {"data", data},
                                          {"pswd", password}},
                                         kUploadTimeoutSeconds, ReplyLimits::kShort);
        // Any part not answered SUCCESS ends the upload with FAILED, and no "uploaddone" is sent.
        if (!reply.EqualsIgnoreCase(kSuccess)) return fw::Text("FAILED");
    }
    const fw::Text done = CloudPost("uploaddone",
                                    {{"cloudid", cloudID},
                                     {"time", token},
                                     {"parts", fw::Str(static_cast<int64_t>(ranges.size()))},
                                     {"name", name},
                                     {"pswd", password}},
                                    kUploadTimeoutSeconds, ReplyLimits::kShort);
    // On success the service's own reply is returned as it came.
    return done.EqualsIgnoreCase(kSuccess) ? done : fw::Text("FAILED");
}

} // namespace

fw::Text DoCloudUploadFile(const fw::Text& cloudID, const fw::Text& password, const fw::Text& name,
                           fw::Text& data) {
    // Replaces the caller's data with its hexadecimal text, two characters per byte. The length
    // test below uses that text, so only files under 1,000,000 bytes go in one request.
    data = ViewConst::StringToHexString(data);
    if (static_cast<size_t>(data.LenB()) < kPartLength) {
        return FailedIfEmpty(
            CloudPost("upload", {{"cloudid", cloudID}, {"pswd", password}, {"name", name}, {"data", data}},
                      kUploadTimeoutSeconds, ReplyLimits::kShort));
    }
    return UploadInParts(cloudID, password, name, data);
}

fw::Text DoCloudUpload(const fw::Text& cloudID, const fw::Text& password, const fw::Text& localPath) {
    CloudFolderIndex index;
    if (!CloudIndex(cloudID, password, index)) return index.failure;
    if (index.suspended) return fw::Text("FAILED-SUSPENDED");
    if (!index.writeRight) return fw::Text("FAILED-NOWRITE");
    // Checked before the file is read: a count equal to the limit already fills the folder.
    if (index.fileCount >= index.fileLimit) return fw::Text("FAILED-TOOMANYFILES");
    if (!AcceptedType(localPath)) return fw::Text("FAILED-UNSUPPORTEDTYPE");
    // A link to a file reads the file; a folder, a missing or an unreadable path is no file.
    fw::CarefulReadOptions options;
    options.noFollow = false;
    fw::CarefulRead read = fw::ReadFileCarefully(localPath, options);
    // No bytes means a missing path, a folder or an unreadable file, all reported the same way.
    if (!read.bytes) return fw::Text("FAILED-FILENOTFOUND");
    // The size tested is the raw file's size, before the hexadecimal text doubles it.
    if (TooBig(static_cast<int64_t>(read.bytes->size()), index.sizeLimit))
        return fw::Text("FAILED-FILETOOBIG");
    fw::Text data = fw::Text::FromBytes(std::move(*read.bytes));
    return DoCloudUploadFile(cloudID, password, ViewConst::ExtractFileName(localPath), data);
}

} // namespace Commands
