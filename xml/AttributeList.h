#pragma once
// The attributes of one node, in the order they were first set. Nearly every element has only
// its tag (attribute "Name"), so the first attribute is kept inside the node and only further
// ones take memory of their own.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

// The byte strings of a node.
using NodeBytes = std::string;

struct XmlAttribute {
    NodeBytes name;
    NodeBytes value;
};

class AttributeList {
  public:
    size_t size() const { return count_; }
    bool empty() const { return count_ == 0; }
    XmlAttribute& operator[](size_t i) { return i == 0 ? first_ : more_[i - 1]; }
    const XmlAttribute& operator[](size_t i) const { return i == 0 ? first_ : more_[i - 1]; }
    XmlAttribute& at(size_t i);
    // Appends name="value" built in place.
    void emplace_back(std::string_view name, std::string_view value);
    void clear();

  private:
    XmlAttribute first_;
    std::vector<XmlAttribute> more_;
    size_t count_ = 0;
};
