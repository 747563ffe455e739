/*
 * Drives THtmlParser over short texts and checks every item it yields in HTML and XML modes: kind,
 * tag, attributes and value. Items flattens one whole parse into lines of text, so a full sequence
 * compares in one EXPECT_EQ. The other tests call NextItem directly and read Tag, Value,
 * Attributes and StartPos after each true result. Once the text is used up, NextItem returns
 * false, and it keeps returning false on later calls.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "markup/html_parser.h"
#include "markup/implied_end.h"

using namespace qb;

namespace {

// The items of a text, one line each: kind, tag, attributes, value.
std::vector<std::string> Items(std::u16string_view text, bool xml = false)
{
    // The second argument picks XML mode, in which malformed tags throw EHtmlParserException
    // instead of falling back to text, as XmlModeErrors shows.
    THtmlParser HP{UString(text), xml};
    std::vector<std::string> items;
    while (HP.NextItem()) {
        std::string item;
        switch (HP.TagType()) {
        // An identifier item is a tag: IsCloseTag marks "</p>" and TagClosed marks a self-closing
        // "<br/>", so the three words keep end, empty and start tags apart.
        case htIdent: item = HP.IsCloseTag() ? "end " : (HP.TagClosed() ? "empty " : "start "); break;
        case htString: item = "text "; break;
        case htScript: item = "script "; break;
        case htStyle: item = "style "; break;
        case htComment: item = "comment "; break;
        case htDirective: item = "directive "; break;
        case htCData: item = "cdata "; break;
        case htCustom: item = "declaration "; break;
        default: item = "? ";
        }
        // Any other kind flagged as closing gets a visible mark, so a wrong flag fails the
        // expected lines.
        if (HP.IsCloseTag() && HP.TagType() != htIdent)
            item += "(end) "; // only tags can be end tags
        item += ToUTF8(HP.Tag().View());
        // Attributes is null when the item has none; the expectations show the list sorted by
        // name, data-x before href before title.
        if (HP.Attributes())
            for (const THtAttribute& a : HP.Attributes()->List)
                item += " " + ToUTF8(a.Name.View()) + "=" + ToUTF8(a.Value);
        // Bars make leading and trailing blanks visible, as in "| c |"; an empty value adds
        // nothing, so a bare "comment " means an empty comment.
        if (!HP.Value().empty())
            item += "|" + ToUTF8(HP.Value()) + "|";
        items.push_back(item);
    }
    return items;
}

using TItems = std::vector<std::string>;

} // namespace

TEST(HtmlParserTest, Items)
{
    EXPECT_EQ(Items(u"<p class=x>hi</p>"), (TItems{"start p class=x", "text |hi|", "end p"}));
    // HTML mode lower-cases tag names, so "<BR/>" gives "br".
    EXPECT_EQ(Items(u"<BR/>"), (TItems{"empty br"}));
    EXPECT_EQ(Items(u"<!-- c --><?xml v?><![CDATA[a<b]]><!DOCTYPE html>"),
        (TItems{"comment | c |", "directive |xml v|", "cdata |a<b|", "declaration |DOCTYPE html|"}));
    // Script and style bodies come as one item holding the raw text, so "a<b" inside them is not
    // read as a tag.
    EXPECT_EQ(Items(u"<style>a{}</style><script src=x>if(a<b)</script>"),
        (TItems{"style style|a{}|", "script script src=x|if(a<b)|"}));
    EXPECT_EQ(Items(u"<>x"), (TItems{"text |<>x|"})); // "<>" starts no tag
    // An unclosed "<a " ends where the next "<" begins, and the following tag is still read.
    EXPECT_EQ(Items(u"<a <b>"), (TItems{"start a", "start b"}));
    // Blanks and line breaks around "=" are allowed and quotes of either kind are stripped; only
    // the first "=" splits name from value, so data-x keeps "y=z".
    EXPECT_EQ(Items(u"<a\n  href = \"1\"\ttitle='t \"q\"' data-x=y=z>"),
        (TItems{"start a data-x=y=z href=1 title=t \"q\""}));
    // A bare attribute takes its own name as value; the braced name is kept as written, while A is
    // lower-cased.
    EXPECT_EQ(Items(u"<x {{Attr}} A>"), (TItems{"start x a=a {{Attr}}={{Attr}}"}));
    // Attributes on an end tag are dropped.
    EXPECT_EQ(Items(u"</p class=x>"), (TItems{"end p"}));
    // An "=" with nothing after it before ">" leaves the attribute out entirely.
    EXPECT_EQ(Items(u"<a b=>"), (TItems{"start a"}));
    // Unquoted, the "/" before ">" is the value rather than a self-closing mark, so the item stays
    // a start tag.
    EXPECT_EQ(Items(u"<a href=/>"), (TItems{"start a href=/"}));
}

// "<!-->" and "<!--->" close the comment at once. An end tag whose "</" is followed by a blank or
// ">" is dropped, and the text on either side comes out as separate items.
TEST(HtmlParserTest, AbruptCommentsAndMalformedEndTagsLoseNothingAfterThem)
{
    struct Case {
        std::u16string_view text;
        TItems items;
    } cases[] = {
        {u"<!-->\n<p>hello</p>", {"comment ", "text |\n|", "start p", "text |hello|", "end p"}},
        {u"<!--->y", {"comment ", "text |y|"}},
        {u"<!---->y", {"comment ", "text |y|"}},
        {u"<!--->-->y", {"comment ", "text |-->y|"}},
        {u"<!-- a -->y", {"comment | a |", "text |y|"}},
        {u"a</ p>b", {"text |a|", "text |b|"}},
        {u"a</>b", {"text |a|", "text |b|"}},
        {u"a</ >b", {"text |a|", "text |b|"}},
        {u"a</ p><b>x</b>y", {"text |a|", "start b", "text |x|", "end b", "text |y|"}},
        {u"a</ p", {"text |a|"}},
    };
    // The input is printed with each failure so the broken case can be told apart.
    for (const Case& c : cases)
        EXPECT_EQ(Items(c.text), c.items) << ToUTF8(c.text);
}

// Named references need their semicolon except some such as &nbsp. Numeric ones take decimal or
// either hex prefix and stop at the first non-digit, so "&#65x;" gives "Ax;". Unknown names and
// "&#;" stay literal.
TEST(HtmlParserTest, CharacterReferences)
{
    const std::pair<std::u16string_view, std::u16string_view> cases[] = {
        {u"a &amp; b", u"a & b"},
        {u"a &amp b", u"a &amp b"},
        {u"&unknown;", u"&unknown;"},
        {u"&#65;&#x41;&#X41;", u"AAA"},
        {u"&#x1F600;", u"\U0001F600"},
        {u"&nbsp;&nbsp", u"\u00A0\u00A0"},
        {u"&lt;&gt;&quot;", u"<>\""},
        {u"&TRADE; &Aacute;&aacute;", u"\u2122 \u00C1\u00E1"},
        {u"&CounterClockwiseContourIntegral;", u"\u2233"},
        {u"&#65x;", u"Ax;"},
        {u"&#;", u"&#;"},
        {u"&", u"&"},
        // Out of Unicode, or standing for NUL or a surrogate half: the replacement character.
        {u"&#x110000;&#99999999999999999999;&#0;&#xD800;", u"\uFFFD\uFFFD\uFFFD\uFFFD"},
    };
    // Each input holds no tag, so the first item is the text and its Value is the decoded string.
    for (auto [input, expected] : cases) {
        THtmlParser HP{UString(input), false};
        ASSERT_TRUE(HP.NextItem()) << ToUTF8(input);
        EXPECT_EQ(HP.Value(), expected) << ToUTF8(input);
    }
    // References are decoded inside quoted attribute values too; "&x" names nothing known and is
    // kept.
    THtmlParser HP{UString(u"<a title=\"&lt;&#65;&x\" alt='&amp;'>"), false};
    ASSERT_TRUE(HP.NextItem());
    EXPECT_EQ(HP.Attributes()->GetAttribute(u"title"), u"<A&x");
    EXPECT_EQ(HP.Attributes()->GetAttribute(u"alt"), u"&");
}

TEST(HtmlParserTest, ReferenceScanStopsAtTheEndOfItsValue)
{
    // The ";" of the next attribute must not swallow the closing quote.
    THtmlParser HP{UString(u"<a title=\"&x\" href=\"y;\">"), false};
    ASSERT_TRUE(HP.NextItem());
    // title keeps "&x" because no terminator lies inside its own value.
    EXPECT_EQ(HP.Attributes()->GetAttribute(u"title"), u"&x");
    EXPECT_EQ(HP.Attributes()->GetAttribute(u"href"), u"y;");
}

TEST(HtmlParserTest, TagAndAttributeNamesAreShared)
{
    THtmlParser HP{UString(u"<DIV Class=a></div><div class=b>"), false};
    ASSERT_TRUE(HP.NextItem());
    // Copied before the next NextItem so the first item's names can still be compared after the
    // parser moves on.
    THtName first = HP.Tag();
    THtName firstAttribute = HP.Attributes()->List[0].Name;
    ASSERT_TRUE(HP.NextItem());
    ASSERT_TRUE(HP.NextItem());
    EXPECT_EQ(HP.Tag(), u"div");
    // The second "div", spelled in another case, points to the same shared record as the first,
    // and that record is not owned by the parser.
    EXPECT_TRUE(HP.Tag().SameRecord(first));
    EXPECT_FALSE(HP.Tag().IsOwned());
    EXPECT_TRUE(HP.Attributes()->List[0].Name.SameRecord(firstAttribute));
}

TEST(HtmlParserTest, CaseSensitiveParserKeepsCase)
{
    THtmlParser HP{UString(u"<Data Key=V>"), false};
    // Set before the first NextItem here; without it, as in Items, names are lower-cased.
    HP.SetCaseSensitive(true);
    ASSERT_TRUE(HP.NextItem());
    EXPECT_EQ(HP.Tag(), u"Data");
    EXPECT_EQ(HP.Attributes()->GetName(0), u"Key");
}

TEST(HtmlParserTest, RepeatCurrentGivesTheItemAgain)
{
    THtmlParser HP{UString(u"<a>b"), false};
    ASSERT_TRUE(HP.NextItem());
    // The next NextItem hands back the current item instead of advancing; the call after that
    // moves on to "b", which starts at index 3, just past "<a>".
    HP.SetRepeatCurrent(true);
    ASSERT_TRUE(HP.NextItem());
    EXPECT_EQ(HP.Tag(), u"a");
    ASSERT_TRUE(HP.NextItem());
    EXPECT_EQ(HP.Value(), u"b");
    EXPECT_EQ(HP.StartPos(), 3);
    // Past the end NextItem keeps returning false rather than throwing.
    EXPECT_FALSE(HP.NextItem());
    EXPECT_FALSE(HP.NextItem());
}

TEST(HtmlParserTest, XmlModeErrors)
{
    try {
        Items(u"<1a>", true);
        FAIL() << "no error";
    } catch (const EHtmlParserException& e) {
        EXPECT_STREQ(e.what(), "Invalid tag name 1. Line 0 position 1");
    }
    try {
        Items(u"<r>\n  <a b=c>", true);
        FAIL() << "no error";
    } catch (const EHtmlParserException& e) {
        EXPECT_STREQ(e.what(), "Attribute b value expected but c found. Line 1 position 8");
    }
    // HTML mode is forgiving about both.
    EXPECT_EQ(Items(u"<1a><a b=c>"), (TItems{"text |<1a>|", "start a b=c"}));
    // XML mode reads script and style elements like any other.
    EXPECT_EQ(Items(u"<script a=\"1\">x</script>", true), (TItems{"start script a=1", "text |x|", "end script"}));
}

TEST(HtmlParserTest, XmlNamesStayOutOfTheSharedTable)
{
    // A name in no HTML table, read in XML mode; only its storage is checked.
    THtmlParser HP{UString(u"<zzqqxmlonly/>"), true};
    ASSERT_TRUE(HP.NextItem());
    EXPECT_EQ(HP.Tag(), u"zzqqxmlonly");
    EXPECT_TRUE(HP.Tag().IsOwned()); // a counted name of this parse, not the shared record
}
