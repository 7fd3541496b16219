#include "tools/common/BuildStart.h"

namespace toolparts {

bool BuildAfterSave(toolrecords::ProjectRecordSet& records, const std::function<void(int64_t record)>& ready,
                    const std::function<SaveOutcome()>& write,
                    const std::function<void(int64_t record)>& build) {
    records.SaveRecord();
    if (ready) ready(records.fLastRecord);
    if (write() == SaveOutcome::Cancelled) return false;
    // The write may have moved the shown record (another copy's moves came in).
    build(records.fLastRecord);
    return true;
}

} // namespace toolparts
