#pragma once
// A builder tool's options file: its 200 project records, their names, the default record
// and any values the tool keeps once for all records, as one XML document
//   <Tool> DesktopDropRecord [further values] Records (200 x Record RecordName="...") </Tool>
// with carriage-return line ends and tab indentation. The file is replaced atomically; a
// file that exists but gives no records, or fewer than it holds (its parse stopped early,
// ended at a tag the parser refuses, keeping the records before it, or went past the 200
// records kept), is kept beside it as
// "<name>.unreadable" before the first write replaces it. A copy never replaces an earlier
// one: the next takes "<name>.unreadable-2", "-3" and so on.
//
// Each "Record" also carries its identity, "RecordId" (decimal); a record read without one, or
// with one that another record also holds, is given one from its row and content
// (RecordsMerge, ProjectRecordSet::Id).
//
// Two copies of a tool may keep the same file. Each remembers which version of the file it
// last read or wrote and what that version held; when a write finds another version there,
// the records that version holds come in first, merged with this copy's by identity
// (RecordsMerge). Where both copies changed the same thing the write is refused with the
// conflicts named, until it is asked again with a choice of whose version they take. Saves
// take turns through a lock on the folder (FolderLock): a write that cannot take it within a
// few seconds writes nothing and says so.
#include "framework/core/Text.h"
#include "tools/common/FileStamp.h"
#include "tools/common/FolderLock.h"
#include "tools/common/ProjectRecordSet.h"
#include "tools/common/RecordConflict.h"
#include "tools/common/RecordsBaseline.h"
#include "tools/common/TopValue.h"
#include "xml/ZuXML.h"

#include <initializer_list>
#include <vector>

namespace toolrecords {

class ProjectRecordsFile {
  public:
    ProjectRecordsFile(fw::Text topName, ProjectRecordSet& records, RecordControls& controls,
                       std::vector<TopValue> topValues = {});

    // Write or read the file that ViewConst::GetOptionName names.
    bool WriteOptions(ConflictChoice choice = ConflictChoice::Refuse);
    void ReadOptions();

    // The same on a given path. WriteTo is false when nothing was written; WriteError then
    // says why, and Conflicts names what both copies changed when that was the cause. The
    // choice settles the conflicts that the last refused write named, as long as the version
    // of the file it met is still there. ReadFrom is true when a file was there and was read
    // whole.
    bool WriteTo(const fw::Text& path, ConflictChoice choice = ConflictChoice::Refuse);
    bool ReadFrom(const fw::Text& path);
    // What runs while a write waits for another program's lock on the folder, and how long
    // it waits at most (FolderLock).
    void SetLockWait(FolderLock::Pause pause, int mostMilliseconds = FolderLock::kMostWaitMilliseconds) {
        lockPause_ = std::move(pause);
        lockWait_ = mostMilliseconds;
    }
    const FolderLock::Pause& LockPause() const { return lockPause_; }
    // The path of the last write, and why it failed (empty when it did not).
    const fw::Text& WritePath() const { return writePath_; }
    const fw::Text& WriteError() const { return writeError_; }
    const std::vector<RecordConflict>& Conflicts() const { return conflicts_; }
    // What the user is told after a write that succeeded but set a file aside (the one it
    // replaced was not read whole, for example it held more than 200 records), naming the
    // copy kept; empty otherwise.
    const fw::Text& WriteNotice() const { return writeNotice_; }

    // What the user is told, once, after a read that did not take the whole file (it held
    // more records than are kept, or its reading stopped part way); empty after a whole read.
    fw::Text NotReadWholeNotice() const;

    // The n-th name for a copy kept beside an options file that was not read whole
    // (n from 1; the first has no number).
    static fw::Text UnreadableCopyPath(const fw::Text& path, int n = 1);

  private:
    // Reads the records into the set; the number read. wholeFile is false when the file holds
    // more records than were read (up to the 200 that are kept), or memory ran out (said).
    int64_t ReadDocument(const fw::Text& path, bool& wholeFile);
    // ReadDocument's reading, k counting the records read: whether the file was read whole. May
    // throw std::bad_alloc.
    bool ReadRecords(const fw::Text& path, int64_t& k);
    void NoteTextOf(const ZuXMLPtr& container);
    // Notes, as a part left, each attribute of the node besides its name and those known.
    void NoteAttributesOf(const ZuXMLPtr& node, std::initializer_list<const char*> known = {});
    // Notes a value element's attributes, children and a name already seen (kept in seen).
    void NoteValueElement(const ZuXMLPtr& element, std::vector<fw::Text>& seen);
    // Notes a number or a flag the next write would write in another form ("12abc" as 12),
    // naming the first in the read problem.
    void NoteSavedForm(const RecordField& field, const ZuXMLPtr& element);
    void ReadTopElement(const ZuXMLPtr& top, int64_t& k);
    void ReadRecords(const ZuXMLPtr& records, int64_t& k);
    void ReadRecord(const ZuXMLPtr& record, int64_t n);
    void GiveIds();
    uint64_t ContentId(int64_t n) const;
    // copyKept is the path of the copy kept, when one was.
    bool KeepUnreadableFile(const fw::Text& path, fw::Text& copyKept);
    bool WriteDocument(const fw::Text& path);
    // Takes in what another copy wrote to the path since this one last read or wrote it;
    // false, with nothing taken, when there are conflicts that the choice does not settle.
    bool TakeOtherCopysRecords(const fw::Text& path, ConflictChoice choice);
    // Remembers the file at the path as this copy now knows it (read or just written).
    void KnowFile(const fw::Text& path, const FileStamp& stamp);

    fw::Text topName_;
    ProjectRecordSet& records_;
    RecordControls& controls_;
    std::vector<TopValue> topValues_;
    fw::Text unreadablePath_;  // an options file not read whole, not yet kept aside
    bool recordsLeft_ = false; // the last read met records past those kept
    // The last read met parts the next write does not write back, and only such parts (comments,
    // what stood beside the top element, elements, attributes and repeated fields the tool does
    // not keep, values it writes in another form): its records are whole.
    bool partsLeft_ = false;
    bool valueNamed_ = false;       // the last read named a value written in another form
    fw::Text readProblem_;          // what the reader said of the last file not read whole
    std::vector<uint64_t> readIds_; // identities of the records read, 0 where none
    fw::Text writePath_, writeError_, writeNotice_;
    std::vector<RecordConflict> conflicts_;
    FolderLock::Pause lockPause_;
    int lockWait_ = FolderLock::kMostWaitMilliseconds;
    FileStamp conflictStamp_; // the version the conflicts were found in
    // The file this copy last read or wrote, the version it found or left there, and what
    // that version held.
    fw::Text knownPath_;
    FileStamp knownStamp_;
    RecordsBaseline baseline_;
};

} // namespace toolrecords
