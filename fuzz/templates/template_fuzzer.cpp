// Template text against a small fixed data tree: as a template and as a
// report document (whose report objects run expressions and scripts). Both
// may only fail with the engine's own errors, within their limits, and a
// template must leave its context as it found it.

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string_view>

#include "core/exception.h"
#include "markup/xml_node.h"
#include "templates/report_document.h"
#include "templates/template.h"

using namespace qb;

namespace {

constexpr int64_t kMaxOutput = 1 << 18;
constexpr int64_t kMaxSteps = 1 << 18;

THtXMLNode& Data()
{
    static const std::unique_ptr<THtXMLNode> data = THtXMLNode::CreatefromJSON(uR"({
      "title": "Top \"quoted\" & <b>", "yes": "true", "no": "false", "price": "1234.5",
      "when": "2018-05-29T23:31:25Z", "field": "title",
      "items": [{"name": "one", "n": "1", "tags": ["a", "b"]}, {"name": "two", "n": "2", "tags": []}],
      "author": {"name": "Ann", "city": {"zip": "123"}},
      "DATAPACKET": {"ROWDATA": [{"id": "r1"}, {"id": "r2"}]}
    })");
    return *data;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    UString text = FromUTF8(std::string_view(reinterpret_cast<const char*>(data), size));
    THtXMLNode& root = Data();

    try {
        THtTemplate T(text);
        T.SetVariable(u".", &root);
        T.SetVariable(u"NEWS", &root);
        T.MaxOutputLength = kMaxOutput;
        T.MaxRenderSteps = kMaxSteps;
        try {
            T.Render();
        } catch (const EHtException&) {
        }
        if (T.Stack().Count() != 0 || T.Context().IndexVar != 0 || (!T.NoTemplate() && T.Context().Context != &root))
            std::abort();
    } catch (const EHtException&) {
    }

    try {
        auto document = THtReportDocument::CreatefromString(text);
        document->MaxOutputLength = kMaxOutput;
        document->MaxRenderSteps = kMaxSteps;
        document->RegisterVariable(u"NEWS", &root, false);
        document->Render();
    } catch (const EHtException&) {
    }
    return 0;
}
