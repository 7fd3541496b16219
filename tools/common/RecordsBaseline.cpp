#include "tools/common/RecordsBaseline.h"

#include <functional>
#include <string_view>

namespace toolrecords {
namespace {

constexpr int64_t kCount = ProjectRecordSet::kRecordCount;

// One record's name and values, as the merge puts them in a row.
struct Row {
    fw::Text name;
    std::vector<fw::Text> values;
};

Row RowOf(const ProjectRecordSet& records, int64_t n) {
    Row row{records.RecordName(n), {}};
    for (size_t i = 0; i < records.Fields().size(); ++i)
        row.values.push_back(records.Value(i, n));
    return row;
}

} // namespace

RecordsBaseline::Digest RecordsBaseline::Of(const fw::Text& text) {
    const std::string bytes = text.ToUTF8();
    return {bytes.size(), std::hash<std::string_view>{}(bytes)};
}

RecordsBaseline::RecordsBaseline(const ProjectRecordSet& records, const std::vector<TopValue>& topValues)
    : names_(kCount + 1), values_(records.Fields().size()), desktopDropRecord_(records.fDesktopDropRecord) {
    for (int64_t n = 1; n <= kCount; ++n)
        names_[n] = Of(records.RecordName(n));
    for (size_t i = 0; i < values_.size(); ++i) {
        drawn_.push_back(records.Fields()[i].drawnOnCopy);
        values_[i].resize(kCount + 1);
        for (int64_t n = 1; n <= kCount; ++n)
            values_[i][n] = Of(records.Value(i, n));
    }
    for (const TopValue& value : topValues)
        topValues_.push_back(Of(value.get()));
}

std::vector<RecordsBaseline::Digest> RecordsBaseline::Key(int64_t n) const {
    std::vector<Digest> key{names_[n]};
    for (size_t i = 0; i < values_.size(); ++i)
        if (!drawn_[i]) key.push_back(values_[i][n]);
    return key;
}

std::vector<RecordsBaseline::Digest> RecordsBaseline::KeyOf(const ProjectRecordSet& records, int64_t n) {
    std::vector<Digest> key{Of(records.RecordName(n))};
    for (size_t i = 0; i < records.Fields().size(); ++i)
        if (!records.Fields()[i].drawnOnCopy) key.push_back(Of(records.Value(i, n)));
    return key;
}

std::vector<int64_t> RecordsBaseline::MatchRows(const ProjectRecordSet& theirs) const {
    std::vector<int64_t> at(kCount + 1, 0);
    std::vector<bool> claimed(kCount + 1, false);
    std::vector<std::vector<Digest>> mine(kCount + 1), their(kCount + 1);
    for (int64_t n = 1; n <= kCount; ++n) {
        mine[n] = Key(n);
        their[n] = KeyOf(theirs, n);
    }
    auto claim = [&](int64_t n, int64_t row) {
        at[n] = row;
        claimed[row] = true;
    };
    // Unchanged in place, then unchanged and moved.
    for (int64_t n = 1; n <= kCount; ++n)
        if (mine[n] == their[n]) claim(n, n);
    for (int64_t n = 1; n <= kCount; ++n)
        for (int64_t row = 1; row <= kCount && !at[n]; ++row)
            if (!claimed[row] && mine[n] == their[row]) claim(n, row);
    // Changed, found by a name that each side holds once.
    auto count = [](const std::vector<std::vector<Digest>>& keys, const Digest& name) {
        int64_t found = 0, row = 0;
        for (int64_t n = 1; n <= kCount; ++n)
            if (keys[n][0] == name) ++found, row = n;
        return found == 1 ? row : 0;
    };
    for (int64_t n = 1; n <= kCount; ++n) {
        if (at[n] || !count(mine, names_[n])) continue;
        const int64_t row = count(their, names_[n]);
        if (row && !claimed[row]) claim(n, row);
    }
    // Changed in place, only where the other copy moved nothing that could be seen.
    bool moved = false;
    for (int64_t n = 1; n <= kCount; ++n)
        moved = moved || (at[n] && at[n] != n);
    for (int64_t n = 1; n <= kCount && !moved; ++n)
        if (!at[n] && !claimed[n]) claim(n, n);
    return at;
}

bool RecordsBaseline::ChangedByMe(const ProjectRecordSet& mine, int64_t row) const {
    const int64_t n = mine.Origin(row);
    if (Of(mine.RecordName(row)) != names_[n]) return true;
    for (size_t i = 0; i < values_.size(); ++i)
        if (Of(mine.Value(i, row)) != values_[i][n]) return true;
    return false;
}

RecordsBaseline::Merge RecordsBaseline::TakeUnchanged(ProjectRecordSet& mine,
                                                      const std::vector<TopValue>& myValues,
                                                      const ProjectRecordSet& theirs,
                                                      const std::vector<TopValue>& theirValues) const {
    if (names_.empty()) return Merge::Nothing; // nothing was read or written: every value is this copy's
    const std::vector<int64_t> at = MatchRows(theirs);
    bool iMoved = false;
    for (int64_t row = 1; row <= kCount; ++row)
        iMoved = iMoved || mine.Origin(row) != row;
    for (int64_t row = 1; row <= kCount; ++row)
        if (!at[mine.Origin(row)] && (iMoved || ChangedByMe(mine, row))) return Merge::CannotTell;

    // The rows after the merge: this copy's order when it moved records, else theirs. Each
    // row of this copy lands on its record's row in that order.
    std::vector<Row> rows(kCount + 1);
    std::vector<int64_t> target(kCount + 1), origins(kCount + 1, 0);
    for (int64_t row = 1; row <= kCount; ++row) {
        target[row] = iMoved ? row : at[mine.Origin(row)];
        rows[row] = RowOf(theirs, iMoved ? at[mine.Origin(row)] : row);
        origins[row] = iMoved ? at[mine.Origin(row)] : row;
    }
    for (int64_t row = 1; row <= kCount; ++row) {
        const int64_t n = mine.Origin(row);
        Row& to = rows[target[row]];
        if (Of(mine.RecordName(row)) != names_[n]) to.name = mine.RecordName(row);
        for (size_t i = 0; i < values_.size(); ++i)
            if (Of(mine.Value(i, row)) != values_[i][n]) to.values[i] = mine.Value(i, row);
    }
    // The default record, as a record: this copy's when it changed it, else theirs.
    const int64_t myDefault = mine.fDesktopDropRecord;
    const bool myDefaultValid = myDefault >= 1 && myDefault <= kCount;
    int64_t drop = 0;
    if ((myDefaultValid ? mine.Origin(myDefault) : myDefault) != desktopDropRecord_) {
        drop = myDefaultValid ? target[myDefault] : myDefault;
    } else {
        drop = theirs.fDesktopDropRecord;
        if (iMoved && drop >= 1 && drop <= kCount)
            for (int64_t row = 1; row <= kCount; ++row)
                if (at[mine.Origin(row)] == theirs.fDesktopDropRecord) drop = row;
    }
    const int64_t shown = mine.fLastRecord >= 1 && mine.fLastRecord <= kCount ? target[mine.fLastRecord] : 0;

    bool taken = false;
    for (int64_t row = 1; row <= kCount; ++row) {
        if (mine.RecordName(row) != rows[row].name) mine.SetRecordName(row, rows[row].name), taken = true;
        for (size_t i = 0; i < values_.size(); ++i)
            if (mine.Value(i, row) != rows[row].values[i])
                mine.SetValue(i, row, rows[row].values[i]), taken = true;
    }
    if (mine.fDesktopDropRecord != drop) mine.fDesktopDropRecord = drop, taken = true;
    if (shown && shown != mine.fLastRecord) mine.SelectRecord(shown), taken = true;
    mine.SetOrigins(origins);
    for (size_t i = 0; i < topValues_.size() && i < myValues.size() && i < theirValues.size(); ++i) {
        const fw::Text my = myValues[i].get(), their = theirValues[i].get();
        if (Of(my) == topValues_[i] && my != their) myValues[i].set(their), taken = true;
    }
    return taken ? Merge::Taken : Merge::Nothing;
}

} // namespace toolrecords
