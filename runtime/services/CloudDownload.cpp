// Copying a file of the cloud folder to a local path.
#include "runtime/services/NetworkServices.h"

#include "framework/core/FileOps.h"
#include "kit/KitFiles.h"
#include "kit/KitHex.h"
#include "kit/KitPaths.h"
#include "runtime/services/CloudService.h"

#include <fstream>
#include <optional>
#include <string>
#include <sys/stat.h>

namespace Commands {
namespace {

constexpr int64_t kDownloadTimeoutSeconds = 60;
const fw::Text kSuccessMark("SUCCESS-");

// The process's file-creation mask, read without changing it (other threads may be
// creating files); the usual 022 when it cannot be read.
mode_t CurrentUmask() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("Umask:", 0) == 0) return static_cast<mode_t>(std::stoul(line.substr(6), nullptr, 8));
    }
    return 022;
}

// The bytes of two hexadecimal digits (either case) each; nothing for an odd length or a
// character that is no digit.
std::optional<fw::Text> DecodeHex(const fw::Text& digits) {
    std::string upper = digits.Bytes();
    if (upper.size() % 2 != 0) return std::nullopt;
    for (char& c : upper) {
        if (c >= 'a' && c <= 'f') c = static_cast<char>(c - 'a' + 'A');
        if (!((c >= '0' && c <= '9') || (c >= 'A' && c <= 'F'))) return std::nullopt;
    }
    return ViewConst::StringFromHexString(fw::Text::FromBytes(std::move(upper)));
}

// Replaces whatever is at the path (a link included, never written through) with a new
// file of the bytes, through a temporary file and a rename, so a failed write keeps the
// old file. Readable and writable as the umask allows, never by others.
bool WriteDownloadedFile(const fw::Text& path, const fw::Text& bytes) {
    if (!ViewConst::DirectoryExists(ViewConst::ExtractFilePath(path))) return false;
    fw::ReplaceOptions options;
    options.mode = static_cast<int>(0666 & ~CurrentUmask() & ~static_cast<mode_t>(S_IWOTH));
    options.keepMode = false;
    return fw::ReplaceFileContents(path, bytes.Bytes(), options);
}

} // namespace

fw::Text DoCloudDownload(const fw::Text& cloudID, const fw::Text& password, const fw::Text& localPath) {
    CloudFolderIndex index;
    if (!CloudIndex(cloudID, password, index)) return index.failure;
    if (index.suspended) return fw::Text("FAILED-SUSPENDED");
    const fw::Text reply =
        CloudPost("download",
                  {{"cloudid", cloudID}, {"pswd", password}, {"name", ViewConst::ExtractFileName(localPath)}},
                  kDownloadTimeoutSeconds);
    if (StartsWithWord(reply, kSuccessMark)) {
        const std::optional<fw::Text> bytes = DecodeHex(reply.MidB(kSuccessMark.LenB() + 1));
        if (!bytes || !WriteDownloadedFile(localPath, *bytes)) return fw::Text("FAILED");
        return fw::Text("SUCCESS");
    }
    if (StartsWithWord(reply, fw::Text("NOTFOUND"))) return fw::Text("FAILED-NOTFOUND");
    return fw::Text("FAILED");
}

} // namespace Commands
