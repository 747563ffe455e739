#pragma once

// The attributes of a node: name and value pairs kept sorted by name, so a
// lookup is a binary search. Unless the list is case-sensitive, names are
// stored in lower case and looked up ignoring ASCII case.

#include <cstdint>
#include <vector>

#include "core/fast_string.h"
#include "core/object.h"
#include "core/ustring.h"
#include "markup/node_pool.h"
#include "markup/name.h"

namespace qb {

struct THtAttribute {
    THtName Name;
    UString Value;
};

class THtAttributes : public TObject {
public:
    QB_NODE_POOL_ALLOCATED

    explicit THtAttributes(bool ACaseSensitive = false)
        : CaseSensitive(ACaseSensitive)
    {
    }

    bool CaseSensitive;
    std::vector<THtAttribute> List; // sorted by name

    int32_t Count() const { return int32_t(List.size()); }

    // Inserts at the sorted place without looking for the name first, so a
    // name may end up twice.
    void Add(UStringView AttrName, UStringView AttrValue);
    // Replaces the value of the attribute of that name, or inserts it.
    // Returns true when something changed.
    bool SetAttribute(UStringView Name, UStringView Value);
    // The value, or the empty string.
    const UString& GetAttribute(UStringView Name) const;
    bool HasAttribute(UStringView Name) const { return Indexof(Name) >= 0; }
    // Whether the name is present; Index is its position, or where it belongs.
    bool Find(UStringView AttrName, int32_t& Index) const;
    int32_t Indexof(UStringView AttrName) const;

    const UString& GetName(int32_t Index) const { return Item(Index).Name.Str(); }
    const UString& GetValue(int32_t Index) const { return Item(Index).Value; }
    void SetValue(int32_t Index, UStringView Value) { Item(Index).Value.assign(Value); }
    THtAttribute* GetItem(int32_t Index) { return &Item(Index); }

    void ClearAttr(UStringView Name);
    void Clear() { List.clear(); }

    // name="value" pairs separated by one blank, values escaped.
    UString AsString() const;
    // Each pair preceded by a blank; unless case-sensitive, an attribute
    // whose value equals its name is written bare ("checked").
    void FastAsString(TFastString& FS) const;
    // Each pair preceded by a blank, always name="value", in UTF-8.
    void FastAsUTF8String(TFastRawString& FS) const;

    // For the parser: inserts a name already in its final case at its
    // sorted place unless the name is present. Returns whether it was added.
    bool AddFirst(THtName Name, UString&& Value);
    // For the parser: replaces or inserts a name already in its final case.
    void Put(THtName Name, UString&& Value);
    // The order of the list: negative when a sorts before b, 0 for the same name.
    int CompareNames(UStringView a, UStringView b) const;

private:
    THtAttribute& Item(int32_t Index);
    const THtAttribute& Item(int32_t Index) const;
    THtName StoredName(UStringView Name) const;
};

} // namespace qb
