#pragma once

// TDatapacketElement: the "datapacket" element of a report page. When the
// page is written out, the element generates its table (see
// datapacket_processor.h) from its own markup and is written as that table.
// A packet inside another packet's markup writes nothing of its own: the
// outer one reads it.

#include <memory>

#include "markup/html_node.h"
#include "templates/report_document.h"

namespace qb {

class THtSQLAdapter;

class TDatapacketElement : public THtmlNode {
public:
    THtNodeClass NodeClass() const override;
    static THtNodeClass Class() { return &NewNodeOf<TDatapacketElement>; }

    // Generates the table once, when the element is first written.
    bool Processed = false;

    // Creates the table when this is a packet element.
    void Process();
    // Generates the table and makes the element a container of its nodes,
    // unless the element lies inside another packet.
    void CreateTable();

    bool WriteHTMLOpen(TFastString& FS) override;
    void WriteHTMLClose(TFastString& FS) override;

private:
    // Whether Node's tag makes it a packet: "datapacket", and "detail" in
    // the page of a cell (see TDetailCellDocument).
    static bool IsPacketElement(const THtNode* Node);
    bool InsidePacket() const;

    // The element holds the generated table; only its children are written.
    bool FContainer = false;
};

// The page of a table cell whose text holds "<detail" elements: each of
// them is a packet of its own, generated with the adapter of the packet
// that wrote the cell. The cell's text is not expanded as a template.
class TDetailCellDocument : public THtReportDocument {
public:
    // A page with Report's settings and Adapter as its adapter.
    static std::unique_ptr<TDetailCellDocument> Create(const THtReportDocument* Report, THtSQLAdapter* Adapter);

    THtNodeClass GetElementClass(UStringView ATag, THtNode* ARoot) override;
};

} // namespace qb
