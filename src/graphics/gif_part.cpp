#include "graphics/gif_part.h"

namespace qb {

int32_t THtGIFPartList::Add(THtGIFPart* Item)
{
    int32_t index = FItems.IndexOf(Item);
    return index >= 0 ? index : FItems.Add(Item);
}

void THtGIFPartList::Insert(int32_t Index, THtGIFPart* Item)
{
    FItems.Insert(Index, Item);
}

void THtGIFPartList::Delete(int32_t Index)
{
    TObject* item = FItems[Index];
    FItems.Delete(Index);
    delete item;
}

void THtGIFPartList::Clear()
{
    for (int32_t i = Count() - 1; i >= 0; --i)
        if (i < Count())
            Delete(i);
}

void THtGIFPartList::Remove(const THtGIFPart* Item)
{
    FItems.Remove(Item);
}

} // namespace qb
