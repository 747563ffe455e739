#include "css/system_colors.h"

#include <atomic>

namespace qb {

namespace {

std::atomic<const IHtSystemColors*> gSource{nullptr};

// A classic light desktop theme.
constexpr uint32_t kDefaults[kSystemColorCount] = {
    0xC8C8C8, // scroll bar
    0x000000, // desktop background
    0x99B4D1, // active caption
    0xBFCDDB, // inactive caption
    0xF0F0F0, // menu
    0xFFFFFF, // window
    0x646464, // window frame
    0x000000, // menu text
    0x000000, // window text
    0x000000, // caption text
    0xB4B4B4, // active border
    0xF4F7FC, // inactive border
    0xABABAB, // application workspace
    0x0078D7, // highlight
    0xFFFFFF, // highlight text
    0xF0F0F0, // button face
    0xA0A0A0, // button shadow
    0x6D6D6D, // grey text
    0x000000, // button text
    0x000000, // inactive caption text
    0xFFFFFF, // button highlight
    0x696969, // 3D dark shadow
    0xE3E3E3, // 3D light
    0x000000, // info text
    0xFFFFE1, // info background
    0x000000, // (unused)
    0x0066CC, // hot light
    0xB9D1EA, // gradient active caption
    0xD7E4F2, // gradient inactive caption
    0x3399FF, // menu highlight
    0xF0F0F0, // menu bar
};

} // namespace

uint32_t DefaultSystemColor(int32_t Index)
{
    if (Index < 0 || Index >= kSystemColorCount)
        return 0;
    return kDefaults[Index];
}

void SetSystemColors(const IHtSystemColors* Source)
{
    gSource.store(Source, std::memory_order_release);
}

uint32_t GetSystemColor(int32_t Index)
{
    const IHtSystemColors* source = gSource.load(std::memory_order_acquire);
    uint32_t rgb = source ? source->SystemColor(Index) : DefaultSystemColor(Index);
    return 0xFF000000u | (rgb & 0xFFFFFFu);
}

} // namespace qb
