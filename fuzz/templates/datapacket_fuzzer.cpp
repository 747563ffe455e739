// Data-packet markup with inline rows: read by the packet processor as
// markup, and written as a report page (HTML repair, the packet element,
// the generated table read back). Both may only fail with the engine's own
// errors, within the report's limits.

#include <cstdint>
#include <memory>
#include <string_view>

#include "core/exception.h"
#include "markup/xml_node.h"
#include "templates/datapacket_processor.h"
#include "templates/report_document.h"

using namespace qb;

namespace {

constexpr int64_t kMaxOutput = 1 << 18;
constexpr int64_t kMaxSteps = 1 << 16;

std::unique_ptr<THtReportDocument> Report()
{
    auto document = std::make_unique<THtReportDocument>();
    document->MaxOutputLength = kMaxOutput;
    document->MaxRenderSteps = kMaxSteps;
    // For packets that select their rows with the xml adapter.
    document->RegisterVariable(u"DATA",
        std::make_unique<THtXMLNode>(u"<d><r a=\"1\" b=\"x\"><i n=\"2\"/></r><r a=\"-3.5\" b=\"y\"/></d>"));
    return document;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    UString text = FromUTF8(std::string_view(reinterpret_cast<const char*>(data), size));

    try {
        std::unique_ptr<THtReportDocument> document = Report();
        TDatapacketProcessor processor;
        processor.Parse(document.get(), text);
        processor.GenerateHTML();
    } catch (const EHtException&) {
    }

    try {
        std::unique_ptr<THtReportDocument> document = Report();
        document->RenderHTML(text);
    } catch (const EHtException&) {
    }
    return 0;
}
