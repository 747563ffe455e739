#pragma once

// Data adapters: what turns a report object's statement into a data packet,
// a tree whose "ROWDATA" node holds one child per row with the row's fields
// as attributes.
//
// A statement never carries values: the report hands them to the adapter
// as named parameters (":name" in the statement) beside the statement's
// text, so no value can change what the statement does.

#include <memory>
#include <vector>

#include "core/object.h"
#include "core/ustring.h"

namespace qb {

class THtNode;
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

    // The packet keeps the case of field names.
    bool PreserveAttributeCase() const { return FPreserveAttributeCase; }

protected:
    bool FPreserveAttributeCase = false;
};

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
