#pragma once
// How every build of the builder tools begins, alike in both: the record shown is stored, the
// tool readies it (Sarnfold draws its run folder), and the options file is written. That
// write takes in what another copy saved and any hand edit of the file, and shows the record
// as it now stands, so the build then builds the record as saved, not as the window held it
// before the save. A write the user cancels (the conflict box's "Cancel") builds nothing and
// leaves the record as it was, without what ready gave it; a write that fails has said why,
// and the build goes on with the record as this copy holds it.
#include "tools/common/ProjectRecordSet.h"

#include <cstdint>
#include <functional>

namespace toolparts {

// How the write before a build ended.
enum class SaveOutcome { Saved, Failed, Cancelled };

// Stores the shown record, runs ready on it and writes the options file through write; unless
// the user cancelled that write, runs build with the number (1 to 200) of the record as the
// write left it. Whether build ran.
bool BuildAfterSave(toolrecords::ProjectRecordSet& records, const std::function<void(int64_t record)>& ready,
                    const std::function<SaveOutcome()>& write,
                    const std::function<void(int64_t record)>& build);

} // namespace toolparts
