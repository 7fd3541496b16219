/*
 * Implements ZuXML's file and string read and write overrides by forwarding each unchanged to
 * TXMLNode, and builds AddNode from NewChild, Init and InsertChildNode.
 */
#include "xml/ZuXML.h"

bool ZuXML::ReadFromFile(const fw::FolderItemPtr& file, fw::Text& lineEndFound) {
    return TXMLNode::ReadFromFile(file, lineEndFound);
}

bool ZuXML::WriteToFile(const fw::FolderItemPtr& file, const fw::Text& fileType,
                        const fw::Text& lineEndMode) {
    return TXMLNode::WriteToFile(file, fileType, lineEndMode);
}

fw::Text ZuXML::WriteToString() {
    return TXMLNode::WriteToString();
}

bool ZuXML::WriteToFileSafe(const fw::FolderItemPtr& file, const fw::Text& fileType,
                            const fw::Text& lineEndMode, bool keepPrevious) {
    return TXMLNode::WriteToFileSafe(file, fileType, lineEndMode, keepPrevious);
}

ZuXMLPtr ZuXML::AddNode() {
    ZuXMLPtr child = NewChild();
    // The child is made an empty element (kind 1 through InitNode) before it is inserted.
    child->Init();
    InsertChildNode(0, child);
    return child;
}
