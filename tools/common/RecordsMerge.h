#pragma once
// A save's merge of this copy's records with the version of the options file that another
// copy of the tool wrote since this copy last read or wrote it (the baseline). Records are
// matched by identity, never by row or by what they hold: each base record has one
// successor in each copy (itself, moved, renamed or edited; or the record that replaced it
// when its row was cleared), and the merge keeps one record per base record:
// - kept by both copies: every cell (name or field) takes the copy that changed it; a cell
//   both changed to different texts is a conflict (the drawn run folder excepted: a move
//   draws it anew, and this copy's draw holds);
// - cleared by one copy: the record that replaced it, unless the other copy edited it
//   (a conflict);
// - cleared by both: the one that holds more than a cleared record, a conflict when both do.
// Rows follow the copy that moved records; when both did, each record goes where the copy
// that moved it put it. Records that both copies moved onto one row are a conflict: the
// rows then follow the copy whose version is taken. The default
// record is a record too: it follows the copy that chose another one, a conflict when both
// did, and stays on its record wherever that now sits. A value kept once for all records
// merges as a cell does.
#include "tools/common/ProjectRecordSet.h"
#include "tools/common/RecordConflict.h"
#include "tools/common/RecordsBaseline.h"
#include "tools/common/TopValue.h"

#include <vector>

namespace toolrecords {

class RecordsMerge {
  public:
    RecordsMerge(const RecordsBaseline& base, ProjectRecordSet& mine, const std::vector<TopValue>& myValues,
                 const ProjectRecordSet& theirs, const std::vector<TopValue>& theirValues);

    const std::vector<RecordConflict>& Conflicts() const { return conflicts_; }
    // Puts the merge into this copy's set, each conflict settled by the choice; its rows then
    // know their records as rows of the other copy's version. False, with nothing changed,
    // when there are conflicts and the choice is Refuse.
    bool Apply(ConflictChoice choice);
    // Whether Apply changed anything in this copy's set.
    bool Changed() const { return changed_; }

  private:
    // Where one copy keeps the successor of each base record b: its row, and whether that
    // row holds another record than b itself. Every base record has one on each side: this
    // copy's rows know their base record (ProjectRecordSet::Origin, a permutation), and the
    // other copy's rows that hold no base record pair with the base records they lack, as
    // many of one as of the other.
    struct Side {
        std::vector<int64_t> row;
        std::vector<bool> replaced;
    };
    enum class Take { Cells, Mine, Theirs };
    // What the merge keeps of base record b, and what of it is in conflict.
    struct Plan {
        Take take = Take::Cells;
        bool conflict = false;          // the whole record (cleared on one side, edited on the other)
        std::vector<bool> cellConflict; // [cell], with Take::Cells
    };
    // A default record: a base record (its successor), or a number that names no row.
    struct DefaultRef {
        bool record = false;
        int64_t value = 0;
        bool operator==(const DefaultRef&) const = default;
    };

    Side MySide() const;
    Side TheirSide() const;
    bool Drawn(size_t cell) const;
    // The cells of the record in the row of `records` that differ from base record b, drawn
    // cells left out.
    std::vector<size_t> EditedCells(const ProjectRecordSet& records, int64_t row, int64_t b) const;
    Plan PlanRecord(int64_t b);
    void PlanDefault();
    void PlanTopValues();
    void PlanPlacement();
    // The row of each base record in the merge (place[b]).
    std::vector<int64_t> Placement(ConflictChoice choice) const;
    DefaultRef DefaultOf(int64_t number, const Side& side) const;
    fw::Text CellTaken(int64_t b, size_t cell, ConflictChoice choice) const;
    // The record that base record b becomes: its identity and cells.
    struct Merged {
        uint64_t id = 0;
        std::vector<fw::Text> cells;
    };
    Merged MergedRecord(int64_t b, ConflictChoice choice) const;
    // Apply's steps: the records into their rows (place[b] for base record b), the default
    // record, the values kept once for all records.
    void PutRecords(const std::vector<int64_t>& place, ConflictChoice choice);
    void PutDefault(const std::vector<int64_t>& place, ConflictChoice choice);
    void PutTopValues(ConflictChoice choice);
    // Whether this copy's record in one row and the other copy's in another hold the same
    // name and fields (drawn cells left out).
    bool SameRecord(int64_t myRow, int64_t theirRow) const;
    // Conflict texts.
    fw::Text Changes(const ProjectRecordSet& records, int64_t row, const std::vector<size_t>& cells) const;
    fw::Text DefaultText(const DefaultRef& ref) const;

    const RecordsBaseline& base_;
    ProjectRecordSet& mine_;
    const std::vector<TopValue>& myValues_;
    const ProjectRecordSet& theirs_;
    const std::vector<TopValue>& theirValues_;
    Side m_, t_;
    std::vector<Plan> plans_;    // [b]
    std::vector<int64_t> place_; // [b]: the row each record goes to, unless the rows clash
    bool rowsClash_ = false;
    DefaultRef baseDefault_, myDefault_, theirDefault_;
    std::vector<RecordConflict> conflicts_;
    bool changed_ = false;
};

} // namespace toolrecords
