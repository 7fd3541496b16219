/*
 * Builds benchmark XML texts and walks parsed trees, counting copied bytes. Both builders append
 * whole entries while the text is shorter than the target, so output can overshoot by one entry
 * plus the closing tag. Both visitors recurse over element children, summing name, attribute and
 * value lengths.
 */
#include "bench/xml/ReadShapes.h"

namespace readshapes {

std::string CodeListDocument(size_t bytes) {
    std::string text = "<?xml version=\"1.0\" encoding=\"UTF-8\" ?>\n\n<!--\nThis file gives a list of all "
                       "languages and their codes.\n-->\n<!DOCTYPE iso_639_3_entries [\n"
                       "\t<!ELEMENT iso_639_3_entries (iso_639_3_entry+)>\n\t<!ATTLIST iso_639_3_entry\n"
                       "\t\tid\t\t\tCDATA\t#REQUIRED\n\t\tname\t\t\tCDATA\t#REQUIRED\n\t>\n]>\n"
                       "<iso_639_3_entries>\n";
    for (int n = 0; text.size() < bytes; ++n) {
        std::string id;
        // Writes n as three base-26 letters, most significant first: n=27 gives "abb". Ids repeat
        // after 17576 entries.
        for (int k = n, i = 0; i < 3; ++i, k /= 26)
            id.insert(id.begin(), static_cast<char>('a' + k % 26));
        // Every fifth entry, n=0 included, gets a suffix with non-ASCII UTF-8 bytes.
        const std::string name = "Language " + id + (n % 5 ? "" : " (Caf\xC3\xA9-Tesu)");
        text += "\t<iso_639_3_entry\n\t\tid=\"" + id + "\"\n";
        if (n % 7 == 0) text += "\t\tpart1_code=\"" + id.substr(1) + "\"\n";
        text += "\t\tstatus=\"Active\"\n\t\tscope=\"" + std::string(n % 3 ? "I" : "M") +
                "\"\n\t\ttype=\"L\"\n\t\treference_name=\"" + name + "\"\n";
        // Every eleventh entry carries an entity reference for the parser to decode.
        if (n % 11 == 0) text += "\t\tcommon_name=\"" + name + " &amp; kin\"\n";
        text += "\t\tname=\"" + name + "\" />\n";
    }
    return text + "</iso_639_3_entries>\n";
}

std::string DeepDocument(size_t bytes, int depth) {
    std::string text = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<chains>\n";
    for (int chain = 0; text.size() < bytes; ++chain) {
        const std::string id = std::to_string(chain);
        // Opens depth levels, writes the leaf text, then closes as many. With depth 0, bare leaf
        // texts follow one another.
        for (int level = 0; level < depth; ++level)
            text += "<level depth=\"" + std::to_string(level) + "\" chain=\"c" + id + "\">\n";
        text += "leaf of chain " + id;
        for (int level = 0; level < depth; ++level)
            text += "</level>\n";
    }
    return text + "</chains>\n";
}

size_t VisitOurs(const TXMLNode& node) {
    size_t bytes = 0;
    int64_t index = 0;
    ZuXMLPtr child;
    while (node.IterateChildren(index, child)) {
        // Children whose fNodeType is 3 add nothing and are not descended into.
        if (child->fNodeType == 3) continue;
        // The tag is attribute 1 ("Name"), the attributes follow it.
        for (int64_t i = 1; i <= child->AttributeCount(); ++i)
            bytes += child->AttributeName(i).LenB() + child->AttributeValue(i).LenB();
        bytes += child->GetValue().LenB() + VisitOurs(*child);
    }
    return bytes;
}

size_t VisitPugi(const pugi::xml_node& node) {
    size_t bytes = 0;
    for (pugi::xml_node child = node.first_child(); child; child = child.next_sibling()) {
        if (child.type() != pugi::node_element) continue;
        // Counts the tag itself, which ours counts as attribute 1.
        bytes += std::string(child.name()).size();
        for (pugi::xml_attribute a : child.attributes())
            bytes += std::string(a.name()).size() + std::string(a.value()).size();
        // child_value is the element's first text child, or empty.
        bytes += std::string(child.child_value()).size() + VisitPugi(child);
    }
    return bytes;
}

} // namespace readshapes
