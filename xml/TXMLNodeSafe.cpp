// TXMLNode: safe file writing.
//
// Before the target is replaced, its current bytes are copied to "Previous_" + its name in the
// same folder. The target itself is only ever replaced by a rename of a complete temporary
// file, so after any failure it still holds its old bytes. The copy is kept or deleted after
// a good write as the caller asks.
#include "framework/core/System.h"
#include "kit/KitGlobals.h"
#include "xml/DocumentFile.h"
#include "xml/PasswordEnvelope.h"
#include "xml/TXMLNode.h"
#include "xml/XmlGlobals.h"
#include "xml/XmlReporter.h"

#include <cerrno>
#include <cstring>
#include <exception>
#include <pwd.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Title, two of the kit's line breaks, body, two line breaks, path.
fw::Text Paragraphs(const char* title, const fw::Text& body, const fw::Text& path) {
    const fw::Text gap = ViewConst::gLineBreak + ViewConst::gLineBreak;
    return fw::Text(title) + gap + body + gap + path;
}

// What the system gave as the cause of a failed step, in a sentence that ends before the path.
fw::Text CauseSentence(int error) {
    switch (error) {
    case 0:
        return fw::Text("Unable to write file to this location:");
    case ENOSPC:
    case EDQUOT:
        return fw::Text("There is no space left on the disk for this file:");
    case ENOENT:
    case ENOTDIR:
        return fw::Text("The folder of this file does not exist:");
    case EFBIG:
        return fw::Text("The file would be larger than this program may write:");
    default:
        return fw::Text("Unable to write file to this location (") + fw::Text(std::strerror(error)) + "):";
    }
}

// Says that the system refused a step of the save, and why; the old file is still at the target
// (it is only replaced by a complete new file).
void ReportCause(int error, const fw::Text& path) {
    if (error == EACCES || error == EPERM)
        xmlbytes::ReportError(
            Paragraphs("Write Permission Denied",
                       "Your user account does not have write access to this location:", path));
    else
        xmlbytes::ReportError(Paragraphs("Cannot Write File", CauseSentence(error), path));
}

// ReportCause for a step that failed with error, which errno holds again afterwards (showing the
// message may change it); false, for the writer to return.
bool FailWith(int error, const fw::Text& path) {
    ReportCause(error, path);
    errno = error;
    return false;
}

// Says that the save failed and what became of the old file, which is still at the target
// whenever it existed (the target is only replaced by a complete new file).
void ReportNotSaved(const fw::FolderItem& file, bool hadOriginal) {
    if (hadOriginal && file.Exists())
        xmlbytes::ReportError("Unable to save to disk.  Original file restored.");
    else if (hadOriginal)
        xmlbytes::ReportError("Unable to save to disk.  Original file lost.");
    else
        xmlbytes::ReportError("Unable to save to disk.");
}

// The name of the user who owns the file at the path ("user <number>" when the system has no
// name for the number); empty when the file cannot be looked at.
fw::Text OwnerName(const fw::Text& path) {
    struct stat st {};
    if (lstat(path.Bytes().c_str(), &st) != 0) return fw::Text();
    passwd entry{};
    passwd* found = nullptr;
    std::string buffer(16384, '\0');
    if (getpwuid_r(st.st_uid, &entry, buffer.data(), buffer.size(), &found) == 0 && found && found->pw_name)
        return fw::Text(found->pw_name);
    return fw::Text("user ") + fw::Text(std::to_string(st.st_uid));
}

// Why the "Previous_" copy at the path may not be replaced: ReplaceRefusal's causes, and EPERM
// for another user's file in a folder that only lets each user replace their own (a sticky
// folder), which the system refuses only when the rename is tried.
int PreviousRefusal(const fw::FolderItem& previous, const fw::Text& path) {
    if (const int refusal = xmldoc::ReplaceRefusal(previous)) return refusal;
    struct stat file {
    }, folder{};
    const std::string bytes = path.Bytes();
    const size_t slash = bytes.rfind('/');
    const std::string folderPath = slash == std::string::npos ? "."
                                   : slash == 0               ? "/"
                                                              : bytes.substr(0, slash);
    if (lstat(bytes.c_str(), &file) != 0 || stat(folderPath.c_str(), &folder) != 0) return 0;
    const uid_t me = geteuid();
    const bool sticky = (folder.st_mode & S_ISVTX) != 0;
    return sticky && me != 0 && file.st_uid != me && folder.st_uid != me ? EPERM : 0;
}

// Says that the "Previous_" copy of the old version stands in the save's way, naming that file
// and its owner; the target is not touched.
void ReportPreviousInTheWay(int error, const fw::Text& previousPath) {
    const fw::Text owner = OwnerName(previousPath);
    const fw::Text whose = owner.IsEmpty() ? fw::Text() : fw::Text(" (it belongs to ") + owner + ")";
    if (error == EACCES || error == EPERM)
        xmlbytes::ReportError(Paragraphs(
            "Write Permission Denied",
            fw::Text(
                "The copy of the old version that a save keeps cannot be replaced: your user account may "
                "not replace the file in its way") +
                whose + ":",
            previousPath));
    else
        xmlbytes::ReportError(
            Paragraphs("Cannot Write File",
                       fw::Text("The copy of the old version that a save keeps cannot be written") + whose +
                           ". " + CauseSentence(error),
                       previousPath));
}

void DeleteIfExists(const fw::Text& path) {
    if (fw::FolderItemPtr item = fw::FolderItem::FromPath(path); item && item->Exists()) item->Delete();
}

// The "Previous_" copy, when this save made it: no file stood at its path before, and the file
// there after the write is the one the write made (same file, owned by this user). Only such a
// copy is removed, and only while it is still that file.
class MadeCopy {
  public:
    void NoteBefore(const fw::Text& path) {
        struct stat st {};
        absentBefore_ = lstat(path.Bytes().c_str(), &st) != 0 && errno == ENOENT;
    }
    void NoteAfter(const fw::Text& path) {
        made_ = absentBefore_ && lstat(path.Bytes().c_str(), &copy_) == 0 && S_ISREG(copy_.st_mode) &&
                copy_.st_uid == geteuid();
    }
    void Remove(const fw::Text& path) const {
        struct stat now {};
        if (made_ && lstat(path.Bytes().c_str(), &now) == 0 && now.st_dev == copy_.st_dev &&
            now.st_ino == copy_.st_ino)
            unlink(path.Bytes().c_str());
    }

  private:
    bool absentBefore_ = false;
    bool made_ = false;
    struct stat copy_ {};
};

// Whether the file at path is still the one noted: a replace that failed after its rename (a
// close() that failed) has put a new file there.
class SameFile {
  public:
    explicit SameFile(const fw::Text& path) : path_(path) {
        noted_ = stat(path.Bytes().c_str(), &before_) == 0;
    }
    bool StillThere() const {
        struct stat now {};
        return noted_ && stat(path_.Bytes().c_str(), &now) == 0 && now.st_dev == before_.st_dev &&
               now.st_ino == before_.st_ino;
    }

  private:
    fw::Text path_;
    bool noted_ = false;
    struct stat before_ {};
};

class WaitCursor {
  public:
    WaitCursor() { fw::SetMouseCursor(fw::Cursor::Wait); }
    ~WaitCursor() { fw::SetMouseCursor(fw::Cursor::Arrow); }
};

} // namespace

bool TXMLNode::WriteToFileSafe(const fw::FolderItemPtr& file, const fw::Text& fileType,
                               const fw::Text& lineEndMode, bool keepPrevious) {
    ViewConst::gReadWriteError = false;
    if (!file) return false;
    return SafeWrite(*file, lineEndMode, keepPrevious, false);
}

bool TXMLNode::WriteToFileSafeAndFree(const fw::FolderItemPtr& file, const fw::Text& fileType,
                                      const fw::Text& lineEndMode, bool keepPrevious) {
    ViewConst::gReadWriteError = false;
    if (!file) return false;
    return SafeWrite(*file, lineEndMode, keepPrevious, true);
}

bool TXMLNode::SafeWrite(const fw::FolderItem& file, const fw::Text& lineEndMode, bool keepPrevious,
                         bool freeTree) {
    const fw::Text path = file.NativePath();
    if (const int refusal = xmldoc::ReplaceRefusal(file)) {
        ReportCause(refusal, path);
        fw::SetMouseCursor(fw::Cursor::Arrow);
        errno = refusal;
        return false;
    }
    WaitCursor wait;
    const fw::Text previousPath =
        path.LeftB(path.LenB() - file.Name().LenB()) + fw::Text("Previous_") + file.Name();
    const bool hadOriginal = file.Exists();
    // The old version's copy goes first: a file in its way is found before anything is written.
    if (hadOriginal)
        if (fw::FolderItemPtr previous = fw::FolderItem::FromPath(previousPath))
            if (const int refusal = PreviousRefusal(*previous, previousPath)) {
                ReportPreviousInTheWay(refusal, previousPath);
                errno = refusal;
                return false;
            }

    std::string text;
    const bool hadChildren = HasChildList();
    const xmldoc::LineMode mode = xmldoc::WriteLineMode(lineEndMode);
    const xmldoc::Build built = xmldoc::BuildFileText(*this, text, mode);
    if (freeTree && hadChildren) FreeNodes();
    if (built == xmldoc::Build::Empty) return false;
    if (built == xmldoc::Build::Failed) {
        ReportNotSaved(file, hadOriginal);
        return false;
    }
    try {
        fw::Text compressed = fw::Text::FromBytes(std::move(text));
        DuplicatesCompress(compressed, mode == xmldoc::LineMode::CRLF, mode == xmldoc::LineMode::LF);
        text = compressed.Bytes();
        if (!fPassword.IsEmpty()) text = xmlbytes::SealEnvelope(text, fPassword);
    } catch (const std::exception&) {
        ReportNotSaved(file, hadOriginal);
        return false;
    }

    errno = 0;
    MadeCopy made;
    if (hadOriginal) {
        std::string oldBytes;
        if (!xmldoc::ReadFileBytes(file, oldBytes)) return FailWith(errno, path);
        made.NoteBefore(previousPath);
        if (!xmldoc::ReplaceFile(previousPath, oldBytes)) {
            const int error = errno;
            if (error == EACCES || error == EPERM) {
                ReportPreviousInTheWay(error, previousPath);
                errno = error;
                return false;
            }
            return FailWith(error, path);
        }
        made.NoteAfter(previousPath);
    }
    const SameFile target(path);
    if (!xmldoc::ReplaceFile(path, text)) {
        // A refused save leaves nothing of its own: a copy it made would stand in the way of
        // the next save (another user's, in a shared folder). A file that was replaced all the
        // same keeps its copy: it is the only one of the old bytes.
        const int error = errno;
        if (target.StillThere()) made.Remove(previousPath);
        return FailWith(error, path);
    }
    if (!keepPrevious) DeleteIfExists(previousPath);
    return true;
}
