#pragma once
// What a document file reader does with the file's bytes before the parse. Every reader runs
// the same stages in the same order; the readers differ only in which stages they take.
#include "xml/LineEnds.h"

#include <optional>
#include <string>

namespace xmldoc {

enum class Envelope {
    Password,        // the password envelope, opened with the node's password
    ResourcePassword // the fast cipher, else the envelope with the node's password, then the fallback
};

enum class LineEnds {
    Keep,  // as they are in the file
    ToCR,  // every style to CR, the style found reported
    LFToCR // each LF becomes a CR
};

struct ReadSteps {
    // The file is "<count>=" followed by the document part and the resource.
    bool resourceForm = false;
    // The 7-bit filter, taken when the node asks for it.
    bool stripNonAscii = false;
    Envelope envelope = Envelope::Password;
    LineEnds lineEnds = LineEnds::ToCR;
    bool expandDuplicates = true;
    // The deflated form's name table comes off the text and the names go back into the element.
    bool inflateNames = true;
    bool skipProlog = true;
    // When set, only the span from "<tag>" to "</tag>" is parsed, when both are found.
    std::optional<std::string> onlyElement;
};

// Each LF of the text becomes a CR. The same pass finds whether a line of the result may be a
// REPEAT line (lineStart: when not, there is nothing to expand) and whether it is all ASCII.
xmlbytes::LFToCRFound LFToCRFindingRepeat(std::string& bytes);

struct ReadResult {
    // The file's bytes were read (the later stages may still have failed).
    bool fileRead = false;
    // "Unix", "Windows" or "Macintosh" (LineEnds::ToCR only).
    std::string lineEnd;
    // The text after the document part (resourceForm only).
    std::string resource;
    // The deflated form's name table did not give back the names of the element read.
    bool namesRefused = false;
};

} // namespace xmldoc
