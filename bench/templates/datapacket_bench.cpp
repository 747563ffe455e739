// A data packet of 100,000 rows grouped on two columns, with a sum, an
// average and a maximum per group and grand totals: generated from inline
// rows and from an SQLite database, in rows per second.
//
// Inline: the processor reads the packet's markup and writes the table
// (Processor), and the same packet as a report page: the page parsed, the
// table generated and read back into the page, and the page written
// (ReportPage). SQLite: the processor with the rows from the database
// (Processor/SQLite), beside the bare sqlite3 loop that steps through the
// same statement and reads every column as text (SQLiteStepOnly), the
// floor of any adapter.

#include <sqlite3.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

#include <benchmark/benchmark.h>

#include "core/ustring.h"
#include "markup/xml_node.h"
#include "templates/datapacket_processor.h"
#include "templates/report_document.h"
#include "templates/sqlite_adapter.h"

namespace {

// Row count of the inline packet and the database table alike, and the per-iteration row count
// that Rate turns into rows per second.
constexpr int kRows = 100000;
const char* const kRegions[] = {"North", "South", "East", "West"};

// Rows come in blocks of 2500 that cycle through the four regions: rows 0–2499 are North,
// 2500–4999 South, 7500–9999 West, and 10000 is North again.
std::string Region(int i)
{
    return kRegions[(i / 2500) % 4];
}

// 40 months: the pair (region, month) changes every 250 rows.
std::string Month(int i)
{
    char text[16];
    // For example, row 2600 gives 2600 / 250 = 10, 10 % 10 = 0, so "2024-01-01"; with Region that
    // row is South.
    std::snprintf(text, sizeof text, "2024-%02d-01", (i / 250) % 10 + 1);
    return text;
}

// Gives 0.00 to 999.99 with two decimals; row 13 gives 13 * 7919 = 102947, % 100000 = 2947, so
// 29.47. The largest product, 99999 * 7919, still fits in an int.
double Amount(int i)
{
    return double((i * 7919) % 100000) / 100.0;
}

// The packet groups on REGION then MONTH with grand totals. AMOUNT gets a sum and an average per
// group and a sum over all rows, and QTY a per-group maximum. The metadata element is left open so
// each caller closes it after whatever it adds.
const char16_t* kMetadata = u"<metadata group=\"REGION,MONTH\" alltotals=\"true\"><fields>"
                            u"<field name=\"REGION\" caption=\"Region\"/>"
                            u"<field name=\"MONTH\" caption=\"Month\" type=\"date\" format=\"mmm yyyy\"/>"
                            u"<field name=\"CUSTOMER\" caption=\"Customer\"/>"
                            u"<field name=\"AMOUNT\" caption=\"Sales|Amount\" type=\"float\" format=\"#,##0.00\" "
                            u"total=\"sum\" total2=\"avg\" total_all=\"sum\"/>"
                            u"<field name=\"QTY\" caption=\"Sales|Quantity\" total=\"max\"/>"
                            u"</fields>";

const qb::UString& InlinePacket()
{
    // Built once, on the first call, so no timed iteration pays for generating the 100,000 rows.
    static const qb::UString packet = [] {
        std::string text = "<datapacket class=\"orders\">" + qb::ToUTF8(kMetadata) + "</metadata><rowdata>";
        char row[256];
        for (int i = 0; i < kRows; ++i) {
            std::snprintf(row, sizeof row, "<r region=\"%s\" month=\"%s\" customer=\"Customer %d\" amount=\"%.2f\" qty=\"%d\"/>",
                Region(i).c_str(), Month(i).c_str(), i % 97, Amount(i), i % 13);
            text += row;
        }
        text += "</rowdata></datapacket>";
        return qb::FromUTF8(text);
    }();
    return packet;
}

const std::string& Database()
{
    // The database is also built only once. The old file is removed first so that CREATE TABLE
    // starts on an empty file.
    static const std::string file = [] {
        std::string path = (std::filesystem::temp_directory_path() / "qb_bench_datapacket.sqlite").string();
        std::filesystem::remove(path);
        sqlite3* db = nullptr;
        sqlite3_open(path.c_str(), &db);
        // The BEGIN sent with CREATE TABLE puts all 100,000 inserts in one transaction, which the
        // COMMIT below closes.
        sqlite3_exec(db, "CREATE TABLE orders (region TEXT, month DATE, customer TEXT, amount REAL, qty INTEGER);"
                         "BEGIN", nullptr, nullptr, nullptr);
        sqlite3_stmt* insert = nullptr;
        sqlite3_prepare_v2(db, "INSERT INTO orders VALUES (?, ?, ?, ?, ?)", -1, &insert, nullptr);
        for (int i = 0; i < kRows; ++i) {
            std::string region = Region(i), month = Month(i), customer = "Customer " + std::to_string(i % 97);
            // SQLITE_TRANSIENT makes SQLite copy the text, because the three strings end with this
            // loop pass.
            sqlite3_bind_text(insert, 1, region.c_str(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_text(insert, 2, month.c_str(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_text(insert, 3, customer.c_str(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_double(insert, 4, Amount(i));
            sqlite3_bind_int(insert, 5, i % 13);
            sqlite3_step(insert);
            // The reset lets the same prepared statement be bound and stepped again for the next
            // row.
            sqlite3_reset(insert);
        }
        sqlite3_finalize(insert);
        sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
        sqlite3_close(db);
        return path;
    }();
    return file;
}

// Ordering by rowid returns the rows in the order they were inserted, the same order as the inline
// packet.
constexpr const char* kStatement = "SELECT region, month, customer, amount, qty FROM orders ORDER BY rowid";

void Rate(benchmark::State& state)
{
    // As an iteration-invariant rate, the row count is multiplied by the iterations and divided by
    // the elapsed time.
    state.counters["rows/s"] = benchmark::Counter(double(kRows), benchmark::Counter::kIsIterationInvariantRate);
}

void BM_Datapacket_Inline_Processor(benchmark::State& state)
{
    const qb::UString& packet = InlinePacket();
    size_t length = 0;
    for (auto _ : state) {
        qb::THtReportDocument report;
        qb::TDatapacketProcessor processor;
        processor.Parse(&report, packet);
        // Parse has to come first; html_chars reports the table's length from the last iteration.
        length = processor.GenerateHTML().size();
    }
    state.counters["html_chars"] = double(length);
    Rate(state);
}
BENCHMARK(BM_Datapacket_Inline_Processor)->Unit(benchmark::kMillisecond);

void BM_Datapacket_Inline_ReportPage(benchmark::State& state)
{
    const qb::UString& packet = InlinePacket();
    for (auto _ : state) {
        qb::THtReportDocument report;
        benchmark::DoNotOptimize(report.RenderHTML(packet));
    }
    Rate(state);
}
BENCHMARK(BM_Datapacket_Inline_ReportPage)->Unit(benchmark::kMillisecond);

void BM_Datapacket_SQLite_Processor(benchmark::State& state)
{
    // The packet is built outside the loop, with the sql element placed inside metadata before it
    // is closed.
    const qb::UString packet = u"<datapacket class=\"orders\">" + qb::UString(kMetadata) + u"<sql type=\"sqlite\">"
        + qb::FromUTF8(kStatement) + u"</sql></metadata></datapacket>";
    for (auto _ : state) {
        qb::THtReportDocument report;
        // The database file is set on the report before Parse, because each iteration starts from
        // a new report.
        report.DatabaseFile = qb::FromUTF8(Database());
        qb::TDatapacketProcessor processor;
        processor.Parse(&report, packet);
        benchmark::DoNotOptimize(processor.GenerateHTML());
    }
    Rate(state);
}
BENCHMARK(BM_Datapacket_SQLite_Processor)->Unit(benchmark::kMillisecond);

void BM_Datapacket_SQLite_AdapterOnly(benchmark::State& state)
{
    for (auto _ : state) {
        // The adapter is constructed inside the loop, so opening the file is part of each timed
        // run.
        qb::THtSQLiteAdapter adapter(qb::FromUTF8(Database()));
        benchmark::DoNotOptimize(adapter.GetXML(qb::FromUTF8(kStatement), {}));
    }
    Rate(state);
}
BENCHMARK(BM_Datapacket_SQLite_AdapterOnly)->Unit(benchmark::kMillisecond);

void BM_Datapacket_SQLiteStepOnly(benchmark::State& state)
{
    for (auto _ : state) {
        sqlite3* db = nullptr;
        sqlite3_open_v2(Database().c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
        sqlite3_stmt* statement = nullptr;
        sqlite3_prepare_v2(db, kStatement, -1, &statement, nullptr);
        size_t bytes = 0;
        while (sqlite3_step(statement) == SQLITE_ROW)
            for (int c = 0; c < 5; ++c) {
                benchmark::DoNotOptimize(sqlite3_column_text16(statement, c));
                bytes += size_t(sqlite3_column_bytes16(statement, c));
            }
        benchmark::DoNotOptimize(bytes);
        sqlite3_finalize(statement);
        sqlite3_close(db);
    }
    Rate(state);
}
BENCHMARK(BM_Datapacket_SQLiteStepOnly)->Unit(benchmark::kMillisecond);

} // namespace
