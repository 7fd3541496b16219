#pragma once
// The XML writers against the reader, as a model-based random test shared by the unit test
// (tests/xml/RoundTripTest.cpp) and the fuzz target (tests/fuzz/RoundTripFuzzer.cpp).
//
// A case is a sequence of steps through the public node operations, building a tree from a
// fresh document root. Every writer writes that tree in every line-end mode, with deflated
// names off and on, and the writer's own reader reads it back. A write that succeeds (true,
// write error flag clear) must read back as the model says; a refused write must leave the old
// file as it was. The model is the tree as the public operations show it, node by node, with
// the differences the library's form states: comments are dropped (and the read says a part was
// left out), an element with a child list comes back without its value, a value of white space
// only comes back empty, and a value held as CDATA (or holding "<", "&" or "]]>") comes back as
// character data.
#include "tests/support/TempFolder.h"
#include "xml/XmlGlobals.h"
#include "xml/ZuXML.h"

#include <cctype>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace xmlroundtrip {

// --- The steps ------------------------------------------------------------------------------

enum class Op { AddNode, AddStr, AddCData, AddInt, AddPoint, AddKind, SetAttribute, SetValue, Preallocate };

// One call on a node made by an earlier step (target -1: the document root). A step that makes a
// child is the child's maker: later steps name it by the maker's id.
struct Step {
    Op op = Op::AddNode;
    int id = 0;
    int target = -1;
    std::string a, b; // name, value
    int64_t n = 0;    // a number or a node kind
};

// Runs the steps on a fresh root; a step whose target was not made (dropped, or a call that
// made nothing) is skipped.
inline void Build(ZuXML& root, const std::vector<Step>& steps) {
    std::map<int, ZuXMLPtr> made;
    for (const Step& s : steps) {
        TXMLNode* node = &root;
        if (s.target >= 0) {
            auto it = made.find(s.target);
            if (it == made.end()) continue;
            node = it->second.get();
        }
        const int64_t before = node->ChildCount();
        const fw::Text a = fw::Text::FromBytes(s.a), b = fw::Text::FromBytes(s.b);
        switch (s.op) {
        case Op::AddNode:
            node->CreateChildNode(0, 1);
            break;
        case Op::AddStr:
            node->CreateChildNodeNameValue(a, b);
            break;
        case Op::AddCData:
            node->CreateChildCDATANodeNameValue(a, b);
            break;
        case Op::AddInt:
            node->CreateChildNodeNameIntValue(a, s.n);
            break;
        case Op::AddPoint:
            node->CreateChildNodeNamePointValue(a, s.n, -s.n);
            break;
        case Op::AddKind:
            node->CreateChildNode(0, s.n);
            break;
        case Op::SetAttribute:
            node->SetAttribute(a, b);
            break;
        case Op::SetValue:
            node->SetValue(b);
            break;
        case Op::Preallocate:
            node->PreallocateNodeList(s.n);
            break;
        }
        if (node->ChildCount() > before) made[s.id] = node->ChildAt(node->ChildCount());
    }
}

// --- The model ------------------------------------------------------------------------------

struct Node {
    int64_t kind = 0;
    bool hasTag = false;
    std::string tag;
    std::vector<std::pair<std::string, std::string>> attributes; // after the tag, in order
    std::string value;
    std::vector<Node> children;
    bool operator==(const Node&) const = default;
};

// The tree as the public operations show it.
inline Node Snapshot(const TXMLNode& node) {
    Node out;
    out.kind = node.fNodeType;
    for (int64_t i = 1; i <= node.AttributeCount(); ++i) {
        const std::string name = node.AttributeName(i).Bytes(), value = node.AttributeValue(i).Bytes();
        if (!out.hasTag && fw::Text::FromBytes(name).EqualsIgnoreCase("Name")) {
            out.hasTag = true;
            out.tag = value;
        } else {
            out.attributes.emplace_back(name, value);
        }
    }
    out.value = node.GetValue().Bytes();
    // Attributes outside 1 to the count read empty, and a walk meets the very nodes ChildAt
    // gives, in order; a node that breaks either shows as no kind the model knows.
    for (const int64_t outside : {int64_t{0}, node.AttributeCount() + 1})
        if (!node.AttributeName(outside).IsEmpty() || !node.AttributeValue(outside).IsEmpty()) out.kind = -2;
    int64_t index = 0, walked = 0;
    for (ZuXMLPtr child; node.IterateChildren(index, child);)
        if (child.get() != node.ChildAt(++walked).get()) out.kind = -2;
    if (walked != node.ChildCount()) out.kind = -2;
    for (int64_t i = 1; i <= node.ChildCount(); ++i)
        out.children.push_back(Snapshot(*node.ChildAt(i)));
    // A child list without children shows only through HasChildList; it is kept as a marker.
    if (node.HasChildList() && out.children.empty()) {
        Node marker;
        marker.kind = -1;
        out.children.push_back(marker);
    }
    return out;
}

inline bool WhiteSpaceOnly(const std::string& s) {
    return s.find_first_not_of(" \t\r\n") == std::string::npos;
}

// The contents of a value made only of adjacent CDATA sections, joined; false for any other.
inline bool CdataContents(const std::string& value, std::string& contents) {
    const std::string open = "<![CDATA[", close = "]]>";
    contents.clear();
    size_t at = 0;
    while (at < value.size()) {
        if (value.compare(at, open.size(), open) != 0) return false;
        const size_t end = value.find(close, at + open.size());
        if (end == std::string::npos) return false;
        contents += value.substr(at + open.size(), end - at - open.size());
        at = end + close.size();
    }
    return !value.empty();
}

// What the reader gives back for a written element.
inline Node Expected(const Node& written) {
    Node out = written;
    out.children.clear();
    bool hasList = false;
    for (const Node& child : written.children) {
        if (child.kind == -1) hasList = true;
        if (child.kind == 1 || child.kind == 4)
            out.children.push_back(Expected(child));
        else if (child.kind >= 0)
            hasList = true;
    }
    hasList = hasList || !out.children.empty();
    if (written.kind == 1) {
        std::string contents;
        if (hasList)
            out.value.clear();
        else if (CdataContents(written.value, contents)) {
            out.kind = 4;
            out.value = contents;
        } else if (WhiteSpaceOnly(written.value))
            out.value.clear();
        else if (written.value.find_first_of("<&") != std::string::npos ||
                 written.value.find("]]>") != std::string::npos)
            out.kind = 4;
    }
    return out;
}

// --- Writers and readers --------------------------------------------------------------------

// The line ends a writer gives its file: none of its own (the string and the resource form keep
// the text's CRs), the mode's, or always LF (the path writer).
enum class Lines { Kept, Mode, LF };

struct Writer {
    const char* name;
    // Writes the root's document into the folder's file "doc" (the string writer keeps its text
    // there); true when written.
    std::function<bool(ZuXML& root, const TempFolder& dir, const char* mode)> write;
    // Reads it back into a fresh root; true when something was added.
    std::function<bool(ZuXML& root, const TempFolder& dir)> read;
    bool usesMode;
    Lines lines;
    bool deflates; // writes the deflated form while deflation is on
};

inline bool ReadFile(ZuXML& root, const TempFolder& dir) {
    fw::Text found;
    return root.ReadFromFile(dir.Item("doc"), found);
}

inline const std::vector<Writer>& Writers() {
    static const std::vector<Writer> writers = {
        {"WriteToString",
         [](ZuXML& root, const TempFolder& dir, const char*) {
             const fw::Text text = root.WriteToString();
             if (!text.IsEmpty()) dir.Write("doc", text.Bytes());
             return !text.IsEmpty();
         },
         [](ZuXML& root, const TempFolder& dir) {
             return root.ReadFromString(fw::Text::FromBytes(TempFolder::Read(dir / "doc")));
         },
         false, Lines::Kept, false},
        {"WriteToFile",
         [](ZuXML& root, const TempFolder& dir, const char* mode) {
             return root.WriteToFile(dir.Item("doc"), "text", mode);
         },
         ReadFile, true, Lines::Mode, true},
        {"WriteToFileSafe",
         [](ZuXML& root, const TempFolder& dir, const char* mode) {
             return root.WriteToFileSafe(dir.Item("doc"), "text", mode, false);
         },
         ReadFile, true, Lines::Mode, true},
        {"WriteToFileSafeAndFree",
         [](ZuXML& root, const TempFolder& dir, const char* mode) {
             return root.WriteToFileSafeAndFree(dir.Item("doc"), "text", mode, true);
         },
         ReadFile, true, Lines::Mode, true},
        {"WriteXML",
         [](ZuXML& root, const TempFolder& dir, const char*) {
             return root.WriteXML(fw::Text(dir / "doc"), "text");
         },
         // The path reader takes no name table: a deflated file is read by the file reader.
         [](ZuXML& root, const TempFolder& dir) {
             return GlobalsZu::gXmlDeflate ? ReadFile(root, dir) : root.ReadXML(fw::Text(dir / "doc"));
         },
         false, Lines::LF, true},
        {"WriteToFileWithResource",
         [](ZuXML& root, const TempFolder& dir, const char*) {
             return root.WriteToFileWithResource(dir.Item("doc"), "text", "", "resource");
         },
         [](ZuXML& root, const TempFolder& dir) {
             fw::Text found, resource;
             return root.ReadFromFileWithResource(dir.Item("doc"), found, resource) &&
                    resource.Bytes() == "resource";
         },
         false, Lines::Kept, true},
    };
    return writers;
}

inline const char* const kModes[] = {"Linux", "Windows", "unix"};

// --- What a writer may refuse ---------------------------------------------------------------

// Calls visit on every node a writer writes, with its level (the top element at 1): an element,
// and below it its element and comment children (nodes of other kinds, and what a comment holds,
// are not written).
template <class Visit> void ForWritten(const Node& node, int64_t level, Visit&& visit) {
    visit(node, level);
    if (node.kind != 1 && node.kind != 4) return;
    for (const Node& child : node.children)
        if (child.kind == 1 || child.kind == 3 || child.kind == 4) ForWritten(child, level + 1, visit);
}

// True when a line of the text begins "<REPEAT Count=" (letter case ignored): at its start when
// fromStart, else after one of its CRs.
inline bool HoldsRepeatLine(const std::string& text, bool fromStart) {
    static const std::string opening = "<repeat count=";
    for (size_t at = 0; at < text.size(); ++at) {
        if (!(at == 0 && fromStart) && !(at > 0 && text[at - 1] == '\r')) continue;
        std::string line = text.substr(at, opening.size());
        for (char& ch : line)
            ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
        if (line == opening) return true;
    }
    return false;
}

// The cases in which docs/xml.md lets the writer refuse the tree (the top element as written)
// in the mode: every other write must succeed.
inline bool MayRefuse(const Node& top, const Writer& writer, const std::string& mode, bool deflated) {
    auto is = [&](const char* name) { return fw::Text::FromBytes(mode).EqualsIgnoreCase(name); };
    deflated = deflated && writer.deflates;
    // An LF inside a name or a value is no line end only in a file whose line ends are CRs.
    // Deflated (one line, the name table first) a text whose first line break is an LF or CR LF
    // would give even such a file LF line ends; one whose first line break is a CR would not.
    const bool lfFile =
        writer.lines == Lines::LF || (writer.lines == Lines::Mode && (is("Windows") || is("Unix")));
    const bool oneLine = deflated && writer.lines == Lines::Mode;
    auto breaksLines = [&](const std::string& text) {
        const size_t lineBreak = text.find_first_of("\r\n");
        if (lineBreak == std::string::npos) return false;
        return lfFile ? text.find('\n') != std::string::npos
                      : oneLine && (text[lineBreak] == '\n' || text.compare(lineBreak, 2, "\r\n") == 0);
    };
    bool may = false;
    ForWritten(top, 1, [&](const Node& node, int64_t level) {
        std::vector<const std::string*> texts{&node.value};
        if (node.kind == 3) {
            // "--" would end the comment early or break it; a last "-" would read "--->".
            may = may || node.value.find("--") != std::string::npos ||
                  (!node.value.empty() && node.value.back() == '-');
        } else {
            const bool content = node.kind == 4 || !node.value.empty() || !node.children.empty();
            may = may || !node.hasTag || (content && level > 1000) || HoldsRepeatLine(node.value, false);
            texts.push_back(&node.tag);
            for (const auto& [name, value] : node.attributes) {
                may = may || name.empty() || std::string(" \t\r\n").find(name.front()) != std::string::npos ||
                      std::string(" \t\r\n").find(name.back()) != std::string::npos ||
                      name.find_first_of("=\">") != std::string::npos;
                texts.push_back(&name);
                texts.push_back(&value);
            }
        }
        for (const std::string* text : texts)
            may = may || breaksLines(*text);
    });
    if (!deflated) return may;
    // Deflated, every node's tag (the empty name for one without) and attribute names go into
    // the name table, written or not; it is the text's first line.
    std::set<std::string> names;
    std::vector<const Node*> pending{&top};
    while (!pending.empty()) {
        const Node& node = *pending.back();
        pending.pop_back();
        std::vector<std::string> nodeNames{node.tag};
        for (const auto& attribute : node.attributes)
            nodeNames.push_back(attribute.first);
        for (const std::string& name : nodeNames) {
            names.insert(name);
            may = may || name.find_first_of(",|") != std::string::npos || HoldsRepeatLine(name, true) ||
                  breaksLines(name);
        }
        for (const Node& child : node.children)
            if (child.kind != -1) pending.push_back(&child);
    }
    return may || names.size() > 1000;
}

// --- One case -------------------------------------------------------------------------------

// Runs every writer on the tree that make gives a fresh root (made anew for each write); the
// empty text when all agree with the model, else what went wrong first. A write the model does
// not let the writer refuse must succeed.
// True when a comment is written inside an element: the reader leaves it out, and says so.
inline bool WritesComment(const Node& top) {
    bool comment = false;
    ForWritten(top, 1,
               [&](const Node& node, int64_t level) { comment = comment || (node.kind == 3 && level > 1); });
    return comment;
}

inline std::string CheckWriters(const std::function<void(ZuXML&)>& make) {
    ZuXML original;
    original.Init();
    make(original);
    const ZuXMLPtr top = original.ChildAt(1);
    const bool element = top && (top->fNodeType == 1 || top->fNodeType == 4);
    const Node written = element ? Snapshot(*top) : Node{};
    const Node expected = element ? Expected(written) : Node{};
    // In memory where there is such a folder: every write syncs its file. One folder for the
    // process: the writers remember each folder they have looked at for leftovers, so a fresh
    // folder for each case would leave memory behind every case, and the fuzzer scans the whole
    // heap for a leak after each case that does.
    static const TempFolder dir(std::filesystem::is_directory("/dev/shm")
                                    ? std::string("/dev/shm")
                                    : std::filesystem::temp_directory_path().string());
    for (const Writer& writer : Writers()) {
        for (const char* mode : kModes) {
            if (!writer.usesMode && mode != kModes[0]) break;
            for (const bool deflated : {false, true}) {
                std::ostringstream where;
                where << writer.name << " mode " << mode << (deflated ? " deflated" : "") << ": ";
                dir.Write("doc", "old bytes");
                ZuXML root;
                root.Init();
                make(root);
                GlobalsZu::gXmlDeflate = deflated;
                ViewConst::gReadWriteError = false;
                const bool done = writer.write(root, dir, mode);
                const bool flag = ViewConst::gReadWriteError;
                if (!done) {
                    GlobalsZu::gXmlDeflate = false;
                    if (TempFolder::Read(dir / "doc") != "old bytes" &&
                        writer.name != std::string("WriteToString"))
                        return where.str() + "a refused write changed the file";
                    if (element && !MayRefuse(written, writer, mode, deflated))
                        return where.str() + "refused a write that must succeed";
                    continue;
                }
                if (flag) return where.str() + "written with the write error flag set";
                ZuXML back;
                back.Init();
                const bool read = writer.read(back, dir);
                GlobalsZu::gXmlDeflate = false;
                if (!element) return where.str() + "a document without a top element was written";
                if (!read || back.ChildCount() != 1) return where.str() + "written but nothing read back";
                if (!(Snapshot(*back.ChildAt(1)) == expected)) return where.str() + "read back different";
                const fw::Text problem = back.ReadProblem();
                if (problem.IsEmpty() == WritesComment(written))
                    return where.str() + (problem.IsEmpty() ? "the comments left out were not said"
                                                            : "a whole read said: " + problem.Bytes());
            }
        }
    }
    GlobalsZu::gXmlDeflate = false;
    return {};
}

// Every writer but the string writer into targets the system refuses, with the tree that make
// gives a fresh root: a file made read-only in a folder its user may write (the caller runs as
// an ordinary user, since the administrator may write any file), and a file in a folder that
// does not exist. Each write fails with errno at the cause (EACCES, ENOENT), the read-only file
// keeps its bytes and the folders gain no file. The empty text when all agree.
// gone is a folder that was removed.
inline std::string CheckRefusedTargets(const std::function<void(ZuXML&)>& make, const TempFolder& dir,
                                       const TempFolder& gone) {
    const std::string readOnly = dir / "doc";
    auto listing = [&] {
        std::set<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(dir.Path()))
            names.insert(entry.path().filename().string());
        return names;
    };
    dir.Write("doc", "old bytes");
    std::filesystem::permissions(readOnly, std::filesystem::perms(0444));
    const std::set<std::string> before = listing();
    for (const Writer& writer : Writers()) {
        if (writer.name == std::string("WriteToString")) continue;
        for (const char* mode : kModes) {
            if (!writer.usesMode && mode != kModes[0]) break;
            for (const auto& [into, cause] : {std::pair{&dir, EACCES}, std::pair{&gone, ENOENT}}) {
                std::ostringstream where;
                where << writer.name << " mode " << mode << " into " << (*into / "doc") << ": ";
                ZuXML root;
                root.Init();
                make(root);
                errno = 0;
                const bool done = writer.write(root, *into, mode);
                const int error = errno;
                if (done) return where.str() + "written";
                if (error != cause) return where.str() + "errno " + std::to_string(error);
                if (TempFolder::Read(readOnly) != "old bytes")
                    return where.str() + "the read-only file changed";
                if (listing() != before) return where.str() + "the folder's files changed";
                if (std::filesystem::exists(gone.Path())) return where.str() + "the missing folder was made";
            }
        }
    }
    return {};
}

// The steps' tree through every writer.
inline std::string Check(const std::vector<Step>& steps) {
    return CheckWriters([&](ZuXML& root) { Build(root, steps); });
}

// A document read from the text through every writer; what a text that reads as no document
// gives is not the writers' concern.
inline std::string CheckText(const std::string& text) {
    return CheckWriters([&](ZuXML& root) { root.ReadFromString(fw::Text::FromBytes(text)); });
}

// --- Generating steps -----------------------------------------------------------------------

// The source of choices: a random engine in the unit test, the input's bytes in the fuzz target.
class Choices {
  public:
    virtual ~Choices() = default;
    // A number from 0 to bound - 1.
    virtual uint64_t Below(uint64_t bound) = 0;
    bool OneIn(uint64_t n) { return Below(n) == 0; }
};

// Texts with the edge values weighted up.
inline std::string Text(Choices& c) {
    static const char* const kEdges[] = {"",
                                         "x",
                                         "\r",
                                         "\n",
                                         "\r\n",
                                         "<",
                                         "&",
                                         "]]>",
                                         "<![CDATA[a]]>",
                                         "\"",
                                         ">",
                                         " ",
                                         "\t",
                                         "?",
                                         "!",
                                         "/",
                                         "?x",
                                         "!x",
                                         "REPEAT",
                                         "repeat",
                                         "Name",
                                         "name",
                                         "<?xml",
                                         "<!--",
                                         "-->",
                                         "a b",
                                         "a=\"",
                                         ",",
                                         "|",
                                         "\r<REPEAT Count=\"2\">a</REPEAT>",
                                         "line one\nline two",
                                         "line one\r\nline two",
                                         "line one\rline two\nline three",
                                         "&amp;",
                                         "\xC3\xA9",
                                         "\xFF"};
    // Most texts are plain words, so that most trees are written.
    if (!c.OneIn(3)) return std::string(c.Below(12), static_cast<char>('a' + c.Below(26)));
    std::string text;
    const uint64_t pieces = 1 + c.Below(3);
    for (uint64_t i = 0; i < pieces; ++i) {
        switch (c.Below(5)) {
        case 0:
            text += std::string(1, static_cast<char>(c.Below(256)));
            break;
        case 1:
            text += std::string(c.OneIn(8) ? 255 : c.Below(20), static_cast<char>('a' + c.Below(3)));
            break;
        case 2:
            if (c.OneIn(8)) text += std::string(20000 + c.Below(50000), 'v'); // long values
            break;
        default:
            text += kEdges[c.Below(std::size(kEdges))];
        }
    }
    return text;
}

// A short name: mostly plain, sometimes any text or a plain name with white space after it.
inline std::string Name(Choices& c) {
    static const char* const kNames[] = {"a", "b", "Width", "width", "Name", "name", "Count", "Id", "x"};
    static const char* const kBlanks[] = {" ", "\t", "\r", "\n"};
    if (c.OneIn(12)) return Text(c);
    std::string name = kNames[c.Below(std::size(kNames))];
    if (c.OneIn(30)) name += kBlanks[c.Below(std::size(kBlanks))];
    return name;
}

inline std::vector<Step> Generate(Choices& c) {
    std::vector<Step> steps;
    std::vector<int> elements{-1}; // the root and the steps that made elements
    const uint64_t count = 1 + c.Below(40);
    for (uint64_t i = 0; i < count; ++i) {
        Step s;
        s.id = static_cast<int>(steps.size());
        // The first step makes the top element; later ones work anywhere below it.
        s.target = steps.empty() ? -1 : elements[1 + c.Below(elements.size() - 1)];
        const uint64_t what = steps.empty() ? (c.OneIn(8) ? 7 : c.Below(3)) : c.Below(12);
        switch (what) {
        case 0:
        case 1:
        case 2:
            s.op = Op::AddNode;
            break;
        case 3:
        case 4:
            s.op = Op::AddStr;
            break;
        case 5:
            s.op = Op::AddCData;
            break;
        case 6:
            s.op = c.OneIn(2) ? Op::AddInt : Op::AddPoint;
            s.n = static_cast<int64_t>(c.Below(1000)) - 500;
            break;
        case 7:
            s.op = Op::AddKind;
            s.n = static_cast<int64_t>(c.Below(6));
            break;
        case 8:
        case 9:
            s.op = Op::SetAttribute;
            break;
        case 10:
            s.op = Op::SetValue;
            break;
        default:
            s.op = Op::Preallocate;
            s.n = static_cast<int64_t>(c.Below(3));
            break;
        }
        s.a = Name(c);
        s.b = Text(c);
        const bool makes = s.op != Op::SetAttribute && s.op != Op::SetValue && s.op != Op::Preallocate;
        // An element made bare gets its tag (most do) and sometimes many attributes.
        steps.push_back(s);
        const int index = s.id;
        if (makes) elements.push_back(index);
        if (s.op == Op::AddNode || (s.op == Op::AddKind && s.n == 1)) {
            const uint64_t attributes = c.OneIn(6) ? 20 + c.Below(10) : c.Below(3);
            // The tag is mostly set first, sometimes after other attributes, sometimes never.
            const uint64_t tagAt = c.OneIn(40) ? attributes + 1 : c.OneIn(4) ? c.Below(attributes + 1) : 0;
            for (uint64_t k = 0; k <= attributes; ++k) {
                const int id = static_cast<int>(steps.size());
                if (k == tagAt)
                    steps.push_back({Op::SetAttribute, id, index, c.OneIn(4) ? "name" : "Name", Name(c)});
                if (k < attributes)
                    steps.push_back({Op::SetAttribute, static_cast<int>(steps.size()), index,
                                     "a" + std::to_string(k), Text(c)});
            }
        }
        // A run of equal children, as long lists of identical elements give.
        if (s.op == Op::AddStr && c.OneIn(6)) {
            const uint64_t more = 9 + c.Below(5);
            for (uint64_t k = 0; k < more; ++k) {
                s.id = static_cast<int>(steps.size());
                steps.push_back(s);
            }
        }
    }
    return steps;
}

// --- Shrinking ------------------------------------------------------------------------------

// Drops steps while the case still fails, and then shortens its texts.
inline std::vector<Step> Shrink(std::vector<Step> steps) {
    for (bool dropped = true; dropped;) {
        dropped = false;
        for (size_t i = steps.size(); i-- > 0;) {
            std::vector<Step> fewer = steps;
            fewer.erase(fewer.begin() + static_cast<std::ptrdiff_t>(i));
            if (!Check(fewer).empty()) {
                steps = std::move(fewer);
                dropped = true;
            }
        }
    }
    for (Step& s : steps) {
        for (std::string* text : {&s.a, &s.b}) {
            while (text->size() > 1) {
                const std::string kept = *text;
                text->resize(text->size() / 2);
                if (Check(steps).empty()) {
                    *text = kept;
                    break;
                }
            }
        }
    }
    return steps;
}

inline std::string Quoted(const std::string& bytes) {
    if (bytes.size() > 64 && bytes.find_first_not_of(bytes[0]) == std::string::npos)
        return "std::string(" + std::to_string(bytes.size()) + ", '" +
               (bytes[0] == '\'' ? "\\'" : std::string(1, bytes[0])) + "')";
    std::ostringstream out;
    out << '"';
    for (const unsigned char ch : bytes) {
        if (ch == '"' || ch == '\\')
            out << '\\' << ch;
        else if (ch >= 32 && ch < 127)
            out << ch;
        else
            out << "\\x" << std::hex << (ch >> 4) << (ch & 15) << std::dec << "\"\"";
    }
    out << '"';
    return out.str();
}

// The steps as a ready table case for tests/xml/RoundTripTest.cpp.
inline std::string AsTestCase(const std::vector<Step>& steps) {
    static const char* const kOps[] = {"AddNode", "AddStr",       "AddCData", "AddInt",     "AddPoint",
                                       "AddKind", "SetAttribute", "SetValue", "Preallocate"};
    std::ostringstream out;
    out << "{\n";
    for (const Step& s : steps)
        out << "    {Op::" << kOps[static_cast<int>(s.op)] << ", " << s.id << ", " << s.target << ", "
            << Quoted(s.a) << ", " << Quoted(s.b) << ", " << s.n << "},\n";
    out << "}";
    return out.str();
}

} // namespace xmlroundtrip
