#pragma once
// What a Sarnfold build takes from its record once the record is saved: the source folder,
// the application file and the output folder; and the run folder the record gets before
// that save when it has none yet; and the one way a build goes from the record shown to the
// record it builds.
#include "framework/core/Text.h"
#include "tools/common/ProjectRecordSet.h"

#include <cstdint>
#include <functional>

namespace assembler {

struct BuildRecord {
    fw::Text source, application, output;
};

// Record n's paths as the record set holds them.
BuildRecord SavedRecord(const toolrecords::ProjectRecordSet& records, int64_t n);

// Gives record n a drawn run folder when it has none ("." and six digits).
void GiveRunFolder(toolrecords::ProjectRecordSet& records, int64_t n);

// A build of the record shown, as Sarnfold's window runs it: start saves first (the window's
// RunBuild) and calls on with the number of the record as that save left it; build then gets
// that record's paths as saved, never the window's fields from before the save (another
// copy's save or a hand edit of the file may have changed them).
using BuildOn = std::function<void(int64_t record)>;
void BuildAsSaved(toolrecords::ProjectRecordSet& records, const std::function<void(const BuildOn& on)>& start,
                  const std::function<void(const BuildRecord& saved)>& build);

} // namespace assembler
