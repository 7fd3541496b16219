#include "tools/common/BuildStart.h"

namespace toolparts {

int64_t SaveForBuild(toolrecords::ProjectRecordSet& records, const std::function<void(int64_t record)>& ready,
                     const std::function<bool()>& write) {
    records.SaveRecord();
    if (ready) ready(records.fLastRecord);
    write();
    // The write may have moved the shown record (another copy's moves came in).
    return records.fLastRecord;
}

} // namespace toolparts
