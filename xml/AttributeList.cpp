#include "AttributeList.h"

#include <stdexcept>

XmlAttribute& AttributeList::at(size_t i) {
    if (i >= count_) throw std::out_of_range("attribute index");
    return (*this)[i];
}

void AttributeList::push_back(XmlAttribute attribute) {
    if (count_ == 0)
        first_ = std::move(attribute);
    else
        more_.push_back(std::move(attribute));
    ++count_;
}

void AttributeList::clear() {
    first_ = XmlAttribute();
    more_.clear();
    count_ = 0;
}
