#pragma once
// The ordered children of one node.
#include <cstdint>
#include <memory>
#include <vector>

class ZuXML;
using ZuXMLPtr = std::shared_ptr<ZuXML>;

class TXMLNodeList {
  public:
    TXMLNodeList();

    // Empty list with the growth threshold 5 (the array keeps its size).
    void Init();
    // Doubles the array when the count has reached the threshold.
    void Grow();
    // Empty list sized for count children.
    void Preallocate(int64_t count);
    // Grows as needed and puts the node after the last one.
    void Append(ZuXMLPtr node);

    int64_t fNodeCount = 0;
    int64_t fMaxNode = 5;
    // Entries 0 to fNodeCount - 1 are the children in order.
    std::vector<ZuXMLPtr> fNodes;
};
