#pragma once
// Handlers that both builder tools' main windows share: the source folder chooser,
// "Show Database" and "Videos".
//   VideosPage  the vendor's videos page (default: the vendor's web site and "/videos")
#include "framework/core/Text.h"
#include "framework/core/controls/TextField.h"

namespace toolhandlers {

// The folder chooser, starting at the field's path; the chosen folder goes into the field
// (a cancel leaves it as it is).
void ChooseFolderInto(fw::TextField& field);
// Opens the folder that holds the options file with the desktop's file manager.
void ShowDatabaseFolder();
// Opens the vendor's videos page in the default web browser.
void OpenVideosPage();
// Hands the path to the desktop's default handler, which opens it (a folder in the file
// manager); a program there is never run, and a path where nothing exists is handed over
// all the same. Nothing for a path that gives no item (the empty path).
void OpenFolder(const fw::Text& path);
fw::Text VideosPage();

} // namespace toolhandlers
