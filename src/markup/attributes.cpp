/*
 * Keeps a node's attributes in one vector sorted by CompareNames, so every lookup and insertion
 * goes through Find's binary search, which also yields the insertion point that keeps the order.
 * When the list is not case-sensitive, CompareNames folds only ASCII case and StoredName
 * lower-cases names on the way in, so stored names agree with that order. Add may create a
 * duplicate; SetAttribute, AddFirst and Put never add a name that Find already sees.
 */
#include "markup/attributes.h"

#include <string>

#include "core/ascii_text.h"
#include "markup/html_escape.h"
#include "markup/markup_errors.h"

namespace qb {

namespace {

// A function-local static lets GetAttribute return a reference even for a missing name.
const UString& EmptyString()
{
    static const UString empty;
    return empty;
}

} // namespace

THtAttribute& THtAttributes::Item(int32_t Index)
{
    // Negative indexes are caught too; the const overload reuses this check by casting away const.
    if (Index < 0 || Index >= Count())
        throw ERangeError("Attribute index out of range (" + std::to_string(Index) + ")");
    return List[size_t(Index)];
}

const THtAttribute& THtAttributes::Item(int32_t Index) const
{
    return const_cast<THtAttributes*>(this)->Item(Index);
}

// First characters first: most names differ there, and only equal ones pay
// for the whole comparison.
int THtAttributes::CompareNames(UStringView a, UStringView b) const
{
    // An empty name compares as character 0, so it sorts before any name starting with a printable
    // character.
    char16_t ca = a.empty() ? 0 : a[0];
    char16_t cb = b.empty() ? 0 : b[0];
    if (!CaseSensitive) {
        ca = LowerASCII(ca);
        cb = LowerASCII(cb);
    }
    if (ca != cb)
        return ca < cb ? -1 : 1;
    size_t n = std::min(a.size(), b.size());
    for (size_t i = 1; i < n; ++i) {
        char16_t x = a[i], y = b[i];
        if (!CaseSensitive) {
            x = LowerASCII(x);
            y = LowerASCII(y);
        }
        if (x != y)
            return x < y ? -1 : 1;
    }
    // With a common prefix the shorter name comes first: "id" before "idx".
    if (a.size() == b.size())
        return 0;
    return a.size() < b.size() ? -1 : 1;
}

bool THtAttributes::Find(UStringView AttrName, int32_t& Index) const
{
    // Example with list [class, id], looking for "href": mid 0 gives class < href, so lo = 1; mid
    // 1 gives id > href, so hi = 0; the loop ends with Index 1, where href belongs.
    int32_t lo = 0, hi = Count() - 1;
    while (lo <= hi) {
        int32_t mid = (lo + hi) / 2;
        int c = CompareNames(List[size_t(mid)].Name.View(), AttrName);
        if (c < 0) {
            lo = mid + 1;
        } else if (c > 0) {
            hi = mid - 1;
        } else {
            Index = mid;
            return true;
        }
    }
    Index = lo;
    return false;
}

int32_t THtAttributes::Indexof(UStringView AttrName) const
{
    int32_t index;
    return Find(AttrName, index) ? index : -1;
}

THtName THtAttributes::StoredName(UStringView Name) const
{
    if (CaseSensitive || !HasAsciiUpper(Name))
        return THtName::Attribute(Name);
    return THtName::Attribute(AsciiLower(Name));
}

void THtAttributes::Add(UStringView AttrName, UStringView AttrValue)
{
    int32_t index;
    // The result is ignored: on a match the new pair goes in front of the existing one of that
    // name.
    Find(AttrName, index);
    List.insert(List.begin() + index, THtAttribute{StoredName(AttrName), UString(AttrValue)});
}

bool THtAttributes::SetAttribute(UStringView Name, UStringView Value)
{
    int32_t index;
    if (Find(Name, index)) {
        UString& value = List[size_t(index)].Value;
        // An unchanged value reports false, so the caller can tell that nothing changed.
        if (value == Value)
            return false;
        value.assign(Value);
        return true;
    }
    List.insert(List.begin() + index, THtAttribute{StoredName(Name), UString(Value)});
    return true;
}

bool THtAttributes::AddFirst(THtName Name, UString&& Value)
{
    int32_t index;
    // The first value of a name wins; Put, below, lets the last one win instead.
    if (Find(Name.View(), index))
        return false;
    List.insert(List.begin() + index, THtAttribute{std::move(Name), std::move(Value)});
    return true;
}

void THtAttributes::Put(THtName Name, UString&& Value)
{
    int32_t index;
    if (Find(Name.View(), index))
        List[size_t(index)].Value = std::move(Value);
    else
        List.insert(List.begin() + index, THtAttribute{std::move(Name), std::move(Value)});
}

const UString& THtAttributes::GetAttribute(UStringView Name) const
{
    int32_t index;
    return Find(Name, index) ? List[size_t(index)].Value : EmptyString();
}

void THtAttributes::ClearAttr(UStringView Name)
{
    int32_t index;
    if (Find(Name, index))
        List.erase(List.begin() + index);
}

UString THtAttributes::AsString() const
{
    UString out;
    for (const THtAttribute& a : List) {
        if (!out.empty())
            out += u' ';
        out += a.Name.View();
        out += u"=\"";
        out += EncodeHtmlAttribute(a.Value);
        out += u'"';
    }
    return out;
}

void THtAttributes::FastAsString(TFastString& FS) const
{
    for (const THtAttribute& a : List) {
        FS.AddChar(u' ').Add(a.Name.View());
        // The value must equal the stored name exactly: checked="checked" is written bare, while
        // checked="" is not.
        if (!CaseSensitive && a.Value == a.Name.View())
            continue;
        FS.Add(u"=\"");
        AppendHtmlAttribute(FS, a.Value);
        FS.AddChar(u'"');
    }
}

void THtAttributes::FastAsUTF8String(TFastRawString& FS) const
{
    for (const THtAttribute& a : List) {
        FS.AddChar(' ').AddUTF8(a.Name.View()).Add("=\"");
        FS.AddUTF8(EncodeHtmlAttribute(a.Value));
        FS.AddChar('"');
    }
}

} // namespace qb
