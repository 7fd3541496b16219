// Fuzz target for the XML library's text readers of outside data. The first byte picks the reader:
//   0 parser, 1 REPEAT lines, 2 name inflation, 3 prolog and line ends as the file reader
//   prepares a text.
// What the parser reads is written back by every writer in the round-trip target
// (RoundTripFuzzer.cpp), which takes this target's corpus over in the fuzz step: this one keeps
// to reading, so that it tries many inputs a second.
// The password envelope has a target of its own (EnvelopeFuzzer.cpp): its key derivation costs
// up to seconds an input and would take this target's run away from parsing.
#include "tests/fuzz/FuzzSilence.h"
#include "tests/fuzz/FuzzTables.h"
#include "xml/DocumentFile.h"
#include "xml/LineEnds.h"
#include "xml/XmlBytes.h"
#include "xml/XmlGlobals.h"
#include "xml/ZuXML.h"

#include <cstdint>
#include <cstdlib>
#include <string>

namespace {

void Check(bool condition) {
    if (!condition) std::abort();
}

void Parse(const std::string& input) {
    ZuXML root;
    root.Init();
    root.ReadFromString(fw::Text::FromBytes(input));
}

void Repeat(const std::string& input) {
    ZuXML node;
    fw::Text text = fw::Text::FromBytes(input);
    node.DuplicatesExpand(text);
    // Compressing and expanding gives back any text whose lines are not REPEAT lines already.
    if (xmlbytes::FindIgnoreCase(input, "<REPEAT Count=") == xmlbytes::npos) {
        fw::Text round = fw::Text::FromBytes(input);
        node.DuplicatesCompress(round, false, false);
        Check(node.DuplicatesExpand(round));
        Check(round.Bytes() == input);
    }
}

void Inflate(const std::string& input) {
    GlobalsZu::gXmlDeflate = true;
    ZuXML root;
    root.Init();
    fw::Text text = fw::Text::FromBytes(input);
    root.InflateNamesStart(text);
    if (root.ReadFromString(text)) root.InflateNames(*root.ChildAt(1));
    GlobalsZu::gXmlDeflate = false;
}

void Prepare(const std::string& input) {
    xmlbytes::LineEnd found;
    std::string text = xmlbytes::HandleLineEndings(input, "Macintosh", found);
    xmldoc::SkipProlog(text);
    ZuXML root;
    root.Init();
    root.ReadFromString(fw::Text::FromBytes(text));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzsupport::SilenceMessages();
    if (size == 0) return 0;
    const std::string input(reinterpret_cast<const char*>(data) + 1, size - 1);
    switch (data[0] % 4) {
    case 0:
        Parse(input);
        break;
    case 1:
        Repeat(input);
        break;
    case 2:
        Inflate(input);
        break;
    default:
        Prepare(input);
        break;
    }
    fuzzsupport::ReleaseNameTable();
    return 0;
}
