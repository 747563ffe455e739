// The SQLite adapter on a database each test makes: statements that only
// read, values bound as parameters, and packets and report objects fed from
// it.

#include <sqlite3.h>

#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "markup/xml_node.h"
#include "templates/data_adapter.h"
#include "templates/report_document.h"
#include "templates/sqlite_adapter.h"
#include "templates/template_errors.h"

using namespace qb;

namespace {

class SQLiteAdapterTest : public testing::Test {
protected:
    void SetUp() override
    {
        // The folder name joins the process id and the test name so that separate runs and tests
        // never share a database; TearDown removes it.
        FFolder = std::filesystem::temp_directory_path()
            / ("qb_sqlite_" + std::to_string(::getpid()) + "_"
                + testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(FFolder);
        FFile = (FFolder / "orders.sqlite").string();
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(FFile.c_str(), &db), SQLITE_OK);
        // Two North orders and one South; the second order has a NULL note and blob, and 'x''y'
        // stores the note x'y.
        Exec(db, "CREATE TABLE orders (id INTEGER PRIMARY KEY, region TEXT, month TEXT, amount REAL, note TEXT, "
                 "day DATE, data BLOB);"
                 "INSERT INTO orders (region, month, amount, note, day, data) VALUES "
                 "('North', '2024-01', 10.5, 'first', '2024-01-03', x'00ff'),"
                 "('North', '2024-02', 4, NULL, '2024-02-01', NULL),"
                 "('South', '2024-01', 7.25, 'x''y', '2024-01-09', NULL);");
        sqlite3_close(db);
    }
    void TearDown() override { std::filesystem::remove_all(FFolder); }

    // An ASSERT inside this helper returns from the helper only, not from SetUp.
    static void Exec(sqlite3* db, const char* sql)
    {
        char* error = nullptr;
        ASSERT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, &error), SQLITE_OK) << (error ? error : "");
    }

    // Counts rows through a separate read-only connection, so a change made through an adapter
    // would show; -1 means the count could not be read.
    int64_t OrderCount() const
    {
        sqlite3* db = nullptr;
        sqlite3_open_v2(FFile.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
        sqlite3_stmt* statement = nullptr;
        int64_t count = -1;
        if (sqlite3_prepare_v2(db, "SELECT count(*) FROM orders", -1, &statement, nullptr) == SQLITE_OK
            && sqlite3_step(statement) == SQLITE_ROW)
            count = sqlite3_column_int64(statement, 0);
        sqlite3_finalize(statement);
        sqlite3_close(db);
        return count;
    }

    // The resolver answers Value for Name only and empty text for every other name.
    std::unique_ptr<THtXMLNode> Query(THtSQLAdapter& Adapter, UStringView SQL, UStringView Name = {},
        UStringView Value = {})
    {
        return QueryAdapter(Adapter, SQL, nullptr, [&](UStringView Wanted) {
            return Wanted == Name ? UString(Value) : UString();
        });
    }

    // Returns the report error's message, or "no error" when the query succeeds.
    std::string Error(THtSQLAdapter& Adapter, UStringView SQL)
    {
        try {
            Query(Adapter, SQL);
        } catch (const EHtReportException& error) {
            return ToUTF8(error.Message());
        }
        return "no error";
    }

    std::filesystem::path FFolder;
    std::string FFile;
};

TEST_F(SQLiteAdapterTest, RowsAndColumnsBecomeAPacket)
{
    THtSQLiteAdapter adapter(FromUTF8(FFile));
    // Column names come back uppercased and typed from the declared types, REAL as float, DATE as
    // date and BLOB as blob; NULL fields are left out of their row, row attributes appear in
    // alphabetical order, floats keep a decimal so 4 reads 4.0, and the two-byte blob comes out as
    // AP8=.
    auto packet = Query(adapter, u"SELECT region, amount, note, day, data, amount * 2 AS twice FROM orders ORDER BY id");
    ASSERT_NE(packet, nullptr);
    EXPECT_EQ(ToUTF8(packet->Code()),
        "<DATAPACKET><METADATA><FIELDS><FIELD name=\"REGION\" type=\"string\"/><FIELD name=\"AMOUNT\" type=\"float\"/>"
        "<FIELD name=\"NOTE\" type=\"string\"/><FIELD name=\"DAY\" type=\"date\"/><FIELD name=\"DATA\" type=\"blob\"/>"
        "<FIELD name=\"TWICE\" type=\"float\"/></FIELDS></METADATA><ROWDATA>"
        "<ROW AMOUNT=\"10.5\" DATA=\"AP8=\" DAY=\"2024-01-03\" NOTE=\"first\" REGION=\"North\" TWICE=\"21.0\"/>"
        "<ROW AMOUNT=\"4.0\" DAY=\"2024-02-01\" REGION=\"North\" TWICE=\"8.0\"/>"
        "<ROW AMOUNT=\"7.25\" DAY=\"2024-01-09\" NOTE=\"x'y\" REGION=\"South\" TWICE=\"14.5\"/></ROWDATA></DATAPACKET>");

    // The report's row limit holds while its statement runs.
    EXPECT_EQ(QueryAdapter(adapter, u"SELECT id FROM orders", nullptr, {}, 2)->NodebyName(u"ROWDATA")->Count(), 2);
    // The limit of 2 held only during its call and cut the rows to 2; MaxRows 2 instead turns a
    // third row into an error that quotes the statement.
    EXPECT_EQ(adapter.RowLimit, 0);
    adapter.MaxRows = 2;
    EXPECT_EQ(Error(adapter, u"SELECT id FROM orders"), "The SQL statement returns more than 2 rows: SELECT id FROM orders");
}

TEST_F(SQLiteAdapterTest, ValuesAreBoundAndNeverSpliced)
{
    THtSQLiteAdapter adapter(FromUTF8(FFile));
    // Each value is bound for both {{region}} and :region, so no region or note equals it, nothing
    // matches and the table still holds 3 orders.
    for (UStringView hostile : {u"1; DROP TABLE orders", u"' OR 1=1 --", u"North' --"}) {
        auto packet = Query(adapter, u"SELECT id FROM orders WHERE region = {{region}} OR note = :region", u"region",
            hostile);
        ASSERT_NE(packet, nullptr);
        EXPECT_EQ(packet->NodebyName(u"ROWDATA")->Count(), 0) << ToUTF8(hostile);
    }
    EXPECT_EQ(OrderCount(), 3);
    // :Region finds the value given as region, so parameter names match without regard to case;
    // two orders are North.
    auto packet = Query(adapter, u"SELECT id FROM orders WHERE region = :Region", u"region", u"North");
    EXPECT_EQ(packet->NodebyName(u"ROWDATA")->Count(), 2);
    // Text that looks like a number compares with numbers.
    packet = Query(adapter, u"SELECT id FROM orders WHERE amount > :least", u"least", u"5");
    // Bound as 5, the text compares with amounts as a number: 10.5 and 7.25 pass and 4 does not.
    EXPECT_EQ(packet->NodebyName(u"ROWDATA")->Count(), 2);
}

TEST_F(SQLiteAdapterTest, OnlyASingleSelectRuns)
{
    THtSQLiteAdapter adapter(FromUTF8(FFile));
    EXPECT_EQ(Error(adapter, u"DELETE FROM orders"),
        "Only a single SELECT statement can read an SQLite database: DELETE FROM orders");
    EXPECT_EQ(Error(adapter, u"SELECT 1; DROP TABLE orders"),
        "Only a single SELECT statement can read an SQLite database, not several: SELECT 1; DROP TABLE orders");
    EXPECT_EQ(Error(adapter, u"/* c */ ATTACH DATABASE 'other.db' AS other"),
        "Only a single SELECT statement can read an SQLite database: /* c */ ATTACH DATABASE 'other.db' AS other");
    EXPECT_EQ(Error(adapter, u"WITH gone AS (SELECT 1) DELETE FROM orders"),
        "SQLite cannot run the statement: not authorized (WITH gone AS (SELECT 1) DELETE FROM orders)");
    EXPECT_EQ(Error(adapter, u"SELECT * FROM pragma_table_info('orders')"),
        "SQLite cannot run the statement: not authorized (SELECT * FROM pragma_table_info('orders'))");
    EXPECT_EQ(Error(adapter, u"SELECT nosuch FROM orders"),
        "SQLite cannot run the statement: no such column: nosuch (SELECT nosuch FROM orders)");
    // A comment or a separator after the statement is no second statement.
    EXPECT_EQ(Query(adapter, u"-- all\nWITH r AS (SELECT region FROM orders) SELECT * FROM r; -- done\n")
                  ->NodebyName(u"ROWDATA")->Count(), 3);
    // Also when the host lets the database be written.
    THtSQLiteAdapter writable(FromUTF8(FFile), false);
    // The false argument lets the database be written, but the SELECT check still refuses UPDATE,
    // and after a query the adapter reports itself writable while the table keeps its 3 orders.
    EXPECT_EQ(Error(writable, u"UPDATE orders SET amount = 0"),
        "Only a single SELECT statement can read an SQLite database: UPDATE orders SET amount = 0");
    Query(writable, u"SELECT 1");
    EXPECT_TRUE(writable.IsWritable());
    EXPECT_EQ(OrderCount(), 3);
}

TEST_F(SQLiteAdapterTest, TheDatabaseIsReadOnlyAndNeverCreated)
{
    THtSQLiteAdapter adapter(FromUTF8(FFile));
    Query(adapter, u"SELECT 1");
    // By default the connection is read-only.
    EXPECT_FALSE(adapter.IsWritable());

    std::string missing = (FFolder / "missing.sqlite").string();
    // In both modes a missing file fails to open with SQLite's message, and no file is left
    // behind.
    for (bool readOnly : {true, false}) {
        THtSQLiteAdapter absent(FromUTF8(missing), readOnly);
        EXPECT_EQ(Error(absent, u"SELECT 1"),
            "Cannot open the SQLite database '" + missing + "': unable to open database file");
        EXPECT_FALSE(std::filesystem::exists(missing));
    }
    THtSQLiteAdapter none;
    // An adapter with no file names that case in its own message.
    EXPECT_EQ(Error(none, u"SELECT 1"), "No SQLite database is given for the sqlite adapter");
}

TEST_F(SQLiteAdapterTest, ReportsReadTheirPacketsAndObjectsFromTheDatabase)
{
    auto document = THtReportDocument::CreatefromString(
        u"<report-objects><object name=\"best\" type=\"sqlite\" "
        u"sql=\"SELECT region, max(amount) AS top FROM orders WHERE month = {{month}}\"></object></report-objects>"
        u"<p>{{best.REGION}} {{best.TOP}}</p>"
        u"<datapacket><metadata group=\"REGION\"><fields><field name=\"REGION\"/><field name=\"MONTH\"/>"
        u"<field name=\"AMOUNT\" total=\"sum\"/></fields>"
        u"<sql type=\"sqlite\" order=\"REGION,MONTH\">SELECT region, month, amount FROM orders WHERE amount &gt; :least</sql>"
        u"</metadata></datapacket>");
    // With DatabaseFile set, both the sqlite object and the packet's sql element read this file.
    document->DatabaseFile = FromUTF8(FFile);
    // month fills the {{month}} marker: the top amount in 2024-01 is 10.5 in North; LEAST fills
    // :least, keeping the amounts 10.5 and 7.25 above 5.
    document->ReportContext()->SetAttribute(u"month", u"2024-01");
    document->ReportContext()->SetAttribute(u"LEAST", u"5");
    std::string html = ToUTF8(document->Render());
    EXPECT_NE(html.find("<p>North 10.5</p>"), std::string::npos) << html;
    // The adapter's float column is right-aligned and formatted.
    EXPECT_NE(html.find("<tr class=\"group\"><td colspan=\"3\">North</td></tr>"), std::string::npos) << html;
    EXPECT_NE(html.find("<td align=\"right\" class=\"float\" field=\"AMOUNT\">10.5</td>"), std::string::npos) << html;
    EXPECT_NE(html.find("<td align=\"right\" class=\"float\" field=\"AMOUNT\">7.25</td>"), std::string::npos) << html;
    // The order of 4, below the bound 5, never appears in the table.
    EXPECT_EQ(html.find(">4<"), std::string::npos) << html;
}

TEST_F(SQLiteAdapterTest, DetailStatementsTakeTheMasterRowsValues)
{
    auto document = THtReportDocument::CreatefromString(
        u"<datapacket class=\"m\"><metadata><fields><field name=\"REGION\"/></fields>"
        u"<sql>SELECT DISTINCT region FROM orders ORDER BY region</sql></metadata>"
        u"<detail class=\"d\"><metadata header=\"false\"><fields><field name=\"MONTH\"/></fields>"
        u"<sql>SELECT month FROM orders WHERE region = :region ORDER BY month</sql></metadata></detail></datapacket>");
    THtSQLiteAdapter adapter(FromUTF8(FFile));
    // Setting SQLAdapter directly serves the sql elements that name no type.
    document->SQLAdapter = &adapter;
    // Each master row runs the detail statement with :region taken from its REGION: North yields
    // 2024-01 and 2024-02, South only 2024-01.
    std::string html = ToUTF8(document->Render());
    EXPECT_NE(html.find("<td class=\"string\" field=\"REGION\">North</td></tr></table><table class=\"d\"><thead></thead>\r\n<tbody>"
                        "<tr month=\"2024-01\"><td class=\"string\" field=\"MONTH\">2024-01</td></tr>\r<tr month=\"2024-02\">"),
        std::string::npos) << html;
    EXPECT_NE(html.find("<td class=\"string\" field=\"REGION\">South</td></tr></table><table class=\"d\"><thead></thead>\r\n<tbody>"
                        "<tr month=\"2024-01\"><td class=\"string\" field=\"MONTH\">2024-01</td></tr>\r</tbody>"),
        std::string::npos) << html;
}

} // namespace
