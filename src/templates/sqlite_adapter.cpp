/*
 * Reads an SQLite database for a report: GetXML runs one read-only query and returns a DATAPACKET
 * tree with one FIELD per column under METADATA/FIELDS and one ROW per result row under ROWDATA,
 * each non-NULL value an attribute. The file comes from the constructor or, when that gives none,
 * from Attach; Open connects on the first query and the connection lives until destruction. Before
 * it runs, a statement passes a keyword test on its text, SQLite's parse under a read-only
 * authorizer, a test for further statements and checks of the prepared statement. Values enter
 * only as bound parameters.
 */
#include "templates/sqlite_adapter.h"

#include <sqlite3.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/base64.h"
#include "markup/name_table.h"
#include "markup/xml_node.h"
#include "templates/report_text.h"
#include "templates/report_document.h"
#include "templates/template_errors.h"

namespace qb {

namespace {

// Finalizes a prepared statement on every way out.
struct TStatement {
    sqlite3_stmt* Handle = nullptr;
    // sqlite3_finalize on a null handle does nothing, so a failed prepare needs no special case.
    ~TStatement() { sqlite3_finalize(Handle); }
};

UString Excerpt(UStringView SQL)
{
    SQL = TrimBlanks(SQL);
    return SQL.size() > 80 ? UString(SQL.substr(0, 80)) + u"..." : UString(SQL);
}

// Skips blanks, comments and statement separators from At on; the position
// of the first other character.
size_t SkipBlanksAndComments(std::string_view SQL, size_t At, bool Separators)
{
    while (At < SQL.size()) {
        char c = SQL[At];
        // With Separators false a leading ';' stops the skip, so ";select 1" fails the keyword
        // test; after the statement ';' is skipped so a trailing one is allowed. An unclosed
        // comment runs to the end.
        if (c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v' || (Separators && c == ';')) {
            ++At;
        } else if (SQL.substr(At, 2) == "--") {
            size_t end = SQL.find('\n', At);
            At = end == std::string_view::npos ? SQL.size() : end + 1;
        } else if (SQL.substr(At, 2) == "/*") {
            size_t end = SQL.find("*/", At + 2);
            At = end == std::string_view::npos ? SQL.size() : end + 2;
        } else {
            break;
        }
    }
    return At;
}

bool StartsWithKeyword(std::string_view SQL, std::string_view Keyword)
{
    if (SQL.size() < Keyword.size())
        return false;
    for (size_t i = 0; i < Keyword.size(); ++i)
        if ((SQL[i] | 0x20) != Keyword[i])
            return false;
    if (SQL.size() == Keyword.size())
        return true;
    char next = SQL[Keyword.size()];
    return !((next >= 'a' && next <= 'z') || (next >= 'A' && next <= 'Z') || (next >= '0' && next <= '9')
        || next == '_');
}

// Lets a statement read and compute, nothing else.
int ReadOnlyAuthorizer(void*, int Action, const char*, const char*, const char*, const char*)
{
    switch (Action) {
    case SQLITE_SELECT:
    case SQLITE_READ:
    case SQLITE_FUNCTION:
    case SQLITE_RECURSIVE:
        return SQLITE_OK;
    default:
        return SQLITE_DENY;
    }
}

bool Contains(const std::string& Text, std::string_view Part)
{
    return Text.find(Part) != std::string::npos;
}

// The field type of a declared column type.
UString DeclaredType(const char* Declared)
{
    std::string type(Declared);
    for (char& c : type)
        c = char(c >= 'a' && c <= 'z' ? c - 32 : c);
    if (Contains(type, "DATETIME") || Contains(type, "TIMESTAMP"))
        return u"datetime";
    if (Contains(type, "DATE"))
        return u"date";
    if (Contains(type, "INT"))
        return u"integer";
    if (Contains(type, "CHAR") || Contains(type, "CLOB") || Contains(type, "TEXT"))
        return u"string";
    if (Contains(type, "BLOB"))
        return u"blob";
    if (Contains(type, "REAL") || Contains(type, "FLOA") || Contains(type, "DOUB") || Contains(type, "DEC")
        || Contains(type, "NUM"))
        return u"float";
    return u"string";
}

UString StoredType(int Type)
{
    switch (Type) {
    case SQLITE_INTEGER: return u"integer";
    case SQLITE_FLOAT: return u"float";
    case SQLITE_BLOB: return u"blob";
    default: return u"string";
    }
}

struct TColumn {
    THtName Name;
    UString Type;    // from the declaration; empty: from the first value
    bool First = true; // the first column of that name (later ones are left out)
};

} // namespace

THtSQLiteAdapter::THtSQLiteAdapter() = default;

THtSQLiteAdapter::THtSQLiteAdapter(UStringView AFileName, bool AReadOnly)
    : FileName(AFileName)
    , ReadOnly(AReadOnly)
{
}

THtSQLiteAdapter::~THtSQLiteAdapter()
{
    sqlite3_close(FDatabase);
}

void THtSQLiteAdapter::Attach(THtReportDocument& Report)
{
    if (FileName.empty()) {
        FileName = Report.DatabaseFile;
        ReadOnly = Report.DatabaseReadOnly;
    }
}

bool THtSQLiteAdapter::IsWritable() const
{
    // Tells how the connection was opened, and false before Open; the authorizer still refuses any
    // write prepared here.
    return FDatabase && sqlite3_db_readonly(FDatabase, "main") == 0;
}

void THtSQLiteAdapter::Open()
{
    if (FDatabase)
        return;
    if (FileName.empty())
        throw EHtReportException(u"No SQLite database is given for the sqlite adapter");
    // Without SQLITE_OPEN_CREATE a missing file stays missing; without
    // SQLITE_OPEN_URI the name is a file name and nothing else.
    int flags = (ReadOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE) | SQLITE_OPEN_NOMUTEX;
    sqlite3* database = nullptr;
    int result = sqlite3_open_v2(ToUTF8(FileName).c_str(), &database, flags, nullptr);
    if (result != SQLITE_OK) {
        UString message = FromUTF8(database ? sqlite3_errmsg(database) : sqlite3_errstr(result));
        // SQLite may return a handle even when opening fails; it carries the message and must
        // still be closed.
        sqlite3_close(database);
        throw EHtReportException(u"Cannot open the SQLite database '" + FileName + u"': " + message);
    }
    // Defensive mode blocks features that can corrupt the file, and an untrusted schema keeps
    // views and triggers from calling functions not marked safe; a locked database is waited on
    // for up to 5000 ms.
    sqlite3_db_config(database, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
    sqlite3_db_config(database, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr);
    sqlite3_busy_timeout(database, 5000);
    sqlite3_set_authorizer(database, &ReadOnlyAuthorizer, nullptr);
    FDatabase = database;
}

std::unique_ptr<THtXMLNode> THtSQLiteAdapter::GetXML(UStringView SQL, const THtAdapterParams& Params)
{
    std::string text = ToUTF8(SQL);
    size_t start = SkipBlanksAndComments(text, 0, false);
    std::string_view body = std::string_view(text).substr(start);
    if (!StartsWithKeyword(body, "select") && !StartsWithKeyword(body, "with"))
        throw EHtReportException(u"Only a single SELECT statement can read an SQLite database: " + Excerpt(SQL));

    Open();
    TStatement statement;
    const char* tail = nullptr;
    if (sqlite3_prepare_v3(FDatabase, body.data(), int(body.size()), 0, &statement.Handle, &tail) != SQLITE_OK)
        throw EHtReportException(u"SQLite cannot run the statement: " + FromUTF8(sqlite3_errmsg(FDatabase)) + u" ("
            + Excerpt(SQL) + u")");
    if (!statement.Handle)
        throw EHtReportException(u"The SQL statement is empty");
    size_t rest = tail ? size_t(tail - body.data()) : body.size();
    // Anything after the first statement other than blanks, comments and ';' is a second
    // statement: "select 1; delete from t" is refused though SQLite prepared only the first part.
    if (SkipBlanksAndComments(body, rest, true) < body.size())
        throw EHtReportException(u"Only a single SELECT statement can read an SQLite database, not several: "
            + Excerpt(SQL));
    // A WITH passed the keyword test; here SQLite itself must judge the statement read-only, not
    // an EXPLAIN, and returning columns.
    if (!sqlite3_stmt_readonly(statement.Handle) || sqlite3_stmt_isexplain(statement.Handle)
        || sqlite3_column_count(statement.Handle) == 0)
        throw EHtReportException(u"Only a single SELECT statement can read an SQLite database: " + Excerpt(SQL));

    // Values only ever reach the statement as bound parameters.
    for (int i = 1; i <= sqlite3_bind_parameter_count(statement.Handle); ++i) {
        const char* name = sqlite3_bind_parameter_name(statement.Handle, i);
        // Only named parameters (":id", "@id", "$id") are bound; "?" and "?3" are skipped and a
        // nameless one has a null name. The prefix is dropped and the rest lower-cased, so ":ID"
        // and ":id" find the same value.
        if (!name || !*name || name[0] == '?')
            continue;
        const UString* value = Params.Find(AsciiLower(FromUTF8(name + 1)));
        if (!value)
            continue;
        // The length is in bytes, two per UTF-16 unit; SQLITE_TRANSIENT makes SQLite copy the
        // text. A parameter left unbound reads as NULL.
        sqlite3_bind_text16(statement.Handle, i, value->data(), int(value->size() * sizeof(char16_t)),
            SQLITE_TRANSIENT);
    }

    // The columns: their names once, in the order the row attributes keep.
    int columnCount = sqlite3_column_count(statement.Handle);
    std::vector<TColumn> columns(static_cast<size_t>(columnCount));
    for (int c = 0; c < columnCount; ++c) {
        const void* name = sqlite3_column_name16(statement.Handle, c);
        UString columnName = name ? UString(static_cast<const char16_t*>(name)) : UString();
        // Upper-casing comes before the duplicate test, so "id" and "ID" count as one column
        // unless case is preserved.
        if (!PreserveAttributeCase())
            columnName = AsciiUpper(columnName);
        if (columnName.empty())
            columnName = u"COLUMN" + FromASCII(std::to_string(c + 1));
        columns[size_t(c)].Name = THtName::Counted(columnName);
        if (const char* declared = sqlite3_column_decltype(statement.Handle, c))
            columns[size_t(c)].Type = DeclaredType(declared);
        for (int before = 0; before < c; ++before)
            if (columns[size_t(before)].Name == columns[size_t(c)].Name)
                columns[size_t(c)].First = false;
    }
    auto packet = std::make_unique<THtXMLNode>(u"<DATAPACKET><METADATA><FIELDS/></METADATA><ROWDATA/></DATAPACKET>");
    THtXMLNode* rows = packet->NodebyName(u"ROWDATA");
    std::unique_ptr<THtAttributes> probe(rows->CreateAttributes());
    std::vector<int> order;
    for (int c = 0; c < columnCount; ++c)
        if (columns[size_t(c)].First)
            order.push_back(c);
    // Sorting indices keeps the attribute list in its name order while values are still read by
    // SQLite column index.
    std::sort(order.begin(), order.end(), [&](int a, int b) {
        return probe->CompareNames(columns[size_t(a)].Name.View(), columns[size_t(b)].Name.View()) < 0;
    });

    const THtName rowTag = THtName::Tag(u"ROW");
    int64_t count = 0;
    for (;;) {
        int step = sqlite3_step(statement.Handle);
        if (step == SQLITE_DONE)
            break;
        if (step != SQLITE_ROW)
            throw EHtReportException(u"SQLite cannot run the statement: " + FromUTF8(sqlite3_errmsg(FDatabase))
                + u" (" + Excerpt(SQL) + u")");
        // RowLimit above zero stops quietly after that many rows and is tested first, so with
        // RowLimit 10 the query ends at 10 rows; MaxRows raises on the first row beyond it.
        if (RowLimit > 0 && count >= RowLimit)
            break;
        if (++count > MaxRows)
            throw EHtReportException(u"The SQL statement returns more than " + FromASCII(std::to_string(MaxRows))
                + u" rows: " + Excerpt(SQL));
        THtNode* row = rows->AddChild(THtXMLNode::Class());
        row->SetTag(rowTag);
        std::unique_ptr<THtAttributes> owned = row->CreateAttributes();
        THtAttributes* attributes = owned.get();
        row->TakeAttributes(std::move(owned));
        attributes->List.reserve(order.size());
        for (int c : order) {
            int type = sqlite3_column_type(statement.Handle, c);
            if (type == SQLITE_NULL)
                continue;
            TColumn& column = columns[size_t(c)];
            // An undeclared column takes its type from its first non-NULL value; later values do
            // not change it.
            if (column.Type.empty())
                column.Type = StoredType(type);
            UString value;
            if (type == SQLITE_BLOB) {
                const char* bytes = static_cast<const char*>(sqlite3_column_blob(statement.Handle, c));
                // Base64 on one line; an empty blob may come back as a null pointer and is read as
                // zero bytes.
                value = Base64Encode(std::string_view(bytes ? bytes : "", size_t(sqlite3_column_bytes(statement.Handle, c))),
                    TBase64Lines::Unbroken);
            } else {
                // The text is fetched before its byte count, the order SQLite needs for a right
                // length; numbers arrive as SQLite's text form of them.
                const void* chars = sqlite3_column_text16(statement.Handle, c);
                size_t length = size_t(sqlite3_column_bytes16(statement.Handle, c)) / sizeof(char16_t);
                if (chars)
                    value.assign(static_cast<const char16_t*>(chars), length);
            }
            attributes->List.push_back(THtAttribute{column.Name, std::move(value)});
        }
    }

    // Fields come after the rows because undeclared types are known only from values; they keep
    // the statement's column order, and a column never typed is written as "string".
    THtXMLNode* fields = packet->NodebyName(u"METADATA/FIELDS");
    for (int c = 0; c < columnCount; ++c) {
        if (!columns[size_t(c)].First)
            continue;
        THtXMLNode* field = fields->Add(u"FIELD");
        field->SetAttribute(u"name", columns[size_t(c)].Name.View());
        field->SetAttribute(u"type", columns[size_t(c)].Type.empty() ? UStringView(u"string") : UStringView(columns[size_t(c)].Type));
    }
    return packet;
}

} // namespace qb
