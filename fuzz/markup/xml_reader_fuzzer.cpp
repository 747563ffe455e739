// Reads arbitrary bytes as an XML file into data nodes; the first line is
// also compiled and run as a path over the tree. A tree that was read must
// survive writing, copying and the path.

#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "core/exception.h"
#include "markup/markup_errors.h"
#include "markup/xml_node.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::string_view bytes(reinterpret_cast<const char*>(data), size);
    size_t newline = bytes.find('\n');
    std::string_view path = newline == std::string_view::npos ? std::string_view() : bytes.substr(0, newline);
    std::unique_ptr<qb::THtXMLNode> node;
    try {
        node = qb::THtXMLNode::CreateFromBytes(bytes, size % 3 == 0 ? qb::heUTF8 : qb::heDefault);
    } catch (const qb::EHtException&) {
        return 0;
    }
    node->Code();
    node->FormattedCode();
    node->UTF8FormattedCode(true);
    // A copy leaves the processing instructions out; the rest is the same.
    std::unique_ptr<qb::THtXMLNode> copy = node->Clone();
    if (copy->UTF8Code(false) != node->UTF8Code(false))
        std::abort();
    qb::UString query = qb::FromUTF8(path);
    try {
        node->XPath(query);
        node->XPathValue(query);
        copy->XPathSet(query, u"v");
    } catch (const qb::ENodePathLimit&) {
        // A path that would test too many nodes is refused: the bound at work.
    }
    return 0;
}
