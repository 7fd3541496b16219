/*
 * Builds the help and picker message texts as a title followed by paragraphs, and reads the
 * appimagetool download page from the program settings. Every text except Code Sign's is just the
 * result of Paragraphs; Code Sign's adds trailing breaks of its own.
 */
#include "tools/appimage/HelpTexts.h"

#include "framework/core/Settings.h"
#include "kit/KitGlobals.h"

namespace appimage {

// Reads the settings key, falls back to the built-in page when the key has no value, and trims the
// result. The picker's redirect and the help text both use this value, so a changed setting shows
// in both.
fw::Text AppImageToolDownloadPage() {
    return fw::Settings::Program()
        .Get("AppImageToolDownloadPage", "https://github.com/AppImage/appimagetool/releases")
        .Trim();
}

// Adds the first part bare and each later part after two breaks, so the text has no leading or
// trailing breaks. For example, {"A","B","C"} gives A, two breaks, B, two breaks, C. An empty list
// gives empty text, and an empty part still adds its two breaks.
fw::Text Paragraphs(std::initializer_list<fw::Text> parts) {
    // The break text is built once and reused for every join.
    const fw::Text twoBreaks = ViewConst::gLineBreak + ViewConst::gLineBreak;
    fw::Text text;
    for (const fw::Text& part : parts)
        text += (text.IsEmpty() ? fw::Text() : twoBreaks) + part;
    return text;
}

fw::Text SourceHelpText() {
    return Paragraphs(
        {"Source Folder",
         "Select a folder containing the main executable plus all supporting files and folders."});
}

fw::Text ExecutableHelpText() {
    return Paragraphs({"Executable",
                       "Select the main executable that resides in the Source Folder.  To ensure all "
                       "required files are included, launch the executable from that folder."});
}

fw::Text ApplicationNameHelpText() {
    return Paragraphs({"Application Name",
                       "Enter the name that you want to assign to your executable in the Desktop file."});
}

fw::Text CategoryHelpText() {
    return Paragraphs(
        {"Category", "Assign a category to your application so a launch screen knowns how to organize it."});
}

fw::Text IconHelpText() {
    return Paragraphs({"Application Icon",
                       "Select a 256 x 256 pixel PNG file to present your application on a launch screen."});
}

fw::Text OutputFolderHelpText() {
    return Paragraphs(
        {"Output Folder",
         "Select the Output folder where the generated AppImage file is stored.  Distribute this "
         "file to users.",
         "During the build process, an intermediate AppDir folder is also created in the Output "
         "folder."});
}

fw::Text AppImageNameHelpText() {
    return Paragraphs({"AppImage Name", "This file name is assigned to the generated AppImage."});
}

// The download page becomes the last paragraph, on its own, after the "Download it here:" line.
fw::Text AppImageToolHelpText() {
    return Paragraphs(
        {"AppImageTool Path",
         "Download the appimagetool to your computer, set the Execute flag in Properties, then select "
         "the executable.",
         "Download it here:", AppImageToolDownloadPage()});
}

// The two extra breaks are added after Paragraphs, so they follow the last paragraph rather than
// separating parts.
fw::Text CodeSignHelpText() {
    return Paragraphs(
               {"Code Sign", "Set the Code Sign checkbox to Code Sign the generated AppImage.",
                "To use this feature, you will first need to generate a code sign certificate once with "
                "this command from Terminal:",
                "gpg2 --full-gen-key",
                "If gpg2 is not already installed, install it with a Terminal command.  For Ubuntu, the "
                "command is: sudo apt install gnupg2"}) +
           ViewConst::gLineBreak + ViewConst::gLineBreak;
}

// The title names the exact file name that the appimagetool picker requires in the chosen path.
fw::Text AppImageToolNotFoundText() {
    return Paragraphs(
        {"appimagetool-x86_64.AppImage Not Found",
         "Download appimagetool to your computer, set Execute flag in Properties, then select the "
         "executable."});
}

// Shown when the chosen icon's extension, compared in lower case, is not .png.
fw::Text InvalidImageTypeText() {
    return Paragraphs({"Invalid Image Type", "Select a 256 x 256 pixel PNG image file."});
}

} // namespace appimage
