/*
 * Maps single UTF-16 code units between capital and small letters by range tests and fixed
 * offsets, and applies that mapping unit by unit to whole strings. UpperChar and LowerChar each
 * try ASCII, Latin-1, the alternating pair blocks, Greek, Cyrillic and fullwidth Latin in turn,
 * and return at the first range that holds c. Code units outside every listed range come back
 * unchanged. Both directions read the same pair-block table, so editing a block changes both. The
 * string functions map each code unit on its own, so the output always has as many code units as
 * the input.
 */
#include "core/case_mapping.h"

namespace qb {

namespace {

bool In(char16_t c, char16_t low, char16_t high)
{
    return c >= low && c <= high;
}

// Blocks where capital and small letters alternate. EvenCapital: the
// capital has the even code.
struct TPairBlock {
    char16_t Low, High;
    bool EvenCapital;
};

// In each block a capital and its small letter sit at adjacent codes; the parity of c, compared
// with EvenCapital, tells which of the two c is. For example, in 0x0139 to 0x0148 the capitals are
// odd, so 0x013A is small and its capital is 0x0139.
constexpr TPairBlock kPairBlocks[] = {
    {0x0100, 0x012F, true},
    {0x0132, 0x0137, true},
    {0x0139, 0x0148, false},
    {0x014A, 0x0177, true},
    {0x0179, 0x017E, false},
    {0x0460, 0x0481, true},
    {0x048A, 0x04BF, true},
    {0x04C1, 0x04CE, false},
    {0x04D0, 0x04FF, true},
};

// The blocks do not overlap, so at most one block can hold c and the scan order does not change
// the result.
const TPairBlock* PairBlockOf(char16_t c)
{
    for (const TPairBlock& block : kPairBlocks)
        if (In(c, block.Low, block.High))
            return &block;
    return nullptr;
}

bool IsCapitalInPair(char16_t c, const TPairBlock& block)
{
    // Example: 0x0101 lies in the first block, where EvenCapital is true; the code is odd, so the
    // test is false and UpperChar returns 0x0100.
    return ((c & 1) == 0) == block.EvenCapital;
}

} // namespace

char16_t UpperChar(char16_t c)
{
    if (c < 0x80)
        return In(c, u'a', u'z') ? char16_t(c - 32) : c;
    // Latin-1 small letters sit 0x20 above their capitals; 0x00F7 lies in the range but is left
    // unchanged.
    if (In(c, 0x00E0, 0x00FE) && c != 0x00F7)
        return char16_t(c - 0x20);
    // This capital lies outside Latin-1, so it gets its own case.
    if (c == 0x00FF)
        return 0x0178;
    if (const TPairBlock* block = PairBlockOf(c))
        return IsCapitalInPair(c, *block) ? c : char16_t(c - 1);
    // 0x03C2 has no capital of its own and maps to 0x03A3, as 0x03C3 does.
    if (In(c, 0x03B1, 0x03CB))
        return c == 0x03C2 ? char16_t(0x03A3) : char16_t(c - 0x20);
    if (c == 0x03AC)
        return 0x0386;
    // Example: 0x03AD minus 0x25 gives 0x0388.
    if (In(c, 0x03AD, 0x03AF))
        return char16_t(c - 0x25);
    if (c == 0x03CC)
        return 0x038C;
    if (In(c, 0x03CD, 0x03CE))
        return char16_t(c - 0x3F);
    if (In(c, 0x0430, 0x044F))
        return char16_t(c - 0x20);
    // Example: 0x0450 minus 0x50 gives 0x0400.
    if (In(c, 0x0450, 0x045F))
        return char16_t(c - 0x50);
    if (In(c, 0xFF41, 0xFF5A))
        return char16_t(c - 0x20);
    return c;
}

char16_t LowerChar(char16_t c)
{
    if (c < 0x80)
        return In(c, u'A', u'Z') ? char16_t(c + 32) : c;
    if (In(c, 0x00C0, 0x00DE) && c != 0x00D7)
        return char16_t(c + 0x20);
    if (c == 0x0178)
        return 0x00FF;
    if (const TPairBlock* block = PairBlockOf(c))
        return IsCapitalInPair(c, *block) ? char16_t(c + 1) : c;
    // 0x03A2 is skipped, so nothing maps to 0x03C2; LowerChar(0x03A3) gives 0x03C3, so 0x03C2 does
    // not survive a round trip.
    if (In(c, 0x0391, 0x03AB) && c != 0x03A2)
        return char16_t(c + 0x20);
    if (c == 0x0386)
        return 0x03AC;
    if (In(c, 0x0388, 0x038A))
        return char16_t(c + 0x25);
    if (c == 0x038C)
        return 0x03CC;
    if (In(c, 0x038E, 0x038F))
        return char16_t(c + 0x3F);
    if (In(c, 0x0410, 0x042F))
        return char16_t(c + 0x20);
    if (In(c, 0x0400, 0x040F))
        return char16_t(c + 0x50);
    if (In(c, 0xFF21, 0xFF3A))
        return char16_t(c + 0x20);
    return c;
}

UString UpperCase(UStringView s)
{
    // The copy is mapped in place.
    UString result(s);
    for (char16_t& c : result)
        c = UpperChar(c);
    return result;
}

UString LowerCase(UStringView s)
{
    UString result(s);
    for (char16_t& c : result)
        c = LowerChar(c);
    return result;
}

} // namespace qb
