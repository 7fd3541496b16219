#pragma once
// A node of an XML document tree: an element (kind 1), a comment (3) or an element whose
// value is character data (4), with a tag, up to 26 attributes, a value and ordered children.
//
// The node on which the file and string operations are called is the document root: writers
// write its first child (the top element) with its subtree, readers append the element they
// read as its last child. Every node the library makes is a ZuXML.
//
// Texts go in and out as fw::Text; the tree keeps them as UTF-8 bytes.
//
// A parsed node reads its parts from a compact record of its document (XmlTree) until it is
// changed; it is made in the tree's own blocks, and a ZuXMLPtr to it shares the tree's
// ownership. Reading a tree makes no memory of its own per node. Nodes of one tree may take
// their parts on different threads; a node and its subtree belong to one thread at a time.
#include "framework/core/BinaryStream.h"
#include "framework/core/FolderItem.h"
#include "framework/core/Text.h"
#include "xml/AttributeList.h"
#include "xml/LazyText.h"
#include "xml/ReadBack.h"
#include "xml/TXMLNodeList.h"
#include "xml/XmlBytes.h"
#include "xml/XmlTree.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace xmldoc {
struct ReadSteps;
struct ReadResult;
enum class LineMode;
} // namespace xmldoc

class TXMLNode {
  public:
    static constexpr int64_t kMaxAttributes = 26;
    // The deepest level at which an element may hold content (the top element is at level 1);
    // see xml/ReadBack.h for the one rule the reader and the writers share.
    static constexpr int64_t kMaxDepth = xmlreadback::kMaxDepth;

    TXMLNode() = default;
    // A node made in the tree's blocks for a record, or without a record an empty element.
    TXMLNode(XmlTree& tree, const XmlRecord* record);
    // The same for a record whose kind is known.
    TXMLNode(XmlTree& tree, const XmlRecord* record, int32_t kind)
        : fNodeType(kind), state_(reinterpret_cast<uintptr_t>(record)), tree_(&tree) {}
    virtual ~TXMLNode();
    TXMLNode(const TXMLNode&) = delete;
    TXMLNode& operator=(const TXMLNode&) = delete;

    // --- Fields ---------------------------------------------------------------------------
    // The kind: 1, 3 or 4 (see above); kept in 32 bits, beside the flag below, so that a node
    // takes 40 bytes.
    int32_t fNodeType = 0;
    // When set, the file reader keeps only the 7-bit characters of the file's text.
    bool fStripNonAscii = false;

  private:
    struct Parts;
    // The record the node reads from while it has no parts of its own, or (low bit set) its
    // own parts. A node made by code has parts from its first change on.
    mutable uintptr_t state_ = 0;
    // The tree whose blocks hold the node; null for a node made on its own.
    XmlTree* tree_ = nullptr;

  public:
    // Password of the enciphered file envelope; empty means plain files.
    LazyText fPassword;

    // --- Parse state: the text of the last read into this node and its length in bytes ------
    // (kept with the node's own parts, since only a document root ever reads; the tree parsed
    // from the text shares its buffer)
    const std::string& ParsedText() const;
    int64_t ParsedLength() const;
    void SetParsedText(std::string text, int64_t length);
    void SetParsedLength(int64_t length);
    // The text as it is (the length becomes 0 until a parse).
    void SetParsedText(fw::Text text);

    // --- Parser steps (positions are 1-based byte positions of the parsed text) -------------
    // Reads the next token: kind 0 nothing left, 1 opening tag, 2 closing tag, 3 CDATA
    // section, 4 comment, 5 text run, 6 other "<!" markup.
    void ProcessStr(int64_t& position, fw::Text& token, int64_t& kind);
    // Reads the markup that begins with the "<" at the position.
    void GetStrInside(int64_t& position, fw::Text& token, int64_t& kind);
    // The element whose opening-tag text is given, with its content read from the position.
    ZuXMLPtr DoTag(int64_t& position, fw::Text& tagText);
    // A new element with the tag and the attributes of a tag text.
    ZuXMLPtr CreateNodeAndAttributes(fw::Text& tagText);
    // Takes one name="value" from the front of rest.
    bool GetNextAttribute(fw::Text& rest, fw::Text& name, fw::Text& value);
    // The bytes of the parsed text from the position up to the next ">", the position onto that ">".
    void GetInsideStr(int64_t& position, fw::Text& text) const;
    // Parses the first top element of the text and appends it. False (nothing appended) for
    // an empty text, a text without an element, or a text the parser refuses: an element with
    // content nested beyond kMaxDepth, or a tag or attribute name that would not be written
    // back as itself (see xml/ReadBack.h), an empty tag among them. The node keeps the text as
    // its parsed text (a text passed as a temporary is taken over, not copied).
    bool ReadNodes(fw::Text text);
    // Where the last read of this node was refused: the 0-based byte offset in the parsed text
    // of the tag that refused it; -1 when it refused nothing. The text cut there reads as far
    // as the refused one went.
    int64_t RefusedAt() const;
    // What the last read of this node refused, or left out of the document, in words for a
    // message ("The document ... : <why>."); empty when it read the whole document.
    // ReadProblemShown tells that it was already shown to the user as the read went.
    fw::Text ReadProblem() const;
    bool ReadProblemShown() const;
    // True when the last read left out comments inside elements and nothing else.
    bool ReadLeftOutOnlyComments() const;
    // The 0-based byte offset in the parsed text just past the top element the last read took
    // (what follows it is not read); -1 when it took none.
    int64_t ReadTopEnd() const;

    // --- The node ---------------------------------------------------------------------------
    // Kind set, attributes, children and value dropped.
    virtual void InitNode(int64_t kind);
    // Releases the whole subtree below the node; the node itself stays as it is.
    void FreeNodes();
    void SetAttribute(const fw::Text& name, const fw::Text& value);
    fw::Text GetAttribute(const fw::Text& name) const;
    // These and GetValue answer inline while the node reads from its record, as a visit of a
    // parsed tree finds nearly every node; the rest goes to the source.
    int64_t AttributeCount() const {
        if (const XmlRecord* record = Record()) return record->hasTag ? 1 + record->attributeCount : 0;
        return OwnAttributeCount();
    }
    // Attribute i (1-based); the empty text outside 1 to AttributeCount().
    fw::Text AttributeName(int64_t i) const {
        if (const XmlRecord* record = Record(); record && i >= 1 && i <= AttributeCount())
            return i == 1 ? fw::Text("Name") : RecordText(record->Attributes()[i - 2].Name());
        return OwnAttributeName(i);
    }
    fw::Text AttributeValue(int64_t i) const {
        if (const XmlRecord* record = Record(); record && i >= 1 && i <= AttributeCount())
            return RecordText(i == 1 ? record->Tag() : record->Attributes()[i - 2].Value());
        return OwnAttributeValue(i);
    }

    // --- Children (positions from 1) --------------------------------------------------------
    // Position 0 appends; 1 to count + 1 inserts there. False for any other position.
    bool InsertChildNode(int64_t position, ZuXMLPtr child);
    // Removes the child at the position (1 to count); false when there is none.
    bool DeleteChildNodeAt(int64_t position);
    // A new ZuXML of the kind, inserted at the position (null when the position is invalid).
    ZuXMLPtr CreateChildNode(int64_t position, int64_t kind);
    // Walks the children: start with index 0 and call until false.
    bool IterateChildren(int64_t& index, ZuXMLPtr& child) const;
    // Replaces the child list by an empty one sized for count children (count > 0).
    void PreallocateNodeList(int64_t count);
    bool HasChildList() const;
    int64_t ChildCount() const;
    ZuXMLPtr ChildAt(int64_t position) const; // null outside 1 to ChildCount()

    // --- Values -----------------------------------------------------------------------------
    // A child element with the value; a value holding "<" or "&" is stored as a CDATA section.
    void CreateChildNodeNameValue(const fw::Text& name, const fw::Text& value);
    // A child of kind 4 with the value unchanged; nothing for an empty value.
    void CreateChildCDATANodeNameValue(const fw::Text& name, const fw::Text& value);
    void CreateChildNodeNameIntValue(const fw::Text& name, int64_t value);
    void CreateChildNodeNameBoolValue(const fw::Text& name, bool value);
    void CreateChildNodeNamePointValue(const fw::Text& name, int64_t h, int64_t v);
    void CreateChildNodenameRectValue(const fw::Text& name, int64_t top, int64_t left, int64_t bottom,
                                      int64_t right);
    void CreateChildNodeNameBigIntValue(const fw::Text& name, double value);
    fw::Text GetValue() const {
        if (const XmlRecord* record = Record()) return RecordText(record->value);
        return OwnValue();
    }
    void SetValue(const fw::Text& value);
    int64_t GetIntValue() const;
    bool GetBoolValue() const;
    void GetPointValue(int64_t& h, int64_t& v) const;
    void GetRectValue(int64_t& top, int64_t& left, int64_t& bottom, int64_t& right) const;
    double GetBigIntValue() const;

    // --- Writing ----------------------------------------------------------------------------
    // The text of the node and its subtree (CR line ends, tab indentation).
    virtual fw::Text WriteNodes(const TXMLNode& node, int64_t depth);
    // The node's attributes from the second on, as ' name="value"' with the value escaped.
    virtual fw::Text SetPrefixAttrs(const TXMLNode& node);
    static bool ValueHasSpecialCharacters(const fw::Text& text);
    // The document's text; clears ViewConst::gReadWriteError first and gives the empty text
    // when the build fails.
    virtual fw::Text WriteToString();

    // --- Files ------------------------------------------------------------------------------
    // Appends the file's top element. lineEndFound receives "Unix", "Windows" or "Macintosh".
    // False when nothing was added (no file, unreadable, wrong password, no element).
    virtual bool ReadFromFile(const fw::FolderItemPtr& file, fw::Text& lineEndFound);
    // Writes the document with the line-end mode ("Windows" CR LF, "Unix" LF, other CR),
    // replacing the file through a temporary file. The file type is not used on this system.
    virtual bool WriteToFile(const fw::FolderItemPtr& file, const fw::Text& fileType,
                             const fw::Text& lineEndMode);
    // Opens a password envelope in the text with fPassword. False (with the message shown and
    // the text unchanged) when the envelope cannot be opened.
    bool ReadEncryptedStr(fw::Text& text);
    // Safe writing with a "Previous_" copy of the old file beside the target.
    virtual bool WriteToFileSafe(const fw::FolderItemPtr& file, const fw::Text& fileType,
                                 const fw::Text& lineEndMode, bool keepPrevious);
    bool WriteToFileSafeAndFree(const fw::FolderItemPtr& file, const fw::Text& fileType,
                                const fw::Text& lineEndMode, bool keepPrevious);
    // Reads only the span of the first element "<tag>" ... "</tag>" of the file.
    bool ReadFromFileStripExtra(const fw::FolderItemPtr& file, fw::Text& lineEndFound, const fw::Text& tag);
    // The resource file form: the document's byte count, "=", the document, the resource.
    bool WriteToFileWithResource(const fw::FolderItemPtr& file, const fw::Text& fileType,
                                 const fw::Text& lineEndMode, const fw::Text& resource);
    bool ReadFromFileWithResource(const fw::FolderItemPtr& file, fw::Text& lineEndFound, fw::Text& resource);
    // Path-based files with LF line ends.
    bool WriteXML(const fw::Text& path, const fw::Text& fileType);
    void WriteXMLToOpenFile(const fw::BinaryStreamPtr&, const fw::Text&) {} // a hook; does nothing
    bool ReadXMLRW(const fw::Text& path, bool readWrite);
    bool ReadXML(const fw::Text& path) { return ReadXMLRW(path, true); }
    void ReadXMLFromOpenFile(const fw::BinaryStreamPtr&, fw::Text&) {} // a hook; does nothing

    // --- Duplicate runs ---------------------------------------------------------------------
    // Runs of more than 10 equal lines become REPEAT lines; lines joined with CR LF
    // (windows), LF (unix) or CR.
    void DuplicatesCompress(fw::Text& text, bool windows, bool unix);
    // Expands REPEAT lines (lines joined with CR). False (text emptied) when the expansion
    // would exceed the library's limits.
    bool DuplicatesExpand(fw::Text& text);

    // --- Tag-name deflation -----------------------------------------------------------------
    // Replaces the names of the node's subtree by tags from the name table.
    void DeflateNames(TXMLNode& node);
    // With GlobalsZu::gXmlDeflate on: a deflated copy of the top element (the caller's tree
    // keeps its names) and a new name table. Off: the top element itself.
    ZuXMLPtr DeflateNamesStart(const ZuXMLPtr& top);
    // The table index of a name (added when new). Throws std::length_error when the table is
    // full and std::invalid_argument for a name holding "," or "|".
    int64_t DeflateFindID(const fw::Text& name);
    // Puts the name table and "|" in front of the text (switch on).
    void DeflateNamesEnd(fw::Text& text);
    // Takes the name table off the front of the text (switch on).
    void InflateNamesStart(fw::Text& text);
    // Puts the names back; false when a tag is not in the table.
    bool InflateNames(TXMLNode& node);
    static fw::Text DeflateIntToTag(int64_t index);
    static int64_t DeflateTagToInt(const fw::Text& tag);

    // --- Identifier paths -------------------------------------------------------------------
    // Takes one step off the path: 1 end, 2 element, 3 attribute, 4 child position.
    int64_t ParseNameFromIdentifier(fw::Text& identifier, fw::Text& name);
    fw::Text GetValueAtIdentifier(const fw::Text& identifier);
    bool SetValueAtIdentifier(const fw::Text& identifier, const fw::Text& value);

    // --- For the library's own parts --------------------------------------------------------
    using Attribute = XmlAttribute;
    // The node's attributes, the tag first (a parsed node takes them as its own parts).
    const AttributeList& Attributes() const;
    AttributeList& MutableAttributes();
    // The tag (the value of the attribute "Name", empty when there is none) and the value as
    // UTF-8: views of the node's parts or its record, or of scratch where bytes were converted.
    std::string_view TagView(std::string& scratch) const;
    std::string_view ValueView(std::string& scratch) const;
    // SetAttribute on UTF-8 bytes.
    void SetAttributeBytes(std::string_view name, std::string_view value);
    void SetValueBytes(std::string_view value);
    // A node standing for a parsed record of the tree.
    static ZuXMLPtr FromRecord(std::shared_ptr<XmlTree> tree, const XmlRecord& record);
    // The record the node reads all its parts from; null once it has parts of its own.
    const XmlRecord* Record() const {
        return (state_ & 1) ? nullptr : reinterpret_cast<const XmlRecord*>(state_);
    }
    // The record the node was made for, whether it still reads from it or not; null for a node
    // made by code.
    const XmlRecord* Origin() const;
    // The record whose children are still the node's children; null when the node holds its
    // own child list (ChildSpan) or has no children.
    const XmlRecord* ChildRecord() const {
        if (const XmlRecord* record = Record()) return record->HasChildren() ? record : nullptr;
        return OwnChildRecord();
    }
    const XmlTree* Tree() const { return tree_; }
    // True while a node made for a record holds nothing of its own (it reads all from its
    // record and was never given a password), so ending it would free nothing: the tree ends the many
    // nodes a visit made without a call each.
    bool Untouched() const { return Record() && fPassword.NeverSet(); }
    // Where the node's own parts lie (for reading ahead), null when it has none.
    const void* PartsAddress() const { return OwnParts(); }
    // The node's own child list in order (an entry may be null); empty for children that are
    // still a record's.
    std::span<const ZuXMLPtr> ChildSpan() const;
    // A holder of the node in a list: the same node, holding it for a caller.
    static ZuXMLPtr Held(const ZuXMLPtr& entry);
    // The text of the top element and its subtree, built into one buffer sized ahead (through
    // WriteNodes for a class that replaces it).
    std::string BuildText(const TXMLNode& top);
    // A copy of the node with its whole subtree.
    static ZuXMLPtr CloneTree(const TXMLNode& node);

  protected:
    // A new node for this node's children: in the same tree's blocks for a node of a tree.
    ZuXMLPtr NewChild() const;
    // The first child, the document's top element; null when there is none.
    ZuXMLPtr TopElement() const { return ChildAt(1); }
    // Parses the parsed text and appends its first top element; false when nothing was appended.
    // namesRefused (when given) is set when the deflated form's names did not come back;
    // textIsUtf8 tells that the text's bytes were already found to be UTF-8.
    bool ParseStoredText(bool* namesRefused = nullptr, bool textIsUtf8 = false);
    // Reads the file through the stages the steps name and appends its top element; false
    // (the tree as it was) when a stage fails, memory runs out (said) or nothing was added.
    bool ReadDocumentFile(const fw::FolderItemPtr& file, const xmldoc::ReadSteps& steps,
                          xmldoc::ReadResult& result);
    // The stages themselves; a stage may throw std::bad_alloc.
    bool ReadDocumentStages(const fw::FolderItemPtr& file, const xmldoc::ReadSteps& steps,
                            xmldoc::ReadResult& result);

  private:
    // The span of the node's record as a text (see XmlTree::Text).
    fw::Text RecordText(XmlSpan span) const {
        std::string scratch;
        return xmlbytes::CopyUtf8(tree_->Text(span, scratch));
    }
    // The answers above for a node with parts of its own.
    int64_t OwnAttributeCount() const;
    fw::Text OwnAttributeName(int64_t i) const;
    fw::Text OwnAttributeValue(int64_t i) const;
    fw::Text OwnValue() const;
    const XmlRecord* OwnChildRecord() const;
    Parts* OwnParts() const {
        return (state_ & 1) ? reinterpret_cast<Parts*>(state_ & ~uintptr_t{1}) : nullptr;
    }
    // The node's own parts, taken from its record first when it still reads from one.
    Parts& TakeParts() const;
    // The node's own child list (made from its record's children first).
    Parts& TakeChildren();
    // The entry a list of this node keeps for the child (see InsertChildNode).
    ZuXMLPtr Entry(ZuXMLPtr child) const;
    bool SafeWrite(const fw::FolderItem& file, const fw::Text& lineEndMode, bool keepPrevious, bool freeTree);
    // Writes the document straight into the file at the path, in pieces, with the mode's line
    // ends (the plain file writers' common case: no password, no deflation, the library's own
    // writer). Nothing (the caller builds the text whole) when the case is another one.
    std::optional<bool> StreamToFile(const fw::Text& path, xmldoc::LineMode mode);
    // The value of the attribute (letter case ignored) as UTF-8; false when there is none.
    bool FindAttribute(std::string_view name, std::string& value) const;
    ZuXMLPtr CreateValueChild(int64_t kind, const fw::Text& name);
    struct ParseState;
    ParseState& Parse();
    // Drops the list's entries; see the source.
    static void ReleaseList(TXMLNodeList& list);
    // Moves the node's children, held, to pending and drops its child list.
    static void DropChildren(TXMLNode& node, std::vector<ZuXMLPtr>& pending);
    // Parses the state's text: its top element, or null; notes a refusal in the state. With
    // exactNames attribute names compare byte for byte (see XmlParser); textIsUtf8 tells that the
    // text's bytes were already found to be UTF-8, so the tree does not look again.
    static ZuXMLPtr ParseTopElement(ParseState& state, bool exactNames = false, bool textIsUtf8 = false);
    // ReadNodes for a text whose bytes were already found to be UTF-8 or not.
    bool ReadNodesOf(fw::Text text, bool textIsUtf8);
};
