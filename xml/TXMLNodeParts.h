#pragma once
// What a node holds of its own (TXMLNode's private parts), for the library's sources that use
// them directly.
#include "xml/TXMLNode.h"

struct TXMLNode::ParseState {
    std::shared_ptr<const fw::Text> text;
    int64_t length = 0;
    // See TXMLNode::RefusedAt.
    int64_t refusedAt = -1;
    // See TXMLNode::ReadProblem.
    std::string problem;
    bool problemShown = false;
    // Every part the read left out was a comment inside an element.
    bool onlyComments = false;
    // See TXMLNode::ReadTopEnd.
    int64_t topEnd = -1;
};

struct TXMLNode::Parts {
    AttributeList attributes;
    NodeBytes value;
    // The record whose children are still the node's children; null once the node holds its
    // own list (or has no children).
    const XmlRecord* childRecord = nullptr;
    // The record the node was made for (see TXMLNode::Origin).
    const XmlRecord* origin = nullptr;
    std::unique_ptr<TXMLNodeList> list;
    std::unique_ptr<ParseState> parse;
};
