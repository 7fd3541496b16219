#pragma once
// What one copy of a builder tool last read from or wrote to its options file: a digest of
// every record name, record value, the default record and the values kept once for all
// records. A later save compares the records in memory with it to tell the values this
// copy changed since from those it left alone, and takes another copy's values for the
// latter. Digests (a length and a 64-bit hash) keep it small beside records of any size.
#include "tools/common/ProjectRecordSet.h"
#include "tools/common/TopValue.h"

#include <cstddef>
#include <utility>
#include <vector>

namespace toolrecords {

class RecordsBaseline {
  public:
    RecordsBaseline() = default;
    RecordsBaseline(const ProjectRecordSet& records, const std::vector<TopValue>& topValues);

    // Each name, value, default record and shared value of `mine` that is still as this
    // baseline holds it takes the one of `theirs` (the file as another copy left it, over the
    // same field set); the others stay as this copy made them. True when anything was taken.
    bool TakeUnchanged(ProjectRecordSet& mine, const std::vector<TopValue>& myValues,
                       const ProjectRecordSet& theirs, const std::vector<TopValue>& theirValues) const;

  private:
    using Digest = std::pair<size_t, size_t>;
    static Digest Of(const fw::Text& text);

    std::vector<Digest> names_;               // [n] for record n, 1 to 200
    std::vector<std::vector<Digest>> values_; // [field][n]
    int64_t desktopDropRecord_ = 0;
    std::vector<Digest> topValues_;
};

} // namespace toolrecords
