#pragma once

// TCSSWeightList: the declarations that matched one element, sorted by
// weight and then by the order of their rules, so that applying them is one
// pass from the heaviest down.

#include <cstdint>

#include "core/id_list.h"
#include "css/css_value.h"
#include "css/token_sequence.h"

namespace qb {

// The weight bits an !important declaration adds.
constexpr uint32_t kImportantWeight = 0xFF000000u;

class TCSSWeightList : public TIDList {
public:
    explicit TCSSWeightList(int32_t ACapacity = 64, THtColorConversionProc AColorConversion = nullptr);

    // Inserts after the entries of smaller or equal (weight, selector index);
    // the same declaration at the same weight is not added twice.
    void AddValue(uint32_t Weight, uint32_t SelectorIndex, const TCSSValue* PValue);
    const TCSSValue* GetValue(int32_t Index) const { return static_cast<const TCSSValue*>(List()[Index].FObject); }
    uint32_t GetWeight(int32_t Index) const { return uint32_t(List()[Index].FID); }
    uint32_t GetSelectorIndex(int32_t Index) const { return List()[Index].FTag; }

    THtColorConversionProc ColorConversion;
};

} // namespace qb
