#include "tools/common/SaveFailure.h"

#include "tools/common/ToolMessage.h"

namespace toolrecords {
namespace {

fw::Text FailureText(const fw::Text& path, const fw::Text& reason) {
    return fw::Text("The records could not be saved in\n") + path + "\n\n" + reason;
}

// Conflicts listed one a line, up to this many; the rest are named on one line after them.
constexpr size_t kConflictLines = 12;

fw::Text ConflictList(const std::vector<RecordConflict>& conflicts) {
    fw::Text text;
    std::vector<fw::Text> more;
    for (size_t i = 0; i < conflicts.size(); ++i) {
        if (i < kConflictLines)
            text += fw::Text("- ") + conflicts[i].subject + ": " + conflicts[i].what + ".\n";
        else
            more.push_back(conflicts[i].subject);
    }
    if (!more.empty()) text += fw::Text("- and also ") + fw::Text::Join(more, ", ") + ".\n";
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
    if (answer == fw::Text("Take Theirs")) return ConflictChoice::TakeTheirs;
    if (answer == fw::Text("Keep Mine")) return ConflictChoice::KeepMine;
    return ConflictChoice::Refuse;
}

void ShowSaveFailure(const fw::Text& path, const fw::Text& reason) {
    ViewConst::ToolMessage(FailureText(path, reason) +
                           "\n\nThey stay in this window: save them again once the cause is mended.");
}

bool QuitAfterSaveFailure(const fw::Text& path, const fw::Text& reason) {
    return ViewConst::ToolQuestion(
        FailureText(path, reason) +
            "\n\nQuit all the same? The changes made since the last save will be lost.",
        "Quit", "Cancel");
}

} // namespace toolrecords
