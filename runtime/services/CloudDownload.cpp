// Copying a file of the cloud folder to a local path.
#include "runtime/services/NetworkServices.h"

#include "kit/KitPaths.h"
#include "runtime/ProblemReport.h"
#include "runtime/services/CloudService.h"
#include "runtime/services/DownloadedFile.h"
#include "runtime/services/ReplyLimits.h"
#include "runtime/services/ServiceHosts.h"

#include <fstream>
#include <memory>
#include <stdexcept>
#include <string>
#include <sys/stat.h>

namespace Commands {
namespace {

constexpr int64_t kDownloadTimeoutSeconds = 60;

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

// Readable and writable as the umask allows, never writable by others.
int NewFileMode() {
    return static_cast<int>(0666 & ~CurrentUmask() & ~static_cast<mode_t>(S_IWOTH));
}

// Why a reply that came whole gave no file, with the start of what the service said.
std::string UnusableReply(const DownloadedFile& file) {
    if (file.IsFile()) return "the service's reply holds no whole file: its digits are not hexadecimal pairs";
    constexpr size_t kShownBytes = 64;
    const std::string& said = file.OtherReply();
    return "the service's reply is not SUCCESS-<digits>: \"" + said.substr(0, kShownBytes) + "\"" +
           (said.size() > kShownBytes ? "..." : "");
}

} // namespace

// The reply's digits go straight into a new file beside the target, which replaces
// whatever is at the path (a link included, never written through) only once the whole
// reply was good; any failure keeps the old file.
fw::Text DoCloudDownload(const fw::Text& cloudID, const fw::Text& password, const fw::Text& localPath) {
    CloudFolderIndex index;
    if (!CloudIndex(cloudID, password, index)) return index.failure;
    if (index.suspended) return fw::Text("FAILED-SUSPENDED");
    auto file = std::make_shared<DownloadedFile>(localPath, NewFileMode(),
                                                 ServiceHosts::CloudDownloadMaxBytes(), ReplyLimits::kShort);
    const KitHttpResult result = CloudPostInto(
        "download",
        {{"cloudid", cloudID}, {"pswd", password}, {"name", ViewConst::ExtractFileName(localPath)}},
        kDownloadTimeoutSeconds, file);
    // A transfer still on its way when the wait ended may yet touch the file: leave it be.
    if (!result.ended) return fw::Text("FAILED");
    const bool written = result.status != 0 && file->IsFile() && file->Finish();
    if (!file->Problem().empty()) ReportProblem(fw::Text(file->Problem()));
    if (written) return fw::Text("SUCCESS");
    if (result.status != 0 && !file->IsFile() &&
        StartsWithWord(fw::Text::FromBytes(file->OtherReply()), fw::Text("NOTFOUND")))
        return fw::Text("FAILED-NOTFOUND");
    // A reply that came whole but holds no file is said here (the dispatcher answers "FAILED");
    // a transfer that failed, or a file that could not be written, has been said already.
    if (result.status != 0 && file->Problem().empty()) throw std::runtime_error(UnusableReply(*file));
    return fw::Text("FAILED");
}

} // namespace Commands
