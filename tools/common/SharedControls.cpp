/*
 * Adds the controls both tools' main windows share, in one fixed creation order. At set points it
 * calls the tool's hooks, so the tool's own controls fall in between. Fixed positions are mixed
 * with the layout's left edge, row tops, label width and tab numbers. The shared controls are
 * always made in the same order, whatever the hooks hold.
 */
#include "tools/common/SharedControls.h"

#include "framework/core/controls/CheckBox.h"
#include "framework/core/controls/PopupMenu.h"
#include "tools/common/ControlDesigns.h"

namespace tooldesign {

namespace {

// The right edge of the record popup and of the path fields.
constexpr int kPopupRight = 420;
// The path fields reach from the layout's fieldLeft to this edge. With fieldLeft 130 they are 553
// wide, and the record popup is 420 - 130 = 290 wide.
constexpr int kFieldRight = 683;

// An unset hook is skipped, so a tool fills only the places it needs.
void Run(const std::function<void()>& hook) {
    if (hook) hook();
}

// The labels share x 20 and the layout's label width. The third label's text comes from the
// layout, since the second path row differs per tool.
void AddRecordRow(fw::Window& window, const ToolWindowLayout& l) {
    window.Add<fw::Label>("StaticText10", LabelAt("Record Name:", 20, 21, l.labelWidth, 20));
    fw::PopupMenu::Design popup;
    popup.rect =
        fw::RectControl::Design::At(l.fieldLeft, 23, kPopupRight - l.fieldLeft, 20, l.tabs.recordPopup);
    window.Add<fw::PopupMenu>("RecordPopup", popup);
    window.Add<fw::Label>("Label01", LabelAt("Source Folder:", 20, 53, l.labelWidth, 20));
    window.Add<fw::Label>("Label02", LabelAt(l.secondLabel, 20, 85, l.labelWidth, 20));
    // This label sits one pixel below outputTop, in line with the output Select button at
    // outputTop + 1.
    window.Add<fw::Label>("Label03", LabelAt("Output Folder:", 20, l.outputTop + 1, l.labelWidth, 20));
    // The label names the popup beside it; the field that renames the record says so itself.
    window.Add<fw::TextField>("RecordEdit", FieldAt(432, 23, 190, l.tabs.recordEdit)).AccessibleName =
        "Rename Record";
    // The check box sits in the x 695 column, which it shares with Build and the Select buttons.
    fw::CheckBox::Design check;
    check.rect = fw::RectControl::Design::At(695, 21, 73, 20, l.tabs.defaultCheckBox);
    check.caption = "Default";
    window.Add<fw::CheckBox>("DefaultCheckBox", check);
}

} // namespace

void AddRecordAndPathControls(fw::Window& window, const ToolWindowLayout& l, const ArrowPictures& arrows,
                              const ToolControlHooks& hooks) {
    AddRecordRow(window, l);
    const int pathWidth = kFieldRight - l.fieldLeft;
    window.Add<fw::TextField>("SourceFolderEdit", FieldAt(l.fieldLeft, 52, pathWidth, l.tabs.sourceField));
    // This hook runs between the source and output fields, so a tool's second path field is
    // created in the row between them.
    Run(hooks.afterSourceField);
    window.Add<fw::TextField>("OutputFolderEdit",
                              FieldAt(l.fieldLeft, l.outputTop, pathWidth, l.tabs.outputField));
    fw::PushButton::Design build = ButtonAt("Build", 695, l.buildRowTop, 73, l.tabs.build);
    // Build is the window's default button.
    build.isDefault = true;
    window.Add<fw::PushButton>("BuildBtn", build);
    window.Add<fw::PushButton>("SelectSourceBtn", ButtonAt("Select", 695, 53, 73, l.tabs.selectSource))
        .HelpTag = "Chooses the source folder";
    // This hook comes right after the source chooser, so the tool's chooser for its own path field
    // follows it.
    Run(hooks.afterSourceSelect);
    window
        .Add<fw::PushButton>("SelectSourceBtn1",
                             ButtonAt("Select", 695, l.outputTop + 1, 73, l.tabs.selectOutput))
        .HelpTag = "Chooses the output folder";
    window.Add<fw::PushButton>("DatabaseBtn",
                               ButtonAt("Show Database", 152, l.buttonRowTop, 120, l.tabs.database));
    window.Add<fw::PushButton>("SaveDatabaseBtn",
                               ButtonAt("Save Database", 20, l.buttonRowTop, 120, l.tabs.saveDatabase));
    // The arrows show pictures only: a screen reader says what they do.
    window.Add<fw::BevelButton>("DownRecordBtn", ArrowAt(661, arrows.down)).AccessibleName =
        "Move Record Down";
    window.Add<fw::BevelButton>("UpRecordBtn", ArrowAt(634, arrows.up)).AccessibleName = "Move Record Up";
    window.Add<fw::PushButton>("ClearRecordBtn",
                               ButtonAt("Clear Record", 284, l.buttonRowTop, 120, l.tabs.clearRecord));
    // Called last, after Clear Record, so the tool's own rows follow the shared buttons.
    Run(hooks.afterClearRecord);
}

void AddLinkControls(fw::Window& window, const ToolWindowLayout& l, const ToolControlHooks& hooks) {
    // The "->" label takes its left edge from the layout and sits on Build's row.
    window.Add<fw::Label>("GotoBuild", LinkLabelAt("->", l.gotoBuildLeft, l.buildRowTop, 16)).AccessibleName =
        "Open Output Folder";
    window.Add<fw::PushButton>("VideosBtn", ButtonAt("Videos", 416, l.buildRowTop, 73, l.tabs.videos));
    // Called after "->" and Videos, so the tool's last controls come after every shared one.
    Run(hooks.atEnd);
}

} // namespace tooldesign
