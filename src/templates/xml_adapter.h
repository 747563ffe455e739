#pragma once

// THtXMLAdapter: the adapter of the types "xml" and "json". Its statements
// are node paths over the report's variables: "NEWS/articles/object" selects
// from the variable NEWS, "context/..." from the report context and
// "current/..." from the node the statement is relative to. The selected
// nodes, copied, are the rows of the packet.

#include "templates/data_adapter.h"

namespace qb {

class THtReportDocument;

class THtXMLAdapter : public THtSQLAdapter {
public:
    THtXMLAdapter();
    static THtSQLAdapter* Create() { return new THtXMLAdapter(); }

    std::unique_ptr<THtXMLNode> GetXML(UStringView SQL, const THtAdapterParams& Params) override;
    // Sets Report.
    void Attach(THtReportDocument& AReport) override;

    // The document whose variables the paths start from.
    THtReportDocument* Report = nullptr;
};

} // namespace qb
