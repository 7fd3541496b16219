// Model-based random test of the records merge: three copies of a tool make random edits
// (a field, a rename, a move up or down, clear and reuse, the default record, the shared
// value, names a build must refuse), save in random order, save while another program holds
// the folder's lock, build (Sarnfold's own build code: the run folder drawn, the save, then
// the record the build is given must be the record shown as saved) or close unsaved
// and open again, while the file is also edited by hand (a field, two records swapped, a
// record deleted, an identity taken out or copied onto another record, a comment, a 201st
// record, the default record's number, also one that names no row). A plain model of records
// by identity says what every copy and the file must then hold. After every step the acting
// copy matches the model; after every save the file does too, each identity stays on one
// record, and each conflict is refused and named.
//
// RECORDS_MODEL_SEED picks the seed (printed), RECORDS_MODEL_SECONDS the run time (2 s by
// default). On a difference the shortest failing sequence is printed as a ready test case.
#include "tests/toolparts/TempTree.h"
#include "tests/toolparts/ToolCopy.h"
#include "tools/assembler/BuildRecord.h"
#include "tools/common/BuildStart.h"
#include "tools/common/FileNameExt.h"

#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <cstdlib>
#include <fcntl.h>
#include <map>
#include <optional>
#include <random>
#include <set>
#include <sstream>
#include <sys/file.h>
#include <tuple>
#include <unistd.h>

namespace {

using toolrecords::ConflictChoice;

constexpr int kRows = 200;
constexpr size_t kFields = 5;
// The model's fields and the tool's (the drawn run folder has no place in the model).
constexpr std::array<size_t, kFields> kToolField{kSource, kApplication, kOutput, kSteps, kSign};
const std::array<std::string, kFields> kCleared{"", "", "", "0", "false"};

std::string Long(char c) {
    return std::string(255, c);
}
const std::vector<std::string> kNames{"Base", "New", "Unused-7", "", Long('n'), "Q\"<&>'"};
// The application field also takes names a build refuses (not one file name).
const std::vector<std::string> kRefusedNames{"../../escaped2", "..", "a/b"};
const std::vector<std::vector<std::string>> kValues{
    {"", "/a", "/b", "/a & <b>", Long('p')},
    {"", "/a", "/b", "/a & <b>", Long('p'), kRefusedNames[0], kRefusedNames[1], kRefusedNames[2]},
    {"", "/a", "/b", "/a & <b>", Long('p')},
    {"0", "1", "2"},
    {"false", "true"}};

enum class Act {
    Edit,
    Rename,
    Move,
    Clear,
    Default,
    Tool,
    Save,
    Reopen,
    HandField,
    HandSwap,
    HandDelete,
    HandStripId,
    HandCopyId,
    HandComment,
    HandExtra,
    HandDefault,
    LockedSave,
    Build,
    HandCut
};
const char* const kActNames[] = {"Edit",        "Rename",      "Move",       "Clear",       "Default",
                                 "Tool",        "Save",        "Reopen",     "HandField",   "HandSwap",
                                 "HandDelete",  "HandStripId", "HandCopyId", "HandComment", "HandExtra",
                                 "HandDefault", "LockedSave",  "Build",      "HandCut"};
// The default record's numbers a hand edit writes (some name no row), and what a reader takes.
const std::vector<std::pair<std::string, int>> kHandDefaults{
    {"0", 0}, {"-3", -3}, {"201", 201}, {"250", 250}, {"7.9", 7}, {"abc", 0}, {"1", 1}, {"200", 200}};
// A step's row that stands for the row of the acting copy's default record (row 1 when none).
constexpr int kDefaultRow = -1;
// A step's row that stands for the row copy c shows, so that another copy or a hand edit can
// change the very record copy c is about to build.
constexpr int ShownRowOf(int c) {
    return -10 - c;
}

// One step: which copy acts (for the hand edits, none), the row, and two numbers whose sense
// depends on the act (field and value, name, direction, on or off, conflict choice, second row).
struct Step {
    Act act;
    int copy, row, a, b;
};

// ---- The model -------------------------------------------------------------------------

struct Rec {
    int key = 0;
    std::string name;
    std::array<std::string, kFields> f;
    bool operator==(const Rec&) const = default;
};
Rec Blank(int key, int row) {
    return {key, "Unused-" + std::to_string(row + 1), kCleared};
}
bool IsBlank(const Rec& r) {
    const std::string prefix = "Unused-";
    return r.name.size() > prefix.size() && r.name.compare(0, prefix.size(), prefix) == 0 &&
           r.name.find_first_not_of("0123456789", prefix.size()) == std::string::npos && r.f == kCleared;
}
std::string Cell(const Rec& r, size_t c) {
    return c == 0 ? r.name : r.f[c - 1];
}

// What a copy or the file holds: 200 records (the file may hold more), the default record as
// its number, and the shared value.
struct Version {
    std::vector<Rec> rows;
    int def = 0;
    std::string tool;
};

struct CopyModel {
    Version now, base;
    std::vector<int> lineage; // [row]: the key of the base record this row stems from
    int shown = 0;            // row
};

int nextKey = 1;
// What the runs did, printed at the end: saves, refused saves, conflicts named, saves that
// took the other copy's version or kept this copy's, saves over a 201st record, saves met by
// another program's lock, builds of a record whose name they refuse, saves that merged a
// default number naming no row.
struct Tally {
    int saves = 0, builds = 0, refused = 0, conflicts = 0, took = 0, kept = 0, over = 0, locked = 0,
        refusedBuilds = 0, refusedBuildSaves = 0, mergedBuilds = 0, noRowDefaults = 0, undecidable = 0,
        cut = 0;
} tally;

// A name a build refuses: not one file name (empty, holding "/", "." or "..").
bool BuildRefuses(const std::string& name) {
    return name.empty() || name.find('/') != std::string::npos || name == "." || name == "..";
}

// A default record as the base record it stems from (its index in the base), or, for a
// number that names no row, that number below -1000.
using DefRef = int;

struct Merged {
    bool undecidable = false; // the file does not keep what the rule needs: the run stops here
    bool refused = false;
    std::vector<std::string> conflicts; // the record, as its subject starts
    CopyModel after;
};

std::string Shown(const std::string& name) {
    return name.size() <= 60 ? "\"" + name + "\"" : "\"" + name.substr(0, 60) + "...\"";
}

// Which base record a record of a version stands for. A record keeps its identity through
// moves, renames and edits; a row cleared holds a new record that takes the cleared
// record's place, and so does a record whose identity the file lost (taken out by hand,
// copied onto another, or one read without any that changed row or content) or one that
// came into the first 200 when another was deleted by hand. `replaces` holds that history
// (a new record's key, the key of the record it took the place of); a record stands for the
// base record its history leads to first. 0 when it leads to none.
int StandsFor(int key, const std::set<int>& baseKeys, const std::map<int, int>& replaces) {
    std::set<int> seen;
    for (int k = key; seen.insert(k).second;) {
        if (baseKeys.contains(k)) return k;
        const auto before = replaces.find(k);
        if (before == replaces.end()) return 0;
        k = before->second;
    }
    return 0;
}

// The merge rule, stated over records by identity:
// - a record both copies kept takes each cell from the copy that changed it; a cell both
//   changed to different texts is a conflict;
// - a record one copy replaced (cleared, or its identity lost) is replaced in the merge by
//   what took its place, unless the other copy edited it (a conflict); replaced in both, the
//   one that is more than a cleared record, a conflict when both are and differ;
// - each record goes where the copy that moved it put it (a new record where the record it
//   replaced goes); two records put on one row are a conflict, and the rows then follow the
//   copy whose version is taken;
// - the default record stays on the record chosen; a number that names no row stays that
//   number; changed by both to different ones, a conflict.
// The file keeps identities and nothing of a new record's history: when the other version's
// new records stand in another order of rows than the records they replaced (two cleared
// rows whose new records were then moved past each other, a hand edit that lost one
// identity below a record it deleted), no reader of the file can tell which replaced which,
// and the model does not judge that save.
Merged ModelSave(const CopyModel& me, const Version& theirsFile, ConflictChoice choice,
                 const std::map<int, int>& replaces) {
    const std::vector<Rec>& B = me.base.rows;
    const std::vector<Rec> T(theirsFile.rows.begin(), theirsFile.rows.begin() + kRows);
    const std::vector<Rec>& M = me.now.rows;
    std::set<int> baseKeys;
    std::map<int, int> baseIndex;
    for (int b = 0; b < kRows; ++b)
        baseKeys.insert(B[b].key), baseIndex[B[b].key] = b;
    // Where each copy keeps what stands for base record b: its record, or what took its place.
    std::vector<int> tRow(kRows, -1), mRow(kRows, -1);
    Merged out;
    for (int r = 0; r < kRows; ++r) {
        const int stands = StandsFor(T[r].key, baseKeys, replaces);
        if (stands == 0 || tRow[baseIndex[stands]] >= 0) {
            out.undecidable = true;
            return out;
        }
        tRow[baseIndex[stands]] = r;
    }
    for (int b1 = 0; b1 < kRows; ++b1)
        for (int b2 = b1 + 1; b2 < kRows; ++b2)
            if (T[tRow[b1]].key != B[b1].key && T[tRow[b2]].key != B[b2].key && tRow[b1] > tRow[b2]) {
                out.undecidable = true;
                return out;
            }
    for (int b = 0; b < kRows; ++b)
        for (int r = 0; r < kRows; ++r)
            if (me.lineage[r] == B[b].key) mRow[b] = r;

    const bool mineWins = choice == ConflictChoice::KeepMine;
    std::vector<Rec> merged(kRows);
    for (int b = 0; b < kRows; ++b) {
        const Rec &m = M[mRow[b]], &t = T[tRow[b]], &base = B[b];
        const bool mR = m.key != base.key, tR = t.key != base.key;
        auto edited = [&](const Rec& r) {
            for (size_t c = 0; c <= kFields; ++c)
                if (Cell(r, c) != Cell(base, c)) return true;
            return false;
        };
        if (!mR && !tR) {
            Rec r = base;
            bool conflict = false;
            for (size_t c = 0; c <= kFields; ++c) {
                const bool mc = Cell(m, c) != Cell(base, c), tc = Cell(t, c) != Cell(base, c);
                const bool clash = mc && tc && Cell(m, c) != Cell(t, c);
                conflict = conflict || clash;
                const std::string v =
                    clash ? (mineWins ? Cell(m, c) : Cell(t, c)) : (mc ? Cell(m, c) : Cell(t, c));
                (c == 0 ? r.name : r.f[c - 1]) = v;
            }
            if (conflict) out.conflicts.push_back(Shown(m.name) + " in row " + std::to_string(mRow[b] + 1));
            merged[b] = r;
        } else if (!mR) {
            const bool conflict = edited(m);
            if (conflict) out.conflicts.push_back(Shown(m.name) + " in row " + std::to_string(mRow[b] + 1));
            merged[b] = conflict && mineWins ? m : t;
        } else if (!tR) {
            const bool conflict = edited(t);
            if (conflict)
                out.conflicts.push_back(Shown(base.name) + " in row " + std::to_string(mRow[b] + 1));
            merged[b] = conflict && !mineWins ? t : m;
        } else {
            const bool mb = IsBlank(m), tb = IsBlank(t);
            const bool same = m.name == t.name && m.f == t.f;
            const bool conflict = !mb && !tb && !same;
            if (conflict)
                out.conflicts.push_back(Shown(base.name) + " in row " + std::to_string(mRow[b] + 1));
            merged[b] = conflict ? (mineWins ? m : t) : (mb && !tb ? t : m);
        }
    }
    // Rows: each record where the copy that moved it put it; this copy's order on a clash.
    // Two records put on one row (both copies moved records onto it) are a conflict; the rows
    // then follow the copy whose version is taken.
    std::vector<int> pos(kRows);
    std::set<int> rowsTaken;
    bool clash = false;
    for (int b = 0; b < kRows; ++b) {
        pos[b] = mRow[b] != b ? mRow[b] : tRow[b];
        clash = clash || !rowsTaken.insert(pos[b]).second;
    }
    if (clash) {
        out.conflicts.push_back("The order of the records");
        pos = mineWins ? mRow : tRow;
    }
    // The default record.
    auto ref = [&](int number, const std::vector<int>& rowOf) -> DefRef {
        for (int b = 0; b < kRows; ++b)
            if (number >= 1 && number <= kRows && rowOf[b] == number - 1) return b;
        return -1000 - number;
    };
    std::vector<int> identity(kRows);
    for (int b = 0; b < kRows; ++b)
        identity[b] = b;
    const DefRef bd = ref(me.base.def, identity), md = ref(me.now.def, mRow), td = ref(theirsFile.def, tRow);
    DefRef def = md != bd ? md : td;
    if (md != bd && td != bd && md != td) {
        out.conflicts.push_back("The default record");
        if (!mineWins) def = td;
    }
    std::string tool = me.now.tool != me.base.tool ? me.now.tool : theirsFile.tool;
    if (me.now.tool != me.base.tool && theirsFile.tool != me.base.tool && me.now.tool != theirsFile.tool) {
        out.conflicts.push_back("\"AppImageTool\"");
        if (!mineWins) tool = theirsFile.tool;
    }
    if (!out.conflicts.empty() && choice == ConflictChoice::Refuse) {
        out.refused = true;
        return out;
    }
    CopyModel& after = out.after;
    after.now.rows.resize(kRows);
    for (int b = 0; b < kRows; ++b)
        after.now.rows[pos[b]] = merged[b];
    after.now.def = def >= 0 ? pos[def] + 1 : -1000 - def;
    after.now.tool = tool;
    after.base = after.now;
    for (const Rec& r : after.now.rows)
        after.lineage.push_back(r.key);
    for (int b = 0; b < kRows; ++b)
        if (mRow[b] == me.shown) after.shown = pos[b];
    return out;
}

// ---- The file as text, for the hand edits ----------------------------------------------

struct FileText {
    std::string head, tail;
    std::vector<std::string> records;
};
FileText Split(const std::string& text) {
    FileText file;
    const std::string open = "\t<Record ", close = "\t</Record>\r";
    size_t at = text.find(open);
    file.head = text.substr(0, at);
    while (at != std::string::npos && text.compare(at, open.size(), open) == 0) {
        const size_t end = text.find(close, at) + close.size();
        file.records.push_back(text.substr(at, end - at));
        at = end;
    }
    file.tail = text.substr(at);
    return file;
}
std::string Join(const FileText& file) {
    std::string text = file.head;
    for (const std::string& r : file.records)
        text += r;
    return text + file.tail;
}
std::string HandRecord(const std::string& name, const std::array<std::string, kFields>& f) {
    return "\t<Record RecordName=\"" + name + "\">\r\t\t<Source>" + f[0] + "</Source>\r\t\t<Application>" +
           f[1] + "</Application>\r\t\t<Output>" + f[2] + "</Output>\r\t\t<RunFolder/>\r\t\t<BuildSteps>" +
           f[3] + "</BuildSteps>\r\t\t<CodeSign>" + f[4] + "</CodeSign>\r\t</Record>\r";
}

// ---- One run ---------------------------------------------------------------------------

class ModelRun {
  public:
    explicit ModelRun(std::vector<Step> steps) : steps_(std::move(steps)) {}

    // The first difference, or nothing.
    std::optional<std::string> Go() {
        nextKey = 1;
        {
            ToolCopy first(path_, false);
            first.Edit(0, kApplication, "/base/app");
            first.Rename(0, "Base");
            if (!first.Save(path_)) return "the first save failed";
        }
        Version file;
        for (int r = 0; r < kRows; ++r)
            file.rows.push_back(Blank(nextKey++, r));
        file.rows[0].name = "Base", file.rows[0].f[1] = "/base/app";
        file_ = file;
        Written();
        for (int c = 0; c < 3; ++c) {
            copies_.push_back(std::make_unique<ToolCopy>(path_, true));
            models_.push_back(Open());
        }
        if (auto bad = CheckFile()) return bad;
        for (size_t i = 0; i < steps_.size() && !stopped_; ++i) {
            if (auto bad = Do(steps_[i])) return "step " + std::to_string(i + 1) + ": " + *bad;
        }
        return std::nullopt;
    }

  private:
    CopyModel Open() {
        CopyModel m;
        m.now = View();
        m.base = m.now;
        for (const Rec& r : m.now.rows)
            m.lineage.push_back(r.key);
        return m;
    }
    // Every record of the file carries the identity of its record.
    void Written() {
        written_.clear();
        phys_.clear();
        for (const Rec& r : file_.rows)
            written_.push_back(r.key), phys_.push_back(nextPhys_++);
    }
    // The file as a copy reads it: its first 200 records, each known by the identity written
    // with it. One without an identity, or with one that another of them carries too, is
    // known by its row and what it holds; when another record holds that already, by the next
    // of a series that every reader steps through alike.
    Version View() {
        Version v{std::vector<Rec>(file_.rows.begin(), file_.rows.begin() + kRows), file_.def, file_.tool};
        std::map<int, int> carriers;
        for (int r = 0; r < kRows; ++r)
            ++carriers[written_[r]];
        std::set<int> held;
        std::vector<bool> idless(kRows);
        for (int r = 0; r < kRows; ++r) {
            idless[r] = written_[r] == 0 || carriers[written_[r]] > 1;
            if (!idless[r]) held.insert(v.rows[r].key = written_[r]);
        }
        for (int r = 0; r < kRows; ++r) {
            if (!idless[r]) continue;
            for (int series = 0;; ++series) {
                const auto id = std::make_tuple(r, v.rows[r].name, v.rows[r].f, series);
                if (!idlessKeys_.contains(id)) idlessKeys_[id] = nextKey++;
                if (held.insert(idlessKeys_[id]).second) {
                    v.rows[r].key = idlessKeys_[id];
                    break;
                }
            }
        }
        return v;
    }

    std::optional<std::string> Do(const Step& s) {
        // A file cut short is next met by a save; the model does not say what else reads it.
        if (cut_ && (s.copy < 0 || s.act == Act::Reopen || s.act == Act::Build || s.act == Act::LockedSave))
            return std::nullopt;
        ToolCopy* copy = s.copy >= 0 ? copies_.at(s.copy).get() : nullptr;
        CopyModel* m = s.copy >= 0 ? &models_.at(s.copy) : nullptr;
        std::vector<Rec>* rows = m ? &m->now.rows : nullptr;
        int row = s.row;
        if (row == kDefaultRow) row = m && m->now.def >= 1 && m->now.def <= kRows ? m->now.def - 1 : 0;
        if (row <= ShownRowOf(0)) row = models_.at(static_cast<size_t>(ShownRowOf(0) - row)).shown;
        switch (s.act) {
        case Act::Edit: {
            const std::string& v = kValues[s.a][s.b];
            copy->Edit(row, kToolField[s.a], fw::Text(v));
            (*rows)[row].f[s.a] = v, m->shown = row;
            break;
        }
        case Act::Rename:
            copy->Rename(row, fw::Text(kNames[s.a]));
            (*rows)[row].name = kNames[s.a], m->shown = row;
            break;
        case Act::Move: {
            const int delta = s.a ? 1 : -1, other = row + delta;
            copy->Move(row, delta);
            m->shown = row;
            if (other < 0 || other >= kRows) break;
            std::swap((*rows)[row], (*rows)[other]);
            std::swap(m->lineage[row], m->lineage[other]);
            if (m->now.def == row + 1)
                m->now.def = other + 1;
            else if (m->now.def == other + 1)
                m->now.def = row + 1;
            m->shown = other;
            break;
        }
        case Act::Clear:
            copy->Clear(row);
            Replace(nextKey, (*rows)[row].key);
            (*rows)[row] = Blank(nextKey++, row), m->shown = row;
            if (auto bad = Learn((*rows)[row].key, copy->records->Id(row + 1))) return bad;
            break;
        case Act::Default:
            copy->SetDefault(row, s.a != 0);
            m->shown = row;
            if (s.a)
                m->now.def = row + 1;
            else if (m->now.def == row + 1)
                m->now.def = 0;
            break;
        case Act::Tool:
            copy->tool = fw::Text(kValues[0][s.a]);
            m->now.tool = kValues[0][s.a];
            break;
        case Act::Save:
            return Save(s.copy, static_cast<ConflictChoice>(s.a));
        case Act::LockedSave:
            return LockedSave(s.copy);
        case Act::Build:
            return Build(s.copy, static_cast<ConflictChoice>(s.a));
        case Act::Reopen: // the copy closed without saving and opened again
            copies_.at(s.copy) = std::make_unique<ToolCopy>(path_, true);
            models_.at(s.copy) = Open();
            return CheckCopy(s.copy);
        default:
            return Hand({s.act, s.copy, row, s.a, s.b});
        }
        return CheckCopy(s.copy);
    }

    // A save the model cannot judge ends the run there.
    bool Stops(const Merged& expect) {
        if (!expect.undecidable) return false;
        ++tally.undecidable;
        stopped_ = true;
        return true;
    }

    std::optional<std::string> Save(int c, ConflictChoice choice) {
        ToolCopy& copy = *copies_.at(c);
        CopyModel& m = models_.at(c);
        // A file not read whole is kept aside by the save that replaces it: one with records past
        // those kept, or one holding a comment written by hand (the tool writes none back), or a
        // default number written by hand in another form than the tool writes it, or one cut short.
        // A file cut short holds no version to merge: the save is this copy's, as if the other
        // copies had changed nothing since it last read or saved.
        const bool over = file_.rows.size() > kRows || commented_ || reformed_ || cut_;
        const std::string before = TempTree::Read(path_);
        const Version theirs = cut_ ? m.base : View();
        Merged expect = ModelSave(m, theirs, ConflictChoice::Refuse, replaces_);
        if (Stops(expect)) return std::nullopt;
        const bool saved = copy.Save(path_);
        if (saved == expect.refused)
            return std::string("the save ") + (saved ? "went through" : "was refused") + "; the model " +
                   (saved ? "refuses it" : "saves");
        ++tally.saves;
        tally.over += file_.rows.size() > kRows;
        tally.cut += cut_;
        if (!saved) {
            ++tally.refused;
            tally.conflicts += static_cast<int>(expect.conflicts.size());
            std::vector<std::string> named;
            for (const auto& conflict : copy.file->Conflicts())
                named.push_back(conflict.subject.ToUTF8());
            if (named.size() != expect.conflicts.size())
                return "conflicts named: " + std::to_string(named.size()) + ", expected " +
                       std::to_string(expect.conflicts.size());
            for (size_t i = 0; i < named.size(); ++i)
                if (named[i].compare(0, expect.conflicts[i].size(), expect.conflicts[i]) != 0)
                    return "conflict " + std::to_string(i + 1) + " names " + named[i] + ", expected " +
                           expect.conflicts[i];
            if (TempTree::Read(path_) != before) return std::string("a refused save wrote the file");
            if (auto bad = CheckCopy(c)) return "after a refused save, " + *bad;
            if (choice == ConflictChoice::Refuse) return std::nullopt;
            ++(choice == ConflictChoice::TakeTheirs ? tally.took : tally.kept);
            expect = ModelSave(m, theirs, choice, replaces_);
            if (!copy.Save(path_, choice)) return std::string("the save with a choice was refused");
        }
        tally.noRowDefaults += theirs.def < 0 || theirs.def > kRows;
        const bool noticed = !copy.file->WriteNotice().IsEmpty();
        if (noticed != over)
            return std::string("the save ") + (noticed ? "said" : "did not say") + " a copy was kept";
        m = expect.after;
        file_ = m.now;
        commented_ = reformed_ = cut_ = false;
        Written();
        if (auto bad = CheckCopy(c)) return bad;
        return CheckFile();
    }

    // A save while another program holds the options folder's lock: it writes nothing, says
    // so, and the copy keeps everything it holds.
    std::optional<std::string> LockedSave(int c) {
        const std::string before = TempTree::Read(path_);
        const int held = open(tree_.Path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (held < 0 || flock(held, LOCK_EX) != 0) return std::string("the test could not take the lock");
        const bool saved = copies_.at(c)->Save(path_);
        const std::string error = copies_.at(c)->file->WriteError().ToUTF8();
        close(held);
        ++tally.locked;
        if (saved) return std::string("a save went on while another program held the folder's lock");
        if (error.find("Another program is saving") == std::string::npos)
            return "a save met by the lock said \"" + error + "\"";
        if (TempTree::Read(path_) != before) return std::string("a save met by the lock wrote the file");
        return CheckCopy(c);
    }

    // A build runs Sarnfold's own build code (assembler::BuildAsSaved, what its window's
    // BuildLinuxApp runs) started as the window's RunBuild starts it (toolparts::BuildAfterSave
    // with Sarnfold's run folder, whose write is this copy's save with the choice the user gives
    // when asked). A save the user cancels builds nothing and writes nothing. Otherwise the one
    // record the build is given must be the model's record shown after that save, whoever
    // changed it (another copy, a hand edit), and a name a build refuses in it is refused
    // whichever copy wrote it.
    std::optional<std::string> Build(int c, ConflictChoice choice) {
        ToolCopy& copy = *copies_.at(c);
        CopyModel& model = models_.at(c);
        // The model says what the save before the build must do, whether or not it is made.
        const bool over = file_.rows.size() > kRows || commented_ || reformed_;
        const std::string before = TempTree::Read(path_);
        const Version theirs = View();
        Merged expect = ModelSave(model, theirs, ConflictChoice::Refuse, replaces_);
        if (Stops(expect)) return std::nullopt;
        if (expect.refused && choice != ConflictChoice::Refuse)
            expect = ModelSave(model, theirs, choice, replaces_);
        const int shownBefore = model.shown;
        const Rec recordShown = model.now.rows[model.shown];
        // What the build is given is recorded here instead of built (the test's paths name no
        // folders).
        int64_t given = 0;
        std::vector<std::pair<int64_t, assembler::BuildRecord>> built;
        const fw::Text runFolder = copy.records->Value(kRunFolder, copy.records->fLastRecord);
        assembler::BuildAsSaved(
            *copy.records,
            [&](const assembler::BuildOn& on) {
                toolparts::BuildAfterSave(
                    *copy.records,
                    [&copy](int64_t record) { assembler::GiveRunFolder(*copy.records, record); },
                    [&] {
                        if (copy.file->WriteTo(path_)) return toolparts::SaveOutcome::Saved;
                        if (copy.file->Conflicts().empty()) return toolparts::SaveOutcome::Failed;
                        if (choice == ConflictChoice::Refuse) return toolparts::SaveOutcome::Cancelled;
                        return copy.file->WriteTo(path_, choice) ? toolparts::SaveOutcome::Saved
                                                                 : toolparts::SaveOutcome::Failed;
                    },
                    [&](int64_t record) {
                        given = record;
                        on(record);
                    });
            },
            [&built, &given](const assembler::BuildRecord& record) { built.emplace_back(given, record); });
        ++tally.builds;
        if (expect.refused) {
            if (TempTree::Read(path_) != before)
                return std::string("a build whose save was refused wrote the file");
            if (!built.empty()) return std::string("a build whose save was refused built");
            if (copy.records->Value(kRunFolder, copy.records->fLastRecord) != runFolder)
                return std::string("a build whose save was refused changed the record's run folder");
            if (auto bad = CheckCopy(c)) return "after a build's refused save, " + *bad;
            ++tally.refusedBuildSaves;
            return std::nullopt;
        }
        // Like any save, it keeps aside a file it did not read whole, and says so.
        const bool noticed = !copy.file->WriteNotice().IsEmpty();
        if (noticed != over)
            return std::string("the build's save ") + (noticed ? "said" : "did not say") + " a copy was kept";
        model = expect.after;
        file_ = model.now;
        commented_ = reformed_ = false;
        Written();
        if (auto bad = CheckFile()) return "after the build's save, " + *bad;
        if (auto bad = CheckCopy(c)) return "after the build's save, " + *bad;
        const CopyModel& m = models_.at(c);
        if (built.size() != 1)
            return "the build built " + std::to_string(built.size()) + " records, expected 1";
        if (built[0].first != m.shown + 1)
            return "the build builds row " + std::to_string(built[0].first) + ", expected " +
                   std::to_string(m.shown + 1);
        const Rec& shown = m.now.rows[m.shown];
        const assembler::BuildRecord& record = built[0].second;
        const std::array<fw::Text, 3> fields{record.source, record.application, record.output};
        for (size_t f = 0; f < fields.size(); ++f)
            if (fields[f].ToUTF8() != shown.f[f])
                return "the build takes field " + std::to_string(f) + " as \"" + fields[f].ToUTF8() +
                       "\", expected \"" + shown.f[f] + "\"";
        const bool refused = !toolparts::IsOneFileName(record.application);
        if (refused != BuildRefuses(shown.f[1]))
            return std::string("the build ") + (refused ? "refuses" : "takes") + " the name \"" + shown.f[1] +
                   "\"";
        tally.refusedBuilds += refused;
        tally.mergedBuilds += m.shown != shownBefore || shown.f != recordShown.f;
        return std::nullopt;
    }

    // A new record takes the place of another: its history, for the rule.
    void Replace(int key, int before) {
        if (key == before || StandsFor(before, {key}, replaces_) == key) return; // no loop
        replaces_[key] = before;
    }
    // After a hand edit: a record of the first 200 read under another key than before takes
    // the place of what it was, and one that came into the first 200 takes the place of the
    // one that left them.
    void Relate(const Version& before, const std::vector<int>& physBefore) {
        const Version after = View();
        std::map<int, int> was, is;
        for (int r = 0; r < kRows; ++r)
            was[physBefore[r]] = before.rows[r].key, is[phys_[r]] = after.rows[r].key;
        std::vector<int> left, came;
        for (const auto& [phys, key] : was)
            if (!is.contains(phys)) left.push_back(key);
        for (const auto& [phys, key] : is) {
            if (!was.contains(phys))
                came.push_back(key);
            else if (was[phys] != key)
                Replace(key, was[phys]);
        }
        if (left.size() == 1 && came.size() == 1) Replace(came[0], left[0]);
    }

    std::optional<std::string> Hand(const Step& s) {
        const Version before = View();
        const std::vector<int> physBefore = phys_;
        FileText text = Split(TempTree::Read(path_));
        const int count = static_cast<int>(text.records.size());
        const int row = s.row % count, other = s.b % count;
        switch (s.act) {
        case Act::HandField: {
            std::string& r = text.records[row];
            const size_t from = r.find("\t\t<Source"), to = r.find("\r", from) + 1;
            const std::string v = "/hand" + std::to_string(s.a);
            r.replace(from, to - from, "\t\t<Source>" + v + "</Source>\r");
            file_.rows[row].f[0] = v;
            break;
        }
        case Act::HandSwap:
            std::swap(text.records[row], text.records[other]);
            std::swap(file_.rows[row], file_.rows[other]);
            std::swap(written_[row], written_[other]);
            std::swap(phys_[row], phys_[other]);
            break;
        case Act::HandDelete: // and a blank record written by hand at the end, so 200 remain
            text.records.erase(text.records.begin() + row);
            file_.rows.erase(file_.rows.begin() + row);
            written_.erase(written_.begin() + row);
            phys_.erase(phys_.begin() + row);
            if (count == kRows) {
                text.records.push_back(HandRecord("Unused-200", kCleared));
                file_.rows.push_back(Blank(0, kRows - 1));
                written_.push_back(0);
                phys_.push_back(nextPhys_++);
            }
            break;
        case Act::HandStripId: {
            std::string& r = text.records[row];
            const size_t at = r.find(" RecordId=\"");
            if (at == std::string::npos) break;
            r.erase(at, r.find('"', at + 11) + 1 - at);
            written_[row] = 0;
            break;
        }
        case Act::HandCopyId: { // the identity of record `other` written on record `row` too
            std::string& r = text.records[row];
            const std::string& from = text.records[other];
            const size_t at = r.find(" RecordId=\""), source = from.find(" RecordId=\"");
            if (row == other || at == std::string::npos || source == std::string::npos) break;
            r.replace(at, r.find('"', at + 11) + 1 - at,
                      from.substr(source, from.find('"', source + 11) + 1 - source));
            written_[row] = written_[other];
            break;
        }
        case Act::HandComment: // inside the top element, before it or after it
            if (s.a % 3 == 0) text.head.insert(text.head.find("<Records>"), "<!-- kept by hand -->\r");
            if (s.a % 3 == 1) text.head.insert(0, "<!-- kept by hand -->\r");
            if (s.a % 3 == 2) text.tail += "<!-- kept by hand -->\r";
            commented_ = true;
            break;
        case Act::HandDefault: {
            const auto& [written, read] = kHandDefaults[static_cast<size_t>(s.a) % kHandDefaults.size()];
            const size_t from = text.head.find("<DesktopDropRecord>"),
                         to = text.head.find("</DesktopDropRecord>");
            if (from == std::string::npos || to == std::string::npos) break;
            text.head.replace(from, to - from, "<DesktopDropRecord>" + written);
            file_.def = read;
            reformed_ = written != std::to_string(read);
            break;
        }
        case Act::HandCut: { // in a record's Source tag or value, after a flag the tool writes otherwise
            const size_t at = static_cast<size_t>(std::min(row, kRows - 1));
            std::string& r = text.records[at];
            if (s.a % 2) r.insert(r.find("<Source"), "<CodeSign>yes</CodeSign>");
            std::string kept = text.head;
            for (size_t k = 0; k < at; ++k)
                kept += text.records[k];
            kept += r.substr(0, r.find("<Source") + 7 + static_cast<size_t>(s.b % 3));
            tree_.Write("Sarnfold.ini", kept);
            cut_ = true;
            return std::nullopt;
        }
        case Act::HandExtra:
            if (count > kRows) break;
            text.records.push_back(HandRecord("Extra", kCleared));
            file_.rows.push_back({0, "Extra", kCleared});
            written_.push_back(0);
            phys_.push_back(nextPhys_++);
            break;
        default:
            break;
        }
        tree_.Write("Sarnfold.ini", Join(text));
        Relate(before, physBefore);
        return std::nullopt;
    }

    // Each model key stays with one identity, and each identity with one key.
    std::optional<std::string> Learn(int key, uint64_t id) {
        const auto [k, newKey] = idOf_.emplace(key, id);
        const auto [i, newId] = keyOf_.emplace(id, key);
        if (k->second != id)
            return "record " + std::to_string(key) + " had identity " + std::to_string(k->second) + ", now " +
                   std::to_string(id);
        if (i->second != key)
            return "identity " + std::to_string(id) + " stands for records " + std::to_string(i->second) +
                   " and " + std::to_string(key);
        return std::nullopt;
    }

    std::optional<std::string> Compare(const ToolCopy& real, const Version& model, const std::string& what) {
        for (int r = 0; r < kRows; ++r) {
            const Rec& rec = model.rows[r];
            if (real.controls.RowText(r).ToUTF8() != rec.name)
                return what + " row " + std::to_string(r + 1) + " is named \"" +
                       real.controls.RowText(r).ToUTF8() + "\", expected \"" + rec.name + "\"";
            for (size_t f = 0; f < kFields; ++f)
                if (real.records->Value(kToolField[f], r + 1).ToUTF8() != rec.f[f])
                    return what + " row " + std::to_string(r + 1) + " field " + std::to_string(f) +
                           " holds \"" + real.records->Value(kToolField[f], r + 1).ToUTF8() +
                           "\", expected \"" + rec.f[f] + "\"";
            if (auto bad = Learn(rec.key, real.records->Id(r + 1)))
                return what + " row " + std::to_string(r + 1) + ": " + *bad;
        }
        if (real.records->fDesktopDropRecord != model.def)
            return what + " default record " + std::to_string(real.records->fDesktopDropRecord) +
                   ", expected " + std::to_string(model.def);
        if (real.tool.ToUTF8() != model.tool) return what + " shared value differs";
        return std::nullopt;
    }
    std::optional<std::string> CheckCopy(int c) {
        const ToolCopy& copy = *copies_.at(c);
        const CopyModel& m = models_.at(c);
        if (auto bad = Compare(copy, m.now, "copy " + std::to_string(c + 1))) return bad;
        if (copy.controls.ListIndex() != m.shown)
            return "copy " + std::to_string(c + 1) + " shows row " +
                   std::to_string(copy.controls.ListIndex() + 1) + ", expected " +
                   std::to_string(m.shown + 1);
        const Rec& shown = m.now.rows[m.shown];
        if (copy.controls.NameText().ToUTF8() != shown.name) return "the name field shows another record";
        return std::nullopt;
    }
    std::optional<std::string> CheckFile() {
        const ToolCopy reader(path_, true);
        return Compare(reader, View(), "the file's");
    }

    std::vector<Step> steps_;
    TempTree tree_;
    std::string path_ = tree_ / "Sarnfold.ini";
    std::vector<std::unique_ptr<ToolCopy>> copies_;
    std::vector<CopyModel> models_;
    Version file_;             // may hold more than 200 records
    std::vector<int> written_; // [row of the file]: the record whose identity it carries, 0 for none
    std::vector<int> phys_;    // [row of the file]: the record written there, as the hand edits move it
    int nextPhys_ = 1;
    bool commented_ = false;      // the file holds a comment written by hand, until a save replaces it
    bool reformed_ = false;       // its default number is written by hand as "7.9" or "abc", until then
    bool cut_ = false;            // it was cut short by hand inside a record, until a save replaces it
    std::map<int, int> replaces_; // a new record's key: the key of the record whose place it took
    bool stopped_ = false;        // a save the model cannot judge ended the run
    std::map<std::tuple<int, std::string, std::array<std::string, kFields>, int>, int> idlessKeys_;
    std::map<int, uint64_t> idOf_;
    std::map<uint64_t, int> keyOf_;
};

// ---- Generation, shrinking, printing ---------------------------------------------------

Step DrawOne(std::mt19937_64& rng) {
    auto pick = [&rng](int n) { return static_cast<int>(rng() % static_cast<uint64_t>(n)); };
    // The first rows, the last ones and a few others, so that copies meet on the same records.
    const int rows[] = {0, 0, 1, 1, 2, 3, 4, 198, 199, 199};
    const int anyRow = pick(4) ? rows[pick(10)] : pick(kRows);
    // A copy's own steps often act on its default record.
    const int row = pick(4) ? anyRow : kDefaultRow;
    const int copy = pick(3);
    const int roll = pick(100);
    if (roll < 22) {
        const int field = pick(static_cast<int>(kFields));
        return {Act::Edit, copy, row, field, pick(static_cast<int>(kValues[field].size()))};
    }
    if (roll < 34) return {Act::Rename, copy, row, pick(static_cast<int>(kNames.size())), 0};
    if (roll < 46) return {Act::Move, copy, row, pick(2), 0};
    if (roll < 53) return {Act::Clear, copy, row, 0, 0};
    if (roll < 59) return {Act::Default, copy, row, pick(3) != 0, 0};
    if (roll < 62) return {Act::Tool, copy, 0, pick(3), 0};
    if (roll < 78) return {Act::Save, copy, 0, pick(3), 0};
    if (roll < 86) return {Act::Build, copy, 0, pick(3), 0};
    if (roll < 88) return {Act::LockedSave, copy, 0, 0, 0};
    if (roll < 90) return {Act::Reopen, copy, 0, 0, 0};
    // The default record's number is edited by hand most often, often to one that names no row.
    const Act hand[] = {Act::HandField,   Act::HandSwap,    Act::HandDelete, Act::HandStripId,
                        Act::HandCopyId,  Act::HandComment, Act::HandExtra,  Act::HandDefault,
                        Act::HandDefault, Act::HandDefault, Act::HandCut};
    return {hand[pick(11)], -1, anyRow, pick(static_cast<int>(kHandDefaults.size())), rows[pick(10)]};
}

// A build is mostly drawn after a step that makes what the build's save stores differ from
// what the window shows: an edit of the shown record left unsaved, another copy's save of an
// edit or a move of that record, or a hand edit of it (a field, or its place swapped). Half
// of them meet a conflict: this copy and another edit one field of the shown record to
// two different values, the other saves (keeping its own), and the user answers the build's
// conflict box, Cancel two times in three.
void DrawBuild(std::mt19937_64& rng, const Step& build, std::vector<Step>& steps) {
    auto pick = [&rng](int n) { return static_cast<int>(rng() % static_cast<uint64_t>(n)); };
    const int c = build.copy, other = (c + 1 + pick(2)) % 3, shown = ShownRowOf(c);
    const int rows[] = {0, 1, 2, 3, 199};
    if (pick(2) == 0) {
        // Never the cleared value, which a new record holds already: this copy's edit changes it.
        const int field = pick(3), values = static_cast<int>(kValues[field].size()),
                  mine = 1 + pick(values - 1);
        steps.push_back({Act::Edit, c, shown, field, mine});
        steps.push_back({Act::Edit, other, shown, field, (mine + 1 + pick(values - 1)) % values});
        steps.push_back({Act::Save, other, 0, static_cast<int>(ConflictChoice::KeepMine), 0});
        const ConflictChoice answer = pick(3)   ? ConflictChoice::Refuse
                                      : pick(2) ? ConflictChoice::TakeTheirs
                                                : ConflictChoice::KeepMine;
        steps.push_back({build.act, c, build.row, static_cast<int>(answer), build.b});
        return;
    }
    switch (pick(6)) {
    case 0:
        break;
    case 1: {
        const int field = pick(3);
        steps.push_back({Act::Edit, c, shown, field, pick(static_cast<int>(kValues[field].size()))});
        break;
    }
    case 2: {
        const int field = pick(3);
        // Half the time this copy has an unsaved edit of the same field: the build's save meets
        // a conflict, and the answer decides whether anything is built.
        if (pick(2))
            steps.push_back({Act::Edit, c, shown, field, pick(static_cast<int>(kValues[field].size()))});
        steps.push_back({Act::Edit, other, shown, field, pick(static_cast<int>(kValues[field].size()))});
        steps.push_back({Act::Save, other, 0, pick(3), 0});
        break;
    }
    case 3:
        steps.push_back({Act::Move, other, shown, pick(2), 0});
        steps.push_back({Act::Save, other, 0, pick(3), 0});
        break;
    case 4:
        steps.push_back({Act::HandField, -1, shown, pick(static_cast<int>(kHandDefaults.size())), 0});
        break;
    default:
        steps.push_back({Act::HandSwap, -1, shown, 0, rows[pick(5)]});
        break;
    }
    steps.push_back(build);
}

void Draw(std::mt19937_64& rng, std::vector<Step>& steps) {
    const Step s = DrawOne(rng);
    if (s.act == Act::Build)
        DrawBuild(rng, s, steps);
    else
        steps.push_back(s);
}

std::string Print(const std::vector<Step>& steps) {
    std::ostringstream out;
    out << "    // RecordsMergeModel: the shortest failing sequence\n    const std::vector<Step> steps{\n";
    for (const Step& s : steps)
        out << "        {Act::" << kActNames[static_cast<int>(s.act)] << ", " << s.copy << ", " << s.row
            << ", " << s.a << ", " << s.b << "},\n";
    out << "    };\n    EXPECT_EQ(ModelRun(steps).Go(), std::nullopt);\n";
    return out.str();
}

// Drops steps while the sequence still fails.
std::vector<Step> Shrink(std::vector<Step> steps) {
    for (bool dropped = true; dropped;) {
        dropped = false;
        for (size_t i = 0; i < steps.size(); ++i) {
            std::vector<Step> shorter = steps;
            shorter.erase(shorter.begin() + static_cast<std::ptrdiff_t>(i));
            if (ModelRun(shorter).Go()) {
                steps = std::move(shorter), dropped = true;
                --i;
            }
        }
    }
    return steps;
}

TEST(RecordsMergeModel, ThreeCopiesAndHandEditsAgreeWithTheModel) {
    const char* seedText = std::getenv("RECORDS_MODEL_SEED");
    const char* secondsText = std::getenv("RECORDS_MODEL_SECONDS");
    const uint64_t seed = seedText ? std::strtoull(seedText, nullptr, 10) : std::random_device{}();
    const double seconds = secondsText ? std::atof(secondsText) : 2.0;
    std::printf("records model: seed %llu, %.1f s\n", static_cast<unsigned long long>(seed), seconds);
    std::mt19937_64 rng(seed);
    const auto start = std::chrono::steady_clock::now();
    const auto end = start + std::chrono::duration<double>(seconds);
    int runs = 0;
    do {
        std::vector<Step> steps;
        for (uint64_t draws = 20 + rng() % 40; draws > 0; --draws)
            Draw(rng, steps);
        if (auto bad = ModelRun(steps).Go()) {
            const std::chrono::duration<double> found = std::chrono::steady_clock::now() - start;
            const std::vector<Step> shortest = Shrink(steps);
            FAIL() << "seed " << seed << ", run " << runs + 1 << ", found after " << found.count()
                   << " s: " << ModelRun(shortest).Go().value_or("?") << "\n"
                   << Print(shortest);
        }
        ++runs;
    } while (std::chrono::steady_clock::now() < end);
    std::printf(
        "records model: %d runs agreed; %d saves, %d builds, %d refused naming %d conflicts, %d took theirs, "
        "%d kept "
        "mine, %d over 200 records, %d met a held lock, %d merged a default naming no row, %d builds refused "
        "a name, %d builds' saves cancelled, %d builds of a record the save changed, %d saves over a file "
        "cut short; %d runs stopped at a "
        "save "
        "the file cannot decide\n",
        runs, tally.saves, tally.builds, tally.refused, tally.conflicts, tally.took, tally.kept, tally.over,
        tally.locked, tally.noRowDefaults, tally.refusedBuilds, tally.refusedBuildSaves, tally.mergedBuilds,
        tally.cut, tally.undecidable);
}

// Sequences the model test once failed on, kept as plain cases.
TEST(RecordsMergeModel, SequencesOnceFound) {
    const std::vector<std::pair<const char*, std::vector<Step>>> cases{
        {"a record stripped of its identity by hand twice, at the same row with the same content",
         {{Act::HandStripId, -1, 4, 3, 0},
          {Act::Save, 1, 0, 1, 0},
          {Act::Move, 1, 4, 1, 0},
          {Act::Save, 1, 0, 0, 0},
          {Act::HandDelete, -1, 1, 1, 2},
          {Act::HandStripId, -1, 4, 3, 1},
          {Act::Save, 2, 0, 1, 0}}},
    };
    for (const auto& [what, steps] : cases)
        EXPECT_EQ(ModelRun(steps).Go(), std::nullopt) << what;
}

} // namespace
