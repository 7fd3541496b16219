/*
 * Snapshots a record set as identities, names and cell digests indexed by record number, plus
 * digests of the top values. It later tells whether a text differs by digesting that text the same
 * way.
 */
#include "tools/common/RecordsBaseline.h"

#include <functional>
#include <string_view>

namespace toolrecords {

RecordsBaseline::Digest RecordsBaseline::Of(const fw::Text& text) {
    const std::string bytes = text.ToUTF8();
    // Equal texts always digest equally; unequal texts whose lengths and hashes both collide read
    // as unchanged.
    return {bytes.size(), std::hash<std::string_view>{}(bytes)};
}

fw::Text RecordsBaseline::Cell(const ProjectRecordSet& records, int64_t n, size_t cell) {
    return cell == 0 ? records.RecordName(n) : records.Value(cell - 1, n);
}

// Sized kRecordCount + 1 so that record n sits in slot n; slot 0 stays empty.
RecordsBaseline::RecordsBaseline(const ProjectRecordSet& records, const std::vector<TopValue>& topValues)
    : ids_(ProjectRecordSet::kRecordCount + 1), names_(ProjectRecordSet::kRecordCount + 1),
      cells_(ProjectRecordSet::kRecordCount + 1), desktopDropRecord_(records.fDesktopDropRecord) {
    for (int64_t n = 1; n <= ProjectRecordSet::kRecordCount; ++n) {
        const auto at = static_cast<size_t>(n);
        ids_[at] = records.Id(n);
        names_[at] = records.RecordName(n);
        for (size_t cell = 0; cell < CellCount(records); ++cell)
            cells_[at].push_back(Of(Cell(records, n, cell)));
    }
    for (const TopValue& value : topValues)
        topValues_.push_back(Of(value.get()));
}

bool RecordsBaseline::Differs(int64_t n, size_t cell, const fw::Text& text) const {
    return cells_.at(static_cast<size_t>(n)).at(cell) != Of(text);
}

bool RecordsBaseline::TopValueDiffers(size_t i, const fw::Text& text) const {
    // An index past the recorded values reports no difference.
    return i < topValues_.size() && topValues_[i] != Of(text);
}

} // namespace toolrecords
