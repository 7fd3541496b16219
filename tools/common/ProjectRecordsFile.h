#pragma once
// A builder tool's options file: its 200 project records, their names, the default record
// and any values the tool keeps once for all records, as one XML document
//   <Tool> DesktopDropRecord [further values] Records (200 x Record RecordName="...") </Tool>
// with carriage-return line ends and tab indentation. The file is replaced atomically; a
// file that exists but gives no records, or fewer than it holds (its parse stopped early, or
// ended at a tag the parser refuses, keeping the records before it), is kept beside it as
// "<name>.unreadable" before the first write replaces it. A copy never replaces an earlier
// one: the next takes "<name>.unreadable-2", "-3" and so on.
#include "framework/core/Text.h"
#include "tools/common/ProjectRecordSet.h"
#include "xml/ZuXML.h"

#include <functional>
#include <vector>

namespace toolrecords {

// A value of the top element that the tool keeps once for all records (a text).
struct TopValue {
    const char* element;
    std::function<fw::Text()> get;
    std::function<void(const fw::Text&)> set;
};

class ProjectRecordsFile {
  public:
    ProjectRecordsFile(fw::Text topName, ProjectRecordSet& records, RecordControls& controls,
                       std::vector<TopValue> topValues = {});

    // Write or read the file that ViewConst::GetOptionName names.
    bool WriteOptions();
    void ReadOptions();

    // The same on a given path. WriteTo is false when nothing was written.
    bool WriteTo(const fw::Text& path);
    void ReadFrom(const fw::Text& path);

    // The n-th name for a copy kept beside an options file that was not read whole
    // (n from 1; the first has no number).
    static fw::Text UnreadableCopyPath(const fw::Text& path, int n = 1);

  private:
    // Reads the records into the set; the number read. wholeFile is false when the file holds
    // more records than were read (up to the 200 that are kept).
    int64_t ReadDocument(const fw::Text& path, bool& wholeFile);
    void ReadTopElement(const ZuXMLPtr& top, int64_t& k);
    void ReadRecords(const ZuXMLPtr& records, int64_t& k);
    void ReadRecord(const ZuXMLPtr& record, int64_t n);
    bool KeepUnreadableFile(const fw::Text& path);

    fw::Text topName_;
    ProjectRecordSet& records_;
    RecordControls& controls_;
    std::vector<TopValue> topValues_;
    fw::Text unreadablePath_; // an options file not read whole, not yet kept aside
};

} // namespace toolrecords
