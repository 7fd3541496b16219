// What every XML fuzz target does after each input: the library's process-wide name table of the
// deflated form, which a write or a read leaves filled, is given back. An input then frees all it
// allocated, and the fuzzer's leak check (run after any input that ends with more allocations
// than frees, a full scan of the heap each time) runs only when something really stays.
#pragma once

#include "xml/XmlGlobals.h"

#include <vector>

namespace fuzzsupport {

inline void ReleaseNameTable() {
    std::vector<fw::Text>().swap(GlobalsZu::gXmlName);
    GlobalsZu::gXmlNameID = 0;
}

} // namespace fuzzsupport
