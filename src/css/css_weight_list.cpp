/*
 * Keeps the matched declarations ordered by weight and then by selector index. AddValue finds the
 * insertion point and skips a declaration already present at that weight. Otherwise it inserts the
 * entry, storing the weight in FID and the selector index in FTag.
 */
#include "css/css_weight_list.h"

namespace qb {

TCSSWeightList::TCSSWeightList(int32_t ACapacity, THtColorConversionProc AColorConversion)
    : TIDList(ACapacity)
    , ColorConversion(AColorConversion)
{
}

void TCSSWeightList::AddValue(uint32_t Weight, uint32_t SelectorIndex, const TCSSValue* PValue)
{
    const TIDItem* items = List();
    int32_t count = Count();
    // Most declarations arrive in order: look from the end first.
    int32_t index = count;
    auto before = [&](const TIDItem& item) {
        uint32_t w = uint32_t(item.FID);
        return w < Weight || (w == Weight && item.FTag <= SelectorIndex);
    };
    // When the last entry is not after the new key, the new entry is appended. Otherwise a binary
    // search finds the first entry after it: with weights 10, 20, 20 and indices 0, 1, 3, the key
    // (20, 2) goes to index 2.
    if (count > 0 && !before(items[count - 1])) {
        int32_t lo = 0, hi = count;
        while (lo < hi) {
            int32_t mid = (lo + hi) / 2;
            if (before(items[mid]))
                lo = mid + 1;
            else
                hi = mid;
        }
        index = lo;
    }
    for (int32_t i = index - 1; i >= 0 && uint32_t(items[i].FID) == Weight; --i)
        if (items[i].FObject == PValue)
            return;
    for (int32_t i = index; i < count && uint32_t(items[i].FID) == Weight; ++i)
        if (items[i].FObject == PValue)
            return;
    InsertItem(index, int32_t(Weight));
    TIDItem& item = List()[index];
    item.FObject = const_cast<TCSSValue*>(PValue);
    item.FTag = SelectorIndex;
}

} // namespace qb
