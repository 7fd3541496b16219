#pragma once
// A document text (CR line ends, as the writer builds it) written to a file piece by piece, with
// the line ends of a mode, through a replacement of the file: the target changes only once the
// whole text is there. It follows the rules of xmldoc::ReadyLineEnds, so the file reads back as
// the text: in the CR LF and LF modes a text holding an LF is refused; in the CR mode a text
// whose first line end is an LF or CR LF gets a CR in front.
#include "framework/core/FileOps.h"
#include "xml/DocumentFile.h"

#include <memory>
#include <string>

namespace xmldoc {

class DocumentFileStream {
  public:
    DocumentFileStream(const fw::Text& path, LineMode mode);
    DocumentFileStream(const DocumentFileStream&) = delete;
    DocumentFileStream& operator=(const DocumentFileStream&) = delete;

    // The next piece of the text (its bytes may be changed). False when the text cannot be
    // written so that it reads back (Refused) or the file could not be written.
    bool Put(char* bytes, size_t size);
    // Writes what is held back and replaces the file; false when nothing was put or the file
    // could not be written.
    bool Finish();
    bool Refused() const { return refused_; }
    // The errno of the file write that failed (0 when none did).
    int Error() const { return error_; }

  private:
    // The bytes as they go into the file.
    bool Out(std::string_view bytes);
    // CR mode: true once the first line end is known (the pieces before it are held back).
    bool FirstLineEndKnown();

    fw::Text path_;
    LineMode mode_;
    std::unique_ptr<fw::FileReplacement> file_;
    std::string held_;     // CR mode: the text up to its first line end
    size_t scanned_ = 0;   // CR mode: the held bytes before it hold no line end
    bool decided_ = false; // CR mode: the held text has gone out
    std::string widened_;  // CR LF mode: the piece with its line ends
    bool refused_ = false;
    bool failed_ = false;
    int error_ = 0;
};

} // namespace xmldoc
