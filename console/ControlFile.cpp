#include "console/ControlFile.h"

#include <cerrno>
#include <cstring>
#include <string>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>

namespace ControlFile {

fw::Text RequestContent(const fw::Text& request) {
    return fw::Text(std::string(kRequestPrefix) + request.ToUTF8());
}

bool IsResponse(const std::string& fileBytes) {
    const std::string_view prefix = kResponsePrefix;
    return fileBytes.size() >= prefix.size() &&
           fw::Text(fileBytes.substr(0, prefix.size())).EqualsIgnoreCase(fw::Text(prefix));
}

std::optional<fw::Text> ReplyOf(const std::string& fileBytes) {
    if (!IsResponse(fileBytes)) return std::nullopt;
    fw::Text reply(fileBytes.substr(std::string_view(kResponsePrefix).size()));
    if (reply.IsValid()) return reply;
    return fw::Text(reply.ToUTF8());
}

fw::Text InvalidResponse(const fw::Text& file, fw::ReadRefusal refusal) {
    const fw::Text text = fw::Text(kInvalidResponse) + file;
    if (refusal == fw::ReadRefusal::None || refusal == fw::ReadRefusal::Missing) return text;
    return text + " (" + fw::RefusalText(refusal) + ")";
}

bool HoldsPendingRequest(const std::string& fileBytes) {
    return !IsResponse(fileBytes);
}

int FolderError(const fw::Text& folder) {
    struct stat st {};
    if (stat(folder.ToUTF8().c_str(), &st) != 0) return errno == ENOENT ? 0 : errno;
    return S_ISDIR(st.st_mode) ? 0 : ENOTDIR;
}

fw::Text FolderOf(const fw::Text& file) {
    const std::string path = file.ToUTF8();
    const size_t slash = path.rfind('/');
    return fw::Text(slash == std::string::npos ? std::string() : path.substr(0, slash));
}

fw::Text Failure(const fw::Text& path, int error) {
    const char* reason = error == ELOOP ? fw::RefusalText(fw::ReadRefusal::LinkInPath) : std::strerror(error);
    return path + fw::Text(": ") + fw::Text(reason);
}

bool OwnedByAnotherUser(const fw::Text& path) {
    struct stat st {};
    if (lstat(path.ToUTF8().c_str(), &st) != 0) return false;
    return st.st_uid != geteuid();
}

} // namespace ControlFile
