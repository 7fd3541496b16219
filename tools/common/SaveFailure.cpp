/*
 * Builds and shows the builder tools' messages about a failed save, and the question asked when
 * another copy has saved the same records. FailureText gives the opening that ShowSaveFailure and
 * QuitAfterSaveFailure share. ConflictList lists the conflicts under the Take Theirs / Keep Mine /
 * Cancel question.
 */
#include "tools/common/SaveFailure.h"

#include "tools/common/ToolMessage.h"

namespace toolrecords {
namespace {

fw::Text FailureText(const fw::Text& path, const fw::Text& reason) {
    return fw::Text("The records could not be saved in\n") + path + "\n\n" + reason;
}

// Conflicts listed one a line, up to this many; the records past them are named by their rows
// on one line (up to 200 short numbers fit the box), anything else in full.
constexpr size_t kConflictLines = 12;

// Example: 15 conflicts, all with rows. The first 12 get a line each, and the other 3 give "- and
// 3 more records, in rows a, b, c.". A conflict past the twelfth that has no row still gets a line
// of its own.
fw::Text ConflictList(const std::vector<RecordConflict>& conflicts) {
    fw::Text text;
    std::vector<fw::Text> rows;
    for (size_t i = 0; i < conflicts.size(); ++i) {
        const RecordConflict& conflict = conflicts[i];
        if (i < kConflictLines || !conflict.row)
            text += fw::Text("- ") + conflict.subject + ": " + conflict.what + ".\n";
        else
            rows.push_back(fw::Str(*conflict.row));
    }
    // This line is only added when at least one conflict was folded into rows, so twelve or fewer
    // conflicts never produce it.
    if (!rows.empty())
        text += fw::Text("- and ") + fw::Str(static_cast<int64_t>(rows.size())) + " more records, in rows " +
                fw::Text::Join(rows, ", ") + ".\n";
    return text;
}

} // namespace

ConflictChoice AskAboutConflicts(const fw::Text& path, const std::vector<RecordConflict>& conflicts,
                                 bool quitting) {
    const fw::Text text =
        fw::Text("Another copy of the tool has saved the records in\n") + path +
        "\nsince this copy last read or saved them, and changed what this copy changed too. Take Theirs "
        "gives these the other copy's version and saves your other changes; Keep Mine saves your version "
        "over it; Cancel saves nothing" +
        (quitting ? " and keeps the window open." : " now.") + "\n\n" + ConflictList(conflicts);
    const fw::Text answer = ViewConst::ToolChoice(text, "Take Theirs", "Keep Mine", "Cancel");
    // The answer is matched against the button captions, so renaming a button here means renaming
    // it in the ToolChoice call too. Any other answer, Cancel included, becomes Refuse.
    if (answer == fw::Text("Take Theirs")) return ConflictChoice::TakeTheirs;
    if (answer == fw::Text("Keep Mine")) return ConflictChoice::KeepMine;
    return ConflictChoice::Refuse;
}

void ShowSaveFailure(const fw::Text& path, const fw::Text& reason) {
    ViewConst::ToolMessage(FailureText(path, reason) +
                           "\n\nThey stay in this window: save them again once the cause is mended.");
}

// Returns the answer of ToolQuestion with "Quit" as the first choice. Like ShowSaveFailure, it
// leaves the records as they are.
bool QuitAfterSaveFailure(const fw::Text& path, const fw::Text& reason) {
    return ViewConst::ToolQuestion(
        FailureText(path, reason) +
            "\n\nQuit all the same? The changes made since the last save will be lost.",
        "Quit", "Cancel");
}

} // namespace toolrecords
