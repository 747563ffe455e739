#pragma once

// The node classes of report documents. Report elements are nodes that
// write generated HTML in place of their own markup when the page is
// serialized; the document creates every element of its page with the
// class registered here for its tag, THtmlNode otherwise.

#include "markup/html_node.h"

namespace qb {

class THtReportElement : public THtmlNode {
public:
    THtNodeClass NodeClass() const override;
    static THtNodeClass Class() { return &NewNodeOf<THtReportElement>; }

    // Writes the element's generated HTML; the element's own markup and
    // children are never written.
    bool WriteHTMLOpen(TFastString& FS) final;
    void WriteHTMLClose(TFastString& FS) final;

protected:
    // What the element writes. This class has nothing to generate: it
    // leaves a comment that says so, so that a page which uses an element
    // this program cannot produce shows where it stood.
    virtual void WriteReportHTML(TFastString& FS);
};

// The class registered for Tag (ignoring ASCII case), or none. At start-up
// "datapacket" is registered with its table (TDatapacketElement), and
// "chart", "barcode" and "qrcode" as report elements this program cannot
// produce.
THtNodeClass FindReportElementClass(UStringView Tag);
// Registers Class for Tag; at start-up only.
void RegisterReportElementClass(UStringView Tag, THtNodeClass Class);

} // namespace qb
