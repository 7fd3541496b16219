/*
 * The constructor does all the planning: it locates each base record in both copies (m_, t_), then
 * plans each record, the row placement, the default record and the top values, gathering conflicts
 * as it goes. Apply combines those plans with the choice, fixes the final rows and rewrites this
 * copy's records, default, shown record and top values, setting changed_ on any real write.
 * Everything is keyed by base record number b, 1 to kCount, with slot 0 unused.
 */
#include "tools/common/RecordsMerge.h"

#include "tools/common/QuotedText.h"

#include <optional>
#include <unordered_map>

namespace toolrecords {
namespace {

constexpr int64_t kCount = ProjectRecordSet::kRecordCount;

// A record as a conflict names it: its name and its row in this copy (names need not differ).
fw::Text Subject(const fw::Text& name, int64_t row) {
    // A record named Base in row 3 gives "Base" in row 3.
    return Quoted(name) + " in row " + fw::Str(row);
}

size_t At(int64_t n) {
    return static_cast<size_t>(n);
}

} // namespace

// Members initialize in declaration order, so base_, mine_ and theirs_ are bound before MySide and
// TheirSide read them, and m_ and t_ are ready before plans_ is filled.
RecordsMerge::RecordsMerge(const RecordsBaseline& base, ProjectRecordSet& mine,
                           const std::vector<TopValue>& myValues, const ProjectRecordSet& theirs,
                           const std::vector<TopValue>& theirValues)
    : base_(base), mine_(mine), myValues_(myValues), theirs_(theirs), theirValues_(theirValues), m_(MySide()),
      t_(TheirSide()), plans_(kCount + 1) {
    for (int64_t b = 1; b <= kCount; ++b)
        plans_[At(b)] = PlanRecord(b);
    PlanPlacement();
    PlanDefault();
    PlanTopValues();
}

RecordsMerge::Side RecordsMerge::MySide() const {
    // Example: row 5 with origin 3 and base record 3's identity gives row[3] = 5 and replaced[3] =
    // false; any other identity there marks it replaced.
    Side side{std::vector<int64_t>(kCount + 1, 0), std::vector<bool>(kCount + 1, false)};
    for (int64_t row = 1; row <= kCount; ++row) {
        const int64_t b = mine_.Origin(row);
        side.row.at(At(b)) = row;
        side.replaced.at(At(b)) = mine_.Id(row) != base_.Id(b);
    }
    return side;
}

// Base records found by identity; the rest pair, in row order, with the rows that hold
// records the base did not have (cleared and refilled, or written there by hand). Where the
// other copy moved nothing this pairs each cleared record with its own row.
RecordsMerge::Side RecordsMerge::TheirSide() const {
    Side side{std::vector<int64_t>(kCount + 1, 0), std::vector<bool>(kCount + 1, true)};
    std::unordered_map<uint64_t, int64_t> rowOf;
    // Filled from the last row up, so when one identity sits in several rows, the lowest of them
    // wins.
    for (int64_t row = kCount; row >= 1; --row)
        rowOf[theirs_.Id(row)] = row;
    std::vector<bool> paired(kCount + 1, false);
    std::vector<int64_t> lost;
    for (int64_t b = 1; b <= kCount; ++b) {
        const auto found = rowOf.find(base_.Id(b));
        // A row already taken is not reused, so a second base record with the same identity counts
        // as lost.
        if (found != rowOf.end() && !paired[At(found->second)]) {
            side.row[At(b)] = found->second, side.replaced[At(b)] = false, paired[At(found->second)] = true;
        } else {
            lost.push_back(b);
        }
    }
    size_t next = 0;
    // Unpaired rows equal lost records in number. Example: lost records 4 and 9, with rows 2 and 9
    // unpaired, give row[4] = 2 and row[9] = 9.
    for (int64_t row = 1; row <= kCount && next < lost.size(); ++row)
        if (!paired[At(row)]) side.row[At(lost[next++])] = row;
    return side;
}

bool RecordsMerge::Drawn(size_t cell) const {
    // Cell 0, the name, is never drawn; field cells look up this copy's field list for both sets.
    return cell > 0 && mine_.Fields().at(cell - 1).drawnOnCopy;
}

std::vector<size_t> RecordsMerge::EditedCells(const ProjectRecordSet& records, int64_t row, int64_t b) const {
    std::vector<size_t> cells;
    for (size_t cell = 0; cell < RecordsBaseline::CellCount(records); ++cell)
        if (!Drawn(cell) && base_.Differs(b, cell, RecordsBaseline::Cell(records, row, cell)))
            cells.push_back(cell);
    return cells;
}

RecordsMerge::Plan RecordsMerge::PlanRecord(int64_t b) {
    const int64_t mr = m_.row[At(b)], tr = t_.row[At(b)];
    const bool myClear = m_.replaced[At(b)], theirClear = t_.replaced[At(b)];
    Plan plan;
    // Marks the whole record in conflict, so Apply's choice takes one copy's record whole.
    auto conflict = [&](const fw::Text& subject, const fw::Text& what) {
        plan.conflict = true;
        conflicts_.push_back({subject, what, mr});
    };
    if (!myClear && !theirClear) {
        std::vector<size_t> clashing;
        plan.cellConflict.assign(RecordsBaseline::CellCount(mine_), false);
        for (size_t cell = 0; cell < plan.cellConflict.size(); ++cell) {
            const fw::Text my = RecordsBaseline::Cell(mine_, mr, cell),
                           their = RecordsBaseline::Cell(theirs_, tr, cell);
            // Example: base "A", mine "B", theirs "C" clashes; mine "B", theirs "B" does not, nor
            // does a change on one side only.
            if (!Drawn(cell) && my != their && base_.Differs(b, cell, my) && base_.Differs(b, cell, their))
                plan.cellConflict[cell] = true, clashing.push_back(cell);
        }
        // One conflict per record, but plan.conflict stays false: each clashing cell follows the
        // choice and the rest merge cell by cell.
        if (!clashing.empty())
            conflicts_.push_back({Subject(mine_.RecordName(mr), mr),
                                  fw::Text("the other copy ") + Changes(theirs_, tr, clashing), mr});
    } else if (!myClear) {
        // The other copy replaced the record, so its replacement is taken; this is a conflict only
        // if this copy edited what was replaced.
        plan.take = Take::Theirs;
        if (!EditedCells(mine_, mr, b).empty())
            conflict(Subject(mine_.RecordName(mr), mr),
                     theirs_.IsBlank(tr) ? fw::Text("the other copy cleared it")
                                         : fw::Text("the other copy cleared it and made the row ") +
                                               Quoted(theirs_.RecordName(tr)));
    } else if (!theirClear) {
        // The subject uses the base name, since this copy's row now holds a different record.
        plan.take = Take::Mine;
        const std::vector<size_t> theirEdits = EditedCells(theirs_, tr, b);
        if (!theirEdits.empty())
            conflict(Subject(base_.Name(b), mr) + ", cleared in this copy",
                     fw::Text("the other copy ") + Changes(theirs_, tr, theirEdits));
    } else {
        const bool myBlank = mine_.IsBlank(mr), theirBlank = theirs_.IsBlank(tr);
        // Theirs is taken only when this copy's row is blank and theirs is not; two blanks keep
        // mine.
        plan.take = myBlank && !theirBlank ? Take::Theirs : Take::Mine;
        if (!myBlank && !theirBlank && !SameRecord(mr, tr))
            conflict(Subject(base_.Name(b), mr) + ", cleared in this copy and made " +
                         Quoted(mine_.RecordName(mr)),
                     fw::Text("the other copy cleared it too and made it ") + Quoted(theirs_.RecordName(tr)));
    }
    return plan;
}

bool RecordsMerge::SameRecord(int64_t myRow, int64_t theirRow) const {
    for (size_t cell = 0; cell < RecordsBaseline::CellCount(mine_); ++cell)
        if (!Drawn(cell) &&
            RecordsBaseline::Cell(mine_, myRow, cell) != RecordsBaseline::Cell(theirs_, theirRow, cell))
            return false;
    return true;
}

fw::Text RecordsMerge::Changes(const ProjectRecordSet& records, int64_t row,
                               const std::vector<size_t>& cells) const {
    std::vector<fw::Text> parts;
    for (size_t cell : cells) {
        const fw::Text value = RecordsBaseline::Cell(records, row, cell);
        if (cell == 0)
            parts.push_back(fw::Text("renamed it ") + Quoted(value));
        else if (value.IsEmpty())
            parts.push_back(fw::Text("emptied its \"") + records.Fields().at(cell - 1).element + "\"");
        else
            parts.push_back(fw::Text("changed its \"") + records.Fields().at(cell - 1).element + "\" to " +
                            Quoted(value));
    }
    return fw::Text::Join(parts, ", ");
}

RecordsMerge::DefaultRef RecordsMerge::DefaultOf(int64_t number, const Side& side) const {
    // A number outside 1 to kCount stays a plain number and compares as such. Inside the range it
    // is a row, turned into the base record whose successor sits there.
    if (number < 1 || number > kCount) return {false, number};
    for (int64_t b = 1; b <= kCount; ++b)
        if (side.row[At(b)] == number) return {true, b};
    return {false, number};
}

fw::Text RecordsMerge::DefaultText(const DefaultRef& ref) const {
    if (!ref.record) return fw::Text("the other copy left no default record");
    return fw::Text("the other copy made ") + Quoted(theirs_.RecordName(t_.row[At(ref.value)])) +
           " the default";
}

void RecordsMerge::PlanDefault() {
    // On the baseline's own side, base record b sits on row b, so its default maps to itself;
    // DefaultOf reads only the rows.
    Side base{std::vector<int64_t>(kCount + 1), {}};
    for (int64_t b = 0; b <= kCount; ++b)
        base.row[At(b)] = b;
    baseDefault_ = DefaultOf(base_.DesktopDropRecord(), base);
    myDefault_ = DefaultOf(mine_.fDesktopDropRecord, m_);
    theirDefault_ = DefaultOf(theirs_.fDesktopDropRecord, t_);
    // A conflict only when both copies chose a new default and not the same one.
    if (myDefault_ != baseDefault_ && theirDefault_ != baseDefault_ && myDefault_ != theirDefault_)
        conflicts_.push_back({"The default record", DefaultText(theirDefault_), std::nullopt});
}

void RecordsMerge::PlanTopValues() {
    for (size_t i = 0; i < myValues_.size() && i < theirValues_.size(); ++i) {
        const fw::Text my = myValues_[i].get(), their = theirValues_[i].get();
        if (my != their && base_.TopValueDiffers(i, my) && base_.TopValueDiffers(i, their))
            conflicts_.push_back({Quoted(myValues_[i].element),
                                  fw::Text("the other copy changed it to ") + Quoted(their), std::nullopt});
    }
}

// Each record goes where the copy that moved it put it. Two records put on one row (both
// copies moved records onto it) are a conflict: the rows then follow one copy whole.
void RecordsMerge::PlanPlacement() {
    place_.assign(kCount + 1, 0);
    std::vector<int64_t> holder(kCount + 1, 0);
    for (int64_t b = 1; b <= kCount; ++b) {
        // A record this copy left on its base row follows the other copy's row for it.
        const bool iMoved = m_.row[At(b)] != b;
        const int64_t to = iMoved ? m_.row[At(b)] : t_.row[At(b)];
        // holder[row] is the base record that first claimed the row. Example: this copy moves
        // record 3 to row 7 and the other copy moves record 5 there; record 3 claims row 7, then
        // record 5 clashes.
        if (holder[At(to)] == 0) {
            place_[At(b)] = to, holder[At(to)] = b;
            continue;
        }
        const int64_t mine = iMoved ? b : holder[At(to)], theirs = iMoved ? holder[At(to)] : b;
        conflicts_.push_back({"The order of the records",
                              fw::Text("the other copy put ") +
                                  Quoted(theirs_.RecordName(t_.row[At(theirs)])) + " in row " + fw::Str(to) +
                                  ", where this copy moved " + Quoted(mine_.RecordName(m_.row[At(mine)])),
                              std::nullopt});
        // Planning stops at the first clash, leaving place_ partial. Placement then ignores place_
        // and follows one copy's rows whole.
        rowsClash_ = true;
        return;
    }
}

std::vector<int64_t> RecordsMerge::Placement(ConflictChoice choice) const {
    if (!rowsClash_) return place_;
    // Refuse reaches here only with no conflicts, and so with no clash; KeepMine follows this
    // copy's rows.
    return choice == ConflictChoice::TakeTheirs ? t_.row : m_.row;
}

fw::Text RecordsMerge::CellTaken(int64_t b, size_t cell, ConflictChoice choice) const {
    const fw::Text my = RecordsBaseline::Cell(mine_, m_.row[At(b)], cell);
    const fw::Text their = RecordsBaseline::Cell(theirs_, t_.row[At(b)], cell);
    const Plan& plan = plans_[At(b)];
    // Reached only for Take::Cells plans, whose cellConflict PlanRecord sized to the cell count.
    if (plan.cellConflict.at(cell)) return choice == ConflictChoice::KeepMine ? my : their;
    // When this copy left the cell as the base had it, theirs is taken: either the base text or
    // their change.
    return base_.Differs(b, cell, my) ? my : their;
}

RecordsMerge::Merged RecordsMerge::MergedRecord(int64_t b, ConflictChoice choice) const {
    const Plan& plan = plans_[At(b)];
    Take take = plan.take;
    if (plan.conflict) take = choice == ConflictChoice::KeepMine ? Take::Mine : Take::Theirs;
    const int64_t mr = m_.row[At(b)], tr = t_.row[At(b)];
    // Take::Cells keeps the base identity, which neither copy replaced.
    Merged record{take == Take::Mine     ? mine_.Id(mr)
                  : take == Take::Theirs ? theirs_.Id(tr)
                                         : base_.Id(b),
                  {}};
    for (size_t cell = 0; cell < RecordsBaseline::CellCount(mine_); ++cell)
        record.cells.push_back(take == Take::Mine     ? RecordsBaseline::Cell(mine_, mr, cell)
                               : take == Take::Theirs ? RecordsBaseline::Cell(theirs_, tr, cell)
                                                      : CellTaken(b, cell, choice));
    return record;
}

// Every merged record is made before any row is written: the rows still hold this copy's
// records until then.
void RecordsMerge::PutRecords(const std::vector<int64_t>& place, ConflictChoice choice) {
    std::vector<Merged> merged;
    for (int64_t b = 1; b <= kCount; ++b)
        merged.push_back(MergedRecord(b, choice));
    std::vector<int64_t> origins(kCount + 1, 0);
    for (int64_t b = 1; b <= kCount; ++b) {
        const int64_t row = place[At(b)];
        // merged starts at base record 1, so record b sits at index b - 1.
        const Merged& record = merged[At(b - 1)];
        origins[At(row)] = t_.row[At(b)];
        // Each setter runs only when the value differs, so changed_ stays false when the merge
        // brings nothing new.
        if (mine_.Id(row) != record.id) mine_.SetId(row, record.id), changed_ = true;
        if (mine_.RecordName(row) != record.cells[0])
            mine_.SetRecordName(row, record.cells[0]), changed_ = true;
        for (size_t i = 0; i + 1 < record.cells.size(); ++i)
            if (mine_.Value(i, row) != record.cells[i + 1])
                mine_.SetValue(i, row, record.cells[i + 1]), changed_ = true;
    }
    mine_.SetOrigins(origins);
}

void RecordsMerge::PutDefault(const std::vector<int64_t>& place, ConflictChoice choice) {
    // This copy's default holds if it changed; otherwise the other copy's, which may equal the
    // base. When both changed it, TakeTheirs overrides.
    DefaultRef chosen = myDefault_ != baseDefault_ ? myDefault_ : theirDefault_;
    if (myDefault_ != baseDefault_ && theirDefault_ != baseDefault_ && choice == ConflictChoice::TakeTheirs)
        chosen = theirDefault_;
    // A record default moves with its record: base record 4 placed on row 9 makes the default 9.
    const int64_t number = chosen.record ? place[At(chosen.value)] : chosen.value;
    if (mine_.fDesktopDropRecord != number) mine_.fDesktopDropRecord = number, changed_ = true;
}

void RecordsMerge::PutTopValues(ConflictChoice choice) {
    for (size_t i = 0; i < myValues_.size() && i < theirValues_.size(); ++i) {
        const fw::Text my = myValues_[i].get(), their = theirValues_[i].get();
        // Example: base x, mine x, theirs y sets y; base x, mine z, theirs y keeps z only under
        // KeepMine.
        const bool keepMine = base_.TopValueDiffers(i, my) &&
                              (!base_.TopValueDiffers(i, their) || choice == ConflictChoice::KeepMine);
        if (!keepMine && my != their) myValues_[i].set(their), changed_ = true;
    }
}

bool RecordsMerge::Apply(ConflictChoice choice) {
    // Refuse with no conflicts still merges.
    if (!conflicts_.empty() && choice == ConflictChoice::Refuse) return false;
    const std::vector<int64_t> place = Placement(choice);
    // The record shown stays shown, wherever it now sits.
    std::optional<int64_t> shown;
    if (mine_.fLastRecord >= 1 && mine_.fLastRecord <= kCount)
        shown = place[At(mine_.Origin(mine_.fLastRecord))];
    PutRecords(place, choice);
    PutDefault(place, choice);
    if (shown && *shown != mine_.fLastRecord) mine_.SelectRecord(*shown), changed_ = true;
    PutTopValues(choice);
    return true;
}

} // namespace toolrecords
