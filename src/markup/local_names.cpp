/*
 * Gives the equal names of one parse one shared counted name, boxing each new spelling in the trie
 * while its length and the character budget allow.
 */
#include "markup/local_names.h"

namespace qb {

THtName THtLocalNames::Intern(const char16_t* p, size_t Len)
{
    TObject* found;
    if (Len > 0 && Len <= FMaxLength && FTrie.FindPChar(p, int32_t(Len), found))
        return static_cast<TBox*>(found)->Name;
    THtName name = THtName::Counted(UStringView(p, Len), FKind);
    // Past the limits the name is still returned, just unshared.
    if (Len > 0 && Len <= FMaxLength && Len <= FCharsLeft) {
        auto* box = new TBox;
        box->Name = name;
        FTrie.Add(name.View(), box);
        FCharsLeft -= Len;
    }
    return name;
}

} // namespace qb
