#pragma once
// The concrete node class of the XML library: every node the library makes is a ZuXML. It adds
// a short interface of typed add and get operations over TXMLNode and no state of its own.
//
// A document: make a ZuXML, call Init, then ReadFromFile, or fill it (its first child is the
// top element) and WriteToFile.
#include "xml/TXMLNode.h"

class ZuXML : public TXMLNode {
  public:
    using TXMLNode::TXMLNode;

    bool ReadFromFile(const fw::FolderItemPtr& file, fw::Text& lineEndFound) override;
    bool WriteToFile(const fw::FolderItemPtr& file, const fw::Text& fileType,
                     const fw::Text& lineEndMode) override;
    fw::Text WriteToString() override;
    bool WriteToFileSafe(const fw::FolderItemPtr& file, const fw::Text& fileType, const fw::Text& lineEndMode,
                         bool keepPrevious) override;

    void AddBool(const fw::Text& name, bool value) { CreateChildNodeNameBoolValue(name, value); }
    void AddInt(const fw::Text& name, int64_t value) { CreateChildNodeNameIntValue(name, value); }
    void AddPoint(const fw::Text& name, int64_t h, int64_t v) { CreateChildNodeNamePointValue(name, h, v); }
    void AddRect(const fw::Text& name, int64_t top, int64_t left, int64_t bottom, int64_t right) {
        CreateChildNodenameRectValue(name, top, left, bottom, right);
    }
    void AddStr(const fw::Text& name, const fw::Text& value) { CreateChildNodeNameValue(name, value); }
    // A new empty element appended after the existing children.
    ZuXMLPtr AddNode();
    fw::Text Attribute(const fw::Text& name) const { return GetAttribute(name); }
    void Attribute(const fw::Text& name, const fw::Text& value) { SetAttribute(name, value); }
    bool EachChild(int64_t& index, ZuXMLPtr& child) const { return IterateChildren(index, child); }
    bool GetBool() const { return GetBoolValue(); }
    int64_t GetInt() const { return GetIntValue(); }
    void GetPoint(int64_t& h, int64_t& v) const { GetPointValue(h, v); }
    void GetRect(int64_t& top, int64_t& left, int64_t& bottom, int64_t& right) const {
        GetRectValue(top, left, bottom, right);
    }
    fw::Text GetStr() const { return GetValue(); }
    // An empty element without attributes, children or value.
    void Init() { TXMLNode::InitNode(1); }
    bool ReadFromString(fw::Text text) { return ReadNodes(std::move(text)); }
};
