// Reads arbitrary bytes as JSON into data nodes, from the decoded text and
// straight from the bytes. A failed read must leave the node empty; for
// well-formed UTF-8 both reads must agree; a tree that was read must
// survive writing, copying and path queries.

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "core/exception.h"
#include "markup/json_parser.h"
#include "markup/xml_node.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::string_view bytes(reinterpret_cast<const char*>(data), size);
    qb::UString text = qb::FromUTF8(bytes);
    auto empty = [](const qb::THtXMLNode& n) {
        return n.Count() == 0 && !n.Attributes() && n.Tag().empty() && n.Content().empty();
    };
    qb::THtXMLNode direct;
    std::string directError;
    try {
        qb::ReadJSONInto(direct, bytes);
    } catch (const qb::EHtException& e) {
        if (!empty(direct))
            std::abort();
        directError = e.what();
    }
    bool wellFormed = qb::ToUTF8(text) == bytes;
    qb::THtXMLNode node;
    try {
        qb::ReadJSONInto(node, text);
    } catch (const qb::EHtException& e) {
        if (!empty(node))
            std::abort();
        if (wellFormed && directError != e.what())
            std::abort();
        return 0;
    }
    qb::UString code = node.Code();
    if (wellFormed && (!directError.empty() || direct.Code() != code))
        std::abort();
    qb::UString formatted = node.FormattedCode();
    std::unique_ptr<qb::THtXMLNode> copy = node.Clone();
    if (copy->Code() != code)
        std::abort();
    node.XPath(u"//value");
    node.XPathValue(u"//object[last()]/@name");
    return 0;
}
