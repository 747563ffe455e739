/*
 * Builds the text of a CSS content value by reading its tokens in order. Strings, URIs and
 * identifiers append their names, and none clears everything gathered so far. The attr, counter
 * and counters functions read E's attributes and counters; ListStyleByName turns counter's style
 * argument into a list style.
 */
#include "layout/generated_content.h"

#include "core/enum_by_name.h"
#include "css/css_enums.h"

namespace qb {

namespace {

TListStyleType ListStyleByName(UStringView Name)
{
    int32_t v = TListStyleTypeInfo.Find(Name);
    // An unknown style name falls back to decimal.
    return v < 0 ? lstDecimal : TListStyleType(v);
}

} // namespace

bool GeneratedContentText(const TElement& E, const TCSSValue& Content, UString& Text)
{
    const TCSSTokens& t = Content.Value;
    // Only a lone none or normal gives false; a none later in the list clears the text but still
    // returns true.
    if (t.size() == 1 && t[0].CType == ctIdent && (t[0].IsIdent(u"none") || t[0].IsIdent(u"normal")))
        return false;
    Text.clear();
    size_t i = 0;
    while (i < t.size()) {
        const TCSSToken& tok = t[i];
        if (tok.CType == ctString) {
            Text += tok.Name;
            ++i;
        } else if (tok.CType == ctURI) {
            // An image: url(data:image/...) becomes an image child.
            Text += tok.Name;
            ++i;
        } else if (tok.CType == ctIdent) {
            if (tok.IsIdent(u"none"))
                Text.clear();
            else
                Text += tok.Name;
            ++i;
        } else if (tok.CType == ctFunction) {
            // The arguments up to the closing parenthesis.
            std::vector<const TCSSToken*> args;
            size_t j = i + 1;
            // The arguments are the tokens before the closing parenthesis, without commas, spaces
            // or open parentheses; i then moves past that parenthesis, or past the end when there
            // is none.
            for (; j < t.size() && t[j].CType != ctClosePar; ++j)
                if (t[j].CType != ctComma && t[j].CType != ctSpace && t[j].CType != ctOpenPar)
                    args.push_back(&t[j]);
            i = j + 1;
            if (args.empty())
                continue;
            const UString& name = args[0]->Name;
            if (tok.NameIs(u"attr")) {
                Text += E.GetAttribute(name);
            } else if (tok.NameIs(u"counter")) {
                int32_t value;
                if (E.FindCounter(name, value)) {
                    // counter(item, upper-roman) formats the value in that style; when the counter
                    // is not found, nothing is added.
                    TListStyleType style = args.size() > 1 ? ListStyleByName(args[1]->Name) : lstDecimal;
                    Text += TStyledHTMLNode::FormatCounter(style, value);
                }
            } else if (tok.NameIs(u"counters")) {
                int32_t value;
                if (E.FindCounter(name, value)) {
                    // Only the one value that FindCounter returns is formatted, in decimal,
                    // followed by the second argument.
                    Text += TStyledHTMLNode::FormatCounter(lstDecimal, value);
                    if (args.size() > 1)
                        Text += args[1]->Name;
                }
            }
        } else {
            ++i;
        }
    }
    return true;
}

} // namespace qb
