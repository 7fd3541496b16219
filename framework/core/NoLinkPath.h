#pragma once
// Opening a path one folder at a time from the root (or the working folder), each folder
// opened with O_NOFOLLOW and checked on its descriptor, so that no folder on the way can
// be swapped for a link between the check and the use. Internal to the framework core.
#include <string>
#include <sys/stat.h>
#include <sys/types.h>

namespace fw {

// How the folders of a path may be reached through symbolic links.
enum class FolderLinks {
    Follow,      // as the system resolves the path
    Refuse,      // no link at all (ELOOP)
    TrustedOnly, // a link inside a sticky folder that every user may write is followed only
                 // when it belongs to this user, to root or to the folder's owner; another
                 // user's link there fails with ELOOP (the kernel's protected_symlinks rule,
                 // kept whatever the system's setting)
};

// The text of the link `name` in the folder (an empty name: the link open at folder itself,
// O_PATH); false with errno on failure.
bool ReadLinkAt(int folder, const std::string& name, std::string& target);

// A link in this folder may be followed under FolderLinks::TrustedOnly: the folder is not a
// sticky one that every user may write, or the link (its lstat) is this user's, root's or
// the folder owner's.
bool TrustedLink(int folder, const struct stat& link);

// The folder that holds the path's last component, opened with O_PATH, and that
// component's name (empty when the path ends in "/"). A link refused by the rule fails
// with ELOOP and sets linkRefused. -1 with errno on failure.
int OpenParentFolder(const std::string& path, FolderLinks rule, std::string& name,
                     bool* linkRefused = nullptr);

// Opens the path with the flags (O_NOFOLLOW added) after walking its folders without
// following a link. A link in a folder fails with ELOOP and sets linkInFolders; a link as
// the last component fails with ELOOP (or, with O_PATH, is refused the same way).
int OpenWithoutLinks(const std::string& path, int flags, mode_t mode = 0, bool* linkInFolders = nullptr);

// The first link on the path's folders that FolderLinks::TrustedOnly refuses, as the path
// up to and including it; empty when there is none.
std::string UntrustedFolderLink(const std::string& path);

} // namespace fw
