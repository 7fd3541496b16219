// The record machinery over a small field set shaped like the tools' own: shown texts, a
// run folder drawn on copy, and a number kept by "Clear Record".
#include "tools/common/ProjectRecordSet.h"
#include "tests/toolparts/RecordControlsInMemory.h"

#include <gtest/gtest.h>
#include <regex>
#include <set>

namespace {

using toolrecords::FieldKind;
using toolrecords::ProjectRecordSet;

// These are indices into the field list in the constructor's order: Source 0, Output 1, Steps 2,
// RunFolder 3.
enum : size_t { kSource, kOutput, kSteps, kRun };

class ProjectRecordSetTest : public ::testing::Test {
  protected:
    // controls_ is declared before records_, so it is constructed first and can be handed to
    // records_. The back pointer is set before InitOptions, which fills the 200 rows that the
    // first test checks, and before EnableBtns sets the move buttons.
    ProjectRecordSetTest()
        : records_({{"Source"},
                    {"Output"},
                    {"Steps", FieldKind::Integer, true, true},
                    {"RunFolder", FieldKind::Text, false, false, true}},
                   controls_) {
        controls_.records = &records_;
        records_.InitOptions();
        records_.EnableBtns();
    }
    // Shows record n as the user would, types values into its fields and saves.
    void Fill(int64_t n, const char* source, const char* output) {
        controls_.Choose(n - 1);
        controls_.fields[kSource] = source;
        controls_.fields[kOutput] = output;
        controls_.SetNameText(fw::Text("Name ") + fw::Str(n));
        records_.SaveRecord();
    }
    // A run folder is a dot followed by six digits, the first of them nonzero. ".123456" matches,
    // while ".012345" and "123456" do not.
    static bool IsRunFolder(const fw::Text& t) {
        return std::regex_match(t.Bytes(), std::regex("\\.[1-9][0-9]{5}"));
    }
    RecordControlsInMemory controls_;
    ProjectRecordSet records_;
};

TEST_F(ProjectRecordSetTest, NewWindowShowsTwoHundredUnusedRecords) {
    ASSERT_EQ(controls_.RowCount(), 200);
    for (int64_t n = 1; n <= 200; ++n)
        EXPECT_EQ(controls_.RowText(n - 1), fw::Text("Unused-") + fw::Str(n));
    EXPECT_EQ(controls_.ListIndex(), 0);
    EXPECT_EQ(controls_.name, fw::Text("Unused-1"));
    EXPECT_EQ(records_.fLastRecord, 1);
    EXPECT_EQ(records_.fDesktopDropRecord, 0);
    EXPECT_TRUE(records_.fCtrlEnabled);
    EXPECT_FALSE(controls_.upEnabled);
    EXPECT_TRUE(controls_.downEnabled);
}

// Row 2 is record 3, so fLastRecord becomes 3.
TEST_F(ProjectRecordSetTest, TypingRenamesTheSelectedRowAtEveryKeystroke) {
    controls_.Choose(2);
    for (const char* typed : {"P", "Pr", "Pro"}) {
        controls_.SetNameText(typed);
        EXPECT_EQ(controls_.RowText(2), fw::Text(typed));
        EXPECT_EQ(controls_.ListIndex(), 2);
        EXPECT_EQ(controls_.RowCount(), 200);
    }
    EXPECT_EQ(records_.fLastRecord, 3);
}

// Choosing row 4 first stores the edited "/edited" into record 1, then shows record 5's empty
// fields.
TEST_F(ProjectRecordSetTest, ChoosingAnotherRowSavesTheShownRecordAndShowsTheChosenOne) {
    Fill(1, "/src/one", "/out/one");
    controls_.fields[kSource] = "/edited";
    controls_.Choose(4);
    EXPECT_EQ(records_.Value(kSource, 1), fw::Text("/edited"));
    EXPECT_EQ(records_.Value(kSource, 5), fw::Text());
    EXPECT_EQ(controls_.fields[kSource], fw::Text());
    EXPECT_EQ(controls_.name, fw::Text("Unused-5"));
    EXPECT_EQ(controls_.RowText(0), fw::Text("Name 1")) << "choosing renames no row";
    controls_.Choose(0);
    EXPECT_EQ(controls_.fields[kSource], fw::Text("/edited"));
    EXPECT_EQ(controls_.fields[kOutput], fw::Text("/out/one"));
}

// Row 6 is record 7. When checked, the default becomes 7 (from 0 or from 3). When unchecked, it is
// cleared only if it was 7 (7 becomes 0), while another record's default (3) stays.
TEST_F(ProjectRecordSetTest, DefaultRuleOfTheSave) {
    struct Case {
        int64_t before;
        bool checked;
        int64_t after;
    } cases[] = {{0, true, 7}, {7, false, 0}, {3, false, 3}, {3, true, 7}};
    controls_.Choose(6);
    for (const Case& c : cases) {
        records_.fDesktopDropRecord = c.before;
        controls_.defaultChecked = c.checked;
        records_.SaveRecord();
        EXPECT_EQ(records_.fDesktopDropRecord, c.after) << c.before << " " << c.checked;
    }
}

// 0, -1 and 201 lie outside 1..200 and leave row 0 selected. Record 7 selects row 6, loads its
// fields and checks the default box.
TEST_F(ProjectRecordSetTest, DefaultFirstRecordSelectsOnlyANumberInRange) {
    for (int64_t number : {0, -1, 201}) {
        controls_.Choose(0);
        records_.fDesktopDropRecord = number;
        records_.DefaultFirstRecord();
        EXPECT_EQ(controls_.ListIndex(), 0) << number;
    }
    Fill(7, "/seven", "/o7");
    controls_.Choose(0);
    records_.fDesktopDropRecord = 7;
    records_.DefaultFirstRecord();
    EXPECT_EQ(controls_.ListIndex(), 6);
    EXPECT_EQ(records_.fLastRecord, 7);
    EXPECT_EQ(controls_.fields[kSource], fw::Text("/seven"));
    EXPECT_TRUE(controls_.defaultChecked);
}

// Both run folders are set to the same value. The move must draw two new, distinct ones. The
// default moves with record 5 to 4. The shown fields are not reloaded, so the next SaveRecord
// writes "/unsaved" into record 4.
TEST_F(ProjectRecordSetTest, MovingUpSwapsRecordsAndNamesAndDrawsNewRunFolders) {
    Fill(4, "/four", "/o4");
    Fill(5, "/five", "/o5");
    records_.SetValue(kRun, 4, ".111111");
    records_.SetValue(kRun, 5, ".111111");
    records_.SetValue(kSteps, 5, "2");
    records_.fDesktopDropRecord = 5;
    controls_.fields[kSource] = "/unsaved";
    const int changes = controls_.selectionChanges;
    records_.UpRecordBtnClick();

    EXPECT_EQ(records_.Value(kSource, 4), fw::Text("/five"));
    EXPECT_EQ(records_.Value(kSteps, 4), fw::Text("2"));
    EXPECT_EQ(records_.Value(kSource, 5), fw::Text("/four"));
    EXPECT_EQ(controls_.RowText(3), fw::Text("Name 5"));
    EXPECT_EQ(controls_.RowText(4), fw::Text("Name 4"));
    EXPECT_EQ(controls_.RowCount(), 200);
    EXPECT_EQ(controls_.ListIndex(), 3);
    EXPECT_EQ(records_.fLastRecord, 4);
    EXPECT_EQ(records_.fDesktopDropRecord, 4);
    EXPECT_TRUE(IsRunFolder(records_.Value(kRun, 4)));
    EXPECT_TRUE(IsRunFolder(records_.Value(kRun, 5)));
    EXPECT_NE(records_.Value(kRun, 4), records_.Value(kRun, 5));
    EXPECT_GT(controls_.selectionChanges, changes);
    EXPECT_EQ(controls_.fields[kSource], fw::Text("/unsaved")) << "the fields are not reloaded";
    records_.SaveRecord();
    EXPECT_EQ(records_.Value(kSource, 4), fw::Text("/unsaved"));
    EXPECT_TRUE(controls_.upEnabled && controls_.downEnabled);
}

// The default was on record 6, the one swapped upward, so it becomes 5.
TEST_F(ProjectRecordSetTest, MovingDownSwapsWithTheRecordBelowAndSwapsTheDefault) {
    Fill(5, "/five", "/o5");
    Fill(6, "/six", "/o6");
    controls_.Choose(4);
    records_.fDesktopDropRecord = 6;
    records_.DownRecordBtnClick();
    EXPECT_EQ(records_.Value(kSource, 6), fw::Text("/five"));
    EXPECT_EQ(records_.Value(kSource, 5), fw::Text("/six"));
    EXPECT_EQ(controls_.ListIndex(), 5);
    EXPECT_EQ(records_.fLastRecord, 6);
    EXPECT_EQ(records_.fDesktopDropRecord, 5);
}

// Up is enabled on every row but 0, and down on every row but 199. DownRecordBtnClick on row 199
// moves nothing.
TEST_F(ProjectRecordSetTest, MoveButtonsFollowTheSelectionAndMovesStopAtTheEnds) {
    for (int64_t row : {0, 1, 100, 199}) {
        controls_.Choose(row);
        EXPECT_EQ(controls_.upEnabled, row > 0) << row;
        EXPECT_EQ(controls_.downEnabled, row < 199) << row;
    }
    records_.DownRecordBtnClick();
    EXPECT_EQ(controls_.ListIndex(), 199);
    EXPECT_EQ(controls_.RowText(199), fw::Text("Unused-200"));
}

// Row 10 is record 11. Up swaps it with record 10 and down swaps it back, so records 10 and 11 get
// new run folders each round. More than 40 distinct values out of 50 rounds shows the draws vary.
TEST_F(ProjectRecordSetTest, RunFoldersOfManyMovesAreWellFormed) {
    std::set<std::string> seen;
    controls_.Choose(10);
    for (int i = 0; i < 50; ++i) {
        records_.UpRecordBtnClick();
        records_.DownRecordBtnClick();
        const fw::Text a = records_.Value(kRun, 10), b = records_.Value(kRun, 11);
        ASSERT_TRUE(IsRunFolder(a) && IsRunFolder(b));
        ASSERT_NE(a, b);
        seen.insert(a.Bytes());
    }
    EXPECT_GT(seen.size(), 40u) << "the generator is seeded and keeps drawing";
}

// Clearing empties Source, Output and RunFolder. It keeps Steps ("1"), the name's row number and
// the default record.
TEST_F(ProjectRecordSetTest, ClearingEmptiesTheRecordButKeepsItsNumberAndTheDefault) {
    Fill(12, "/twelve", "/o12");
    records_.SetValue(kRun, 12, ".123456");
    records_.SetValue(kSteps, 12, "1");
    controls_.fields[kSteps] = "1";
    records_.fDesktopDropRecord = 12;
    controls_.defaultChecked = true;
    records_.ClearRecord();
    EXPECT_EQ(records_.Value(kSource, 12), fw::Text());
    EXPECT_EQ(records_.Value(kOutput, 12), fw::Text());
    EXPECT_EQ(records_.Value(kRun, 12), fw::Text());
    EXPECT_EQ(records_.Value(kSteps, 12), fw::Text("1"));
    EXPECT_EQ(controls_.fields[kSource], fw::Text());
    EXPECT_EQ(controls_.name, fw::Text("Unused-12"));
    EXPECT_EQ(controls_.RowText(11), fw::Text("Unused-12"));
    EXPECT_EQ(records_.fDesktopDropRecord, 12);
    EXPECT_TRUE(controls_.defaultChecked);
}

// 201 is past the 200 records, -1 is below record 1, and "Nope" names no field.
TEST_F(ProjectRecordSetTest, RecordNumbersOutsideTheArraysAreRefused) {
    EXPECT_THROW(records_.Value(kSource, 201), std::out_of_range);
    EXPECT_THROW(records_.SetValue(kSource, -1, "x"), std::out_of_range);
    EXPECT_THROW(records_.FieldIndex("Nope"), std::out_of_range);
}

} // namespace
