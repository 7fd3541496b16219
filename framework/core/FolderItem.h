#pragma once
// A file, folder or link named by its path, whether or not it exists.
// Items are shared (reference-counted); a missing item is a null FolderItemPtr.
#include "framework/core/Text.h"
#include <cstdint>
#include <memory>
#include <vector>

namespace fw {

class FolderItem;
using FolderItemPtr = std::shared_ptr<FolderItem>;

class FolderItem {
  public:
    // The item for an absolute path text. A trailing "/" names the same item.
    // A relative path is taken from the current folder. The empty path gives the
    // folder that holds the running program. Null when no item can be made
    // (for example a path holding a NUL byte).
    static FolderItemPtr FromPath(const Text& path);
    explicit FolderItem(std::string nativePath);

    bool Exists() const;   // follows a link; a dangling link counts as existing
    bool IsFolder() const; // follows a link
    bool IsLink() const;   // the item itself is a symbolic link
    bool IsWriteable() const;
    bool IsRegularFile() const;   // follows a link
    int64_t Length() const;       // bytes; 0 for a missing item or a folder
    Text NativePath() const;      // absolute, no trailing "/" (but "/" for the root)
    Text Name() const;            // last path element ("" for the root)
    FolderItemPtr Parent() const; // null for the root
    FolderItemPtr Child(const Text& name) const;

    // Folder entries, sorted by name, 1-based. Item() follows links (a dangling link
    // gives null); TrueItem() gives the entry itself.
    int64_t Count() const;
    // The entries' names, sorted as Count and TrueItem count them, read in one pass.
    std::vector<Text> EntryNames() const;
    FolderItemPtr Item(int64_t index) const;
    FolderItemPtr TrueItem(int64_t index) const;

    // Operations; each sets LastErrorCode (0 on success, else an errno value).
    bool CreateAsFolder(int mode = 0777);
    bool Delete();                           // file, link (not its target) or empty folder
    bool CopyFileTo(const FolderItem& dest); // file content and permission bits; a folder
                                             // becomes a new empty folder. A folder dest
                                             // receives a file of the same name.
    // The same without the disk flush, for copies of whole trees; a file already at the
    // target is still replaced atomically, a new one is written in place.
    bool CopyFileTo(const FolderItem& dest, bool durable);
    bool MoveFileTo(const FolderItem& dest); // rename; a folder dest receives the item
    bool SetPermissions(int mode);
    bool Visible() const; // name does not start with "."
    int LastErrorCode() const { return lastError_; }

    // Launch: a program starts detached; anything else goes to the desktop's default
    // handler (xdg-open, given the path as one argument), which is given up to 3 s to say
    // whether it could open the path: false (with LastErrorCode set) when it says it could
    // not; true when it opened the path or is still at it.
    bool Launch(const Text& arguments = Text()) const;
    // Starts the item as a program, detached, and nothing else: only a regular file that
    // this user may execute (a link to one counts). Fails with ENOENT where nothing is,
    // EISDIR for a folder, EACCES for any other file; the path never reaches the desktop's
    // default handler.
    bool LaunchProgram(const Text& arguments = Text()) const;
    // Hands the path to the desktop's default handler (xdg-open, the path as one argument)
    // whatever it names: an executable file is opened as a document, never run, and a path
    // where nothing exists is handed over as well. False when the handler cannot start.
    bool OpenWithDefaultHandler() const;

  private:
    std::string path_;
    mutable int lastError_ = 0;
};

// Special folders.
namespace SpecialFolder {
FolderItemPtr Desktop();           // XDG desktop dir, else $HOME/Desktop
FolderItemPtr Preferences();       // $XDG_CONFIG_HOME, else ~/.config
FolderItemPtr System();            // "/usr"
FolderItemPtr ApplicationFolder(); // the folder that holds the running program
FolderItemPtr Temporary();         // $TMPDIR, else /tmp
} // namespace SpecialFolder

// The running program's own executable path.
Text ExecutablePath();

// Open a URL with the desktop's default handler (xdg-open, argument vector).
bool ShowURL(const Text& url);

} // namespace fw
