#pragma once
// What a Sarnfold build takes from its record once the record is saved: the source folder,
// the application file and the output folder; and the run folder the record gets before
// that save when it has none yet.
#include "framework/core/Text.h"
#include "tools/common/ProjectRecordSet.h"

#include <cstdint>

namespace assembler {

struct BuildRecord {
    fw::Text source, application, output;
};

// Record n's paths as the record set holds them.
BuildRecord SavedRecord(const toolrecords::ProjectRecordSet& records, int64_t n);

// Gives record n a drawn run folder when it has none ("." and six digits).
void GiveRunFolder(toolrecords::ProjectRecordSet& records, int64_t n);

} // namespace assembler
