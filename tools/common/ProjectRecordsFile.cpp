#include "tools/common/ProjectRecordsFile.h"

#include "kit/KitFiles.h"
#include "kit/KitPaths.h"
#include "tools/common/FieldText.h"
#include "tools/common/FileNameExt.h"
#include "tools/common/FileTransfer.h"
#include "tools/common/Fnv1a.h"
#include "tools/common/FolderLock.h"
#include "tools/common/OptionsPath.h"
#include "tools/common/QuotedText.h"
#include "tools/common/RecordRows.h"
#include "tools/common/RecordsMerge.h"
#include "xml/DeclaredEncoding.h"
#include "xml/DocumentFile.h"
#include "xml/LineEnds.h"
#include "xml/XmlBytes.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <charconv>
#include <cstring>
#include <memory>
#include <new>
#include <unordered_map>
#include <unordered_set>

namespace toolrecords {
namespace {

ZuXMLPtr AddElement(TXMLNode& parent, const fw::Text& name) {
    ZuXMLPtr element = parent.CreateChildNode(0, 1);
    element->SetAttribute("Name", name);
    return element;
}

fw::Text NameOf(const ZuXMLPtr& node) {
    return node->GetAttribute("Name");
}

// Only elements hold records and values: a comment that ends a text cut short is kept by the
// parser as a node of its own (the read says the cut).
bool IsElement(const ZuXMLPtr& node) {
    return node->fNodeType == 1 || node->fNodeType == 4;
}

// A record's identity as the file writes it: decimal digits for a number from 1 up; 0 for
// anything else.
uint64_t IdOf(const std::string& text) {
    uint64_t id = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), id);
    return error == std::errc() && end == text.data() + text.size() ? id : 0;
}

// The next candidate when an identity worked out from a row is taken (a fixed mixing step,
// so every copy steps alike).
uint64_t MixedId(uint64_t seed) {
    uint64_t z = seed + 0x9E3779B97F4A7C15ULL;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    z ^= z >> 31;
    return z == 0 ? 1 : z;
}

// The number of record start tags ("<Record" followed by a blank, "/" or ">", in any letter
// case) in the file's bytes: the records a whole parse gives, unless some lie in comments or
// text, where a count too high only keeps one more copy of the file.
int64_t RecordStartTags(const std::string& bytes) {
    static const std::string tag = "<record";
    int64_t count = 0;
    for (size_t at = 0; at + tag.size() < bytes.size(); ++at) {
        size_t i = 0;
        while (i < tag.size() && std::tolower(static_cast<unsigned char>(bytes[at + i])) == tag[i])
            ++i;
        const char next = i == tag.size() ? bytes[at + i] : 'x';
        if (next == ' ' || next == '\t' || next == '\r' || next == '\n' || next == '/' || next == '>')
            ++count;
    }
    return count;
}

// True when something other than white space follows the document's top element: the reader
// does not read it, and a write of the records does not write it again.
bool WrittenAfterTop(const ZuXML& document) {
    const int64_t end = document.ReadTopEnd();
    const std::string& text = document.ParsedText();
    if (end < 0 || static_cast<size_t>(end) >= text.size()) return false;
    return !std::all_of(text.begin() + end, text.end(), xmlbytes::IsXmlWhitespace);
}

// The file's top element in the document node: line ends as carriage returns, byte-order
// mark, declaration and document type skipped. A tag the parser refuses (an element nested
// too deep, one without a name) ends the read as a file cut off there would: cut is then set.
// Comments left out (and nothing else) set partsLeft: the records are whole, the comments are
// lost with the next write. So do comments and processing instructions beside the top element
// (the declaration aside), which the next write does not write again either.
bool ParseFile(std::string bytes, ZuXML& document, bool& cut, bool& partsLeft, fw::Text& problem) {
    xmlbytes::LineEnd found;
    bytes = xmlbytes::HandleLineEndings(bytes, "Macintosh", found);
    // A file in another encoding than UTF-8 is read as its declaration says, or not at all.
    std::string converted, said;
    const xmldoc::Decoded decoded = xmldoc::FromDeclaredEncoding(bytes, converted, said);
    problem = fw::Text::FromBytes(said);
    if (decoded == xmldoc::Decoded::Refused) return false;
    if (decoded == xmldoc::Decoded::Converted) bytes = std::move(converted);
    // A file read other than it declares (UTF-8 declared, MacRoman read) is not written back as it was.
    bool beside = !said.empty();
    bytes.erase(0, xmldoc::PrologEnd(bytes, &beside));
    if (document.ReadFromString(fw::Text::FromBytes(std::move(bytes)))) {
        // Part of the file left out (an attribute not read, a comment) is lost with the next write.
        const bool whole = document.ReadProblem().IsEmpty();
        if (!whole) problem = document.ReadProblem();
        cut = !whole && !document.ReadLeftOutOnlyComments();
        partsLeft = !cut && (!whole || beside || WrittenAfterTop(document));
        return true;
    }
    problem = document.ReadProblem();
    const int64_t refusedAt = document.RefusedAt();
    if (refusedAt < 0) return false;
    cut = true;
    return document.ReadFromString(fw::Text::FromBytes(document.ParsedText().substr(0, refusedAt)));
}

} // namespace

ProjectRecordsFile::ProjectRecordsFile(fw::Text topName, ProjectRecordSet& records, RecordControls& controls,
                                       std::vector<TopValue> topValues)
    : topName_(std::move(topName)), records_(records), controls_(controls), topValues_(std::move(topValues)) {
}

bool ProjectRecordsFile::WriteOptions(ConflictChoice choice) {
    return WriteTo(ViewConst::GetOptionName(), choice);
}

void ProjectRecordsFile::ReadOptions() {
    ReadFrom(ViewConst::GetOptionName());
}

fw::Text ProjectRecordsFile::NotReadWholeNotice() const {
    if (unreadablePath_.IsEmpty()) return fw::Text();
    return fw::Text("The records file could not be read whole: it holds more records than the ") +
           fw::Str(ProjectRecordSet::kRecordCount) +
           " this tool keeps, parts this tool does not keep, or part of it could not be read. The "
           "records read are shown; before the "
           "file is next written, it is kept as it is beside it, as \"" +
           ViewConst::ExtractFileName(UnreadableCopyPath(unreadablePath_)) + "\" (or a numbered copy)." +
           (readProblem_.IsEmpty() ? fw::Text() : fw::Text("\n\n") + readProblem_) + "\n\n" + unreadablePath_;
}

fw::Text ProjectRecordsFile::UnreadableCopyPath(const fw::Text& path, int n) {
    return n <= 1 ? path + ".unreadable" : path + ".unreadable-" + fw::Str(n);
}

// An options file not read whole is copied aside (or, when it cannot be read, moved
// aside) under the first free copy name before anything replaces it; when neither works
// it is not replaced. A FIFO or a device there is never moved: the records go into it.
bool ProjectRecordsFile::KeepUnreadableFile(const fw::Text& path, fw::Text& copyKept) {
    if (unreadablePath_ != path || !ViewConst::FileExists(path) || FileStamp::StreamAt(path)) return true;
    constexpr int kMostCopies = 10000;
    int n = 1;
    while (n <= kMostCopies && ViewConst::FileExists(UnreadableCopyPath(path, n)))
        ++n;
    if (n > kMostCopies) return false;
    const fw::Text copy = UnreadableCopyPath(path, n);
    if (!ViewConst::CopyFile(path, copy) && !ViewConst::RenameFile(path, copy)) return false;
    unreadablePath_ = fw::Text();
    copyKept = copy;
    return true;
}

bool ProjectRecordsFile::WriteTo(const fw::Text& path, ConflictChoice choice) {
    writePath_ = path;
    writeError_ = fw::Text();
    writeNotice_ = fw::Text();
    // Held from the look at the version there until the write is done; a save that cannot
    // take it writes nothing.
    const FolderLock lock(path, lockPause_, lockWait_);
    if (!lock.Held()) {
        writeError_ = lock.Failure();
        return false;
    }
    // Edits made while the save waited for the lock go with it.
    if (lock.Waited()) records_.SaveRecord();
    if (!TakeOtherCopysRecords(path, choice)) {
        writeError_ = "Another copy of the tool has saved the records since this copy last read or saved "
                      "them, and changed what this copy changed too. Nothing was saved.";
        return false;
    }
    conflicts_.clear();
    fw::Text keptCopy;
    if (!KeepUnreadableFile(path, keptCopy)) {
        writeError_ = "The file there was not read whole, and no copy of it could be kept beside it.";
        return false;
    }
    if (!WriteDocument(path)) return false;
    KnowFile(path, FileStamp::Of(path));
    if (!keptCopy.IsEmpty())
        writeNotice_ =
            fw::Text("The records were saved. The file they replaced could not be read whole: it held "
                     "more records than the ") +
            fw::Str(ProjectRecordSet::kRecordCount) +
            " this tool keeps, parts this tool does not keep, or part of it could not be read. What "
            "was not read is not in the saved file; that file is kept as it was, as\n\n" +
            keptCopy;
    return true;
}

bool ProjectRecordsFile::WriteDocument(const fw::Text& path) {
    auto document = std::make_shared<ZuXML>();
    document->Init();
    ZuXMLPtr top = AddElement(*document, topName_);
    top->CreateChildNodeNameIntValue("DesktopDropRecord", records_.fDesktopDropRecord);
    for (const TopValue& value : topValues_)
        top->CreateChildNodeNameValue(value.element, value.get());
    ZuXMLPtr list = AddElement(*top, "Records");
    const auto& fields = records_.Fields();
    for (int64_t n = 1; n <= ProjectRecordSet::kRecordCount; ++n) {
        ZuXMLPtr record = AddElement(*list, "Record");
        record->SetAttribute("RecordName", records_.RecordName(n));
        record->SetAttribute("RecordId", fw::Text(std::to_string(records_.Id(n))));
        for (size_t i = 0; i < fields.size(); ++i)
            WriteField(*record, fields[i], records_.Value(i, n));
    }
    fw::FolderItemPtr file = GlobalsZu::MyGetFolderItem(path);
    errno = 0;
    const bool written = file && document->WriteToFile(file, "text", "Linux");
    const int error = errno;
    document->FreeNodes();
    if (!written)
        writeError_ = !file ? fw::Text("The path names no file.")
                      : error == ETIMEDOUT
                          ? fw::Text("The program reading it took too long to take the records.")
                      : error ? fw::Text(std::strerror(error)) + "."
                              : fw::Text("The records could not be put into the file's form.");
    return written;
}

// The records of another copy's version come in through a second reader, over a record set
// that no window shows. A version not read whole is kept aside before it is replaced; the
// records read from one that held more than are kept still merge. Conflicts are kept for
// the caller, with the version they were found in: a choice settles them only while that
// version is still there.
bool ProjectRecordsFile::TakeOtherCopysRecords(const fw::Text& path, ConflictChoice choice) {
    if (path != knownPath_ || !baseline_.Known()) return true;
    const FileStamp stamp = FileStamp::Of(path);
    if (stamp == knownStamp_ || !stamp.Exists()) return true;
    RecordRows rows;
    ProjectRecordSet theirs(records_.Fields(), rows);
    theirs.InitOptions();
    std::vector<fw::Text> texts(topValues_.size());
    std::vector<TopValue> theirValues;
    for (size_t i = 0; i < topValues_.size(); ++i)
        theirValues.push_back({topValues_[i].element, [&texts, i] { return texts[i]; },
                               [&texts, i](const fw::Text& text) { texts[i] = text; }});
    ProjectRecordsFile reader(topName_, theirs, rows, theirValues);
    const bool whole = reader.ReadFrom(path);
    unreadablePath_ = whole ? fw::Text() : path;
    // A file cut short has nothing to merge: this copy's records go in. One with records past
    // those kept, or with only comments left out, merges.
    if (!whole && !reader.recordsLeft_ && !reader.partsLeft_) return true;
    RecordsMerge merge(baseline_, records_, topValues_, theirs, theirValues);
    if (!(conflictStamp_ == stamp)) choice = ConflictChoice::Refuse;
    if (!merge.Apply(choice)) {
        conflicts_ = merge.Conflicts();
        conflictStamp_ = stamp;
        return false;
    }
    if (merge.Changed()) {
        const bool gate = records_.fCtrlEnabled;
        records_.LoadRecord(); // the shown record as it now stands
        records_.fCtrlEnabled = gate;
    }
    knownStamp_ = reader.knownStamp_;
    baseline_ = std::move(reader.baseline_);
    return true;
}

void ProjectRecordsFile::KnowFile(const fw::Text& path, const FileStamp& stamp) {
    knownPath_ = path;
    knownStamp_ = stamp;
    baseline_ = RecordsBaseline(records_, topValues_);
    records_.ResetOrigins();
}

bool ProjectRecordsFile::ReadFrom(const fw::Text& path) {
    const FileStamp stamp = FileStamp::Of(path);
    // A FIFO or a device there holds no records to read, as no file does.
    if (!ViewConst::FileExists(path) || FileStamp::StreamAt(path)) {
        KnowFile(path, stamp);
        return false;
    }
    records_.fCtrlEnabled = false;
    const int64_t row = controls_.ListIndex();
    controls_.DeleteAllRows();
    bool wholeFile = true;
    readIds_.clear();
    const int64_t read = ReadDocument(path, wholeFile);
    unreadablePath_ = read == 0 || !wholeFile ? path : fw::Text();
    for (int64_t n = controls_.RowCount() + 1; n <= ProjectRecordSet::kRecordCount; ++n)
        controls_.AddRow(ProjectRecordSet::UnusedName(n));
    GiveIds();
    controls_.SetListIndex(row);
    records_.LoadRecord();
    records_.fCtrlEnabled = true;
    KnowFile(path, stamp);
    return unreadablePath_.IsEmpty();
}

// Reads the records of the file's top element into the set; the number read. A file too large
// for the memory left gives the records read before memory ran out, and is not read whole.
int64_t ProjectRecordsFile::ReadDocument(const fw::Text& path, bool& wholeFile) {
    int64_t k = 0;
    recordsLeft_ = false;
    partsLeft_ = false;
    valueNamed_ = false;
    readProblem_ = fw::Text();
    try {
        wholeFile = ReadRecords(path, k);
    } catch (const std::bad_alloc&) {
        readProblem_ = "There is not enough memory to read it.";
        wholeFile = false;
    }
    return k;
}

bool ProjectRecordsFile::ReadRecords(const fw::Text& path, int64_t& k) {
    fw::Text data;
    ViewConst::DataFileRead(path, data);
    auto document = std::make_shared<ZuXML>();
    document->Init();
    bool cut = false;
    if (ParseFile(data.Bytes(), *document, cut, partsLeft_, readProblem_)) {
        int64_t index = 0;
        ZuXMLPtr child;
        while (document->IterateChildren(index, child))
            if (NameOf(child).EqualsIgnoreCase(topName_)) ReadTopElement(child, k);
    }
    document->FreeNodes();
    // Parts the save does not keep are the only loss of a file read to its end: in a file cut
    // short the records themselves are not whole.
    if (cut) partsLeft_ = false;
    // A file that holds more records than are kept is not read whole either: the records
    // past the 200th would be lost with the next write.
    return !cut && k >= std::min<int64_t>(ProjectRecordSet::kRecordCount, RecordStartTags(data.Bytes())) &&
           !recordsLeft_ && !partsLeft_;
}

// The top element, "Records" and each record are written back with their children only: text
// they hold (beside their children, or a file cut short after them) is lost with the next write,
// so the file is kept aside before it, as for a comment.
void ProjectRecordsFile::NoteTextOf(const ZuXMLPtr& container) {
    const std::string text = container->GetValue().ToUTF8();
    if (!std::all_of(text.begin(), text.end(), xmlbytes::IsXmlWhitespace)) partsLeft_ = true;
}

void ProjectRecordsFile::NoteAttributesOf(const ZuXMLPtr& node, std::initializer_list<const char*> known) {
    for (int64_t i = 2; i <= node->AttributeCount(); ++i) {
        const fw::Text name = node->AttributeName(i);
        if (std::none_of(known.begin(), known.end(), [&](const char* k) { return name.EqualsIgnoreCase(k); }))
            partsLeft_ = true;
    }
}

// A value element is written back as its name and value only: attributes, children or a second
// element of the same name are lost with the next write.
void ProjectRecordsFile::NoteValueElement(const ZuXMLPtr& element, std::vector<fw::Text>& seen) {
    NoteAttributesOf(element);
    if (element->HasChildList()) partsLeft_ = true;
    const fw::Text name = NameOf(element);
    if (std::any_of(seen.begin(), seen.end(), [&](const fw::Text& s) { return s.EqualsIgnoreCase(name); }))
        partsLeft_ = true;
    seen.push_back(name);
}

void ProjectRecordsFile::NoteSavedForm(const RecordField& field, const ZuXMLPtr& element) {
    if (SavedAsHeld(field, *element)) return;
    partsLeft_ = true;
    if (valueNamed_) return;
    valueNamed_ = true;
    const fw::Text said = fw::Text("<") + NameOf(element) + "> holds " + Quoted(element->GetValue()) +
                          ", which this tool saves as \"" + ReadField(field, *element) + "\".";
    readProblem_ = readProblem_.IsEmpty() ? said : readProblem_ + "\n" + said;
}

void ProjectRecordsFile::ReadTopElement(const ZuXMLPtr& top, int64_t& k) {
    NoteTextOf(top);
    NoteAttributesOf(top);
    int64_t index = 0;
    ZuXMLPtr child;
    std::vector<fw::Text> seen;
    while (top->IterateChildren(index, child)) {
        if (!IsElement(child)) continue;
        const fw::Text name = NameOf(child);
        bool known = false;
        if (name.EqualsIgnoreCase("DesktopDropRecord")) {
            records_.fDesktopDropRecord = child->GetIntValue();
            NoteSavedForm({"DesktopDropRecord", FieldKind::Integer}, child);
            known = true;
        }
        if (name.EqualsIgnoreCase("Records")) {
            ReadRecords(child, k);
            continue;
        }
        for (const TopValue& value : topValues_)
            if (name.EqualsIgnoreCase(value.element)) {
                value.set(child->GetValue());
                known = true;
            }
        if (!known) partsLeft_ = true;
        NoteValueElement(child, seen);
    }
}

// Records are counted across every "Records" element; those after the 200th are not
// read, and a file that has them is not read whole.
void ProjectRecordsFile::ReadRecords(const ZuXMLPtr& records, int64_t& k) {
    NoteTextOf(records);
    NoteAttributesOf(records);
    int64_t index = 0;
    ZuXMLPtr child;
    while (records->IterateChildren(index, child)) {
        if (!IsElement(child)) continue;
        if (k >= ProjectRecordSet::kRecordCount) {
            recordsLeft_ = true;
            return;
        }
        // Every element here is read as a record and written back as one named "Record".
        if (!NameOf(child).EqualsIgnoreCase("Record")) partsLeft_ = true;
        NoteAttributesOf(child, {"RecordName", "RecordId"});
        ++k;
        controls_.AddRow(child->GetAttribute("RecordName"));
        readIds_.push_back(IdOf(child->GetAttribute("RecordId").ToUTF8()));
        ReadRecord(child, k);
    }
}

// Every record read keeps the identity the file gives it, unless another record holds the
// same one (a record copied by hand): then neither keeps it, since either may be the record a
// copy knows by it. A record without one (a file written before records had identities, a
// record added by hand, or past those the file holds) gets one worked out from its row, name
// and values, so that a record moved by hand is not taken for the one that sat there before.
// Every copy that reads the same file gives the same identities.
void ProjectRecordsFile::GiveIds() {
    constexpr int64_t kCount = ProjectRecordSet::kRecordCount;
    readIds_.resize(kCount, 0);
    std::unordered_map<uint64_t, int> holders;
    for (uint64_t id : readIds_)
        ++holders[id];
    std::unordered_set<uint64_t> held;
    for (uint64_t& id : readIds_) {
        if (holders[id] > 1) id = 0;
        if (id != 0) held.insert(id);
    }
    for (int64_t n = 1; n <= kCount; ++n) {
        uint64_t& id = readIds_[static_cast<size_t>(n - 1)];
        for (uint64_t seed = ContentId(n); id == 0; seed = MixedId(seed))
            if (!held.contains(seed)) id = seed, held.insert(seed);
        records_.SetId(n, id);
    }
}

// FNV-1a over the row number, the name and the values, mixed. A drawn value (the run folder)
// is left out: a move may draw it anew, and it is no part of what the user sees of a record.
uint64_t ProjectRecordsFile::ContentId(int64_t n) const {
    toolparts::Fnv1a hash;
    auto add = [&hash](const std::string& bytes) { hash.Add(bytes + '\n'); };
    add(std::to_string(n));
    add(records_.RecordName(n).ToUTF8());
    for (size_t i = 0; i < records_.Fields().size(); ++i)
        if (!records_.Fields()[i].drawnOnCopy) add(records_.Value(i, n).ToUTF8());
    return MixedId(hash.Value());
}

void ProjectRecordsFile::ReadRecord(const ZuXMLPtr& record, int64_t n) {
    NoteTextOf(record);
    const auto& fields = records_.Fields();
    int64_t index = 0;
    ZuXMLPtr child;
    std::vector<fw::Text> seen;
    while (record->IterateChildren(index, child)) {
        if (!IsElement(child)) continue;
        const fw::Text name = NameOf(child);
        bool known = false;
        for (size_t i = 0; i < fields.size(); ++i)
            if (name.EqualsIgnoreCase(fields[i].element)) {
                records_.SetValue(i, n, ReadField(fields[i], *child));
                NoteSavedForm(fields[i], child);
                known = true;
            }
        if (!known) partsLeft_ = true;
        NoteValueElement(child, seen);
    }
}

} // namespace toolrecords
