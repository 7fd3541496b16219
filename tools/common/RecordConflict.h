#pragma once
// One thing two copies of a builder tool both changed since the version of the options file
// that the saving copy last read or wrote: a record (a field, its name, or the record
// cleared on one side and edited on the other), the default record or a value kept once for
// all records. `subject` names it as the user knows it ("\"Base\"", "The default record"),
// `what` says what the other copy did to it; `row` is the record's row in the saving copy.
#include "framework/core/Text.h"

#include <cstdint>
#include <optional>

namespace toolrecords {

struct RecordConflict {
    fw::Text subject;
    fw::Text what;
    std::optional<int64_t> row; // none for the default record and the values kept once
};

// What a save does with the conflicts it meets: refuse to save, give each thing in conflict
// the other copy's version and save the rest, or save this copy's version over the other's.
enum class ConflictChoice { Refuse, TakeTheirs, KeepMine };

} // namespace toolrecords
