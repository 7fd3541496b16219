#include "tools/common/ProjectRecordsFile.h"

#include "kit/KitFiles.h"
#include "kit/KitPaths.h"
#include "tools/common/FileNameExt.h"
#include "tools/common/FileTransfer.h"
#include "tools/common/OptionsPath.h"
#include "tools/common/RecordRows.h"
#include "xml/DocumentFile.h"
#include "xml/LineEnds.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <memory>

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

// The file's top element in the document node: line ends as carriage returns, byte-order
// mark, declaration and document type skipped. A tag the parser refuses (an element nested
// too deep, one without a name) ends the read as a file cut off there would: cut is then set.
bool ParseFile(std::string bytes, ZuXML& document, bool& cut) {
    xmlbytes::LineEnd found;
    bytes = xmlbytes::HandleLineEndings(bytes, "Macintosh", found);
    xmldoc::SkipProlog(bytes);
    if (document.ReadFromString(fw::Text::FromBytes(std::move(bytes)))) return true;
    const int64_t refusedAt = document.RefusedAt();
    if (refusedAt < 0) return false;
    cut = true;
    return document.ReadFromString(fw::Text::FromBytes(document.ParsedText().substr(0, refusedAt)));
}

void WriteField(TXMLNode& record, const RecordField& field, const fw::Text& value) {
    switch (field.kind) {
    case FieldKind::Integer:
        record.CreateChildNodeNameIntValue(field.element, static_cast<int64_t>(fw::Val(value)));
        break;
    case FieldKind::Boolean:
        record.CreateChildNodeNameBoolValue(field.element, value == fw::Text("true"));
        break;
    default:
        record.CreateChildNodeNameValue(field.element, value);
    }
}

fw::Text ReadField(const RecordField& field, const TXMLNode& node) {
    switch (field.kind) {
    case FieldKind::Integer:
        return fw::Str(node.GetIntValue());
    case FieldKind::Boolean:
        return node.GetBoolValue() ? fw::Text("true") : fw::Text("false");
    default:
        return fw::Text(field.element) == fw::Text("Source") ? ViewConst::CarbonOrCocoaPath(node.GetValue())
                                                             : node.GetValue();
    }
}

} // namespace

ProjectRecordsFile::ProjectRecordsFile(fw::Text topName, ProjectRecordSet& records, RecordControls& controls,
                                       std::vector<TopValue> topValues)
    : topName_(std::move(topName)), records_(records), controls_(controls), topValues_(std::move(topValues)) {
}

bool ProjectRecordsFile::WriteOptions() {
    return WriteTo(ViewConst::GetOptionName());
}

void ProjectRecordsFile::ReadOptions() {
    ReadFrom(ViewConst::GetOptionName());
}

fw::Text ProjectRecordsFile::NotReadWholeNotice() const {
    if (unreadablePath_.IsEmpty()) return fw::Text();
    return fw::Text("The records file could not be read whole: it holds more records than the ") +
           fw::Str(ProjectRecordSet::kRecordCount) +
           " this tool keeps, or its reading stopped part way. The records read are shown; before the "
           "file is next written, it is kept as it is beside it, as \"" +
           ViewConst::ExtractFileName(UnreadableCopyPath(unreadablePath_)) + "\" (or a numbered copy)." +
           "\n\n" + unreadablePath_;
}

fw::Text ProjectRecordsFile::UnreadableCopyPath(const fw::Text& path, int n) {
    return n <= 1 ? path + ".unreadable" : path + ".unreadable-" + fw::Str(n);
}

// An options file not read whole is copied aside (or, when it cannot be read, moved
// aside) under the first free copy name before anything replaces it; when neither works
// it is not replaced.
bool ProjectRecordsFile::KeepUnreadableFile(const fw::Text& path) {
    if (unreadablePath_ != path || !ViewConst::FileExists(path)) return true;
    constexpr int kMostCopies = 10000;
    int n = 1;
    while (n <= kMostCopies && ViewConst::FileExists(UnreadableCopyPath(path, n)))
        ++n;
    if (n > kMostCopies) return false;
    const fw::Text copy = UnreadableCopyPath(path, n);
    if (!ViewConst::CopyFile(path, copy) && !ViewConst::RenameFile(path, copy)) return false;
    unreadablePath_ = fw::Text();
    return true;
}

bool ProjectRecordsFile::WriteTo(const fw::Text& path) {
    writePath_ = path;
    writeError_ = fw::Text();
    if (!TakeOtherCopysRecords(path)) {
        writeError_ = "Another copy of the tool has saved the records since, and moved or changed records "
                      "so that this copy cannot tell which of them its own changes belong to. Nothing was "
                      "saved.";
        return false;
    }
    if (!KeepUnreadableFile(path)) {
        writeError_ = "The file there was not read whole, and no copy of it could be kept beside it.";
        return false;
    }
    if (!WriteDocument(path)) return false;
    KnowFile(path, FileStamp::Of(path));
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
        for (size_t i = 0; i < fields.size(); ++i)
            WriteField(*record, fields[i], records_.Value(i, n));
    }
    fw::FolderItemPtr file = GlobalsZu::MyGetFolderItem(path);
    errno = 0;
    const bool written = file && document->WriteToFile(file, "text", "Linux");
    const int error = errno;
    document->FreeNodes();
    if (!written)
        writeError_ = !file   ? fw::Text("The path names no file.")
                      : error ? fw::Text(std::strerror(error)) + "."
                              : fw::Text("The records could not be put into the file's form.");
    return written;
}

// The records of another copy's version come in through a second reader, over a record set
// that no window shows; a version not read whole is kept aside before it is replaced.
bool ProjectRecordsFile::TakeOtherCopysRecords(const fw::Text& path) {
    if (path != knownPath_) return true;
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
    if (!reader.ReadFrom(path)) {
        unreadablePath_ = path;
        return true;
    }
    const RecordsBaseline::Merge merge = baseline_.TakeUnchanged(records_, topValues_, theirs, theirValues);
    if (merge == RecordsBaseline::Merge::CannotTell) return false;
    unreadablePath_ = fw::Text();
    if (merge == RecordsBaseline::Merge::Taken) {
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
    if (!ViewConst::FileExists(path)) {
        KnowFile(path, stamp);
        return false;
    }
    records_.fCtrlEnabled = false;
    const int64_t row = controls_.ListIndex();
    controls_.DeleteAllRows();
    bool wholeFile = true;
    const int64_t read = ReadDocument(path, wholeFile);
    unreadablePath_ = read == 0 || !wholeFile ? path : fw::Text();
    for (int64_t n = controls_.RowCount() + 1; n <= ProjectRecordSet::kRecordCount; ++n)
        controls_.AddRow(ProjectRecordSet::UnusedName(n));
    controls_.SetListIndex(row);
    records_.LoadRecord();
    records_.fCtrlEnabled = true;
    KnowFile(path, stamp);
    return unreadablePath_.IsEmpty();
}

// Reads the records of the file's top element into the set; the number read.
int64_t ProjectRecordsFile::ReadDocument(const fw::Text& path, bool& wholeFile) {
    fw::Text data;
    ViewConst::DataFileRead(path, data);
    auto document = std::make_shared<ZuXML>();
    document->Init();
    int64_t k = 0;
    bool cut = false;
    recordsLeft_ = false;
    if (ParseFile(data.Bytes(), *document, cut)) {
        int64_t index = 0;
        ZuXMLPtr child;
        while (document->IterateChildren(index, child))
            if (NameOf(child).EqualsIgnoreCase(topName_)) ReadTopElement(child, k);
    }
    document->FreeNodes();
    // A file that holds more records than are kept is not read whole either: the records
    // past the 200th would be lost with the next write.
    wholeFile = !cut &&
                k >= std::min<int64_t>(ProjectRecordSet::kRecordCount, RecordStartTags(data.Bytes())) &&
                !recordsLeft_;
    return k;
}

void ProjectRecordsFile::ReadTopElement(const ZuXMLPtr& top, int64_t& k) {
    int64_t index = 0;
    ZuXMLPtr child;
    while (top->IterateChildren(index, child)) {
        const fw::Text name = NameOf(child);
        if (name.EqualsIgnoreCase("DesktopDropRecord")) records_.fDesktopDropRecord = child->GetIntValue();
        if (name.EqualsIgnoreCase("Records")) ReadRecords(child, k);
        for (const TopValue& value : topValues_)
            if (name.EqualsIgnoreCase(value.element)) value.set(child->GetValue());
    }
}

// Records are counted across every "Records" element; those after the 200th are not
// read, and a file that has them is not read whole.
void ProjectRecordsFile::ReadRecords(const ZuXMLPtr& records, int64_t& k) {
    int64_t index = 0;
    ZuXMLPtr child;
    while (records->IterateChildren(index, child)) {
        // Only elements are records: a comment that ends a text cut before a refused element
        // is kept by the parser as a node of its own.
        if (child->fNodeType != 1 && child->fNodeType != 4) continue;
        if (k >= ProjectRecordSet::kRecordCount) {
            recordsLeft_ = true;
            return;
        }
        ++k;
        controls_.AddRow(child->GetAttribute("RecordName"));
        ReadRecord(child, k);
    }
}

void ProjectRecordsFile::ReadRecord(const ZuXMLPtr& record, int64_t n) {
    const auto& fields = records_.Fields();
    int64_t index = 0;
    ZuXMLPtr child;
    while (record->IterateChildren(index, child)) {
        const fw::Text name = NameOf(child);
        for (size_t i = 0; i < fields.size(); ++i)
            if (name.EqualsIgnoreCase(fields[i].element))
                records_.SetValue(i, n, ReadField(fields[i], *child));
    }
}

} // namespace toolrecords
