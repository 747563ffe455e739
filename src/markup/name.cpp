#include "markup/name.h"

#include "core/string_hash.h"

namespace qb {

// A namespace-scope object rather than a function-local one, so the hot
// path of an empty name pays no guard. Making a name during static
// initialization only takes its address.
const THtStringRec kEmptyNameRec;

uintptr_t THtName::Own(UStringView s, bool WithTagId)
{
    auto* rec = new THtCountedRec;
    rec->Value.assign(s);
    rec->Hash = HashStringDefault(s.data(), int32_t(s.size()));
    if (WithTagId)
        rec->TagId = TagIdOf(s);
    return reinterpret_cast<uintptr_t>(rec) | 1;
}

THtName THtName::Tag(UStringView s)
{
    if (s.empty())
        return THtName();
    if (const THtStringRec* rec = InternName(THtNameKind::Tag, s))
        return THtName(rec);
    THtName name;
    name.FBits = Own(s, true);
    return name;
}

THtName THtName::Counted(UStringView s, THtNameKind Kind)
{
    THtName name;
    if (!s.empty())
        name.FBits = Own(s, Kind == THtNameKind::Tag);
    return name;
}

THtName THtName::Attribute(UStringView s)
{
    if (s.empty())
        return THtName();
    if (const THtStringRec* rec = InternName(THtNameKind::Attribute, s))
        return THtName(rec);
    THtName name;
    name.FBits = Own(s, false);
    return name;
}

} // namespace qb
