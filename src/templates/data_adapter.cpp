/*
 * Keeps a process-wide registry that maps lower-cased adapter type names to factory functions. The
 * registry is guarded by a mutex and is built on first use with xml, json and sqlite already in
 * it; beside it sits an atomic pointer to the default adapter. QueryAdapter is the path from a
 * report statement to an adapter. It sets the adapter's RowLimit for the one call. A
 * node-selecting adapter then gets the statement with its markers turned into quoted path
 * literals; any other adapter gets the markers rewritten as named parameters, with each
 * parameter's value fetched through the caller's lookup.
 */
#include "templates/data_adapter.h"

#include <atomic>
#include <mutex>

#include "core/string_dictionary.h"
#include "markup/name_table.h"
#include "markup/xml_node.h"
#include "templates/report_text.h"
#include "templates/sql_statement.h"
#include "templates/sqlite_adapter.h"
#include "templates/template_errors.h"
#include "templates/xml_adapter.h"

namespace qb {

namespace {

struct TAdapterClassEntry : public TObject {
    TAdapterClassEntry(UStringView AType, THtAdapterClass AClass)
        : Type(AType)
        , Class(AClass)
    {
    }
    UString Type; // lower case
    THtAdapterClass Class;
};

class TAdapterClasses {
public:
    TAdapterClasses()
    {
        // "json" reuses the XML adapter's factory, so both type names make the same kind of
        // adapter.
        Add(u"xml", &THtXMLAdapter::Create);
        Add(u"json", &THtXMLAdapter::Create);
        Add(u"sqlite", &THtSQLiteAdapter::Create);
    }

    void Add(UStringView Type, THtAdapterClass Class)
    {
        // The key is lowered before locking, so "XML" and "xml" name one entry; Remove and Find
        // lower their key the same way.
        UString type = AsciiLower(Type);
        std::lock_guard<std::mutex> guard(FLock);
        FClasses.Add(type, new TAdapterClassEntry(type, Class));
    }

    void Remove(UStringView Type)
    {
        UString type = AsciiLower(Type);
        std::lock_guard<std::mutex> guard(FLock);
        FClasses.Remove(type);
    }

    THtAdapterClass Find(UStringView Type)
    {
        UString type = AsciiLower(Type);
        std::lock_guard<std::mutex> guard(FLock);
        TObject* found = nullptr;
        // A missing key and an entry stored as null both give no class.
        if (!FClasses.Find(type, found) || !found)
            return nullptr;
        return static_cast<TAdapterClassEntry*>(found)->Class;
    }

private:
    std::mutex FLock;
    THtObjectDictionary FClasses{16, true, ObjectName<TAdapterClassEntry, &TAdapterClassEntry::Type>};
};

TAdapterClasses& Classes()
{
    // A function-local static is built on the first call, and its initialisation is thread-safe,
    // so the three built-in types are present before any lookup.
    static TAdapterClasses classes;
    return classes;
}

// Holds no ownership: SetDefaultAdapter only stores the pointer, and nothing here deletes it.
std::atomic<THtSQLAdapter*> GDefaultAdapter{nullptr};

} // namespace

const UString* THtAdapterParams::Find(UStringView Name) const
{
    // A linear scan by exact name; when a name repeats, the first entry wins.
    for (const THtAdapterParam& param : Values)
        if (param.Name == Name)
            return &param.Value;
    return nullptr;
}

void THtSQLAdapter::Attach(THtReportDocument&) {}

UString ParameterValue(const THtNode* Source, UStringView Name)
{
    // With no node every parameter is empty; the upper-case fallback lets a name "id" match an
    // attribute "ID".
    if (!Source)
        return {};
    if (Source->HasAttribute(Name))
        return Source->GetAttribute(Name);
    return Source->GetAttribute(AsciiUpper(Name));
}

std::unique_ptr<THtXMLNode> QueryAdapter(THtSQLAdapter& Adapter, UStringView Statement, THtNode* Current,
    const THtParamValue& ValueOf, int32_t RowLimit)
{
    // The limit holds only for this statement.
    struct TLimit {
        THtSQLAdapter& Adapter;
        // Resets to 0, not to the value the adapter had before the call, and runs on every exit,
        // exceptions included.
        ~TLimit() { Adapter.RowLimit = 0; }
    } limit{Adapter};
    Adapter.RowLimit = RowLimit;

    THtAdapterParams params;
    // Only adapters derived from THtXMLAdapter take the node-path route, and the row limit applies
    // to them too.
    if (dynamic_cast<THtXMLAdapter*>(&Adapter)) {
        // Node paths select from the document's own trees: a marker's value
        // enters the path only as a quoted literal, never as path syntax.
        params.Current = Current;
        if (HasTemplateMarker(Statement))
            return Adapter.GetXML(MarkersToPathLiterals(Statement, ValueOf), params);
        return Adapter.GetXML(Statement, params);
    }
    UString prepared = MarkersToParameters(Statement);
    // Each name found in the prepared statement gets one entry, in statement order; without a
    // lookup every value is empty.
    for (UString& parameter : StatementParameterNames(prepared)) {
        UString value = ValueOf ? ValueOf(parameter) : UString();
        params.Values.push_back({std::move(parameter), std::move(value)});
    }
    return Adapter.GetXML(prepared, params);
}

void RegisterAdapterClass(UStringView AdapterType, THtAdapterClass AClass)
{
    Classes().Add(AdapterType, AClass);
}

void UnregisterAdapterClass(UStringView AdapterType)
{
    Classes().Remove(AdapterType);
}

THtAdapterClass FindAdapterClass(UStringView AdapterType)
{
    return Classes().Find(AdapterType);
}

THtSQLAdapter* DefaultAdapter()
{
    return GDefaultAdapter.load();
}

void SetDefaultAdapter(THtSQLAdapter* Adapter)
{
    GDefaultAdapter.store(Adapter);
}

} // namespace qb
