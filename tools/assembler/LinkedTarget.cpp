#include "tools/assembler/LinkedTarget.h"

#include <dirent.h>
#include <memory>
#include <sys/stat.h>

namespace assembler {

std::string LinkOnCopyPath(const std::string& source, const std::string& target) {
    struct stat st {};
    if (lstat(target.c_str(), &st) != 0) return ""; // nothing there yet: the copy makes it
    if (S_ISLNK(st.st_mode)) return target;
    if (!S_ISDIR(st.st_mode)) return "";
    std::unique_ptr<DIR, int (*)(DIR*)> dir(opendir(source.c_str()), closedir);
    if (!dir) return "";
    // The walk goes down only through real folders of the target, so it ends even when links
    // in the source lead back into it.
    while (const dirent* entry = readdir(dir.get())) {
        const std::string name = entry->d_name;
        struct stat from {};
        if (name == "." || name == ".." || stat((source + "/" + name).c_str(), &from) != 0 ||
            !S_ISDIR(from.st_mode))
            continue;
        const std::string link = LinkOnCopyPath(source + "/" + name, target + "/" + name);
        if (!link.empty()) return link;
    }
    return "";
}

} // namespace assembler
