/*
 * Turns a node path into a data packet. The first step of the path picks the start node, the
 * remaining steps go to XPath, and each selected node is copied into the packet's ROWDATA as a
 * row.
 */
#include "templates/xml_adapter.h"

#include "markup/name_table.h"
#include "markup/xml_node.h"
#include "markup/xpath.h"
#include "templates/report_document.h"

namespace qb {

THtXMLAdapter::THtXMLAdapter()
{
    FPreserveAttributeCase = true;
}

void THtXMLAdapter::Attach(THtReportDocument& AReport)
{
    Report = &AReport;
}

std::unique_ptr<THtXMLNode> THtXMLAdapter::GetXML(UStringView SQL, const THtAdapterParams& Params)
{
    size_t slash = SQL.find(u'/');
    UStringView first = SQL.substr(0, slash);
    // With no slash the whole statement is the first step and rest is empty, so the start node
    // itself becomes the only row.
    UStringView rest = slash == UStringView::npos ? UStringView() : SQL.substr(slash + 1);
    THtNode* current = Params.Current;

    THtNode* start = nullptr;
    // "current" must match exactly, while "context" matches in any case. "current" with no current
    // node falls through to the lookup of a variable named "current".
    if (first == u"current" && current)
        start = current;
    else if (AsciiSameText(first, u"context"))
        start = Report ? Report->ReportContext() : nullptr;
    else if (Report)
        start = Report->FindVariable(first);
    if (!start)
        return nullptr;

    auto packet = std::make_unique<THtXMLNode>(u"<DATAPACKET><METADATA/><ROWDATA/></DATAPACKET>");
    THtXMLNode* rows = packet->NodebyName(u"ROWDATA");
    auto copy = [rows](THtNode* node) {
        if (auto* data = dynamic_cast<THtXMLNode*>(node)) {
            rows->AddNode(data->Clone().release());
        } else {
            // Nodes of other trees are copied through a data node.
            auto holder = std::make_unique<THtXMLNode>();
            holder->Assign(node);
            rows->AddNode(holder.release());
        }
    };
    if (rest.empty()) {
        copy(start);
    } else {
        // The XPath context node is the current node when there is one, else the start node.
        IHtNodeList selected = XPath(start, rest, false, current ? current : start);
        for (THtNode* node : *selected)
            copy(node);
    }
    return packet;
}

} // namespace qb
