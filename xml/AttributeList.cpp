#include "xml/AttributeList.h"

#include <stdexcept>

XmlAttribute& AttributeList::at(size_t i) {
    if (i >= count_) throw std::out_of_range("attribute index");
    return (*this)[i];
}

void AttributeList::emplace_back(std::string_view name, std::string_view value) {
    if (count_ == 0) {
        // Clearing and appending costs less than a general assign for the short texts of a parse.
        first_.name.clear();
        first_.name.append(name);
        first_.value.clear();
        first_.value.append(value);
    } else {
        more_.push_back({NodeBytes(name), NodeBytes(value)});
    }
    ++count_;
}

void AttributeList::clear() {
    first_ = XmlAttribute();
    more_.clear();
    count_ = 0;
}
