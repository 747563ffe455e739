/*
 * Declares every enumeration of computed style from the single QB_CSS_ENUMS list. This header
 * expands the list into uint8_t enums and extern info records, and css_enums.cpp expands the same
 * list into name arrays and the records themselves. A value's position in the list is therefore
 * both its ordinal and its index in Names. QB_CSS_FOR_EACH applies a one-argument macro to each
 * value of an entry, and TCSSEnumInfo holds one enumeration's names and converts between keyword
 * and ordinal.
 */
#pragma once

// The enumerations of computed style. Each is declared from one X-macro list
// that also gives its value names, so a CSS keyword finds its value by the
// enumeration's prefix: "inline-block" with prefix "ds" is dsInlineBlock.

#include <cstdint>
#include <span>
#include <string_view>

#include "core/enum_by_name.h"

// Each entry is X(Type, Prefix, values...). The order of values fixes the ordinals, so inserting a
// value in the middle renumbers every later one. The values are unscoped enumerators in namespace
// qb, so no name may repeat across entries, even where prefixes are shared. "fw" is shared by
// TCSSFontWeight and TCSSFlexWrap, and "bs" by TBoxSizing and TBackgroundSize. Each value must
// start with its entry's prefix, which Keyword strips by length, and at most 24 values fit;
// TCSSPseudoClass has 23.
#define QB_CSS_ENUMS(X)                                                                                       \
    X(TDisplayStyle, "ds", dsInline, dsBlock, dsInlineBlock, dsNone, dsTable, dsTableRow, dsTableRowGroup,     \
        dsTableCell, dsListItem, dsFlex, dsInlineFlex, dsInlineTable)                                          \
    X(TFloat, "f", fNone, fLeft, fRight, fFootNote)                                                            \
    X(TCSSPointerEvents, "pe", peAuto, peNone)                                                                 \
    X(TElementPosition, "ep", epStatic, epRelative, epAbsolute, epFixed, epRunning)                            \
    X(TCSSAppearance, "ca", caNone, caButton, caCheckbox, caRadio)                                             \
    X(TCSSFontStyle, "cfs", cfsNormal, cfsItalic, cfsOblique)                                                  \
    X(TCSSFontWeight, "fw", fwNormal, fwBold, fwLighter, fwBolder)                                             \
    X(TCSSTableLayout, "tl", tlAuto, tlFixed)                                                                  \
    X(TCSSTextOverflow, "to", toClip, toEllipsis)                                                              \
    X(TCSSDraggable, "dg", dgFalse, dgTrue, dgAuto)                                                            \
    X(TElementResize, "er", erNone, erBoth, erHorizontal, erVertical)                                          \
    X(TCSSPageBreak, "pb", pbAuto, pbAlways, pbAvoid, pbLeft, pbRight)                                         \
    X(TLineStyle, "ls", lsNone, lsHidden, lsSolid, lsDotted, lsDashed, lsDouble, lsGroove, lsRidge, lsInset,   \
        lsOutset)                                                                                              \
    X(TCSSFlexDirection, "fd", fdRow, fdRowReverse, fdColumn, fdColumnReverse)                                 \
    X(TCSSJustifyContent, "jc", jcFlexStart, jcFlexEnd, jcCenter, jcSpaceBetween, jcSpaceAround)               \
    X(TCSSAlignItems, "ai", aiNormal, aiFlexStart, aiFlexEnd, aiCenter, aiStretch, aiBaseLine, aiInherit)      \
    X(TCSSFlexWrap, "fw", fwNowrap, fwWrap, fwReverse)                                                         \
    X(TCSSAlignContent, "ac", acNormal, acFlexStart, acFlexEnd, acCenter, acSpaceBetween, acSpaceAround,       \
        acStretch)                                                                                             \
    X(TCSSTextTransform, "ctt", cttNone, cttLowerCase, cttUpperCase, cttCapitalize)                            \
    X(TCSSCursor, "ec", ecAuto, ecCrossHair, ecDefault, ecPointer, ecText, ecHelp)                             \
    X(TBorderCollapse, "bc", bcSeparate, bcCollapse)                                                           \
    X(THAlign, "th", thInherit, thStart, thEnd, thLeft, thRight, thCenter, thJustify, thXCenter)               \
    X(TListStyleType, "lst", lstCircle, lstNone, lstDisk, lstSquare, lstDecimal, lstLowerAlpha, lstUpperAlpha, \
        lstLowerLatin, lstUpperLatin, lstLowerRoman, lstUpperRoman)                                            \
    X(TBoxSizing, "bs", bsContentbox, bsBorderbox, bsPaddingbox)                                               \
    X(TCSSTextDecorationStyle, "ts", tsSolid, tsDouble, tsDotted, tsDashed, tsWavy)                            \
    X(TCSSTextDecorationLine, "tl", tlNone, tlUnderline, tlOverLine, tlLineThrough)                            \
    X(TVAlign, "va", vaBaseLine, vaTop, vaBottom, vaMiddle, vaSub, vaSuper, vaTextTop, vaTextBottom)           \
    X(TElementOverflow, "eo", eoVisible, eoHidden, eoScroll, eoAuto)                                           \
    X(TBackgroundRepeat, "br", brRepeat, brRepeatX, brRepeatY, brNoRepeat)                                     \
    X(TBackgroundAttachment, "ba", baScroll, baFixed)                                                          \
    X(TBackgroundOrigin, "bo", boPaddingBox, boBorderBox, boContentBox)                                        \
    X(TBackgroundSize, "bs", bsAuto, bsSize, bsCover, bsContain)                                               \
    X(TCSSVisibility, "cv", cvVisible, cvHidden)                                                               \
    X(TCSSDirection, "cd", cdLTR, cdRTL)                                                                       \
    X(TCSSWordWrap, "ww", wwNormal, wwBreakWord)                                                               \
    X(TCSSWordBreak, "wb", wbNormal, wbBreakWord, wbBreakAll, wbKeepAll, wbHyphens)                            \
    X(TWhiteSpace, "ws", wsNormal, wsNowrap, wsPre, wsPreLine, wsPreWrap)                                      \
    X(TCSSHyphens, "ch", chNone, chManual, chAuto)                                                             \
    X(TCSSBreakAfter, "cba", cbaAuto, cbaAvoid, cbaAlways, cbaAll, cbaAvoidPage, cbaPage, cbaLeft, cbaRight,   \
        cbaRecto, cbaVerso, cbaAvoidColumn, cbaColumn, cbaAvoidRegion, cbaRegion)                              \
    X(TCSSWritingMode, "wm", wmHorizontalTB, wmVerticalRL, wmVerticalLR, wmSidewaysRL, wmSidewaysLR)           \
    X(TCSSTiming, "tm", tmEase, tmEaseIn, tmEaseOut, tmEaseInOut, tmLinear)                                    \
    X(TGradientDirection, "gs", gsTop, gsLeft, gsRight, gsBottom, gsTopLeft, gsTopRight, gsBottomLeft,         \
        gsBottomRight)                                                                                         \
    X(TTransformType, "tt", ttNone, ttTranslate, ttTranslateX, ttTranslateY, ttTranslateZ, ttTranslate3d,      \
        ttRotate, ttRotateX, ttSkew, ttScale, ttScaleX, ttScaleY, ttMatrix)                                    \
    X(TCSSPseudoClass, "pc", pcNone, pcLink, pcHover, pcActive, pcVisited, pcFocus, pcBefore, pcAfter,         \
        pcFirstLetter, pcFirstChild, pcLastChild, pcOnlyChild, pcNthChild, pcNthOfType, pcFirstOfType,         \
        pcChecked, pcEmpty, pcTarget, pcValid, pcInvalid, pcSelection, pcOnlyOfType, pcUnknown)                \
    X(TCSSMedia, "cm", cmAll, cmAural, cmBraille, cmHandheld, cmPrint, cmProjection, cmScreen, cmTV, cmUnknown)

// The trailing comma after the last enumerator is allowed in an enum body.
#define QB_CSS_ENUM_VALUE(name) name,
// Counts the values to pick the QB_FE macro of that arity, which then calls M once per value, left
// to right.
#define QB_CSS_FOR_EACH(M, ...) QB_CSS_FE_(M, __VA_ARGS__)
// Rescans its argument, so that __VA_ARGS__ reaches QB_CSS_GET as separate arguments on
// preprocessors that would otherwise pass it on as one.
#define QB_CSS_EXPAND(x) x
// Up to 24 values per enumeration.
#define QB_CSS_FE_(M, ...) QB_CSS_EXPAND(QB_CSS_GET(__VA_ARGS__, QB_FE24, QB_FE23, QB_FE22, QB_FE21, QB_FE20, \
    QB_FE19, QB_FE18, QB_FE17, QB_FE16, QB_FE15, QB_FE14, QB_FE13, QB_FE12, QB_FE11, QB_FE10, QB_FE9, QB_FE8,  \
    QB_FE7, QB_FE6, QB_FE5, QB_FE4, QB_FE3, QB_FE2, QB_FE1)(M, __VA_ARGS__))
// Returns its 25th argument. The values push the QB_FE names to the right, so with n values QB_FEn
// lands in that slot. For three values a, b, c, slots 4 to 24 take QB_FE24 down to QB_FE4 and NAME
// is QB_FE3. With 25 or more values, NAME would be a value rather than a macro.
#define QB_CSS_GET(_1, _2, _3, _4, _5, _6, _7, _8, _9, _10, _11, _12, _13, _14, _15, _16, _17, _18, _19, _20, \
    _21, _22, _23, _24, NAME, ...) NAME
// The end of the chain: the last value alone.
#define QB_FE1(M, a) M(a)
// A macro cannot expand itself, so each count has its own macro. It applies M to the first value
// and hands the rest to the macro one below.
#define QB_FE2(M, a, ...) M(a) QB_FE1(M, __VA_ARGS__)
#define QB_FE3(M, a, ...) M(a) QB_FE2(M, __VA_ARGS__)
#define QB_FE4(M, a, ...) M(a) QB_FE3(M, __VA_ARGS__)
#define QB_FE5(M, a, ...) M(a) QB_FE4(M, __VA_ARGS__)
#define QB_FE6(M, a, ...) M(a) QB_FE5(M, __VA_ARGS__)
#define QB_FE7(M, a, ...) M(a) QB_FE6(M, __VA_ARGS__)
#define QB_FE8(M, a, ...) M(a) QB_FE7(M, __VA_ARGS__)
#define QB_FE9(M, a, ...) M(a) QB_FE8(M, __VA_ARGS__)
#define QB_FE10(M, a, ...) M(a) QB_FE9(M, __VA_ARGS__)
#define QB_FE11(M, a, ...) M(a) QB_FE10(M, __VA_ARGS__)
#define QB_FE12(M, a, ...) M(a) QB_FE11(M, __VA_ARGS__)
#define QB_FE13(M, a, ...) M(a) QB_FE12(M, __VA_ARGS__)
#define QB_FE14(M, a, ...) M(a) QB_FE13(M, __VA_ARGS__)
#define QB_FE15(M, a, ...) M(a) QB_FE14(M, __VA_ARGS__)
#define QB_FE16(M, a, ...) M(a) QB_FE15(M, __VA_ARGS__)
#define QB_FE17(M, a, ...) M(a) QB_FE16(M, __VA_ARGS__)
#define QB_FE18(M, a, ...) M(a) QB_FE17(M, __VA_ARGS__)
#define QB_FE19(M, a, ...) M(a) QB_FE18(M, __VA_ARGS__)
#define QB_FE20(M, a, ...) M(a) QB_FE19(M, __VA_ARGS__)
#define QB_FE21(M, a, ...) M(a) QB_FE20(M, __VA_ARGS__)
#define QB_FE22(M, a, ...) M(a) QB_FE21(M, __VA_ARGS__)
#define QB_FE23(M, a, ...) M(a) QB_FE22(M, __VA_ARGS__)
// The top of the chain. Allowing more values needs QB_FE25, a further slot in QB_CSS_GET and the
// new name at the front of the list in QB_CSS_FE_.
#define QB_FE24(M, a, ...) M(a) QB_FE23(M, __VA_ARGS__)

namespace qb {

// Describes one enumeration: its prefix and its value names in order.
struct TCSSEnumInfo {
    // The type name as written in the list, such as "TDisplayStyle"; CSSEnumByTypeName compares
    // against it.
    std::string_view Name;
    // Stripped from a value name when building its keyword, and given to EnumByName when reading
    // one. A prefix is not unique across enumerations.
    std::string_view Prefix;
    // Views of a static array of this enumeration's names, indexed by ordinal.
    std::span<const std::string_view> Names;

    // The ordinal of a CSS keyword, or -1.
    int32_t Find(UStringView Keyword) const
    {
        int32_t v;
        // v is read only when EnumByName reports success. -1 can never be an ordinal, since
        // ordinals start at 0.
        return EnumByName(Prefix, Keyword, Names, v) ? v : -1;
    }
    // The CSS keyword of an ordinal: the name without prefix, words split by
    // hyphens and lower-cased ("dsInlineBlock" gives "inline-block").
    std::string Keyword(int32_t Ordinal) const;
};

// The enumerators get no initializers, so they count up from 0 in list order: TFloat gives fNone
// 0, fLeft 1, fRight 2 and fFootNote 3. The uint8_t base holds up to 256 values, more than
// QB_CSS_FOR_EACH allows.
#define QB_CSS_DECLARE_ENUM(Type, Prefix, ...)                          \
    enum Type : uint8_t { QB_CSS_FOR_EACH(QB_CSS_ENUM_VALUE, __VA_ARGS__) }; \
    extern const TCSSEnumInfo Type##Info;
// One enum and one extern record for every entry of the list.
QB_CSS_ENUMS(QB_CSS_DECLARE_ENUM)
#undef QB_CSS_DECLARE_ENUM

// The enumeration of a name such as "TDisplayStyle"; none when unknown.
const TCSSEnumInfo* CSSEnumByTypeName(std::string_view Name);

} // namespace qb
