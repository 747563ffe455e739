// Reads arbitrary bytes as JSON into data nodes. A failed read must leave
// the node empty; a tree that was read must survive writing, copying and
// path queries.

#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "core/exception.h"
#include "markup/json_parser.h"
#include "markup/xml_node.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    qb::UString text = qb::FromUTF8(std::string_view(reinterpret_cast<const char*>(data), size));
    qb::THtXMLNode node;
    try {
        qb::ReadJSONInto(node, text);
    } catch (const qb::EHtException&) {
        if (node.Count() != 0 || node.Attributes() || !node.Tag().empty() || !node.Content().empty())
            std::abort();
        return 0;
    }
    qb::UString code = node.Code();
    qb::UString formatted = node.FormattedCode();
    std::unique_ptr<qb::THtXMLNode> copy = node.Clone();
    if (copy->Code() != code)
        std::abort();
    node.XPath(u"//value");
    node.XPathValue(u"//object[last()]/@name");
    return 0;
}
