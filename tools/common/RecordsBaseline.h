#pragma once
// What one copy of a builder tool last read from or wrote to its options file: the identity
// and name of every record, a digest of every record value, the default record and digests
// of the values kept once for all records. A later save compares both copies' records with
// it, record by identity, to tell what each copy changed since. Digests (a length and a
// 64-bit hash) keep it small beside values of any size.
//
// A record's cells: cell 0 is its name, cell i + 1 its field i.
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

    // False for a baseline made before anything was read or written.
    bool Known() const { return !ids_.empty(); }
    uint64_t Id(int64_t n) const { return ids_.at(static_cast<size_t>(n)); }
    const fw::Text& Name(int64_t n) const { return names_.at(static_cast<size_t>(n)); }
    // Whether cell c of record n (1 to 200) is not `text`.
    bool Differs(int64_t n, size_t cell, const fw::Text& text) const;
    int64_t DesktopDropRecord() const { return desktopDropRecord_; }
    bool TopValueDiffers(size_t i, const fw::Text& text) const;

    // The number of cells of a record of the set, and cell c of its record n.
    static size_t CellCount(const ProjectRecordSet& records) { return records.Fields().size() + 1; }
    static fw::Text Cell(const ProjectRecordSet& records, int64_t n, size_t cell);

  private:
    using Digest = std::pair<size_t, size_t>;
    static Digest Of(const fw::Text& text);

    std::vector<uint64_t> ids_;              // [n] for record n, 1 to 200
    std::vector<fw::Text> names_;            // [n]
    std::vector<std::vector<Digest>> cells_; // [n][cell]
    int64_t desktopDropRecord_ = 0;
    std::vector<Digest> topValues_;
};

} // namespace toolrecords
