/*
 * Builds one name array and one TCSSEnumInfo record per enumeration, plus a table of all records,
 * from the same enumeration list the header declares the types with. Find turns a CSS keyword into
 * an ordinal. It tries EnumByName first and then the table of irregular spellings. Keyword goes
 * the other way: it checks that table first and otherwise derives the keyword from the value name.
 * CSSEnumByTypeName finds a record by its type name.
 */
#include "css/css_enums.h"

#include "core/ascii_text.h"

#include <iterator>

namespace qb {

#define QB_CSS_ENUM_NAME(name) std::string_view(#name),
// Names are stringized in list order, so each array index equals the ordinal the header's enum
// gives that value.
#define QB_CSS_DEFINE_ENUM(Type, Prefix, ...)                                          \
    namespace {                                                                        \
    constexpr std::string_view k##Type##Names[] = {QB_CSS_FOR_EACH(QB_CSS_ENUM_NAME, __VA_ARGS__)}; \
    }                                                                                  \
    const TCSSEnumInfo Type##Info = {#Type, Prefix, k##Type##Names};
QB_CSS_ENUMS(QB_CSS_DEFINE_ENUM)
#undef QB_CSS_DEFINE_ENUM

namespace {

#define QB_CSS_ENUM_INFO(Type, Prefix, ...) &Type##Info,
const TCSSEnumInfo* const kAllEnums[] = {QB_CSS_ENUMS(QB_CSS_ENUM_INFO)};
#undef QB_CSS_ENUM_INFO

// Keywords whose CSS spelling is not the value name split at its capitals.
struct TKeywordSpelling {
    std::string_view Value;
    std::string_view Keyword;
};
// Both directions read this table. Several values may share a keyword, as vaBaseLine and
// aiBaseLine share "baseline". This works because Find also checks that the value belongs to the
// enumeration being searched.
constexpr TKeywordSpelling kSpellings[] = {
    {"vaBaseLine", "baseline"}, {"aiBaseLine", "baseline"}, {"tlOverLine", "overline"},
    {"bsContentbox", "content-box"}, {"bsBorderbox", "border-box"}, {"bsPaddingbox", "padding-box"},
    {"wmHorizontalTB", "horizontal-tb"}, {"wmVerticalRL", "vertical-rl"}, {"wmVerticalLR", "vertical-lr"},
    {"wmSidewaysRL", "sideways-rl"}, {"wmSidewaysLR", "sideways-lr"}, {"cdLTR", "ltr"}, {"cdRTL", "rtl"},
    {"ecCrossHair", "crosshair"}, {"fwNowrap", "nowrap"}, {"wsNowrap", "nowrap"}, {"cttLowerCase", "lowercase"},
    {"cttUpperCase", "uppercase"}, {"tmEaseInOut", "ease-in-out"}, {"fFootNote", "footnote"},
    {"thXCenter", "xcenter"}, {"tlLineThrough", "line-through"}, {"cmTV", "tv"}, {"fwReverse", "wrap-reverse"},
};

// The match ignores case for ASCII only: any code unit above 0x7F fails, and only Keyword is
// lowered, so each Spelling must be lower case.
bool SameKeyword(UStringView Keyword, std::string_view Spelling)
{
    if (Keyword.size() != Spelling.size())
        return false;
    for (size_t i = 0; i < Spelling.size(); ++i)
        if (Keyword[i] > 0x7F || LowerASCII(char(Keyword[i])) != Spelling[i])
            return false;
    return true;
}

} // namespace

int32_t TCSSEnumInfo::Find(UStringView Keyword) const
{
    int32_t v;
    // Suppose TCSSAlignItems is searched for "baseline" and EnumByName gives no ordinal. The
    // vaBaseLine entry matches the text but is not in Names, so the loop goes on to aiBaseLine and
    // returns 5.
    if (EnumByName(Prefix, Keyword, Names, v))
        return v;
    // A keyword spelt otherwise than its value's name ("wrap-reverse").
    for (const TKeywordSpelling& s : kSpellings)
        if (SameKeyword(Keyword, s.Keyword))
            for (size_t i = 0; i < Names.size(); ++i)
                if (Names[i] == s.Value)
                    return int32_t(i);
    return -1;
}

std::string TCSSEnumInfo::Keyword(int32_t Ordinal) const
{
    // An out-of-range ordinal gives an empty string.
    if (Ordinal < 0 || size_t(Ordinal) >= Names.size())
        return std::string();
    std::string_view name = Names[size_t(Ordinal)];
    for (const TKeywordSpelling& s : kSpellings)
        if (s.Value == name)
            return std::string(s.Keyword);
    std::string out;
    // Starts past the prefix and puts a hyphen before each capital except at the very start.
    // Without its table entry, "wmHorizontalTB" would become "horizontal-t-b". Digits pass
    // unchanged, as in "ttTranslate3d" to "translate3d".
    for (size_t i = Prefix.size(); i < name.size(); ++i) {
        char c = name[i];
        if (c >= 'A' && c <= 'Z') {
            if (!out.empty())
                out.push_back('-');
            c = LowerASCII(c);
        }
        out.push_back(c);
    }
    return out;
}

const TCSSEnumInfo* CSSEnumByTypeName(std::string_view Name)
{
    for (const TCSSEnumInfo* info : kAllEnums)
        if (info->Name == Name)
            return info;
    return nullptr;
}

} // namespace qb
