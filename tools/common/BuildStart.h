#pragma once
// How every build of the builder tools begins, alike in both: the record shown is stored, the
// tool readies it (Sarnfold draws its run folder), and the options file is written. That
// write takes in what another copy saved and any hand edit of the file, and shows the record
// as it now stands, so the build then builds the record as saved, not as the window held it
// before the save. A write that fails has said why; the build goes on with the record as this
// copy holds it.
#include "tools/common/ProjectRecordSet.h"

#include <cstdint>
#include <functional>

namespace toolparts {

// Stores the shown record, runs ready on it, writes the options file through write; the
// number (1 to 200) of the record to build, as the write left it.
int64_t SaveForBuild(toolrecords::ProjectRecordSet& records, const std::function<void(int64_t record)>& ready,
                     const std::function<bool()>& write);

} // namespace toolparts
