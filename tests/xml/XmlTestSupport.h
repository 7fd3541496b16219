#pragma once
// Shared pieces of the XML library's tests: the shared temporary folder, and the tools'
// options document.
#include "kit/KitGlobals.h"
#include "tests/support/TempFolder.h"
#include "xml/RecordingXmlReporter.h"
#include "xml/XmlGlobals.h"
#include "xml/ZuXML.h"

#include <gtest/gtest.h>

#include <string>

namespace xmltest {

// Every test starts with the library's process-wide switches in their start state and a
// recorder in place of the library's message boxes.
class XmlTest : public ::testing::Test {
  protected:
    void SetUp() override {
        GlobalsZu::ZuAppInit();
        GlobalsZu::gXmlDeflate = false;
        ViewConst::gReadWriteError = false;
    }
    void TearDown() override { GlobalsZu::gXmlDeflate = false; }
    RecordingXmlReporter messages;
};

inline std::shared_ptr<ZuXML> NewDocument() {
    auto root = std::make_shared<ZuXML>();
    root->Init();
    return root;
}

// The document's top element, made with the tag.
inline ZuXMLPtr NewTop(TXMLNode& root, const char* tag) {
    ZuXMLPtr top = root.CreateChildNode(0, 1);
    top->SetAttribute("Name", tag);
    return top;
}

struct Record {
    std::string name, source, application, output, runFolder;
};

// The assembler's options document: top element "Sarnfold", "DesktopDropRecord", "Records".
inline std::shared_ptr<ZuXML> OptionsDocument(int64_t defaultRecord, const std::vector<Record>& records) {
    auto root = NewDocument();
    ZuXMLPtr top = root->CreateChildNode(0, 1);
    top->SetAttribute("Name", "Sarnfold");
    top->CreateChildNodeNameIntValue("DesktopDropRecord", defaultRecord);
    ZuXMLPtr list = top->CreateChildNode(0, 1);
    list->SetAttribute("Name", "Records");
    for (const Record& r : records) {
        ZuXMLPtr rec = list->CreateChildNode(0, 1);
        rec->SetAttribute("Name", "Record");
        rec->SetAttribute("RecordName", fw::Text(r.name));
        rec->CreateChildNodeNameValue("Source", fw::Text(r.source));
        rec->CreateChildNodeNameValue("Application", fw::Text(r.application));
        rec->CreateChildNodeNameValue("Output", fw::Text(r.output));
        rec->CreateChildNodeNameValue("RunFolder", fw::Text(r.runFolder));
    }
    return root;
}

// Child at a path of 1-based positions from the node.
inline ZuXMLPtr At(const TXMLNode& node, std::initializer_list<int64_t> positions) {
    ZuXMLPtr current;
    const TXMLNode* from = &node;
    for (int64_t p : positions) {
        current = from->ChildAt(p);
        if (!current) return nullptr;
        from = current.get();
    }
    return current;
}

inline std::string Tag(const ZuXMLPtr& node) {
    return node ? node->GetAttribute("Name").Bytes() : "<none>";
}
inline std::string Value(const ZuXMLPtr& node) {
    return node ? node->GetValue().Bytes() : "<none>";
}

// The records of an options document read back, unwrapping CDATA the way the tools see it.
inline std::vector<Record> RecordsOf(const TXMLNode& root) {
    std::vector<Record> out;
    ZuXMLPtr list = At(root, {1, 2});
    for (int64_t i = 1; list && i <= list->ChildCount(); ++i) {
        ZuXMLPtr rec = list->ChildAt(i);
        Record r;
        r.name = rec->GetAttribute("RecordName").Bytes();
        int64_t k = 0;
        ZuXMLPtr field;
        while (rec->IterateChildren(k, field)) {
            const std::string tag = Tag(field), value = Value(field);
            if (tag == "Source")
                r.source = value;
            else if (tag == "Application")
                r.application = value;
            else if (tag == "Output")
                r.output = value;
            else if (tag == "RunFolder")
                r.runFolder = value;
        }
        out.push_back(r);
    }
    return out;
}

inline bool operator==(const Record& a, const Record& b) {
    return a.name == b.name && a.source == b.source && a.application == b.application &&
           a.output == b.output && a.runFolder == b.runFolder;
}

} // namespace xmltest
