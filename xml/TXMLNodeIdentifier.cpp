// TXMLNode: identifier paths.
//
// A path names a node or an attribute below a node: element names joined by "." ("*" is any
// element), "#" and a number for a child position among the children searched last, "#" and a
// name for an attribute. Examples: "Records.Record#2.Source", "Records#3", "Record#RecordName".
#include "xml/TXMLNode.h"
#include "xml/ValueText.h"
#include "xml/XmlBytes.h"
#include "xml/ZuXML.h"

namespace {

// Step kinds ParseNameFromIdentifier returns; kEnd ends every walk, both when the path is used up
// and when it starts with a character no step begins with.
enum StepKind : int64_t { kEnd = 1, kElement = 2, kAttribute = 3, kPosition = 4 };

bool IsAlphaNumeric(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}
bool IsNumeric(char c) {
    return (c >= '0' && c <= '9') || c == '-';
}

// The walk: where the next element step searches, and where the last one searched.
struct Walk {
    TXMLNode* current;
    // The node whose children the last element step searched; a position step picks among these,
    // so for "Records#3" the child is taken from the starting node's children.
    TXMLNode* parent;
    ZuXMLPtr held; // keeps the current node alive while the walk uses it
};

// Takes the first child whose tag matches ignoring letter case, or simply the first child for "*";
// parent moves even when nothing matches, and an empty name fails.
bool StepToElement(Walk& walk, const fw::Text& name) {
    walk.parent = walk.current;
    const std::string wanted = xmlbytes::ToUtf8(name);
    if (wanted.empty()) return false;
    int64_t index = 0;
    ZuXMLPtr child;
    std::string scratch;
    while (walk.parent->IterateChildren(index, child)) {
        if (wanted == "*" || xmlbytes::EqualsIgnoreCase(child->TagView(scratch), wanted)) {
            walk.held = child;
            walk.current = child.get();
            return true;
        }
    }
    return false;
}

bool StepToPosition(Walk& walk, const fw::Text& number) {
    // The number is converted with fw::Val and truncated to an integer; no child at that position
    // ends the walk.
    const int64_t n = xmlbytes::TruncateToInt64(fw::Val(number));
    ZuXMLPtr child = walk.parent->ChildAt(n);
    if (!child) return false;
    walk.held = child;
    walk.current = child.get();
    return true;
}

} // namespace

// Cuts off the step up to the next '.' or '#' and leaves the rest in identifier. For
// "Records.Record#2.Source" the calls give "Records" (element), "Record" (element), "2" (position,
// since '#' is followed by a digit), "Source", and then kEnd on the empty rest.
int64_t TXMLNode::ParseNameFromIdentifier(fw::Text& identifier, fw::Text& name) {
    name = fw::Text();
    const std::string path = identifier.Bytes();
    if (path.empty()) return kEnd;
    const char c = path[0];
    size_t start = 0;
    int64_t kind = kEnd;
    if (IsAlphaNumeric(c) || c == '*') {
        kind = kElement;
    } else if (c == '.') {
        kind = kElement;
        start = 1;
    } else if (c == '#') {
        start = 1;
        kind = (path.size() > 1 && IsNumeric(path[1])) ? kPosition : kAttribute;
    }
    const size_t stop = path.find_first_of(".#", start);
    const size_t end = stop == std::string::npos ? path.size() : stop;
    name = fw::Text(path.substr(start, end - start), identifier.GetEncoding());
    identifier = fw::Text(path.substr(end), identifier.GetEncoding());
    return kind;
}

fw::Text TXMLNode::GetValueAtIdentifier(const fw::Text& identifier) {
    fw::Text path = identifier, name, value;
    Walk walk{this, this, nullptr};
    bool lost = false;
    for (int64_t kind = ParseNameFromIdentifier(path, name); kind != kEnd;
         kind = ParseNameFromIdentifier(path, name)) {
        // After a failed step the remaining steps are still parsed until kEnd but change nothing,
        // so the result stays empty.
        if (lost) continue;
        if (kind == kAttribute) {
            value = walk.current->GetAttribute(name);
            continue;
        }
        lost = kind == kElement ? !StepToElement(walk, name) : !StepToPosition(walk, name);
        value = lost ? fw::Text() : walk.current->GetValue();
    }
    return value;
}

bool TXMLNode::SetValueAtIdentifier(const fw::Text& identifier, const fw::Text& value) {
    fw::Text path = identifier, name;
    Walk walk{this, this, nullptr};
    bool lost = false, written = false;
    for (int64_t kind = ParseNameFromIdentifier(path, name); kind != kEnd;
         kind = ParseNameFromIdentifier(path, name)) {
        if (lost) continue;
        if (kind == kAttribute) {
            walk.current->SetAttribute(name, value);
            written = true;
            continue;
        }
        lost = kind == kElement ? !StepToElement(walk, name) : !StepToPosition(walk, name);
        // Only the path's final node gets the value; nodes passed on the way are left untouched.
        if (!lost && path.IsEmpty()) {
            walk.current->SetValue(value);
            written = true;
        }
    }
    // True once any write happened, even if a later step found nothing: "A#x.B" with no B still
    // sets x on A.
    return written;
}
