// Compiling a rule: shorthand declarations become their longhands, once per
// rule, so styles never expand them.

#include <algorithm>

#include "css/css_color.h"
#include "css/css_parser.h"
#include "css/css_tokenizer.h"
#include "css/css_section.h"

namespace qb {

namespace {

// The values of a declaration: a function with its parenthesised arguments
// is one value, every other token one value.
std::vector<TCSSTokens> GroupValues(const TCSSTokens& tokens)
{
    // A function token opens its own parenthesis, so depth starts at 0. Each nested "(" raises
    // depth, and the ")" that brings it to 0 or below closes the group. An unclosed function takes
    // every remaining token. Example: "rgb(1, 2, 3) solid" gives two groups, [rgb( 1 , 2 , 3 )]
    // and [solid].
    std::vector<TCSSTokens> groups;
    for (size_t i = 0; i < tokens.size(); ++i) {
        TCSSTokens group{tokens[i]};
        if (tokens[i].CType == ctFunction) {
            int32_t depth = 0;
            while (i + 1 < tokens.size()) {
                const TCSSToken& t = tokens[++i];
                group.push_back(t);
                if (t.CType == ctOpenPar)
                    ++depth;
                else if (t.CType == ctClosePar && --depth <= 0)
                    break;
            }
        }
        groups.push_back(std::move(group));
    }
    return groups;
}

bool IsLineStyle(const TCSSToken& t)
{
    return t.CType == ctIdent && TLineStyleInfo.Find(t.Name) >= 0;
}

bool IsColorToken(const TCSSToken& t)
{
    if (t.CType == ctHash)
        return true;
    if (t.CType == ctFunction)
        return t.Name.size() >= 3 && (t.NameIs(u"rgb") || t.NameIs(u"rgba") || t.NameIs(u"hsl") || t.NameIs(u"hsla"));
    if (t.CType == ctIdent) {
        if (t.IsIdent(u"currentcolor"))
            return true;
        // ParseColorName also reports whether the name is a system colour; here only whether it is
        // a colour at all matters.
        bool isSystem;
        return ParseColorName(t.Name, isSystem) != clNotAColor;
    }
    return false;
}

// Binds one shorthand declaration to the rule being compiled. Each expansion method reads FShort's
// tokens and appends longhands to FSection.CompiledValues, so a method is called once per
// declaration and only while both references live.
class TCompiler {
public:
    TCompiler(TCSSSection& section, const TCSSValue& shorthand)
        : FSection(section)
        , FShort(shorthand)
    {
    }

    // Adds a longhand of the shorthand with these tokens.
    void Emit(UStringView Name, TCSSTokens Tokens)
    {
        // An empty list means the shorthand left this longhand out, so nothing is added rather
        // than an empty declaration.
        if (Tokens.empty())
            return;
        // The longhand keeps the shorthand's Prop token and importance and takes the child name.
        // Only values PrepareValue accepts reach CompiledValues; others are dropped without error.
        TCSSValue v;
        v.Name.assign(Name);
        v.Prop = FShort.Prop;
        v.Value = std::move(Tokens);
        v.Important = FShort.Important;
        if (TCSSParser::PrepareValue(v, &FSection))
            FSection.CompiledValues.push_back(std::move(v));
    }
    void Emit(const TCSSPropRec* Child, TCSSTokens Tokens) { Emit(Child->Name, std::move(Tokens)); }

    void FourSided()
    {
        const auto& children = FShort.PropID->ChildProps;
        const TCSSTokens& tokens = FShort.Value;
        // A value of exactly three tokens with a delimiter in the middle, such as "5px / 2px", is
        // not split: the shorthand itself is kept.
        if (tokens.size() == 3 && tokens[1].CType == ctDelimiter) {
            FSection.CompiledValues.push_back(FShort);
            return;
        }
        // Row n-1 gives, for each of the four children in ChildProps order, the index of the value
        // to use when n values are present. One value repeats, two give 0 1 0 1, three give 0 1 2
        // 1, four map one to one. Example: "1px 2px 3px" gives 1px 2px 3px 2px.
        static constexpr int kPick[4][4] = {{0, 0, 0, 0}, {0, 1, 0, 1}, {0, 1, 2, 1}, {0, 1, 2, 3}};
        auto slash = std::find_if(tokens.begin(), tokens.end(), [](const TCSSToken& t) { return t.IsDelimiter(u'/'); });
        if (slash != tokens.end() && FShort.Id() == cspBorderRadius) {
            // Corner radii "h1 h2 / v1 v2": each corner takes its pair.
            std::vector<TCSSTokens> h = GroupValues(TCSSTokens(tokens.begin(), slash));
            std::vector<TCSSTokens> v = GroupValues(TCSSTokens(slash + 1, tokens.end()));
            // At least one value must stand on each side of the slash and there must be exactly
            // four longhands; otherwise nothing is emitted for this declaration.
            if (h.empty() || v.empty() || children.size() != 4)
                return;
            // More than four values on a side are cut to four, so the row index stays inside
            // kPick.
            size_t nh = std::min<size_t>(h.size(), 4), nv = std::min<size_t>(v.size(), 4);
            for (size_t side = 0; side < 4; ++side) {
                // Example "1px 2px / 3px": nh is 2 and nv is 1, so child 1 gets "2px 3px" and
                // child 2 gets "1px 3px".
                TCSSTokens pair = h[size_t(kPick[nh - 1][side])];
                const TCSSTokens& down = v[size_t(kPick[nv - 1][side])];
                pair.insert(pair.end(), down.begin(), down.end());
                Emit(children[side], std::move(pair));
            }
            return;
        }
        // Without a slash each group is one child's value, and any groups past the fourth are
        // ignored.
        std::vector<TCSSTokens> g = GroupValues(tokens);
        if (g.empty() || children.size() != 4)
            return;
        size_t n = g.size() > 4 ? 4 : g.size();
        for (size_t side = 0; side < 4; ++side)
            Emit(children[side], g[size_t(kPick[n - 1][side])]);
    }

    // One group serves both children, e.g. "hidden" gives hidden to each; a third and later groups
    // are ignored.
    void TwoChildren()
    {
        const auto& children = FShort.PropID->ChildProps;
        std::vector<TCSSTokens> g = GroupValues(FShort.Value);
        if (g.empty() || children.size() != 2)
            return;
        Emit(children[0], g[0]);
        Emit(children[1], g.size() > 1 ? g[1] : g[0]);
    }

    // Identifiers before the size that are neither a style nor a weight
    // ("small-caps", "condensed") are dropped rather than taken into the
    // family: only the list after the size names families, so
    // "italic small-caps bold 10px/1.5 'A B', C" gives the family "A B", C.
    void Font()
    {
        TCSSTokens style, weight, size, lineHeight, family;
        const TCSSTokens& tokens = FShort.Value;
        size_t i = 0;
        // The loop reads style and weight identifiers until it reaches the size. It ends at the
        // size, at a string, or at an identifier taken as a family, leaving i on the first family
        // token.
        for (; i < tokens.size(); ++i) {
            const TCSSToken& t = tokens[i];
            if (t.CType == ctIdent) {
                // Style and weight each take only the first identifier that fits; a later one
                // falls through to the family tests.
                if (style.empty() && TCSSFontStyleInfo.Find(t.Name) >= 0)
                    style.push_back(t);
                else if (weight.empty() && TCSSFontWeightInfo.Find(t.Name) >= 0)
                    weight.push_back(t);
                else if (!size.empty() || (i + 1 < tokens.size() && tokens[i + 1].CType == ctComma))
                    break; // a family
                else if (i + 1 == tokens.size())
                    break;
                // Any other identifier before the size is skipped.
                continue;
            }
            if (t.CType == ctString)
                break;
            // A multiple of 100 between 100 and 900 is a weight only before any weight or size and
            // when more tokens follow. In "700 12px x" it is the weight, but a lone "700" falls
            // through to the size branch.
            if (t.CType == ctNumber && weight.empty() && size.empty() && i + 1 < tokens.size()
                && t.AsFloat >= 100 && t.AsFloat <= 900 && int(t.AsFloat) % 100 == 0) {
                weight.push_back(t); // a numeric weight before the size
                continue;
            }
            if (t.CType == ctNumber || t.CType == ctPercentage || t.CType == ctDimension
                || (t.CType == ctFunction && t.NameIs(u"calc"))) {
                // The size is one group, so calc(...) stays whole; i moves to the token just after
                // it.
                size = GroupValues(TCSSTokens(tokens.begin() + ptrdiff_t(i), tokens.end())).front();
                i += size.size();
                // A "/" with something after it takes the next group as line height. "10px/1.5 A"
                // gives size 10px and line-height 1.5, and i lands on A. The break then skips the
                // loop's ++i.
                if (i + 1 < tokens.size() && tokens[i].IsDelimiter(u'/')) {
                    lineHeight = GroupValues(TCSSTokens(tokens.begin() + ptrdiff_t(i + 1), tokens.end())).front();
                    i += 1 + lineHeight.size();
                }
                break;
            }
        }
        // From here only identifiers, strings and commas are kept; other tokens are dropped.
        for (; i < tokens.size(); ++i)
            if (tokens[i].CType == ctIdent || tokens[i].CType == ctString || tokens[i].CType == ctComma)
                family.push_back(tokens[i]);
        // A missing style or weight becomes "normal", so the shorthand always sets both. Size and
        // line height are emitted only when present.
        TCSSToken normal;
        normal.CType = ctIdent;
        normal.Name = u"normal";
        Emit(u"font-style", style.empty() ? TCSSTokens{normal} : style);
        Emit(u"font-weight", weight.empty() ? TCSSTokens{normal} : weight);
        Emit(u"font-size", size);
        if (!lineHeight.empty())
            Emit(u"line-height", lineHeight);
        // Leading commas are removed so the family list starts with a name.
        while (!family.empty() && family.front().CType == ctComma)
            family.erase(family.begin());
        Emit(u"font-family", family);
    }

    void Border()
    {
        TCSSTokens color, style, width;
        // Each group is sorted by its first token, so order does not matter: "red 2px dashed" and
        // "dashed red 2px" give the same longhands.
        for (const TCSSTokens& g : GroupValues(FShort.Value)) {
            const TCSSToken& t = g[0];
            if (IsLineStyle(t))
                style.insert(style.end(), g.begin(), g.end());
            else if (t.CType == ctNumber && !width.empty()) {
                // A bare number after the width is a colour without "#"
                // ("1px solid 303030"); it goes to the colour as that hash.
                if (color.empty() && ParseColor(u"#" + t.Name) != clNotAColor) {
                    TCSSToken hash = t;
                    hash.CType = ctHash;
                    color.push_back(hash);
                }
            } else if (t.CType == ctNumber || t.CType == ctDimension || t.IsIdent(u"thin") || t.IsIdent(u"medium")
                || t.IsIdent(u"thick") || (t.CType == ctFunction && t.NameIs(u"calc")))
                width.insert(width.end(), g.begin(), g.end());
            else if (IsColorToken(t))
                color.insert(color.end(), g.begin(), g.end());
        }
        // Parts the shorthand does not name are not emitted, so they are not reset.
        Emit(u"border-color", color);
        Emit(u"border-style", style);
        Emit(u"border-width", width);
    }

    void Background()
    {
        TCSSTokens color, image, repeat;
        for (const TCSSTokens& g : GroupValues(FShort.Value)) {
            const TCSSToken& t = g[0];
            if (t.CType == ctURI || (t.CType == ctFunction && (t.NameIs(u"linear-gradient") || t.NameIs(u"radial-gradient")))
                || t.IsIdent(u"none"))
                image.insert(image.end(), g.begin(), g.end());
            else if (t.CType == ctIdent && TBackgroundRepeatInfo.Find(t.Name) >= 0)
                repeat.push_back(t);
            else if (color.empty() && IsColorToken(t) && TBackgroundOriginInfo.Find(t.Name) < 0)
                color = g;
        }
        // The colour first: its applier hides a gradient that comes before it.
        Emit(u"background-color", color);
        // The unexpanded declaration is also kept, between the colour and the image longhands, and
        // it bypasses PrepareValue.
        FSection.CompiledValues.push_back(FShort);
        Emit(u"background-image", image);
        Emit(u"background-repeat", repeat);
    }

    void TextDecoration()
    {
        TCSSTokens line, color, style;
        // Line and style keywords accumulate ("underline overline"), while a later colour group
        // replaces an earlier one.
        for (const TCSSTokens& g : GroupValues(FShort.Value)) {
            const TCSSToken& t = g[0];
            if (t.CType == ctIdent && TCSSTextDecorationLineInfo.Find(t.Name) >= 0)
                line.push_back(t);
            else if (t.CType == ctIdent && TCSSTextDecorationStyleInfo.Find(t.Name) >= 0)
                style.push_back(t);
            else if (IsColorToken(t))
                color = g;
        }
        Emit(u"text-decoration-line", line);
        Emit(u"text-decoration-color", color);
        Emit(u"text-decoration-style", style);
    }

    // One token read from CSS text ("0%", "1", "auto").
    static TCSSTokens Tokens(UStringView Text)
    {
        // Only the first token of Text is used; an empty text gives an empty list, which Emit
        // ignores.
        TCSSTokenizer t{UString(Text), true};
        TCSSTokens out;
        if (t.NextToken())
            out.push_back(t.Token);
        return out;
    }

    void Flex()
    {
        TCSSTokens grow, shrink, basis;
        const TCSSTokens& v = FShort.Value;
        // none and auto are recognised only as the whole value.
        if (v.size() == 1 && (v[0].IsIdent(u"none") || v[0].IsIdent(u"auto"))) {
            // none: 0 0 auto; auto: 1 1 auto.
            bool none = v[0].IsIdent(u"none");
            Emit(u"flex-grow", Tokens(none ? u"0" : u"1"));
            Emit(u"flex-shrink", Tokens(none ? u"0" : u"1"));
            Emit(u"flex-basis", Tokens(u"auto"));
            return;
        }
        // The first number is grow and the second shrink. The first length, percentage, auto,
        // function, or a third number, becomes the basis.
        for (const TCSSTokens& g : GroupValues(FShort.Value)) {
            const TCSSToken& t = g[0];
            if (t.CType == ctNumber && grow.empty())
                grow = g;
            else if (t.CType == ctNumber && shrink.empty())
                shrink = g;
            else if (basis.empty() && (t.CType == ctNumber || t.CType == ctPercentage || t.CType == ctDimension
                         || t.IsIdent(u"auto") || t.CType == ctFunction))
                basis = g;
        }
        // Factors without a basis grow from nothing, a basis alone grows and
        // shrinks by 1, a missing shrink factor is 1.
        if (!grow.empty() && basis.empty())
            basis = Tokens(u"0%");
        if (grow.empty() && !basis.empty())
            grow = Tokens(u"1");
        if (!grow.empty() && shrink.empty())
            shrink = Tokens(u"1");
        // Worked values: "2" gives 2 1 0%, "10px" gives 1 1 10px, "2 3" gives 2 3 0%.
        Emit(u"flex-grow", grow);
        Emit(u"flex-shrink", shrink);
        Emit(u"flex-basis", basis);
    }

    // Every longhand receives the inherit value.
    void AllInherit()
    {
        // The shorthand's own tokens go unchanged to each child.
        for (const TCSSPropRec* child : FShort.PropID->ChildProps)
            Emit(child, FShort.Value);
    }

private:
    TCSSSection& FSection;
    const TCSSValue& FShort;
};

} // namespace

void TCSSSection::Compile()
{
    // CompiledValues is rebuilt from Values each time, so calling this again after Values change
    // leaves no stale longhands.
    CompiledValues.clear();
    CompiledValues.reserve(Values.size());
    for (const TCSSValue& v : Values) {
        // Vendor-marked declarations never reach the compiled list.
        if (v.Vendor)
            continue;
        const TCSSPropRec* rec = v.PropID;
        // background is handled before the child test, so it is expanded, and also kept, whether
        // or not its record lists children.
        if (rec->PropID == cspBackground) {
            TCompiler(*this, v).Background();
            continue;
        }
        if (rec->ChildProps.empty()) {
            CompiledValues.push_back(v);
            continue;
        }
        TCompiler compiler(*this, v);
        // inherit goes to every child before any property-specific parsing.
        if (v.Inherit) {
            compiler.AllInherit();
            continue;
        }
        switch (rec->PropID) {
        case cspMargin:
        case cspPadding:
        case cspBorderWidth:
        case cspBorderColor:
        case cspBorderStyle:
        case cspBorderRadius:
            compiler.FourSided();
            break;
        case cspOverflow:
        case cspBackgroundPosition:
            compiler.TwoChildren();
            break;
        case cspFont:
            compiler.Font();
            break;
        case cspBorder:
            compiler.Border();
            break;
        case cspTextDecoration:
            compiler.TextDecoration();
            break;
        case cspFlex:
            compiler.Flex();
            break;
        // A shorthand with children but no expansion here is kept as written.
        default:
            CompiledValues.push_back(v);
            break;
        }
    }
}

} // namespace qb
