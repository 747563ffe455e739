#pragma once

// Data adapters: what turns a report object's statement into a data packet,
// a tree whose "ROWDATA" node holds one child per row with the row's fields
// as attributes.
//
// A statement never carries values: the report hands them to the adapter
// as named parameters (":name" in the statement) beside the statement's
// text, so no value can change what the statement does.

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "core/object.h"
#include "core/ustring.h"

namespace qb {

class THtNode;
class THtReportDocument;
class THtXMLNode;

struct THtAdapterParam {
    UString Name; // lower case, without the colon
    UString Value;
};

struct THtAdapterParams {
    // The values of the statement's named parameters, in the order they appear.
    std::vector<THtAdapterParam> Values;
    // For adapters that select nodes: the node the statement is relative to.
    THtNode* Current = nullptr;

    // The value of a named parameter; none when the statement has no such parameter.
    const UString* Find(UStringView Name) const;
};

class THtSQLAdapter : public TObject {
public:
    // A new data packet for the statement, or none.
    virtual std::unique_ptr<THtXMLNode> GetXML(UStringView SQL, const THtAdapterParams& Params) = 0;

    // Called when a report makes the adapter for a type name: the adapter
    // may read the report's settings (its variables, its database).
    virtual void Attach(THtReportDocument& Report);

    // The packet keeps the case of field names.
    bool PreserveAttributeCase() const { return FPreserveAttributeCase; }

    // While above 0, GetXML returns at most this many rows.
    int32_t RowLimit = 0;

protected:
    bool FPreserveAttributeCase = false;
};

// The value of a statement parameter by its name (lower case).
using THtParamValue = std::function<UString(UStringView Name)>;

// A parameter's value from a node: its attribute Name, or the attribute of
// Name in upper case when it has none.
UString ParameterValue(const THtNode* Source, UStringView Name);

// Runs a report's statement on Adapter. An adapter that selects nodes
// (xml, json) gets the statement as it is, relative to Current; a template
// marker in it is refused (data would choose what it selects). For other
// adapters every marker "{{name}}" becomes the parameter ":name", and each
// parameter of the statement gets its value from ValueOf. While the
// statement runs the adapter's RowLimit is RowLimit.
std::unique_ptr<THtXMLNode> QueryAdapter(THtSQLAdapter& Adapter, UStringView Statement, THtNode* Current,
    const THtParamValue& ValueOf, int32_t RowLimit = 0);

// Makes a new adapter of a registered type.
using THtAdapterClass = THtSQLAdapter* (*)();

// Registers the adapter class for a type name (ignoring ASCII case); at
// start-up only. "xml" and "json" are registered from the start.
void RegisterAdapterClass(UStringView AdapterType, THtAdapterClass AClass);
// Removes the class registered for the type (ignoring ASCII case).
void UnregisterAdapterClass(UStringView AdapterType);
// The class registered for the type, or none.
THtAdapterClass FindAdapterClass(UStringView AdapterType);

// The adapter of documents that have none of their own; none by default.
// The caller keeps it alive while documents use it.
THtSQLAdapter* DefaultAdapter();
void SetDefaultAdapter(THtSQLAdapter* Adapter);

} // namespace qb
