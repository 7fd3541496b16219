// The kit's numbered messages.
#include "kit/KitGlobals.h"
#include "kit/KitMessages.h"

namespace GlobalsZu {
namespace {

// One numbered message. A titled row is shown as its title, two line breaks, then its body.
struct Row {
    int64_t key;
    const char* title; // null for a plain row
    const char* body;
};

// The keys are not contiguous (9 to 25 have no row), and each key appears once, so the first match
// in MyGetString is the only one. Several bodies end with ": " or begin with a blank, so they read
// as a prefix or suffix of other text. Row -1 is the fallback that both message boxes use.
constexpr Row kRows[] = {
    {1, "TOO MANY LINES.",
     "This file contains more lines of text then this application is configured to support."},
    {2, "TOO MUCH TEXT.",
     "This command failed because it would add more text than this application is configured to support."},
    {3, "READONLY.", "This read only text cannot be edited."},
    {4, "LIVE SCROLL REQUIRED.",
     "VaRada requires that the live scroll property must be set on the horizontal and/or vertical "
     "scrollbars."},
    {5, "SAVE CHANGES.", "Do you want to save editing changes before closing file: "},
    {6, nullptr, "Continue search from beginning of document?"},
    {7, nullptr, " replacements made."},
    {8, "FOCUS REQUIRED.", "VaRada requires that the AcceptFocus property be set on the Canvas control."},
    {26, "DELETE FILE.", "Do you want to permanently delete this chart or data file from the Chart folder?"},
    {27, "CANNOT CREATE FILE.",
     "The specified chart or data file could not be created (may already exist or not enough disk space)."},
    {28, "CANNOT CREATE FILE.", "This file may currently be opened by another application: "},
    {29, "DATAFILE ERROR.", "Unable to write data file: "},
    {30, "INVALID DIMENSION.",
     "Original dimension restored.  Valid dimension takes the form A or A|B where A and B are integers."},
    {31, "REPLACE CHART FILE.",
     "A chart with this file name already exists.  Click YES to replace it, NO to use a different file name "
     "or "
     "CANCEL to abort the save."},
    {32, "CHART TOO BIG.", "Due to its size, the chart exceeds the bitmap capacity of this machine."},
    {33, "FILE NOT FOUND.", "Unable to locate file: "},
    {34, "VOLUME NOT FOUND.", "This volume does not exist: "},
    {35, "FOLDER NOT FOUND.", "This folder does not exist: "},
    {36, "FILE ALREADY EXISTS.", "A file already exists at this path: "},
    {37, "FILE WILL NOT OPEN.",
     "The referenced file could not be opened.  It may be locked by another user."},
    {38, nullptr, "Cannot open or read image file."},
    {39, "INSUFFICIENT RAM.", "Unable to process picture due to RAM shortage."},
    {-1, nullptr, "UNKNOWN ERROR. "},
};

} // namespace

// The lookup scans all 23 rows linearly. The result is built fresh on each call, so it uses the
// current gLineBreak.
fw::Text MyGetString(int64_t key) {
    for (const Row& row : kRows) {
        if (row.key != key) continue;
        if (!row.title) return fw::Text(row.body);
        const fw::Text& br = ViewConst::gLineBreak;
        // Example: key 3 gives "READONLY.", two line breaks, then "This read only text cannot be
        // edited."
        return fw::Text(row.title) + br + br + fw::Text(row.body);
    }
    // An unknown key gives the empty text, which both message boxes replace with row -1.
    return fw::Text();
}

} // namespace GlobalsZu
