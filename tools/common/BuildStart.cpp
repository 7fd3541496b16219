#include "tools/common/BuildStart.h"

#include <vector>

namespace toolparts {

bool BuildAfterSave(toolrecords::ProjectRecordSet& records, const std::function<void(int64_t record)>& ready,
                    const std::function<SaveOutcome()>& write,
                    const std::function<void(int64_t record)>& build) {
    records.SaveRecord();
    const int64_t shown = records.fLastRecord;
    std::vector<fw::Text> stored;
    for (size_t field = 0; field < records.Fields().size(); ++field)
        stored.push_back(records.Value(field, shown));
    if (ready) ready(shown);
    if (write() == SaveOutcome::Cancelled) {
        // Nothing was written, so what ready gave the record goes too: it is as it was.
        for (size_t field = 0; field < stored.size(); ++field)
            records.SetValue(field, shown, stored[field]);
        return false;
    }
    // The write may have moved the shown record (another copy's moves came in).
    build(records.fLastRecord);
    return true;
}

} // namespace toolparts
