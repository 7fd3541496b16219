#pragma once
// The document base: the declared type of a view's fDocument. Nothing in the suite makes
// one; every operation is virtual so that a document subclass can fill the hooks in.
// Like the view it has no constructor: a new object holds zero, empty or null.
#include "framework/core/BinaryStream.h"
#include "framework/core/FolderItem.h"
#include "framework/core/Text.h"

#include <cstdint>

class TDocument {
  public:
    virtual ~TDocument() = default;

    virtual void StuffTitle() {}
    virtual void DoSetupMenus() {}
    virtual void DoMenuCommand(int64_t command) {}
    virtual void SaveRevisions() {}
    virtual void DoWrite() {}
    virtual void DoRead() {}
    virtual void DoOpen(const fw::Text& name) {}
    virtual void SaveAs1Click() {}
    virtual void Save1Click() {}
    virtual void DoIdle() {}
    virtual void Free() {}
    virtual void SaveIt(const fw::FolderItemPtr& file) {}
    // The change count only grows.
    virtual void BumpChangeCount() { fChangeCount += 1; }
    virtual void DoSaveCmd(int64_t command) {}
    virtual void Close() {}
    virtual bool SaveBeforeClosing(bool ask) { return false; }

    fw::Text fFileName;
    int64_t fChangeCount = 0;
    fw::BinaryStreamPtr fFile;
    fw::FolderItemPtr fFolderItem;
    fw::Text itsFileType;
};
