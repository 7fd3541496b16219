/* The 47 controls of the AppImage builder's window (kind, name, text, left, top, width,
 * height), which the plain GTK 3 reference builds so that the start-up benchmark compares
 * Galdeck's own window with the same widgets. Kinds: L label, F text field, B push button, V bevel button,
 * C check box, R radio button, P popup menu (200 rows), X combo box (13 items). */
#ifndef BENCH_CONTROLS47_H
#define BENCH_CONTROLS47_H

/* One row of the window's table: kind is one of the letters listed above, name becomes the
   widget's name, text is the label or caption, and left, top, width and height are pixels in the
   788 × 323 window. Both builders switch on kind, and each sends any letter other than L, F, B, V,
   C, R and P to its default branch, which makes a combo box. */
struct BenchControl {
    char kind;
    const char* name;
    const char* text;
    int left, top, width, height;
};

/* Exactly 47 rows. The GTK reference loops i < 47 and the framework window iterates the whole
   array, so adding a row means changing the size here and that loop bound. Rows that are text
   fields, bevel buttons, the popup or the combo box have empty text, because neither builder uses
   text for those kinds. The three 'R' rows need not be adjacent: the GTK reference puts every
   radio button into one group, whatever the order. */
static const struct BenchControl kBenchControls[47] = {
    {'L', "StaticText10", "Record Name:", 20, 21, 120, 20},
    {'P', "RecordPopup", "", 152, 23, 268, 20},
    {'L', "Label01", "Source Folder:", 20, 53, 120, 20},
    {'L', "Label02", "Executable Path:", 20, 85, 120, 20},
    {'L', "Label03", "Output Folder:", 20, 184, 120, 20},
    {'F', "RecordEdit", "", 432, 23, 190, 22},
    {'C', "DefaultCheckBox", "Default", 695, 21, 73, 20},
    {'F', "SourceFolderEdit", "", 152, 52, 531, 22},
    {'F', "ExecutableEdit", "", 152, 84, 531, 22},
    {'F', "OutputFolderEdit", "", 152, 183, 531, 22},
    {'B', "BuildBtn", "Build", 695, 283, 73, 20},
    {'B', "SelectSourceBtn", "Select", 695, 53, 73, 20},
    {'B', "SelectExecutableBtn", "Select", 695, 85, 73, 20},
    {'B', "SelectSourceBtn1", "Select", 695, 184, 73, 20},
    {'B', "DatabaseBtn", "Show Database", 152, 282, 120, 20},
    {'B', "SaveDatabaseBtn", "Save Database", 20, 282, 120, 20},
    {'V', "DownRecordBtn", "", 661, 23, 22, 22},
    {'V', "UpRecordBtn", "", 634, 23, 22, 22},
    {'B', "ClearRecordBtn", "Clear Record", 284, 282, 120, 20},
    {'L', "Label04", "AppImageTool:", 20, 250, 120, 20},
    {'F', "AppImageToolEdit", "", 152, 249, 531, 22},
    {'B', "SelectAppImageToolBtn", "Select", 695, 250, 73, 20},
    {'L', "Label05", "Application Name:", 20, 118, 129, 20},
    {'F', "ApplicationNameEdit", "", 152, 117, 268, 22},
    {'L', "Label06", "Category:", 432, 119, 72, 20},
    {'L', "Label07", "Application Icon:", 20, 151, 120, 20},
    {'F', "ApplicationIconEdit", "", 152, 150, 531, 22},
    {'B', "SelectApplicationIconBtn", "Select", 695, 151, 73, 20},
    {'L', "Label08", "AppImage Name:", 20, 217, 120, 20},
    {'F', "AppImageNameEdit", "", 152, 216, 184, 22},
    {'X', "CategoryEdit", "", 516, 117, 167, 22},
    {'L', "SourceHelp", "?", 770, 53, 11, 20},
    {'L', "ExecutableHelp", "?", 770, 85, 11, 20},
    {'L', "ApplicatonNameHelp", "?", 419, 118, 11, 20},
    {'L', "CategoryHelp", "?", 695, 118, 11, 20},
    {'L', "IconHelp", "?", 770, 151, 11, 20},
    {'L', "OutputFolderHelp", "?", 770, 184, 11, 20},
    {'L', "AppImageNameHelp", "?", 339, 218, 11, 20},
    {'L', "AppImageToolHelp", "?", 770, 250, 11, 20},
    {'L', "Label09", "Build Steps:", 372, 216, 89, 20},
    {'R', "AppDirFolderRadio", "AppDir Folder", 463, 216, 120, 20},
    {'R', "AppImageRadio", "AppImage", 588, 216, 105, 20},
    {'R', "FullBuildRadio", "Full Build", 694, 216, 87, 20},
    {'L', "GotoBuild", "->", 770, 283, 16, 20},
    {'B', "VideosBtn", "Videos", 416, 283, 73, 20},
    {'C', "CodeSignCheckBox", "Code Sign", 572, 283, 96, 20},
    {'L', "CodeSignHelp", "?", 672, 283, 11, 20},
};

/* The 13 rows of the 'X' combo box. The framework window copies the whole array, while the GTK
   reference loops i < 13 and then selects row 0 ("AudioVideo"). Changing the count means changing
   both this size and that loop. */
static const char* const kBenchCategories[13] = {
    "AudioVideo", "Audio",  "Video",   "Development", "Education", "Game",   "Graphics",
    "Network",    "Office", "Science", "Settings",    "System",    "Utility"};

#endif
