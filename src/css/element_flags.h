/*
 * Numbers the 31 node flags from 0 to 30. FlagBit turns a flag into its bit in a 32-bit
 * TElementFlags mask, so sets of flags are tested and combined with bitwise operations.
 */
#pragma once

// The flags of a styled node (and of the laid-out element derived from it).

#include <cstdint>

namespace qb {

enum TElementFlag : uint8_t {
    efDrag,
    efDragMoved,
    efHasFloatElements,
    efHasAnimatedImages,
    efHSizeTracking,
    efVSizeTracking,
    efPBBeforeProcessed,
    efPBAfterProcessed,
    efPBInsideProcessed,
    efDrawn,
    efCompletelyDrawn,
    efSelfStyleProcessed,
    efDesignerSelected,
    efChecked,
    efMultiClass,
    efLineBreak,
    efNeedRecalc,
    efHasBlockElements,
    efHasBackground,
    efHasBorder,
    efVisible,
    efStyleCalculated,
    efHasCounters,
    efHasOutOfFlowElements,
    efText,
    efSpellChecked,
    efDestroying,
    efStackingContext,
    efTableCell,
    efVertical,
    efVMProcessed,
};

using TElementFlags = uint32_t;

// efVMProcessed, the last flag, is bit 30, so every flag fits the mask.
constexpr TElementFlags FlagBit(TElementFlag f)
{
    return TElementFlags(1) << f;
}

} // namespace qb
