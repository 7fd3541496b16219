#include "kit/FolderCopier.h"

#include "framework/core/Thread.h"
#include "kit/KitFiles.h"

#include <cstdlib>
#include <memory>

// The item a link leads to, found from the link's own path (its folder is not listed again);
// null for a dangling link.
fw::FolderItemPtr FolderCopier::Followed(const fw::FolderItem& link) {
    std::unique_ptr<char, void (*)(void*)> target(realpath(link.NativePath().Bytes().c_str(), nullptr),
                                                  std::free);
    return target ? std::make_shared<fw::FolderItem>(std::string(target.get())) : nullptr;
}

void FolderCopier::PassOver(const fw::Text& path) {
    if (const std::optional<FileIdentity> id = FileIdentity::Of(path)) visited_.Fill(*id);
}

bool FolderCopier::Copy(const fw::Text& source, const fw::Text& destination) {
    fw::FolderItemPtr src = GlobalsZu::MyGetFolderItem(source);
    fw::FolderItemPtr dst = GlobalsZu::MyGetFolderItem(destination);
    if (!src || !dst) return false;
    bool result = true;
    if (!dst->Exists()) result = dst->CreateAsFolder();
    if (!dst->Exists()) return false;
    // Nothing can be placed inside a file: only a source without entries copies "into" it.
    if (!dst->IsFolder()) return src->Count() == 0;
    const std::optional<FileIdentity> srcId = FileIdentity::Of(src->NativePath());
    const std::optional<FileIdentity> dstId = FileIdentity::Of(dst->NativePath());
    if (srcId && dstId && *srcId == *dstId) return false; // a folder cannot be copied onto itself
    if (srcId) visited_.Enter(*srcId);
    if (dstId) visited_.Fill(*dstId);
    result = CopyEntries(*src, ViewConst::MyAbsolutePath(dst)) && result;
    if (srcId) visited_.Leave(*srcId);
    return result;
}

bool FolderCopier::CopyEntries(const fw::FolderItem& source, const fw::Text& base) {
    const std::vector<fw::Text> names = source.EntryNames();
    // A folder whose entries cannot be listed copies nothing: that is a failure.
    if (names.empty() && source.IsFolder() && source.LastErrorCode() != 0) return false;
    bool result = true;
    for (auto name = names.rbegin(); name != names.rend(); ++name) {
        if (fw::FolderItemPtr link = source.Child(*name)) {
            // Links are followed and copied under their own name; an entry that cannot be
            // taken (a dangling link) is passed over.
            fw::FolderItemPtr entry = link->IsLink() ? Followed(*link) : link;
            if (entry) result = CopyEntry(*entry, base + *name) && result;
        }
        fw::YieldToNextThread();
    }
    return result;
}

bool FolderCopier::CopyEntry(const fw::FolderItem& entry, const fw::Text& target) {
    if (!entry.IsFolder()) return CopyFile(entry, target);
    const std::optional<FileIdentity> id = FileIdentity::Of(entry.NativePath());
    if (id && visited_.Seen(*id)) return true; // a way back into the tree, or the destination itself
    return Copy(ViewConst::MyAbsolutePath(std::make_shared<fw::FolderItem>(entry)), target);
}

// The file replaces a file of the same name (through a temporary file and a rename);
// a folder of that name is never replaced by a file.
bool FolderCopier::CopyFile(const fw::FolderItem& entry, const fw::Text& target) {
    fw::FolderItemPtr to = GlobalsZu::MyGetFolderItem(target);
    if (!to || to->IsFolder()) return false;
    fw::FolderItem from = entry;
    // A tree copy is made durable by its user when it needs to be; file by file it would
    // cost a disk flush for every file.
    return from.CopyFileTo(*to, false);
}
