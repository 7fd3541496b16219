#pragma once
// The builder tools' open-file dialog.
#include "framework/core/Text.h"

namespace ViewConst {

// Shows the modal open-file dialog "Select a file", starting at the start path (the folder
// that holds it when it names a file; the dialog's default folder when it is empty or gives
// no item). The filter "anyfile" admits every file; any other filter is handed to the
// dialog as its file patterns. Returns the chosen file's path, or "" when cancelled.
fw::Text MySelectFile(fw::Text startPath, fw::Text filter);

} // namespace ViewConst
