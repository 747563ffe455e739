/*
 * Tests HTML node trees: writing compact and indented HTML, keeping raw-text elements from ending
 * early, writing very deep trees, extracting inner text, replacing inner and outer HTML, moving
 * children and numbering elements. Trees are either built by hand with Child or parsed by a
 * repairing root.
 */
#include <memory>

#include <gtest/gtest.h>

#include "markup/html_node.h"
#include "markup/implied_end.h"
#include "markup/node_list.h"

using namespace qb;

namespace {

THtmlNode* Child(THtNode& parent, std::u16string_view tag, std::u16string_view content = u"")
{
    // A node with an empty tag stays a text node; only a named tag gets TagType htIdent.
    auto* node = static_cast<THtmlNode*>(parent.AddChild(THtmlNode::Class()));
    node->SetTag(tag);
    if (!tag.empty())
        node->TagType = htIdent;
    if (!content.empty())
        node->SetContent(UString(content));
    return node;
}

// A tree of repairing nodes parsed from html.
std::unique_ptr<THtRepairNode> Parsed(std::u16string_view html)
{
    auto root = std::make_unique<THtRepairNode>();
    root->Parse(html);
    return root;
}

} // namespace

TEST(HtmlWriterTest, CompactForms)
{
    THtmlNode root;
    THtmlNode* p = Child(root, u"p");
    Child(*p, u"", u"a");
    EXPECT_EQ(root.GetInnerHTML(), u"<p>a</p>");
    EXPECT_EQ(root.GetOuterHTML(), u"<p>a</p>"); // a root never writes its own tag
    EXPECT_EQ(Child(root, u"br")->GetOuterHTML(), u"<br/>");
    EXPECT_EQ(Child(root, u"div")->GetOuterHTML(), u"<div></div>");
    THtmlNode* input = Child(root, u"input");
    input->SetAttr(u"disabled", u"disabled");
    // An attribute whose value equals its name is written bare, and an empty input closes itself.
    EXPECT_EQ(input->GetOuterHTML(), u"<input disabled/>");
    EXPECT_EQ(Child(root, u"", u"a<b & c")->GetOuterHTML(), u"a&lt;b &amp; c");
    EXPECT_EQ(Child(root, u"", u"\u2122 \u00E9 \u2014 \U0001F600 \u00A0")->GetOuterHTML(),
        u"&TRADE; \u00E9 \u2014 &#x01F600; &#160;");
    THtmlNode* span = Child(root, u"span");
    span->SetAttr(u"title", u"a\u00A0b\tc\nd");
    EXPECT_EQ(span->GetOuterHTML(), u"<span title=\"a&nbsp;b&#9;c&#xA;d\"></span>");
    THtmlNode* body = Child(root, u"xbody");
    Child(*body, u"", u"x");
    // The tag "xbody" is written out as body.
    EXPECT_EQ(body->GetOuterHTML(), u"<body>x</body>");
    THtmlNode* comment = Child(root, u"!", u" c ");
    comment->TagType = htComment;
    EXPECT_EQ(comment->GetOuterHTML(), u"<!-- c -->");
    THtmlNode* script = Child(root, u"script", u"if (a<b) {}");
    script->SetAttr(u"type", u"text/javascript");
    // Script content is written as it is, with no escaping of "<".
    EXPECT_EQ(script->GetOuterHTML(), u"<script type=\"text/javascript\">if (a<b) {}</script>");
}

TEST(HtmlWriterTest, MetaContentTypeTakesTheOutputCharset)
{
    THtmlNode root;
    THtmlNode* head = Child(root, u"head");
    THtmlNode* meta = Child(*head, u"meta");
    meta->SetAttr(u"http-equiv", u"Content-Type");
    meta->SetAttr(u"content", u"text/html; charset=windows-1251");
    TFastString fs;
    fs.Charset = u"utf-8";
    head->FastInnerHTML(fs);
    // When an output charset is set, it replaces the charset in a Content-Type meta element; with
    // none set, as in GetOuterHTML below, only "text/html;" remains.
    EXPECT_EQ(fs.AsString(), u"<head><meta http-equiv=\"Content-Type\" content=\"text/html; charset=utf-8\"/></head>");
    EXPECT_EQ(head->GetOuterHTML(), u"<head><meta http-equiv=\"Content-Type\" content=\"text/html;\"/></head>");
}

TEST(HtmlWriterTest, IndentedForm)
{
    // The 70-character paragraph is too long for one line, so its text goes on a line of its own
    // between the tags.
    auto root = Parsed(u"<div><p>short text</p><p>" + UString(70, u'x') + u"</p><br></div>");
    // The children of the root are one level in; a long paragraph takes three lines.
    EXPECT_EQ(root->FormattedHTML(2),
        u"\r\n  <div>"
        u"\r\n    <p>short text</p>"
        u"\r\n    <p>"
        u"\r\n      " + UString(70, u'x') +
        u"\r\n    </p>"
        u"\r\n    <br/>"
        u"\r\n  </div>");
}

TEST(HtmlWriterTest, RawTextNeverEndsItsElementEarly)
{
    // The parser keeps "</style >" inside the style; a browser would end the
    // style there and run the image's handler.
    auto root = Parsed(u"<style></style ><img src=x onerror=1></style>");
    // A "</style" followed by a space is written as "<\/style", so the image markup stays inside
    // the style element on output.
    EXPECT_EQ(root->GetInnerHTML(), u"<style><\\/style ><img src=x onerror=1></style>");
    EXPECT_EQ(root->FormattedHTML(), u"  <style>\r\n<\\/style ><img src=x onerror=1>\r\n  </style>");
    struct Case {
        const char16_t* tag;
        const char16_t* content;
        const char16_t* written;
    } cases[] = {
        {u"script", u"a='</SCRIPT\t'; b='</scripts'", u"a='<\\/SCRIPT\t'; b='<\\/scripts'"},
        {u"script", u"if (a</b) x='</p>'", u"if (a</b) x='</p>'"},
        {u"style", u"</style/></style", u"<\\/style/><\\/style"},
        {u"style", u"</styl", u"</styl"},
    };
    for (const Case& c : cases) {
        THtmlNode page;
        Child(page, c.tag, c.content);
        // "</" is escaped only when the element's own tag name follows it, whatever its case and
        // whatever comes after; a cut-short tag such as "</styl" is left alone.
        EXPECT_EQ(page.GetInnerHTML(), u"<" + UString(c.tag) + u">" + c.written + u"</" + c.tag + u">");
    }
}

TEST(HtmlWriterTest, DeepTreeIsWrittenWithoutRecursion)
{
    THtmlNode root;
    THtmlNode* node = &root;
    const int depth = 200000;
    for (int i = 0; i < depth; ++i)
        node = Child(*node, u"b");
    UString html = root.GetInnerHTML();
    // Each level writes "<b>" and "</b>", seven characters, so the total is seven times the depth.
    EXPECT_EQ(html.size(), size_t(depth) * 7);
    EXPECT_EQ(root.GetInnerText(), u"");
    EXPECT_EQ(root.FormattedHTML(), html); // inline elements only: no line breaks
}

TEST(HtmlTextTest, InnerTextOfParagraphsAndCells)
{
    auto root = Parsed(u"<body><div><p>a</p><p>b</p></div></body>");
    THtmlNode* div = root->FindNode(u"div");
    // Paragraphs are separated by a line break, with none added after the last one.
    EXPECT_EQ(div->GetInnerText(), u"a\r\nb");
    auto table = Parsed(u"<table><tr><td>1</td><td>2</td></tr></table>");
    // A table row starts on a new line and separates its cells with tabs.
    EXPECT_EQ(table->FindNode(u"tr")->GetInnerText(), u"\r\n1\t2");
    auto mixed = Parsed(u"x<br>y<img src=a><a href=u>link</a><script>no</script><!-- no --><noscript>no</noscript>");
    // br becomes a line break, while images, script, comments and noscript add nothing.
    EXPECT_EQ(mixed->GetInnerText(), u"x\r\nylink");
    EXPECT_EQ(mixed->GetRawInnerText(), u""); // plain text nodes add nothing to the raw text
    TFastString fs;
    auto blocks = Parsed(u"<head><title>t</title></head><p>a</p><div>b<br>c</div>");
    blocks->FastInnerText(fs);
    // Here the head's title is left out and each block ends with a line break, the last one
    // included.
    EXPECT_EQ(fs.AsString(), u"a\r\nb\r\nc\r\n");
}

TEST(HtmlNodeTest, InnerAndOuterHtml)
{
    auto root = Parsed(u"<div id=a><p>x</p></div>");
    THtmlNode* div = root->FindNode(u"div");
    div->SetInnerHTML(u"<b>bold</b></div>tail");
    // The stray "</div>" in the new inner HTML is dropped, and the attribute value is quoted on
    // output.
    EXPECT_EQ(div->GetOuterHTML(), u"<div id=\"a\"><b>bold</b>tail</div>");
    // The doctype and newline before the new element are dropped and the node itself takes the new
    // tag, so div now refers to the section.
    div->SetOuterHTML(u"<!DOCTYPE html>\n<section class=s>in</section>");
    EXPECT_EQ(div->Tag(), u"section");
    EXPECT_EQ(root->GetInnerHTML(), u"<section class=\"s\">in</section>");
    THtmlNode* first = div->AddHTML(u"<i>1</i><i>2</i>");
    EXPECT_EQ(first->Tag(), u"i");
    EXPECT_EQ(div->GetInnerHTML(), u"in<i>1</i><i>2</i>");
    // AddHTML returns the first node it added, or nullptr when nothing was added.
    EXPECT_EQ(div->AddHTML(u""), nullptr);
    div->ParseAttributes(u"a=1 B=\"2\"");
    // Attribute names are lowered and values are quoted.
    EXPECT_EQ(div->Attributes()->AsString(), u"a=\"1\" b=\"2\"");
    div->SetInnerText(u"<plain>");
    // SetInnerText stores plain text, so any markup in it is escaped on output.
    EXPECT_EQ(div->GetInnerHTML(), u"&lt;plain&gt;");
}

TEST(HtmlNodeTest, ParseNamesARootWithoutDocumentElementBody)
{
    // A parse with no html element names the root body; with one, the root's tag stays empty.
    EXPECT_EQ(Parsed(u"<p>x")->Tag(), u"body");
    EXPECT_EQ(Parsed(u"<html><p>x</p></html>")->Tag(), u"");
}

TEST(HtmlNodeTest, MovingChildren)
{
    auto root = Parsed(u"<div><span><i>1</i>2<b>3</b></span></div>");
    auto* span = static_cast<THtmlNode*>(root->FindNode(u"span"));
    // With false, the children are moved in front of the span, which stays after them, now empty.
    span->MoveChildrentoParent(false);
    EXPECT_EQ(root->GetInnerHTML(), u"<div><i>1</i>2<b>3</b><span></span></div>");
    THtmlNode* div = root->FindNode(u"div");
    THtNode* b = div->FindNode(u"b");
    // Moving into b at index 0 puts div's other children ahead of b's own text "3", while b itself
    // stays in div.
    div->MoveChildrento(b, 0);
    EXPECT_EQ(root->GetInnerHTML(), u"<div><b><i>1</i>2<span></span>3</b></div>");
    b->AddChild(THtmlNode::Class())->SetContent(u"4");
    auto* bold = static_cast<THtmlNode*>(b);
    // MoveNode puts the fifth child, the text "4", in front of the first.
    bold->MoveNode(bold->ChildNodes(4), bold->ChildNodes(0));
    EXPECT_EQ(bold->GetInnerHTML(), u"4<i>1</i>2<span></span>3");
}

TEST(HtmlNodeTest, EnumerateElementsNumbersElementsOnly)
{
    auto root = Parsed(u"<div><!-- c -->t<DataPacket></DataPacket><p id=k></p></div>");
    root->FindNode(u"div")->EnumerateElements();
    // Only elements are numbered in _id from 0, so the comment and the text are skipped;
    // datapacket also gets id set to its number, while p keeps its own id.
    EXPECT_EQ(root->GetInnerHTML(),
        u"<div _id=\"0\"><!-- c -->t<datapacket _id=\"1\" id=\"1\"></datapacket><p _id=\"2\" id=\"k\"></p></div>");
}
