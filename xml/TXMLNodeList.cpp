#include "xml/TXMLNodeList.h"

#include "xml/ZuXML.h"

#include <algorithm>

namespace {
// A count from outside sizes the array only up to this; the list still grows as needed.
constexpr int64_t kLargestPreallocation = 1 << 16;
} // namespace

TXMLNodeList::TXMLNodeList() : fNodes(6) {}

void TXMLNodeList::Init() {
    fNodeCount = 0;
    fMaxNode = 5;
}

void TXMLNodeList::Grow() {
    if (fNodeCount < fMaxNode) return;
    fMaxNode *= 2;
    fNodes.resize(static_cast<size_t>(fMaxNode) + 1);
}

void TXMLNodeList::Preallocate(int64_t count) {
    fNodeCount = 0;
    fMaxNode = std::max<int64_t>(1, std::min(count, kLargestPreallocation));
    fNodes.assign(static_cast<size_t>(fMaxNode) + 1, nullptr);
}

void TXMLNodeList::Append(ZuXMLPtr node) {
    Grow();
    fNodes[static_cast<size_t>(fNodeCount++)] = std::move(node);
}
