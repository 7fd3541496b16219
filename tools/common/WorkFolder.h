#pragma once
// The folder a build works in: it sits in the output folder beside what the build ships,
// never inside it, and what the build ships is moved into place from it only once whole.
//
// Its name is the tool's prefix, the user's number, "-" and sixteen lowercase hexadecimal
// digits (a hash of the name of what the build makes), a form the tools alone use for this:
// each user has names of their own, so another user's folder never stands in this user's
// way. The build makes it fresh (mkdir: never a folder that was there before) and at once
// makes the lock file in it (O_EXCL: never a file that was there before), and holds that
// file locked (flock) until the folder is removed. A build that dies frees the lock with its
// descriptors. So a folder of the form with this user's number, this user's real folder (not
// a link) that holds this user's lock file whose lock can be taken, was made by a build of
// the tool that no longer runs: the next build of that tool in that output folder removes it,
// with what it holds. A folder of the form that is this user's and empty (a build that died
// before it made its lock file) is removed as well, which loses nothing. Nothing else is:
// the folder's mode bits prove nothing, since a setgid folder, a default ACL or the umask
// changes them.
#include "tools/common/OpenFolder.h"

#include <string>
#include <sys/types.h>

namespace toolparts {

class WorkFolder {
  public:
    WorkFolder() = default;
    // Removes this user's dead builds' work folders of the prefix in the output folder, then
    // makes and locks the one for `made` (the name of what the build makes). Not open when it
    // cannot be made, with errno (EBUSY while another living build, of any user, makes the same thing,
    // EEXIST when something else stands at its name, ENOLCK, EOPNOTSUPP or EBADF when the
    // file system refuses the lock) and the cause in the words a message shows (Failure).
    static WorkFolder Take(const OpenFolder& output, const std::string& prefix, const std::string& made);
    // Removes the folder with what it holds, and only then lets its lock go.
    ~WorkFolder();
    WorkFolder(WorkFolder&& other) noexcept;
    WorkFolder& operator=(WorkFolder&& other) noexcept;
    WorkFolder(const WorkFolder&) = delete;
    WorkFolder& operator=(const WorkFolder&) = delete;

    bool IsOpen() const { return folder_.IsOpen(); }
    const OpenFolder& Folder() const { return folder_; }
    // The folder's name in the output folder.
    const std::string& Name() const { return name_; }
    // Removes it now (once).
    void Discard();
    // Why Take failed, as a sentence; names what stands at the name with its owner.
    const std::string& Failure() const { return failure_; }

    // The name of this user's work folder for `made`.
    static std::string NameFor(const std::string& prefix, const std::string& made);
    // Whether the name is of the form the prefix's work folders of the user have.
    static bool IsWorkFolderName(const std::string& name, const std::string& prefix, uid_t user);
    // The name of the lock file inside a work folder.
    static constexpr char kLockFile[] = ".build-lock";

  private:
    static void RemoveDead(const OpenFolder& output, const std::string& prefix);
    bool MakeAndLock(const OpenFolder& output, const std::string& name);
    void SayWhyNot(const OpenFolder& output, const std::string& name, int error);
    OpenFolder parent_, folder_;
    int lockFd_ = -1;
    std::string name_, failure_;
};

} // namespace toolparts
