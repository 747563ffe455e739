#pragma once

// THtSQLiteAdapter: the adapter of the type "sqlite". It runs a report's
// statement on an SQLite database and streams the rows into a data packet:
//
//   <DATAPACKET>
//     <METADATA><FIELDS><FIELD name="REGION" type="string"/>...</FIELDS></METADATA>
//     <ROWDATA><ROW REGION="North" AMOUNT="12.5"/>...</ROWDATA>
//   </DATAPACKET>
//
// Column names are upper-cased (the case report fields use for adapter
// columns); NULL leaves the attribute out; blobs are written in Base64.
// Field types come from the declared column types ("integer", "float",
// "string", "date", "datetime"), else from the first value.
//
// Only a single SELECT (or WITH ... SELECT) runs: anything else is refused
// before it is prepared, and the statement may only read (an authorizer
// denies every other action). Values reach the statement only as bound
// parameters. The database is opened read-only unless the host asks
// otherwise, and a missing database is never created.

#include <cstdint>
#include <memory>

#include "templates/data_adapter.h"

struct sqlite3;

namespace qb {

class THtSQLiteAdapter : public THtSQLAdapter {
public:
    THtSQLiteAdapter();
    explicit THtSQLiteAdapter(UStringView AFileName, bool AReadOnly = true);
    ~THtSQLiteAdapter() override;
    THtSQLiteAdapter(const THtSQLiteAdapter&) = delete;
    THtSQLiteAdapter& operator=(const THtSQLiteAdapter&) = delete;

    static THtSQLAdapter* Create() { return new THtSQLiteAdapter(); }

    // Takes the report's database when the adapter has none of its own.
    void Attach(THtReportDocument& Report) override;

    // The packet of the statement's rows. Raises EHtReportException when the
    // database cannot be opened, the statement is not a single SELECT or
    // fails, or it returns more than MaxRows rows.
    std::unique_ptr<THtXMLNode> GetXML(UStringView SQL, const THtAdapterParams& Params) override;

    // Whether the database, once open, could be written through this
    // connection (false before the first statement).
    bool IsWritable() const;

    // The database file; it is opened on the first statement.
    UString FileName;
    bool ReadOnly = true;
    // Keeps a statement from filling the memory with rows.
    int64_t MaxRows = 4 * 1024 * 1024;

private:
    void Open();

    sqlite3* FDatabase = nullptr;
};

} // namespace qb
