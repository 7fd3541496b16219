#pragma once
// The texts of Galdeck's nine "?" labels: the title, two line breaks and the paragraphs,
// two line breaks between paragraphs (ViewConst::gLineBreak). The Code Sign text alone
// also ends with two line breaks.
//   AppImageToolDownloadPage  where appimagetool is downloaded
//                             (default "https://github.com/AppImage/appimagetool/releases")
#include "framework/core/Text.h"

#include <initializer_list>

namespace appimage {

fw::Text AppImageToolDownloadPage();

fw::Text SourceHelpText();
fw::Text ExecutableHelpText();
fw::Text ApplicationNameHelpText();
fw::Text CategoryHelpText();
fw::Text IconHelpText();
fw::Text OutputFolderHelpText();
fw::Text AppImageNameHelpText();
fw::Text AppImageToolHelpText();
fw::Text CodeSignHelpText();

// The appimagetool picker's message and the icon picker's message.
fw::Text AppImageToolNotFoundText();
fw::Text InvalidImageTypeText();

// Title and paragraphs joined by two line breaks.
fw::Text Paragraphs(std::initializer_list<fw::Text> parts);

} // namespace appimage
