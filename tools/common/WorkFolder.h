#pragma once
// The folder a build works in: it sits in the output folder beside what the build ships,
// never inside it, and what the build ships is moved into place from it only once whole.
//
// Its name is the tool's prefix followed by sixteen lowercase hexadecimal digits (a hash of
// the name of what the build makes), a form the tools alone use for this. The build makes it
// fresh (mkdir: never a folder that was there before), mode 0700, and holds a lock on it
// (flock on the folder itself) from the moment the name is checked to lead to it until it is
// removed. A build that dies frees the lock with its descriptors. So a folder of that form
// that is this user's, a real folder (not a link) of mode 0700, and whose lock can be taken,
// was made by a build of the tool that no longer runs: it is removed, with what it holds, by
// the next build of that tool in that output folder, on any file system. Nothing else is.
#include "tools/common/OpenFolder.h"

#include <string>

namespace toolparts {

class WorkFolder {
  public:
    WorkFolder() = default;
    // Removes the dead builds' work folders of the prefix in the output folder, then makes
    // and locks the one for `made` (the name of what the build makes). Not open when it
    // cannot be made, with errno: EBUSY while another living build makes the same thing,
    // EEXIST when something that is no work folder of this user's stands at its name.
    static WorkFolder Take(const OpenFolder& output, const std::string& prefix, const std::string& made);
    // Removes the folder with what it holds, and only then lets its lock go.
    ~WorkFolder();
    WorkFolder(WorkFolder&& other) noexcept = default;
    WorkFolder& operator=(WorkFolder&& other) noexcept;
    WorkFolder(const WorkFolder&) = delete;
    WorkFolder& operator=(const WorkFolder&) = delete;

    bool IsOpen() const { return folder_.IsOpen(); }
    const OpenFolder& Folder() const { return folder_; }
    // Removes it now (once).
    void Discard();

    // Why a build cannot start when something else stands at its work folder's name.
    static constexpr char kInTheWay[] =
        "This name is kept for the build's work folder, and what stands there is not one: move it away.";
    // The name of the work folder for `made`.
    static std::string NameFor(const std::string& prefix, const std::string& made);
    // Whether the name is of the form the prefix's work folders have.
    static bool IsWorkFolderName(const std::string& name, const std::string& prefix);

  private:
    static void RemoveDead(const OpenFolder& output, const std::string& prefix);
    OpenFolder parent_, folder_;
    std::string name_;
};

} // namespace toolparts
