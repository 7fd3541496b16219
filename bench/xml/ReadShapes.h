#pragma once
// The documents the read benchmarks parse and the visit a program makes of them.
#include "xml/ZuXML.h"

#include <pugixml.hpp>

#include <cstddef>
#include <string>

namespace readshapes {

// A document of about the given size shaped as the language code list every system carries: a
// declaration, a comment, a document type with an internal subset, then one element per code,
// its attributes one a line, tab-indented, some codes with a two-letter code or a common name
// beside the others.
std::string CodeListDocument(size_t bytes);

// A document of about the given size made of chains of elements nested the given number of
// levels deep, each with two attributes, the innermost with a text value; one tag a line.
std::string DeepDocument(size_t bytes, int depth);

// The visit a program makes: every element's tag, value and attributes copied out as texts.
// The bytes copied.
size_t VisitOurs(const TXMLNode& node);
size_t VisitPugi(const pugi::xml_node& node);

} // namespace readshapes
