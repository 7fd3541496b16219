#pragma once
// Where a builder tool's main window puts the controls that both tools share: the window's
// title and height, the label column, the path fields' left edge, the output folder row,
// the button row, and the tab number of each shared control that takes the focus, in the
// order of the members below.
#include "framework/core/Text.h"

struct ToolWindowLayout {
    fw::Text title;
    int height = 0;
    int labelWidth = 0;    // "Record Name:", "Source Folder:", the second label, "Output Folder:"
    fw::Text secondLabel;  // Label02's caption, at top 85
    int fieldLeft = 0;     // the record popup and the source and output folder fields
    int outputTop = 0;     // the output folder field; its label and chooser sit one lower
    int buttonRowTop = 0;  // "Show Database", "Save Database", "Clear Record"
    int buildRowTop = 0;   // "Build", "->" and "Videos"
    int gotoBuildLeft = 0; // "->"

    struct Tabs {
        int recordPopup, recordEdit, defaultCheckBox, sourceField, outputField, build, selectSource,
            selectOutput, database, saveDatabase, clearRecord, videos;
    } tabs{};
};
