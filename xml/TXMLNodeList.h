#pragma once
// The ordered children of one node.
#include "xml/NodeArena.h"

#include <cstdint>
#include <memory>
#include <vector>

class ZuXML;
using ZuXMLPtr = std::shared_ptr<ZuXML>;

class TXMLNodeList {
  public:
    TXMLNodeList();
    // Lists are node parts: those a parse makes live beside its nodes.
    static void* operator new(size_t bytes) { return NodeArena::AllocatePart(bytes); }
    static void operator delete(void* list) noexcept { NodeArena::Release(list); }

    // Empty list with the growth threshold 5 (the array keeps its size).
    void Init();
    // Doubles the array when the count has reached the threshold.
    void Grow();
    // Empty list sized for count children.
    void Preallocate(int64_t count);

    int64_t fNodeCount = 0;
    int64_t fMaxNode = 5;
    // Entries 0 to fNodeCount - 1 are the children in order.
    std::vector<ZuXMLPtr, NodeArena::PartAllocator<ZuXMLPtr>> fNodes;
};
