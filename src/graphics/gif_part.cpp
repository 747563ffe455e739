#include "graphics/gif_part.h"

#include <vector>

namespace qb {

int32_t THtGIFPartList::Add(THtGIFPart* Item)
{
    int32_t index = IndexOf(Item);
    return index >= 0 ? index : FItems.Add(Item);
}

int32_t THtGIFPartList::IndexOf(const THtGIFPart* Item) const
{
    // From the end: the part asked about is mostly the latest one.
    for (int32_t i = Count() - 1; i >= 0; --i)
        if (FItems[i] == Item)
            return i;
    return -1;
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
    // Taken out first, so that each part's destructor, which removes it from
    // this list, finds the list empty instead of searching it.
    std::vector<TObject*> items;
    items.reserve(size_t(Count()));
    for (int32_t i = 0; i < Count(); ++i)
        items.push_back(FItems[i]);
    FItems.Clear();
    for (size_t i = items.size(); i-- > 0;)
        delete items[i];
}

void THtGIFPartList::Remove(const THtGIFPart* Item)
{
    int32_t index = IndexOf(Item);
    if (index >= 0)
        FItems.Delete(index);
}

} // namespace qb
