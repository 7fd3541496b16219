/*
 * Reads a saved record's paths, draws a run folder for any record lacking a usable one, and routes
 * each build through the save.
 */
#include "tools/assembler/BuildRecord.h"

#include "tools/assembler/AssemblerFields.h"

namespace assembler {

BuildRecord SavedRecord(const toolrecords::ProjectRecordSet& records, int64_t n) {
    return {records.Value(kSource, n), records.Value(kApplication, n), records.Value(kOutput, n)};
}

void GiveRunFolder(toolrecords::ProjectRecordSet& records, int64_t n) {
    const fw::Text runFolder = records.Value(kRunFolder, n);
    // A run folder that is empty or does not start with "." counts as missing and is replaced.
    if (runFolder.IsEmpty() || runFolder.Left(1) != fw::Text("."))
        records.SetValue(kRunFolder, n, records.DrawRunFolder());
}

void BuildAsSaved(toolrecords::ProjectRecordSet& records, const std::function<void(const BuildOn& on)>& start,
                  const std::function<void(const BuildRecord& saved)>& build) {
    // The record number comes from start after its save, so SavedRecord reads the values as saved.
    start([&records, &build](int64_t record) { build(SavedRecord(records, record)); });
}

} // namespace assembler
