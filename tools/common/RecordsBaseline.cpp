#include "tools/common/RecordsBaseline.h"

#include <functional>
#include <string_view>

namespace toolrecords {

RecordsBaseline::Digest RecordsBaseline::Of(const fw::Text& text) {
    const std::string bytes = text.ToUTF8();
    return {bytes.size(), std::hash<std::string_view>{}(bytes)};
}

RecordsBaseline::RecordsBaseline(const ProjectRecordSet& records, const std::vector<TopValue>& topValues)
    : names_(ProjectRecordSet::kRecordCount + 1), values_(records.Fields().size()),
      desktopDropRecord_(records.fDesktopDropRecord) {
    for (int64_t n = 1; n <= ProjectRecordSet::kRecordCount; ++n)
        names_[n] = Of(records.RecordName(n));
    for (size_t i = 0; i < values_.size(); ++i) {
        values_[i].resize(ProjectRecordSet::kRecordCount + 1);
        for (int64_t n = 1; n <= ProjectRecordSet::kRecordCount; ++n)
            values_[i][n] = Of(records.Value(i, n));
    }
    for (const TopValue& value : topValues)
        topValues_.push_back(Of(value.get()));
}

bool RecordsBaseline::TakeUnchanged(ProjectRecordSet& mine, const std::vector<TopValue>& myValues,
                                    const ProjectRecordSet& theirs,
                                    const std::vector<TopValue>& theirValues) const {
    if (names_.empty()) return false; // nothing was read or written: every value is this copy's
    bool taken = false;
    // Takes theirs when mine is as the baseline holds it and theirs differs.
    auto take = [&taken](const fw::Text& my, const Digest& base, const fw::Text& their, auto&& set) {
        if (Of(my) != base || my == their) return;
        set(their);
        taken = true;
    };
    for (int64_t n = 1; n <= ProjectRecordSet::kRecordCount; ++n) {
        take(mine.RecordName(n), names_[n], theirs.RecordName(n),
             [&](const fw::Text& name) { mine.SetRecordName(n, name); });
        for (size_t i = 0; i < values_.size(); ++i)
            take(mine.Value(i, n), values_[i][n], theirs.Value(i, n),
                 [&](const fw::Text& value) { mine.SetValue(i, n, value); });
    }
    if (mine.fDesktopDropRecord == desktopDropRecord_ && theirs.fDesktopDropRecord != desktopDropRecord_) {
        mine.fDesktopDropRecord = theirs.fDesktopDropRecord;
        taken = true;
    }
    for (size_t i = 0; i < topValues_.size() && i < myValues.size() && i < theirValues.size(); ++i)
        take(myValues[i].get(), topValues_[i], theirValues[i].get(), myValues[i].set);
    return taken;
}

} // namespace toolrecords
