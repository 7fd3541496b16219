#pragma once
// What one copy of a builder tool last read from or wrote to its options file: a digest of
// every record name, record value, the default record and the values kept once for all
// records. A later save compares the records in memory with it to tell the values this
// copy changed since from those it left alone, and takes another copy's values for the
// latter. Digests (a length and a 64-bit hash) keep it small beside records of any size.
//
// Records are matched by what they are, not by their row: this copy's rows know which
// record they hold (ProjectRecordSet::Origin), and the other copy's rows are matched with
// the records as this baseline holds them: unchanged (in place or moved), by a name found
// once on both sides, or, where the other copy moved nothing, in place.
#include "tools/common/ProjectRecordSet.h"
#include "tools/common/TopValue.h"

#include <cstddef>
#include <utility>
#include <vector>

namespace toolrecords {

class RecordsBaseline {
  public:
    enum class Merge { Nothing, Taken, CannotTell };

    RecordsBaseline() = default;
    RecordsBaseline(const ProjectRecordSet& records, const std::vector<TopValue>& topValues);

    // Each name, value, default record and shared value of `mine` that is still as this
    // baseline holds it takes the one of `theirs` (the file as another copy left it, over the
    // same field set), on the same record wherever either copy moved it; the others stay as
    // this copy made them. The rows follow the copy that moved records (this one when both
    // did). CannotTell, with nothing changed, when a record this copy changed or moved cannot
    // be found among theirs.
    Merge TakeUnchanged(ProjectRecordSet& mine, const std::vector<TopValue>& myValues,
                        const ProjectRecordSet& theirs, const std::vector<TopValue>& theirValues) const;

  private:
    using Digest = std::pair<size_t, size_t>;
    static Digest Of(const fw::Text& text);
    // The digests that tell a record by what it holds: its name and its fields, those
    // drawn anew on each move left out.
    std::vector<Digest> Key(int64_t n) const;
    static std::vector<Digest> KeyOf(const ProjectRecordSet& records, int64_t n);
    // For each record n of this baseline, its row among theirs (0 when it cannot be told).
    std::vector<int64_t> MatchRows(const ProjectRecordSet& theirs) const;
    bool ChangedByMe(const ProjectRecordSet& mine, int64_t row) const;

    std::vector<Digest> names_;               // [n] for record n, 1 to 200
    std::vector<std::vector<Digest>> values_; // [field][n]
    std::vector<bool> drawn_;                 // [field]: drawn anew on each move
    int64_t desktopDropRecord_ = 0;
    std::vector<Digest> topValues_;
};

} // namespace toolrecords
