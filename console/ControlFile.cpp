#include "console/ControlFile.h"

#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace ControlFile {

fw::Text RequestContent(const fw::Text& request) {
    return fw::Text(std::string(kRequestPrefix) + request.ToUTF8());
}

std::optional<fw::Text> ReplyOf(const std::string& fileBytes) {
    const std::string prefix = kResponsePrefix;
    if (fileBytes.size() < prefix.size()) return std::nullopt;
    if (!fw::Text(fileBytes.substr(0, prefix.size())).EqualsIgnoreCase(fw::Text(prefix))) return std::nullopt;
    return fw::Text(fw::Text(fileBytes.substr(prefix.size())).ToUTF8());
}

bool HoldsPendingRequest(const std::string& fileBytes) {
    return !ReplyOf(fileBytes).has_value();
}

bool OwnedByAnotherUser(const fw::Text& path) {
    struct stat st {};
    if (lstat(path.ToUTF8().c_str(), &st) != 0) return false;
    return st.st_uid != geteuid();
}

} // namespace ControlFile
