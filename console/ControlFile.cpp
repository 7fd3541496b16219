#include "console/ControlFile.h"

#include "framework/core/Utf8.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <pwd.h>
#include <string>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace ControlFile {

namespace {

bool BeginsWith(const std::string& bytes, std::string_view envelope) {
    return bytes.size() >= envelope.size() &&
           fw::Text(bytes.substr(0, envelope.size())).EqualsIgnoreCase(fw::Text(std::string(envelope)));
}

// 0 for a shared folder that is simply missing, which Init has the runtime create; the
// reason for one that Init cannot create either: a link that points nowhere stands in its
// place (ELOOP), or the folder it belongs in is not there.
int MissingFolderError(const fw::Text& folder, int statError) {
    if (statError != ENOENT) return statError;
    struct stat st {};
    if (lstat(folder.ToUTF8().c_str(), &st) == 0) return ELOOP;
    const fw::Text parent = FolderOf(folder);
    if (!parent.IsEmpty() && stat(parent.ToUTF8().c_str(), &st) != 0) return errno;
    return 0;
}

// Whether the runtime takes the file for this envelope: it reads the whole file as UTF-8
// where it is valid UTF-8 and as MacRoman otherwise, and compares characters by the suite's
// folding rule (which takes "ſ" for "s"), not bytes.
bool RuntimeSees(const std::string& bytes, std::string_view envelope) {
    const std::string_view head = std::string_view(bytes).substr(0, envelope.size());
    // An ASCII head is the same characters in either reading.
    if (fw::utf8::IsAscii(head)) return BeginsWith(bytes, envelope);
    const fw::Encoding reading =
        fw::Text(bytes, fw::Encoding::UTF8).IsValid() ? fw::Encoding::UTF8 : fw::Encoding::MacRoman;
    const fw::Text mark{std::string(envelope)};
    // No character is longer than 4 bytes: the envelope's characters lie in the first 4n.
    return fw::Text(bytes.substr(0, 4 * envelope.size()), reading).Left(mark.Length()).EqualsIgnoreCase(mark);
}

} // namespace

fw::Text RequestContent(const fw::Text& request) {
    return fw::Text(std::string(kRequestPrefix) + request.ToUTF8());
}

bool IsResponse(const std::string& fileBytes) {
    return BeginsWith(fileBytes, kResponsePrefix);
}

std::optional<fw::Text> ReplyOf(const std::string& fileBytes) {
    if (!IsResponse(fileBytes)) return std::nullopt;
    fw::Text reply(fileBytes.substr(std::string_view(kResponsePrefix).size()));
    if (reply.IsValid()) return reply;
    return fw::Text(reply.ToUTF8());
}

fw::Text InvalidResponse(const fw::Text& file, const fw::Text& reason) {
    const fw::Text text = fw::Text(kInvalidResponse) + file;
    return reason.IsEmpty() ? text : text + " (" + reason + ")";
}

Content ContentOf(const std::string& fileBytes) {
    if (fileBytes.empty()) return Content::Empty;
    if (IsResponse(fileBytes)) return Content::Reply;
    if (RuntimeSees(fileBytes, kRequestPrefix) || RuntimeSees(fileBytes, TicketChannel::kPollForCommand))
        return Content::Request;
    return Content::Other;
}

int FolderError(const fw::Text& folder) {
    struct stat st {};
    if (stat(folder.ToUTF8().c_str(), &st) != 0) return MissingFolderError(folder, errno);
    if (!S_ISDIR(st.st_mode)) return ENOTDIR;
    // A folder this user may not search hides the control file: no file in it can be told
    // apart from a missing one, read or written.
    return faccessat(AT_FDCWD, folder.ToUTF8().c_str(), X_OK, AT_EACCESS) == 0 ? 0 : errno;
}

int FolderWriteError(const fw::Text& file) {
    return faccessat(AT_FDCWD, FolderOf(file).ToUTF8().c_str(), W_OK | X_OK, AT_EACCESS) == 0 ? 0 : errno;
}

fw::Text FolderOf(const fw::Text& file) {
    const std::string path = file.ToUTF8();
    const size_t slash = path.rfind('/');
    return fw::Text(slash == std::string::npos ? std::string() : path.substr(0, slash));
}

fw::Text Reason(int error) {
    return fw::Text(error == ELOOP ? fw::RefusalText(fw::ReadRefusal::LinkInPath) : std::strerror(error));
}

fw::Text Failure(const fw::Text& path, int error) {
    return path + fw::Text(": ") + Reason(error);
}

std::optional<uid_t> OtherOwner(const fw::Text& path) {
    struct stat st {};
    if (lstat(path.ToUTF8().c_str(), &st) != 0 || st.st_uid == geteuid()) return std::nullopt;
    return st.st_uid;
}

fw::Text UserName(uid_t user) {
    std::vector<char> buffer(16384);
    passwd entry{};
    passwd* found = nullptr;
    if (getpwuid_r(user, &entry, buffer.data(), buffer.size(), &found) == 0 && found && found->pw_name)
        return fw::Text(found->pw_name);
    return fw::Text("uid " + std::to_string(user));
}

} // namespace ControlFile
